# The desktop side of the game, through the real executable: an install into a temporary
# prefix, and the window on a virtual X display (Xvfb and xdotool from scripts/setup.sh).
add_test(NAME desktop.install
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/InstallTest.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
add_test(NAME desktop.window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/WindowTest.sh $<TARGET_FILE:duoplay>)
set_tests_properties(desktop.install desktop.window PROPERTIES LABELS desktop TIMEOUT 240)
