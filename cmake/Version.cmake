# The application's version string: the project's version and the git commit the build was
# configured from, written into a generated source of the platform services at configure time.
find_package(Git QUIET)
set(WATTLE_GIT_COMMIT "")
if(GIT_FOUND)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE WATTLE_GIT_COMMIT
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
endif()
if(WATTLE_GIT_COMMIT)
  set(WATTLE_VERSION_STRING "${PROJECT_VERSION} (${WATTLE_GIT_COMMIT})")
else()
  set(WATTLE_VERSION_STRING "${PROJECT_VERSION}")
endif()
# A new commit is picked up at the next configure; HEAD moving makes CMake configure again.
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE WATTLE_GIT_DIR
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  if(WATTLE_GIT_DIR AND EXISTS ${WATTLE_GIT_DIR}/HEAD)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WATTLE_GIT_DIR}/HEAD)
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/AppVersion.cpp.in
               ${CMAKE_BINARY_DIR}/generated/AppVersion.cpp @ONLY)
if(TARGET platform)
  target_sources(platform PRIVATE ${CMAKE_BINARY_DIR}/generated/AppVersion.cpp)
else()
  target_sources(engine PRIVATE ${CMAKE_BINARY_DIR}/generated/AppVersion.cpp)
endif()
message(STATUS "Wattle version ${WATTLE_VERSION_STRING}")
