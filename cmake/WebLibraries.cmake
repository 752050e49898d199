# The libraries of the browser build, under the names the desktop build gets from Debian's
# packages, so the module list in CMakeLists.txt is the same for both:
#   SDL2, SDL2_mixer and Bullet built for WebAssembly by scripts/web-deps (WATTLE_WEB_DEPS is
#   its prefix), Recast/Detour/DetourCrowd from third_party/, and the header-only libraries
#   (nlohmann-json, CLI11, stb) from Debian's packages.
if(NOT WATTLE_WEB_DEPS OR NOT EXISTS ${WATTLE_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "WATTLE_WEB_DEPS must name the prefix scripts/web-deps printed")
endif()
set(WATTLE_ASSETS_RUNTIME /assets)  # where the page's packed assets appear (cmake/WebPage.cmake)

# Only the header-only libraries' own folders: /usr/include as a whole holds the host's C
# library, which must not meet emscripten's.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
endforeach()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${WATTLE_WEB_DEPS}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${WATTLE_WEB_DEPS}/lib/libSDL2.a)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2_MIXER SYSTEM INTERFACE ${WATTLE_WEB_DEPS}/include/SDL2)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE ${WATTLE_WEB_DEPS}/lib/libSDL2_mixer.a
  PkgConfig::SDL2)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${WATTLE_WEB_DEPS}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${WATTLE_WEB_DEPS}/lib/libBulletDynamics.a
  ${WATTLE_WEB_DEPS}/lib/libBulletCollision.a ${WATTLE_WEB_DEPS}/lib/libLinearMath.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${host_headers})
set(STB_INCLUDE ${host_headers}/stb)

include(cmake/Recast.cmake)
set(GLESV2_LIB "")  # WebGL 2 comes with emscripten's GL library

# Exceptions carry content errors. WebAssembly's own exceptions, not JavaScript-based ones:
# the chase of layout 12 steps about a sixth faster (make bench-web), as a call that may throw no
# longer goes out through JavaScript. Their cleanups also run when the browser's main loop
# unwinds the stack at start, so what the loop uses lives on the heap (src/main.cpp).
set(WATTLE_WEB_EH "-fwasm-exceptions" CACHE STRING "How the browser build compiles exceptions")
set(WATTLE_WEB_CPU "" CACHE STRING "Extra code-generation flags of the browser build")
add_compile_options(${WATTLE_WEB_EH} ${WATTLE_WEB_CPU} -Wno-deprecated-experimental-coroutine)
# Headers this emscripten's C++ library lacks (see the file's comment).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-compat)
add_link_options(${WATTLE_WEB_EH} ${WATTLE_WEB_CPU})

# Components register themselves from static initialisers, so the modules link as whole archives
# (wattle_link); CMake knows how only for the desktop's linkers, and wasm-ld takes the same flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The optimizer this emscripten runs at link time needs Debian's acorn, found through NODE_PATH,
# however the build is started.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
