#include "platform/web/BrowserExpansionFiles.h"

#include "engine/core/Log.h"

namespace wattle {

std::optional<std::string> BrowserExpansionFiles::mainExpansionFilePath(
    const std::string& folder) const {
    return mainPackIn(folder);
}

void BrowserExpansionFiles::startDownload() {
    Log::line(
        "The data pack comes with the page; a missing one means a damaged download: reload "
        "the page");
}

std::unique_ptr<ExpansionFiles> platformExpansionFiles() {
    return std::make_unique<BrowserExpansionFiles>();
}

}  // namespace wattle
