#pragma once
#include "platform/ExpansionFiles.h"

namespace wattle {

// A browser page: the packs come inside the page's own data package, so the store's check runs
// and finds the main pack present in the page's file system, under /expansion.
class BrowserExpansionFiles : public ExpansionFiles {
public:
    bool runningOnAndroid() const override { return true; }
    std::optional<std::string> expansionFilePath() const override { return kFolder; }
    std::optional<std::string> mainExpansionFilePath(const std::string& folder) const override;
    void startDownload() override;

    static constexpr const char* kFolder = "/expansion";
};

}  // namespace wattle
