#include "scenes/SceneKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UI.h"
#include "shell/BackGroundMusic.h"
#include "shell/GameManagers.h"
#include "shell/SoundManager.h"
#include "shell/UIController.h"

namespace scenes::kit {

using eng::GameObject;
using eng::Vector2;

namespace {
constexpr float kOutline = 6;
constexpr Vector2 kShadow{0, -10};
constexpr float kEdge = 24;            // nothing closer to the screen edge
constexpr Vector2 kCloseSize{96, 96};  // tap area of a popup's close button
constexpr Vector2 kNavSize{120, 120};
}  // namespace

eng::RectTransform* Rect(GameObject* o) { return static_cast<eng::RectTransform*>(o->transform()); }

GameObject* MakeCanvas(const std::string& name, int sortingOrder, const std::string& background) {
  eng::Canvas* canvas = eng::UI::CreateCanvas(name, sortingOrder);
  GameObject* root = canvas->gameObject();
  GameObject* bg = eng::UI::CreateObject("Background", root);
  Rect(bg)->Stretch();
  auto* img = bg->AddComponent<eng::Image>();
  img->raycastTarget = false;
  if (background.empty())
    img->setColor(kSky);
  else
    img->SetSprite(background);
  return root;
}

eng::Image* AddImage(GameObject* parent, const std::string& name, const std::string& sprite,
                     Vector2 anchor, Vector2 offset, Vector2 size) {
  GameObject* o = eng::UI::CreateObject(name, parent);
  Rect(o)->Anchor(anchor, offset);
  Rect(o)->SetSize(size);
  auto* img = o->AddComponent<eng::Image>();
  if (!sprite.empty()) {
    img->SetSprite(sprite);
    img->preserveAspect = true;
  }
  return img;
}

eng::Button* AddButton(GameObject* parent, const std::string& name, const std::string& sprite,
                       Vector2 anchor, Vector2 offset, Vector2 size, GameObject* target,
                       const std::string& op, std::optional<int> arg) {
  eng::Image* img = AddImage(parent, name, sprite, anchor, offset, size);
  auto* button = img->gameObject()->AddComponent<eng::Button>();
  button->targetGraphic = img;
  if (target) button->onClick.push_back({target, op, arg});
  return button;
}

eng::Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text,
                    int fontSize, Vector2 anchor, Vector2 offset, Vector2 size, eng::Color color) {
  GameObject* o = eng::UI::CreateObject(name, parent);
  Rect(o)->Anchor(anchor, offset);
  Rect(o)->SetSize(size);
  auto* label = o->AddComponent<eng::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->outlineWidth = 4;
  label->setColor(color);
  return label;
}

Popup AddPopup(GameObject* canvas, const std::string& name, const std::string& title,
               Vector2 panelSize, GameObject* target, const std::string& closeOp) {
  Popup p;
  p.root = eng::UI::CreateObject(name, canvas);
  Rect(p.root)->Stretch();
  auto* veil = p.root->AddComponent<eng::Image>();
  veil->setColor({0, 0, 0, 0.5f});  // also keeps taps from reaching the screen behind

  p.panel = eng::UI::CreateObject("Panel", p.root);
  Rect(p.panel)->Anchor({0.5f, 0.5f});
  Rect(p.panel)->SetSize(panelSize);
  auto* body = p.panel->AddComponent<eng::Image>();
  body->setColor(kCream);
  body->cornerRadius = 48;
  body->outlineWidth = kOutline;
  body->shadowOffset = kShadow;

  if (!title.empty())
    AddLabel(p.panel, "Title", title, 56, {0.5f, 1}, {0, -36}, {panelSize.x - 240, 80});
  if (target && !closeOp.empty())
    AddButton(p.panel, "Close", "ui/button_close.svg", {1, 1}, {-20, -20}, kCloseSize, target,
              closeOp);

  p.anim = p.root->AddComponent<eng::AnimatedPanel>();
  p.anim->backdrop = veil;
  p.anim->panel = Rect(p.panel);
  p.root->SetActive(false);
  return p;
}

UIController* AddHub(bool useButtons, bool showBanner) {
  GameObject::Create("GameManagers")->AddComponent<GameManagers>();
  auto* hub = GameObject::Create("UIController")->AddComponent<UIController>();
  hub->UseButtons = useButtons;
  hub->ShowBanner = showBanner;
  hub->NormalSoundClip = eng::Synth::Get("click1");
  hub->PlaySoundClip = eng::Synth::Get("chime");
  hub->VolumeOn = eng::Graphics::LoadTexture("ui/sound_on.svg");
  hub->VolumeOff = eng::Graphics::LoadTexture("ui/sound_off.svg");
  hub->MusicOn = eng::Graphics::LoadTexture("ui/music_on.svg");
  hub->MusicOff = eng::Graphics::LoadTexture("ui/music_off.svg");
  hub->VibrationOn = eng::Graphics::LoadTexture("ui/vibration_on.svg");
  hub->VibrationOff = eng::Graphics::LoadTexture("ui/vibration_off.svg");
  hub->PrivacyURL = "https://duoplay.example/privacy";
  return hub;
}

void AddSoundManager() {
  auto* manager = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  manager->HandleMenual = false;
  manager->Soundhandle = SoundContainer::Standard();
}

void AddBackgroundMusic() {
  GameObject* o = GameObject::Create("BackGroundMusic");
  auto* music = o->AddComponent<BackGroundMusic>();  // before the source: see its header
  auto* source = o->AddComponent<eng::AudioSource>();
  source->clip = eng::Synth::Get("music_loop");
  source->loop = true;
  source->playOnAwake = true;
  source->volume = 0.3f;
  music->OtherMusic = {eng::Synth::Get("music_loop2")};
}

eng::Button* AddHomeButton(GameObject* canvas, UIController* hub) {
  return AddButton(canvas, "Home", "ui/button_home.svg", {0, 1}, {kEdge, -kEdge}, kNavSize,
                   hub ? hub->gameObject() : nullptr, "Home_Btn");
}

}  // namespace scenes::kit
