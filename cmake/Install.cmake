# Installing the game: the program, its assets, a desktop entry and hicolor icons in the usual
# places. The installed program finds its assets at ../share/wattle/assets from its own folder.
include(GNUInstallDirs)

# The icons are drawn at build time by a small tool of our own.
add_executable(wattle_make_icon ${CMAKE_SOURCE_DIR}/packaging/MakeIcon.cpp)
target_include_directories(wattle_make_icon SYSTEM PRIVATE ${STB_INCLUDE})
set(WATTLE_ICON_SIZES 16 32 48 64 128 256)
set(WATTLE_ICONS "")
foreach(size ${WATTLE_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}/wattle.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
    COMMAND wattle_make_icon ${size} ${icon}
    DEPENDS wattle_make_icon
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND WATTLE_ICONS ${icon})
  install(FILES ${icon}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(wattle_icons ALL DEPENDS ${WATTLE_ICONS})

install(TARGETS wattle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wattle/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/wattle.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
