# The game's own code: the shell, toolkit, menus, games, ads, analytics and the scene builders.
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/shell/*.cpp ${CMAKE_SOURCE_DIR}/toolkit/*.cpp
  ${CMAKE_SOURCE_DIR}/menus/*.cpp ${CMAKE_SOURCE_DIR}/duel/*.cpp
  ${CMAKE_SOURCE_DIR}/games/*.cpp ${CMAKE_SOURCE_DIR}/ads/*.cpp
  ${CMAKE_SOURCE_DIR}/analytics/*.cpp ${CMAKE_SOURCE_DIR}/scenes/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game PUBLIC engine sdk)
