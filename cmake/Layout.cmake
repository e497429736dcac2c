# Where the game's files go, in an install and in the build tree alike. The executable finds
# its assets at DUOPLAY_ASSETS_FROM_EXE, a path relative to its own folder: bin/duoplay and
# share/duoplay/assets/ under the install prefix. In the build tree every executable sits one
# folder below the build directory (app/, tests/, bench/), and share/duoplay/assets there is a
# link to the source tree's assets/, so a build runs on the assets being edited.
include(GNUInstallDirs)
set(DUOPLAY_DATA_DIR ${CMAKE_INSTALL_DATADIR}/duoplay)
file(RELATIVE_PATH DUOPLAY_ASSETS_FROM_EXE ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${DUOPLAY_DATA_DIR}/assets)
set(_build_assets ${CMAKE_BINARY_DIR}/app/${DUOPLAY_ASSETS_FROM_EXE})
cmake_path(NORMAL_PATH _build_assets)
cmake_path(GET _build_assets PARENT_PATH _build_assets_parent)
file(MAKE_DIRECTORY ${_build_assets_parent})
if(NOT EXISTS ${_build_assets})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${_build_assets} SYMBOLIC)
endif()
