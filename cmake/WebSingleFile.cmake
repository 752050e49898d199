# The single-file form of the page, for the Android package (scripts/build-apk): the same program
# and page as cmake/WebPage.cmake, with the wasm inside wattle.js and the packed files inside the
# wasm (--embed-file), so that the page loads from a file:// address without a single fetch.
# Built only when asked for (scripts/build-web --single-file), into WATTLE_WEB_SINGLE_OUT.
set(WATTLE_WEB_SINGLE_OUT ${CMAKE_SOURCE_DIR}/build/android/page CACHE PATH
  "Where the single-file page is written")
set(android_page_js ${CMAKE_SOURCE_DIR}/android/page-android.js)

# The same files as the page's data package, at the same places.
set(embed ${preload})
list(TRANSFORM embed REPLACE "^--preload-file=" "--embed-file=")

add_executable(wattle_single EXCLUDE_FROM_ALL src/main.cpp)
target_link_libraries(wattle_single PRIVATE wattle_all)
wattle_warnings(wattle_single)
set_target_properties(wattle_single PROPERTIES
  OUTPUT_NAME wattle
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WATTLE_WEB_SINGLE_OUT}
  LINK_DEPENDS "${page_src}/page.js;${page_src}/app.js;${page_src}/screen.js;${page_src}/motion.js;${android_page_js};${packed}")
target_link_options(wattle_single PRIVATE ${wattle_page_link_options}
  -sSINGLE_FILE=1
  "SHELL:--pre-js ${android_page_js}"
  ${embed})
add_custom_command(TARGET wattle_single POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DIN=${page_src}/index.html -DOUT=${WATTLE_WEB_SINGLE_OUT}/index.html
    -P ${CMAKE_SOURCE_DIR}/cmake/WebSingleFilePage.cmake
  VERBATIM)
