# The browser page: wattle.js and wattle.wasm, the packed assets (wattle.data), and index.html,
# all in WATTLE_WEB_OUT (build/web). The page's own script (src/platform/web/page.js) runs before
# the program: the saved files in IndexedDB, the first gesture, the hooks the tests read.
set(WATTLE_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the page is written")
set(page_src ${CMAKE_SOURCE_DIR}/src/platform/web)

# The main data pack the store's check looks for (BrowserExpansionFiles): the index of the files
# packed with the page.
file(GLOB_RECURSE packed RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/*)
list(SORT packed)
list(JOIN packed "\n" packed_text)
set(expansion ${CMAKE_BINARY_DIR}/expansion)
file(MAKE_DIRECTORY ${expansion})
file(CONFIGURE OUTPUT ${expansion}/main.1.org.wattle.game.obb CONTENT "${packed_text}\n")

set(fonts /usr/share/fonts/truetype/dejavu)
set(preload
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--preload-file=${expansion}@/expansion"
  "--preload-file=${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "--preload-file=${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
list(TRANSFORM packed PREPEND ${CMAKE_SOURCE_DIR}/)

# SDL's audio resumes its context through these; named in a file, as a '$' on the link line does
# not survive CMake's link script.
set(library_funcs ${CMAKE_BINARY_DIR}/library-funcs.json)
file(WRITE ${library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set_target_properties(wattle PROPERTIES
  OUTPUT_NAME wattle
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WATTLE_WEB_OUT}
  LINK_DEPENDS "${page_src}/page.js;${page_src}/app.js;${page_src}/screen.js;${page_src}/motion.js;${packed}")
# Every form of the page links with these (the single-file one too, cmake/WebSingleFile.cmake).
set(wattle_page_link_options
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=[_main,_wattle_dump,_wattle_rect,_wattle_layout,_wattle_page_state,_wattle_back,_wattle_context_lost,_wattle_context_restored,_wattle_console_edit,_wattle_console_submit]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString]"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
  # SHELL: each pair kept whole (CMake would merge the repeated "--pre-js").
  "SHELL:--pre-js ${page_src}/page.js"
  "SHELL:--pre-js ${page_src}/app.js"
  "SHELL:--pre-js ${page_src}/screen.js"
  "SHELL:--pre-js ${page_src}/motion.js")
target_link_options(wattle PRIVATE ${wattle_page_link_options} ${preload})
configure_file(${page_src}/index.html ${WATTLE_WEB_OUT}/index.html COPYONLY)
