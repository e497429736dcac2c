// kLoading: the loading screen. A sunny backdrop, the logo and a chunky green bar.
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellScenes.h"
#include "shell/LoadingController.h"

namespace scenes {

// Lays out the loading screen on one canvas, then hands the bar and both caption objects to a
// LoadingController; nothing here moves the bar or swaps the captions.
void BuildLoading() {
  eng::GameObject* canvas = kit::MakeCanvas("LoadingCanvas", 0, "backgrounds/loading.svg");
  kit::AddImage(canvas, "Logo", "ui/logo.svg", {0.5f, 0.5f}, {0, 90}, {512, 320});

  eng::Slider* slider = kit::AddLoadingBar(canvas, {0.5f, 0}, {0, 150});

  eng::Text* caption =
      kit::AddLabel(canvas, "Loading_Text", "Loading...", 48, {0.5f, 0}, {0, 230}, {600, 70});
  // Shares the first caption's anchor, offset and box, 80 units above the bar's offset (230
  // against 150), so showing both would overlap their words; this one starts hidden.
  eng::Text* adCaption = kit::AddLabel(canvas, "Loading_AdText", "Ad coming up...", 48, {0.5f, 0},
                                       {0, 230}, {600, 70});
  adCaption->gameObject()->SetActive(false);

  auto* loading = eng::GameObject::Create("LoadingController")->AddComponent<LoadingController>();
  loading->LoadingBar = slider;
  loading->BarSpeed = 0.2f;
  loading->Loading_Text = caption->gameObject();
  loading->Loading_AdText = adCaption->gameObject();
}

}  // namespace scenes
