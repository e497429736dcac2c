// kMainMenu, "MainMenu": logo, a big play button, settings and rate-us buttons, and the
// hub's settings (button mode), exit and rate-us popups.
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIParticleEffect.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellScenes.h"
#include "shell/RateUsControl.h"
#include "shell/UIController.h"

namespace scenes {

namespace {

void BuildRateUsPopup(eng::GameObject* canvas, UIController* hub) {
  kit::Popup p = kit::AddPopup(canvas, "RateUs_PopUp", "Do you like it?", {860, 500}, nullptr, "");
  auto* rate = p.root->AddComponent<RateUsControl>();
  kit::AddButton(p.panel, "Close", "ui/button_close.svg", {1, 1}, {-20, -20}, {96, 96}, p.root,
                 "Closseit");
  rate->WhiteStar = eng::Graphics::LoadTexture("ui/star_empty.svg");
  rate->GoldStar = eng::Graphics::LoadTexture("ui/star_full.svg");
  for (int n = 1; n <= 5; ++n) {
    eng::Button* star =
        kit::AddButton(p.panel, "Star" + std::to_string(n), "ui/star_empty.svg", {0.5f, 0.5f},
                       {(n - 3) * 144.f, 40}, {120, 120}, p.root, "SetStar", n);
    rate->Stars.emplace_back(star->targetGraphic.get());
    eng::GameObject* burst = eng::UI::CreateObject("Sparkle", star->gameObject());
    kit::Rect(burst)->Stretch();
    auto* fx = burst->AddComponent<eng::UIParticleEffect>();
    fx->count = 16;
    fx->lifetime = 0.8f;
    fx->speedMin = 150;
    fx->speedMax = 320;
    rate->Particles_Stars.emplace_back(fx);
  }
  eng::Button* submit = kit::AddButton(p.panel, "Submit", "ui/button_yes.svg", {0.5f, 0}, {0, 36},
                                       {140, 140}, p.root, "Submit");
  rate->SubmitBtn = submit->gameObject();
  hub->RateUs_PopUp = p.anim;
}

}  // namespace

void BuildMainMenu() {
  UIController* hub = kit::AddHub(/*useButtons=*/true);
  kit::AddSoundManager();
  kit::AddBackgroundMusic();

  eng::GameObject* canvas = kit::MakeCanvas("MenuCanvas", 0, "backgrounds/menu.svg");
  eng::GameObject* h = hub->gameObject();
  kit::AddImage(canvas, "Logo", "ui/logo.svg", {0.5f, 0.5f}, {0, 130}, {512, 320});
  kit::AddButton(canvas, "Play", "ui/button_play.svg", {0.5f, 0.5f}, {0, -190}, {200, 200}, h,
                 "Play_Btn");
  kit::AddButton(canvas, "Settings", "ui/button_settings.svg", {1, 1}, {-24, -24}, {120, 120}, h,
                 "Open_Setting");
  kit::AddButton(canvas, "RateUs", "ui/button_rate.svg", {1, 1}, {-168, -24}, {120, 120}, h,
                 "Open_RateUs");

  // Popups draw above the menu.
  eng::GameObject* popups = kit::MakeCanvas("PopupCanvas", 10);
  popups->transform()->Find("Background")->gameObject()->SetActive(false);
  kit::AddSettingsPopup(popups, hub);
  kit::AddExitPopup(popups, hub);
  BuildRateUsPopup(popups, hub);
}

}  // namespace scenes
