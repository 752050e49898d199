# Recast, Detour and DetourCrowd from third_party/, built for every platform the same way: the
# version Debian packages, compiled at -O3 and without its asserts (Debian's build keeps them: the
# benchmark arena's watershed bake took 29.7 ms with them, 24.3 ms without at -O2 and 21.5 ms at
# -O3, whose loop vectorising leaves every result the same), and without the sanitizers (the
# game's code is what they check).
set(recast ${CMAKE_SOURCE_DIR}/third_party/recastnavigation)
file(GLOB recast_sources ${recast}/Recast/Source/*.cpp ${recast}/Detour/Source/*.cpp
  ${recast}/DetourCrowd/Source/*.cpp)
add_library(recastnavigation STATIC ${recast_sources})
target_include_directories(recastnavigation SYSTEM PUBLIC ${recast}/Recast/Include
  ${recast}/Detour/Include ${recast}/DetourCrowd/Include)
target_compile_definitions(recastnavigation PRIVATE NDEBUG)
target_compile_options(recastnavigation PRIVATE -O3 -w)
if(NOT EMSCRIPTEN)
  target_compile_options(recastnavigation PRIVATE -fno-sanitize=all)
endif()
set_target_properties(recastnavigation PROPERTIES POSITION_INDEPENDENT_CODE ON)
set(RECAST_INCLUDE ${recast}/Recast/Include)
set(RECAST_LIB recastnavigation)
set(DETOUR_LIB "")
set(DETOUR_CROWD_LIB "")
