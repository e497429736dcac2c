// Game screens still being built: the game's picture, a smiling cone and a home button.
#include "engine/core/GameObject.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellScenes.h"
#include "shell/UIController.h"

namespace scenes {

namespace {
eng::GameObject* BuildPlaceholderBase(const std::string& title, UIController*& hub) {
  hub = kit::AddHub(/*useButtons=*/false);
  kit::AddSoundManager();
  kit::AddBackgroundMusic();
  eng::GameObject* canvas = kit::MakeCanvas("GameCanvas", 0, "backgrounds/sky.svg");
  kit::AddHomeButton(canvas, hub);
  kit::AddLabel(canvas, "Title", title, 64, {0.5f, 1}, {0, -40}, {800, 90});
  return canvas;
}
}  // namespace

void BuildPlaceholder(const std::string& title, const std::string& tile) {
  UIController* hub = nullptr;
  eng::GameObject* canvas = BuildPlaceholderBase(title, hub);
  kit::AddImage(canvas, "GamePicture", tile, {0.5f, 0.5f}, {-190, -20}, {300, 300});
  kit::AddImage(canvas, "ComingSoon", "ui/placeholder.svg", {0.5f, 0.5f}, {190, -20}, {300, 300});
}

}  // namespace scenes
