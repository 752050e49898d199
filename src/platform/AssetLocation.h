#pragma once
// Where the program's assets are: beside the installed program (../share/wattle/assets from the
// executable's folder), else the source tree the build was configured from.
#include <string>

namespace wattle {

// The installed folder when it holds a scene list, else `sourceTree`.
std::string findAssetsRoot(const std::string& executableFolder, const std::string& sourceTree);
// The same for this program, from SDL's idea of the executable's folder.
std::string defaultAssetsRoot(const std::string& sourceTree);

}  // namespace wattle
