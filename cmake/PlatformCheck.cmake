# What differs between the desktop and the browser lives in src/platform/desktop/ and
# src/platform/web/, chosen by the build: a test for the browser's compiler anywhere else in the
# sources stops the configuration, naming the file and line.
file(GLOB_RECURSE wattle_checked_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/*.h ${CMAKE_SOURCE_DIR}/tests/*.cpp
  ${CMAKE_SOURCE_DIR}/bench/*.h ${CMAKE_SOURCE_DIR}/bench/*.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/*.h ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
list(FILTER wattle_checked_sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/platform/web/")
set(wattle_platform_leaks "")
foreach(source ${wattle_checked_sources})
  file(STRINGS ${source} lines REGEX "__EMSCRIPTEN__")
  if(lines)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
    list(GET lines 0 first)
    string(STRIP "${first}" first)
    list(APPEND wattle_platform_leaks "  ${rel}: ${first}")
  endif()
endforeach()
if(wattle_platform_leaks)
  list(JOIN wattle_platform_leaks "\n" leaks)
  message(FATAL_ERROR
    "The browser's build is told apart outside src/platform/web/ (put the difference behind a "
    "platform function, with a desktop and a web form):\n${leaks}")
endif()
