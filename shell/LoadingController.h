// The loading screen (kLoading): a bar fills for a few seconds of game time, then the
// scene in SceneInde is loaded, once. SceneFlow (shell/SceneFlow.h)
// is the one writer of SceneInde.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "scenes/GameScenes.h"

#include <string>

class LoadingController : public eng::Component {
 public:
  // Build index the loading screen is to load; keeps its last value between requests.
  static int SceneInde;
  // Where a child lands when SceneInde is not a scene of the build: the main menu.
  static constexpr int kFallbackScene = scenes::kMainMenu;

  eng::Ref<eng::Slider> LoadingBar;
  float BarSpeed = 0.2f;  // bar fill per second of game time: 5 s at 0.2
  eng::Ref<eng::GameObject> Loading_Text;
  eng::Ref<eng::GameObject> Loading_AdText;
  bool ons = false;

  // The scene's name at a build index (file name without folder and extension); empty, with
  // "Invalid scene index!" logged, for an index outside the build.
  static std::string GetSceneNameByIndex(int index);
  void NotLoadAdText();
  void DecideBanner();

  void Awake() override;
  void Update() override;

  const eng::OpTable* Ops() const override;
};
