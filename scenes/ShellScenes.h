// Builders of the shell's scenes: start-up, loading, the main menu and the selection.
#pragma once

namespace scenes {

void BuildStartUp();
void BuildLoading();
void BuildMainMenu();
void BuildSelection();

}  // namespace scenes
