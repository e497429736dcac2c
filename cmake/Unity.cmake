# The unity build (scripts/build.sh and scripts/build-asan.sh configure with
# -DCMAKE_UNITY_BUILD=ON): each library and executable compiles its sources in batches, one
# compiler run per batch, so the shared headers are parsed and their templates compiled once per
# batch instead of once per file. A developer build (the default, OFF) compiles every file alone,
# which keeps each file's own includes honest.
#
# The files below define a file-local name (in an unnamed namespace or static) that an earlier
# file of the same target also defines, so they cannot share a batch: they are compiled alone.
# Files with compile definitions of their own are left out by CMake itself.
set(DUOPLAY_UNITY_BATCH 16 CACHE STRING "source files per unity batch")
set(_alone_engine
  core/Application.cpp core/Input.cpp core/Prefs.cpp core/SceneManager.cpp core/Screen.cpp
  core/Trace.cpp physics/Physics2D.cpp render/Graphics.cpp render/LineRenderer.cpp
  render/ParticleSystem.cpp render/Raster3D.cpp tween/NamedTween.cpp tween/Tween.cpp)
set(_alone_sdk ads/MobileAds.cpp ads/Vornel.cpp analytics/Analytics.cpp rating/RatingPrompt.cpp)
set(_alone_game
  scenes/DuelScene.cpp scenes/HandGameTwoPlayersScene.cpp scenes/HandGameVsComputerScene.cpp
  scenes/MainMenuScene.cpp scenes/ModeChoiceScene.cpp scenes/PaperTossScene.cpp
  scenes/TicTacToeScene.cpp scenes/ToyBoxScene.cpp)
set(_alone_tests engine/tween/NamedTweenTest.cpp toolkit/DecorativeEffectsTest.cpp
  toolkit/iTweensTest.cpp)
set(_alone_bench LogicBench.cpp VisitBench.cpp)
foreach(dir engine sdk game tests bench)
  set(_files)
  set(_base ${CMAKE_SOURCE_DIR}/${dir})
  set(_scope ${_base})
  if(dir STREQUAL "game")
    set(_base ${CMAKE_SOURCE_DIR})
    set(_scope ${CMAKE_SOURCE_DIR})
  endif()
  foreach(f IN LISTS _alone_${dir})
    list(APPEND _files ${_base}/${f})
  endforeach()
  set_source_files_properties(${_files} DIRECTORY ${_scope}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
# A coroutine's frame that holds a file-local type draws -Wsubobject-linkage once its file is
# included into a batch (GCC keeps that warning quiet only for the main file): not a fault here.
if(CMAKE_UNITY_BUILD)
  foreach(target engine sdk game duoplay duoplay_tests duoplay_bench)
    if(TARGET ${target})
      set_property(TARGET ${target} PROPERTY UNITY_BUILD_BATCH_SIZE ${DUOPLAY_UNITY_BATCH})
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endforeach()
endif()
