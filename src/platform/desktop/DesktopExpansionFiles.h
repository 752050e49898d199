#pragma once
#include "platform/ExpansionFiles.h"

namespace wattle {

// The desktop: no store and no Android, a folder "expansion/" under the user's data folder.
class DesktopExpansionFiles : public ExpansionFiles {
public:
    bool runningOnAndroid() const override { return false; }
    std::optional<std::string> expansionFilePath() const override;
    std::optional<std::string> mainExpansionFilePath(const std::string& folder) const override;
    void startDownload() override;
};

}  // namespace wattle
