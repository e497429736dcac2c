// Builders of the shell's scenes: start-up, loading, a first main menu and selection, and the
// placeholder screens of games still to come.
#pragma once

#include <string>

namespace scenes {

void BuildStartUp();
void BuildLoading();
void BuildMainMenu();
void BuildSelection();
// A game screen still being built: a friendly sign and a home button.
void BuildPlaceholder(const std::string& title, const std::string& tile);

}  // namespace scenes
