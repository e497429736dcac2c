#include "menus/ModeSelection.h"

#include "ads/MobAdsNetwork.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/GameScenes.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "shell/SceneFlow.h"

namespace {
constexpr eng::NamedEase kModeLinear = eng::NamedEase::Linear;
constexpr eng::Vector2 kEmptyBarSize{0, 0.25f};

void Click() {
  PreSounds::Play(0);
  PreVibration::VibrationType(1);
}

// Our sprites have no drawn size of their own: the object's scale makes the picture that big.
void SetDrawnSize(eng::GameObject* object, eng::Vector2 size) {
  auto* s = object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (!s || !s->sprite) return;
  eng::Vector2 native = s->sprite->size();
  eng::Vector3 scale = object->transform()->localScale();
  if (native.x > 0) scale.x = size.x / native.x;
  if (native.y > 0) scale.y = size.y / native.y;
  object->transform()->setLocalScale(scale);
}

void Invisible(const char* name) {
  eng::GameObject* o = eng::GameObject::Find(name);
  auto* s = o ? o->GetComponent<eng::SpriteRenderer>() : nullptr;
  if (!s) {
    eng::Debug::LogError(std::string("Mode screen: no sprite named ") + name);
    return;
  }
  s->setColor({1, 1, 1, 0});
}
}  // namespace

void ModeSelection::Start() {
  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowBanner();
  SetDrawnSize(bar.get(), kEmptyBarSize);
  for (const char* name : {"Mode", "Selection", "SinglePlayer", "MultiPlayer"}) Invisible(name);
  ITween.ClrSlow("Mode", 1, 1, 0.5f, kModeLinear, "", nullptr);
  ITween.ClrSlow("Selection", 1, 1, 0.6f, kModeLinear, "BtnsShow", gameObject());
}

void ModeSelection::Update() {
  eng::Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft);
  if (eng::Input::GetKey(eng::KeyCode::Escape)) MenuBtn();
}

void ModeSelection::BtnsShow() {
  ITween.ClrSlow("SinglePlayer", 1, 0.5f, 0, kModeLinear, "", nullptr);
  ITween.ClrSlow("MultiPlayer", 1, 0.5f, 0.1f, kModeLinear, "", nullptr);
}

void ModeSelection::Mods(int num) {
  if (num != 1 && num != 2) return;
  Click();
  SceneFlow::LoadThroughLoading(num == 1 ? scenes::kHandGameSolo : scenes::kHandGameDuo);
}

// The loading screen goes to the target it last held, which is this screen when the player came
// here through it: the main menu is set as the target first, so the button really leaves.
void ModeSelection::MenuBtn() {
  Click();
  SceneFlow::LoadThroughLoading(scenes::kMainMenu);
}

const eng::OpTable* ModeSelection::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("BtnsShow", &ModeSelection::BtnsShow)
        .Add("Mods", &ModeSelection::Mods)
        .Add("MenuBtn", &ModeSelection::MenuBtn);
    return t;
  }();
  return &table;
}
