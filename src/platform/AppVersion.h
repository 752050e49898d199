#pragma once
// The application's version string: the project's version and the git commit it was built
// from, written into the build when it is configured (cmake/Version.cmake).
namespace wattle {

// "0.1.0 (abc1234)", or "0.1.0" when the build was configured outside a git checkout.
const char* appVersion();

}  // namespace wattle
