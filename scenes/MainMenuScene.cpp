// kMainMenu, "MainMenu". World sprites (100 logical pixels a unit, the camera sees 12.8 x
// 7.2): the "MainMenu" group holds the menu's background, the title, the big play button (the
// hub's way to the selection), the smaller duel-now button and the privacy button, and above it
// one screen up the maker's logo (the words "Wumble", "Zorpel", "Plonkett" and the hat). The
// group starts one screen down, so the logo shows; the intro slides it up on the first visit of
// a run, later visits put it in place at once. The exit dialog waits off screen on the right.
// UI on top: settings and rate-us in the corner, the privacy popup, the acceptance panel of the
// first launch and the hub's popups.
#include "ads/AdsConsent.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIParticleEffect.h"
#include "games/handgame/HandSpriteButton.h"
#include "menus/ExitDialog.h"
#include "menus/Logo.h"
#include "menus/LogoIntro.h"
#include "menus/MainMenu.h"
#include "menus/MainMenus.h"
#include "scenes/AdsObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellScenes.h"
#include "shell/RateUsControl.h"
#include "shell/UIController.h"
#include "toolkit/BlinkEffect.h"
#include "toolkit/DownArrowEffect.h"
#include "toolkit/ScaleBtnEffect.h"

#include <memory>
#include <string>

namespace scenes {

namespace {

using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

constexpr float kPpu = 100;
constexpr float kScreenH = 7.2f;  // world units: the logo sits one screen above the menu
constexpr const char* kPrivacyURL = "https://duoplay.example/privacy";

// Sorting orders, back to front.
constexpr int kMenuBack = -100, kMenuItems = 10, kLogoBack = 50, kLogoItems = 60, kPanels = 150,
              kDialog = 200;

// A sprite drawn `px` logical pixels wide (its height follows the picture).
std::shared_ptr<eng::Sprite> Picture(const std::string& path, float px, float nativePx) {
  return eng::Sprite::Load(path, kPpu * nativePx / px);
}
std::shared_ptr<eng::Sprite> Words(const std::string& text, int size, eng::Color color) {
  return eng::Sprite::Create(eng::Graphics::RenderText(text, size, color, 8));
}

eng::SpriteRenderer* AddSprite(GameObject* parent, const std::string& name,
                               std::shared_ptr<eng::Sprite> sprite, Vector3 local, int order) {
  GameObject* o = GameObject::Create(name);
  if (parent) o->transform()->SetParent(parent->transform(), false);
  o->transform()->setLocalPosition(local);
  auto* r = o->AddComponent<eng::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->setSortingOrder(order);
  return r;
}

// A tappable sprite bound to one operation; `resting` buttons start disabled.
HandSpriteButton* AddSpriteButton(GameObject* parent, const std::string& name,
                                  std::shared_ptr<eng::Sprite> sprite, Vector3 local, int order,
                                  GameObject* target, const std::string& op, bool resting) {
  eng::SpriteRenderer* r = AddSprite(parent, name, std::move(sprite), local, order);
  r->gameObject()->AddComponent<eng::BoxCollider2D>()->size = r->sprite->size();
  auto* button = r->gameObject()->AddComponent<HandSpriteButton>();
  button->ClickEvent.push_back({target, op, std::nullopt});
  if (resting) button->setEnabled(false);
  return button;
}

void AddCamera() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->setPosition({0, 0, -10});
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = kScreenH / 2;
}

// The maker's logo, one screen above the menu inside the group: the words start flat and pop.
void BuildLogo(GameObject* group) {
  GameObject* logo =
      AddSprite(group, "LogoBack", eng::Sprite::Load("backgrounds/loading.svg", kPpu),
                {0, kScreenH, 0}, kLogoBack)
          ->gameObject();
  struct Word {
    const char* name;
    eng::Color color;
    float x;
  };
  for (const Word& w : {Word{"Wumble", kit::kCoral, -3.9f}, Word{"Zorpel", kit::kYellow, 0},
                        Word{"Plonkett", kit::kGrass, 4.0f}}) {
    eng::SpriteRenderer* r =
        AddSprite(logo, w.name, Words(w.name, 110, w.color), {w.x, -0.6f, 0}, kLogoItems);
    r->transform()->setLocalScale({0, 0, 1});
  }
  eng::SpriteRenderer* hat = AddSprite(logo, "HatAnim", Picture("menu/hat_1.svg", 220, 200),
                                       {0, 1.35f, 0}, kLogoItems + 1);
  auto* anim = hat->gameObject()->AddComponent<eng::SpriteAnimator>();
  eng::SpriteAnimationClip hop;
  hop.name = "HatHop";
  for (const char* f : {"menu/hat_1.svg", "menu/hat_2.svg", "menu/hat_3.svg", "menu/hat_2.svg",
                        "menu/hat_3.svg", "menu/hat_1.svg"})
    hop.sprites.push_back(Picture(f, 220, 200));
  hop.fps = 6;
  hop.wrapMode = eng::ClipWrap::Once;
  anim->clips.push_back(std::move(hop));
  anim->defaultClip = "HatHop";
  anim->playAutomatically = false;
}

// The menu's own liveliness, outside the sliding group (the bobbing arrow keeps the world place
// it starts at): stars that twinkle in the sky and an arrow that bobs above the big play button.
// Both sit under the logo's backdrop, so the intro hides them.
void BuildDecorations() {
  auto twinkle = std::make_shared<eng::SpriteCollection>();
  twinkle->Add("twinkle", Picture("toybox/twinkle.svg", 40, 44));
  const Vector3 starAt[] = {{-2.5f, 2.9f, 0}, {0.8f, 2.1f, 0}, {3.7f, 0.6f, 0}, {-3.5f, 0.1f, 0}};
  for (size_t i = 0; i < std::size(starAt); ++i) {
    GameObject* star = GameObject::Create("Twinkle" + std::to_string(i));
    star->transform()->setPosition(starAt[i]);
    auto* s = star->AddComponent<eng::CollectionSprite>();
    s->collection = twinkle;
    s->SetSprite("twinkle");
    s->setSortingOrder(kMenuBack + 1);
    star->AddComponent<BlinkEffect>();
  }
  AddSprite(nullptr, "PlayArrow", Picture("toybox/arrow_down.svg", 64, 80), {-2.17f, -0.72f, 0},
            kMenuItems + 2)
      ->gameObject()
      ->AddComponent<DownArrowEffect>();
}

GameObject* BuildPrivacyCheck(GameObject* menuObj, GameObject* menus) {
  GameObject* panel = GameObject::Create("PrivacyCheck");
  AddSprite(panel, "Veil", eng::Sprite::Load("ui/backdrop.svg", kPpu), {0, 0, 0}, kPanels);
  AddSprite(panel, "Card", Picture("ui/panel_cream.svg", 700, 760), {0, 0, 0}, kPanels + 1);
  AddSprite(panel, "Label", Words("Our privacy promise", 56, eng::Color::white()), {0, 1.75f, 0},
            kPanels + 2);
  AddSprite(panel, "Shield", Picture("ui/button_privacy.svg", 180, 120), {0, 0.35f, 0},
            kPanels + 2);
  AddSpriteButton(panel, "Read", Picture("ui/button_read.svg", 140, 120), {-1.3f, -1.45f, 0},
                  kPanels + 2, menus, "OpenPrivacy", false);
  AddSpriteButton(panel, "okBtn", Picture("ui/button_yes.svg", 150, 140), {1.3f, -1.45f, 0},
                  kPanels + 2, menuObj, "okBtn", false);
  panel->SetActive(false);
  return panel;
}

ExitDialog* BuildExitDialog() {
  GameObject* dialog = GameObject::Create("ExitDialog");
  dialog->transform()->setPosition({10, 0, 0});
  auto* exit = dialog->AddComponent<ExitDialog>();
  // Its veil stays in place over the whole menu while the dialog slides.
  GameObject* veil = AddSprite(nullptr, "ExitVeil", eng::Sprite::Load("ui/backdrop.svg", kPpu),
                               {0, 0, 0}, kDialog - 1)
                         ->gameObject();
  veil->SetActive(false);
  exit->Veil = veil;
  AddSprite(dialog, "Card", Picture("ui/panel_cream.svg", 700, 760), {0, 0, 0}, kDialog);
  AddSprite(dialog, "Label", Words("Leave the game?", 60, eng::Color::white()), {0, 1.6f, 0},
            kDialog + 1);
  AddSpriteButton(dialog, "BtnYes", Picture("ui/button_yes.svg", 170, 140), {-1.3f, -0.5f, 0},
                  kDialog + 1, exit->gameObject(), "BtnYes", false);
  AddSpriteButton(dialog, "BtnNo", Picture("ui/button_no.svg", 170, 140), {1.3f, -0.5f, 0},
                  kDialog + 1, exit->gameObject(), "BtnNo", false);
  return exit;
}

void BuildRateUsPopup(GameObject* canvas, UIController* hub) {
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
    GameObject* burst = eng::UI::CreateObject("Sparkle", star->gameObject());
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

// Where the lower-half cards stand: their bottom edge above the screen's.
constexpr float kCardBottom = 10;

// Ink text for the cream panels.
eng::Text* AddInk(GameObject* parent, const std::string& name, const std::string& text, int size,
                  Vector2 offset, Vector2 box) {
  eng::Text* t = kit::AddLabel(parent, name, text, size, {0.5f, 0.5f}, offset, box, kit::kInk);
  t->outlineWidth = 0;
  return t;
}

// MainMenus' popup: a dimming image whose first child, the panel, slides down from 2000.
void BuildPrivacyPopup(GameObject* canvas, MainMenus* menus) {
  GameObject* root = eng::UI::CreateObject("Privacy_POpUp", canvas);
  kit::Rect(root)->Stretch();
  root->AddComponent<eng::Image>()->setColor({0, 0, 0, 0});
  GameObject* panel = eng::UI::CreateObject("Panel", root);
  kit::Rect(panel)->Anchor({0.5f, 0.5f}, {0, 2000});
  kit::Rect(panel)->SetSize({900, 520});
  auto* body = panel->AddComponent<eng::Image>();
  body->setColor(kit::kCream);
  body->cornerRadius = 48;
  body->outlineWidth = 6;
  body->shadowOffset = {0, -10};
  kit::AddLabel(panel, "Title", "Privacy", 60, {0.5f, 1}, {0, -36}, {700, 80});
  AddInk(panel, "Text",
         "We keep no names and no pictures of your child.\nGames may show ads. Grown-ups can "
         "read\nthe whole policy with the page button\nand rate the game with the star.",
         34, {0, 40}, {820, 200});
  GameObject* m = menus->gameObject();
  kit::AddButton(panel, "VisitUs", "ui/button_read.svg", {0.5f, 0}, {-210, 40}, {140, 140}, m,
                 "VisitUs");
  kit::AddButton(panel, "RateUS", "ui/button_rate.svg", {0.5f, 0}, {0, 40}, {140, 140}, m,
                 "RateUS");
  kit::AddButton(panel, "AcceptUs", "ui/button_yes.svg", {0.5f, 0}, {210, 40}, {150, 150}, m,
                 "AcceptUs");
  root->SetActive(false);
  menus->Privacy_POpUp = root;
}

// The first launch's acceptance panel: its children (veil and card) go at once once accepted.
void BuildAcceptancePanel(GameObject* canvas) {
  GameObject* root = eng::UI::CreateObject("AdsConsent", canvas);
  kit::Rect(root)->Stretch();
  auto* consent = root->AddComponent<AdsConsent>();
  consent->PolicyURL = kPrivacyURL;
  GameObject* veil = eng::UI::CreateObject("Veil", root);
  kit::Rect(veil)->Stretch();
  veil->AddComponent<eng::Image>()->setColor({0, 0, 0, 0.5f});
  // The card keeps to the lower half of the screen: on a first launch the ad manager's
  // medium-rectangle banner stands at the top middle from the start-up until the first
  // loading screen, and the grown-up must read all of the card and reach both buttons.
  GameObject* card = eng::UI::CreateObject("Panel", root);
  kit::Rect(card)->Anchor({0.5f, 0}, {0, kCardBottom});
  kit::Rect(card)->SetSize({1180, 320});
  auto* body = card->AddComponent<eng::Image>();
  body->setColor(kit::kCream);
  body->cornerRadius = 48;
  body->outlineWidth = 6;
  body->shadowOffset = {0, -10};
  kit::AddLabel(card, "Title", "Hello, grown-ups!", 50, {0.5f, 1}, {0, -16}, {800, 64});
  AddInk(card, "Text",
         "Before your child plays, please read our privacy policy\nand accept it. The games "
         "may show ads.",
         30, {0, 44}, {1100, 80});
  kit::AddButton(card, "VisitPolicy", "ui/button_read.svg", {0.5f, 0}, {-120, 20}, {120, 120}, root,
                 "VisitPolicy");
  kit::AddButton(card, "Accept", "ui/button_yes.svg", {0.5f, 0}, {120, 14}, {140, 140}, root,
                 "StartPolicyBtnClicked");
}

}  // namespace

void BuildMainMenu() {
  UIController* hub = kit::AddHub(/*useButtons=*/true, /*showBanner=*/false);
  hub->BackKeyOpensExit = false;  // the exit dialog owns the back key here
  hub->PrivacyURL = kPrivacyURL;
  kit::AddSoundManager();
  kit::AddBackgroundMusic("BgSound");
  AddCamera();

  // The menu group, one screen down until it slides up (or is put in place).
  GameObject* group = GameObject::Create("MainMenu");
  group->transform()->setPosition({0, -kScreenH, 0});
  AddSprite(group, "MenuBack", eng::Sprite::Load("backgrounds/menu.svg", kPpu), {0, 0, 0},
            kMenuBack);
  GameObject* menuObj = GameObject::Create("MenuObj");
  menuObj->transform()->SetParent(group->transform(), false);
  auto* menu = menuObj->AddComponent<MainMenu>();
  auto* menus = GameObject::Create("MainMenus")->AddComponent<MainMenus>();
  menus->NormalSoundClip = eng::Synth::Get("click1");
  menus->PrivacyURL = kPrivacyURL;

  // Title and play start out of sight and drop into place with the entrance.
  AddSprite(group, "Title", Picture("ui/logo.svg", 470, 640), {0.41f, 5.2f, 0}, kMenuItems);
  AddSpriteButton(group, "Play", Picture("ui/button_play.svg", 210, 200), {-2.17f, -5.8f, 0},
                  kMenuItems + 1, hub->gameObject(), "Play_Btn", true)
      ->gameObject()
      ->AddComponent<ScaleBtnEffect>();  // the big button breathes: tap me
  AddSpriteButton(group, "DuelNow", Picture("selection/tile_duel.svg", 160, 220), {4.0f, -2.15f, 0},
                  kMenuItems + 1, menuObj, "Play", true);
  AddSpriteButton(group, "privacybtn", Picture("ui/button_privacy.svg", 110, 120),
                  {-5.55f, -2.75f, 0}, kMenuItems + 1, menuObj, "privacyBtn", true);
  menu->privacyBtnCheck = BuildPrivacyCheck(menuObj, menus->gameObject());

  BuildLogo(group);
  BuildDecorations();
  auto* logo = GameObject::Create("Logo")->AddComponent<Logo>();
  GameObject::Create("LogoIntro")->AddComponent<LogoIntro>()->logo = logo->gameObject();
  ExitDialog* exit = BuildExitDialog();

  GameObject* canvas = eng::UI::CreateCanvas("MenuCanvas", 0)->gameObject();
  exit->Covered = canvas->AddComponent<eng::CanvasGroup>();
  GameObject* h = hub->gameObject();
  kit::AddButton(canvas, "Settings", "ui/button_settings.svg", {1, 1}, {-24, -24}, {120, 120}, h,
                 "Open_Setting");
  kit::AddButton(canvas, "RateUs", "ui/button_rate.svg", {1, 1}, {-168, -24}, {120, 120}, h,
                 "Open_RateUs");

  // Popups draw above the menu; the acceptance panel above them (the gate is higher still).
  GameObject* popups = eng::UI::CreateCanvas("PopupCanvas", 10)->gameObject();
  kit::AddSettingsPopup(popups, hub);
  BuildRateUsPopup(popups, hub);
  BuildPrivacyPopup(popups, menus);
  BuildAcceptancePanel(eng::UI::CreateCanvas("ConsentCanvas", 40)->gameObject());
  AddInternetMonitor();
  kit::AddKeyFocus(0);
}

}  // namespace scenes
