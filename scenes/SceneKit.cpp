/*
 * Builds the screens' shared UI out of engine objects: small helpers make an image, button or
 * label, and larger builders combine them into popups, settings, level results, the parental gate
 * and tutorials. A button carries a target object, an operation name and an optional number, so
 * each name given here has to match one its target handles. The UIController from AddHub is the
 * meeting point: the settings, exit and result builders store their popups and controls in its
 * fields, so it must exist before they run. AddGameScreen shows the full order for a game: hub,
 * sounds, game canvas, then popups on a canvas in front.
 */
#include "scenes/SceneKit.h"

#include <algorithm>

#include "ads/AdShown.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UI.h"
#include "menus/ParentalGate.h"
#include "menus/TutorialSet.h"
#include "shell/BackGroundMusic.h"
#include "shell/GameManagers.h"
#include "shell/SoundManager.h"
#include "shell/UIController.h"

namespace scenes::kit {

using eng::GameObject;
using eng::Vector2;

namespace {
constexpr float kOutline = 6;
// Offsets have y pointing up, so a negative y drops the shadow below the shape.
constexpr Vector2 kShadow{0, -10};
constexpr float kEdge = 24;            // nothing closer to the screen edge
constexpr Vector2 kCloseSize{96, 96};  // tap area of a popup's close button
constexpr Vector2 kNavSize{120, 120};
}  // namespace

// The cast is unchecked: the object's transform must really be a RectTransform, as with the
// objects made through eng::UI here. Any other transform gives undefined behaviour.
eng::RectTransform* Rect(GameObject* o) { return static_cast<eng::RectTransform*>(o->transform()); }

// An empty background gives a flat kSky colour, anything else is loaded as a sprite. The
// background is the first child, so whatever callers add to the returned root later is drawn over
// it.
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

// With an empty sprite the result is a plain rectangle, which callers then colour and round
// themselves, as the gate's keys and the tutorial's cards do.
eng::Image* AddImage(GameObject* parent, const std::string& name, const std::string& sprite,
                     Vector2 anchor, Vector2 offset, Vector2 size) {
  GameObject* o = eng::UI::CreateObject(name, parent);
  Rect(o)->Anchor(anchor, offset);
  Rect(o)->SetSize(size);
  auto* img = o->AddComponent<eng::Image>();
  if (!sprite.empty()) {
    img->SetSprite(sprite);
    // Fits the picture inside the given size instead of stretching it, so the size acts as a
    // bounding box.
    img->preserveAspect = true;
  }
  return img;
}

// Without a target no click entry is added, so the button is drawn but a tap triggers nothing
// until the caller adds an entry. The optional arg travels with the op, for example the digit of a
// keypad key.
eng::Button* AddButton(GameObject* parent, const std::string& name, const std::string& sprite,
                       Vector2 anchor, Vector2 offset, Vector2 size, GameObject* target,
                       const std::string& op, std::optional<int> arg) {
  eng::Image* img = AddImage(parent, name, sprite, anchor, offset, size);
  auto* button = img->gameObject()->AddComponent<eng::Button>();
  button->targetGraphic = img;
  if (target) button->onClick.push_back({target, op, arg});
  return button;
}

// A slider used purely as a display: it takes no input, and its frame and fill ignore taps. The
// caller moves the returned slider to show progress.
eng::Slider* AddLoadingBar(GameObject* parent, Vector2 anchor, Vector2 offset) {
  GameObject* bar = eng::UI::CreateObject("LoadingBar", parent);
  Rect(bar)->Anchor(anchor, offset);
  Rect(bar)->SetSize({600, 60});
  auto* frame = bar->AddComponent<eng::Image>();
  frame->SetSprite("ui/bar_frame.svg");
  frame->raycastTarget = false;
  GameObject* fillObj = eng::UI::CreateObject("Fill", bar);
  Rect(fillObj)->Stretch();
  auto* fill = fillObj->AddComponent<eng::Image>();
  fill->SetSprite("ui/bar_fill.svg");
  fill->type = eng::Image::Type::Filled;
  fill->fillAmount = 0;
  fill->setColor(kGrass);
  fill->raycastTarget = false;
  auto* slider = bar->AddComponent<eng::Slider>();
  slider->fill = fill;
  slider->interactable = false;
  return slider;
}

eng::Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text,
                    int fontSize, Vector2 anchor, Vector2 offset, Vector2 size, eng::Color color) {
  GameObject* o = eng::UI::CreateObject(name, parent);
  Rect(o)->Anchor(anchor, offset);
  Rect(o)->SetSize(size);
  auto* label = o->AddComponent<eng::Text>();
  label->text = text;
  label->fontSize = fontSize;
  // A default that callers may override on the returned label: the gate sets 0 for its plain dark
  // text and kOutline for its question.
  label->outlineWidth = 4;
  label->setColor(color);
  return label;
}

// The buttons are handed over as a list, so one added to the popup later is not covered unless it
// is pushed into buttnsToDisable as well.
void AddAdBreak(GameObject* popupRoot, std::vector<eng::Button*> buttons) {
  auto* ad = popupRoot->AddComponent<AdShown>();
  for (eng::Button* b : buttons) ad->buttnsToDisable.push_back(b);
}

// The root covers the whole canvas with the veil and the panel holds the content, so callers add
// their controls to p.panel. The close button appears only when both a target and an op are given;
// without it the popup needs other buttons that lead out of it, as the level results have.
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

  // The title is 240 narrower than the panel, which leaves 120 on each side: enough for the 96
  // wide close button and its inset of 20.
  if (!title.empty())
    AddLabel(p.panel, "Title", title, 56, {0.5f, 1}, {0, -36}, {panelSize.x - 240, 80});
  if (target && !closeOp.empty())
    AddButton(p.panel, "Close", "ui/button_close.svg", {1, 1}, {-20, -20}, kCloseSize, target,
              closeOp);

  p.anim = p.root->AddComponent<eng::AnimatedPanel>();
  p.anim->backdrop = veil;
  p.anim->panel = Rect(p.panel);
  // Popups start hidden. What callers add to the panel afterwards stays hidden too, until the root
  // is switched on.
  p.root->SetActive(false);
  return p;
}

// Also builds the parental gate, so a screen that calls this must not add a second one. The popup
// fields stay unfilled here; the settings, exit and level builders set them later.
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
  AddParentalGate();
  return hub;
}

// The gate's canvas has order 50, above the game popups at 10 and below the key focus ring at 90.
// The ParentalGate component lives on its own object, so hiding the popup does not switch the
// component off.
void AddParentalGate() {
  auto* gate = GameObject::Create("ParentalGate")->AddComponent<ParentalGate>();
  GameObject* canvas = eng::UI::CreateCanvas("GateCanvas", 50)->gameObject();
  Popup p = AddPopup(canvas, "ParentalGate_PopUp", "Grown-ups only", {1040, 580},
                     gate->gameObject(), "Close");
  // The root rather than the panel, so that showing or hiding it takes the veil along.
  gate->Panel = p.root;

  eng::Text* ask =
      AddLabel(p.panel, "Ask", "Tap the numbers:", 40, {0, 0.5f}, {60, 110}, {480, 70}, kInk);
  ask->outlineWidth = 0;
  // Left empty here; the gate receives the label through Question and has to supply the text.
  eng::Text* question =
      AddLabel(p.panel, "Question", "", 52, {0, 0.5f}, {60, 20}, {500, 90}, kYellow);
  question->outlineWidth = kOutline;
  gate->Question = question;
  // Three round slots at x 130, 260 and 390, each with a hidden dot inside. The corner radius is
  // half the size (45 of 90, 27 of 54), which makes them circles; change both together. Dots is
  // filled from left to right.
  for (int i = 0; i < 3; ++i) {
    eng::Image* slot = AddImage(p.panel, "Slot" + std::to_string(i + 1), "", {0, 0.5f},
                                {130 + i * 130.f, -120}, {90, 90});
    slot->setColor(eng::Color::white());
    slot->cornerRadius = 45;
    slot->outlineWidth = kOutline;
    slot->raycastTarget = false;
    eng::Image* dot = AddImage(slot->gameObject(), "Dot", "", {0.5f, 0.5f}, {0, 0}, {54, 54});
    dot->setColor(kGrass);
    dot->cornerRadius = 27;
    dot->raycastTarget = false;
    dot->gameObject()->SetActive(false);
    gate->Dots.emplace_back(dot->gameObject());
  }

  constexpr float kKey = 116, kKeyGap = 20;
  // Keys run 1 to 9 in rows of three from the top left, placed from the panel's right edge. Key 1
  // is row 0, column 0: x = -60 - 2 * 136 = -332, y = 70. Key 6 is row 1, column 2: x = -60, y =
  // -66. The bottom row is centred at -202 and ends at -260, inside the panel's lower edge at
  // -290.
  for (int n = 1; n <= 9; ++n) {
    const int row = (n - 1) / 3, col = (n - 1) % 3;
    eng::Button* key =
        AddButton(p.panel, "Key" + std::to_string(n), "", {1, 0.5f},
                  {-60 - (2 - col) * (kKey + kKeyGap), 110 - row * (kKey + kKeyGap) - 40},
                  {kKey, kKey}, gate->gameObject(), "Digit", n);
    // This cast holds because AddButton sets targetGraphic to the eng::Image it has just made.
    auto* face = static_cast<eng::Image*>(key->targetGraphic.get());
    face->setColor(kSky);
    face->cornerRadius = 30;
    face->outlineWidth = kOutline;
    face->shadowOffset = {0, -8};
    AddLabel(key->gameObject(), "Number", std::to_string(n), 60, {0.5f, 0.5f}, {0, 0},
             {kKey, kKey});
  }
}

// AddGameScreen skips this when standardSounds is false, so such a game gets no SoundManager from
// there.
void AddSoundManager() {
  auto* manager = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  manager->HandleMenual = false;
  manager->Soundhandle = SoundContainer::Standard();
}

void AddBackgroundMusic(const std::string& name) {
  GameObject* o = GameObject::Create(name);
  auto* music = o->AddComponent<BackGroundMusic>();  // before the source: see its header
  auto* source = o->AddComponent<eng::AudioSource>();
  source->clip = eng::Synth::Get("music_loop");
  source->loop = true;
  source->playOnAwake = true;
  source->volume = 0.3f;
  music->OtherMusic = {eng::Synth::Get("music_loop2")};
}

// Accepts a null hub: the button is still drawn but has no click entry. The y offset is negative
// because it goes down from the top edge.
eng::Button* AddHomeButton(GameObject* canvas, UIController* hub) {
  return AddButton(canvas, "Home", "ui/button_home.svg", {0, 1}, {kEdge, -kEdge}, kNavSize,
                   hub ? hub->gameObject() : nullptr, "Home_Btn");
}

// Each call makes its own canvas, ring and KeyFocus, named after the player number so that two
// players' objects can be told apart. Player 1 gets a blue ring, 2 a red one, and any other number
// the yellow one.
KeyFocus* AddKeyFocus(int player, KeyFocus::Layout layout, std::vector<KeyFocus::PickOp> picks,
                      std::optional<eng::Vector2> slapPoint) {
  const std::string name = "KeyFocus" + std::to_string(player);
  GameObject* canvas = eng::UI::CreateCanvas(name + "Canvas", 90)->gameObject();
  GameObject* ringObj = eng::UI::CreateObject("FocusRing" + std::to_string(player), canvas);
  auto* ring = ringObj->AddComponent<eng::Image>();
  // Player 1 in blue, player 2 in red (their colours everywhere), the menus' focus sunny yellow.
  eng::Color edge = player == 1 ? kPlayer1Blue : player == 2 ? kPlayer2Red : kYellow;
  // The fill is mostly transparent and the outline solid, so the item under the ring stays
  // visible.
  ring->setColor({edge.r, edge.g, edge.b, 0.28f});
  ring->outlineColor = edge;
  ring->outlineWidth = 8;
  ring->cornerRadius = 28;
  ring->raycastTarget = false;
  // Hidden at the start. The KeyFocus sits on a separate object, so it stays active while the ring
  // is off.
  ringObj->SetActive(false);
  auto* focus = GameObject::Create(name)->AddComponent<KeyFocus>();
  focus->player = player;
  focus->layout = layout;
  focus->picks = std::move(picks);
  focus->slapPoint = slapPoint;
  focus->ring = ring;
  return focus;
}

// Builds the file name from both choices: Picks with two players gives "ui/keys_picks_two.svg".
// Any layout other than Picks counts as "moves", so a new layout would need its own case here.
std::string KeysPicture(KeyFocus::Layout layout, bool twoPlayers) {
  return std::string("ui/keys_") + (layout == KeyFocus::Layout::Picks ? "picks" : "moves") +
         (twoPlayers ? "_two.svg" : "_one.svg");
}

eng::Image* AddKeysPicture(GameObject* panel, KeyFocus::Layout layout, bool twoPlayers,
                           Vector2 offset, float height) {
  const std::string picture = KeysPicture(layout, twoPlayers);
  auto sprite = eng::Sprite::Load(picture);
  // A sprite that fails to load counts as 1 by 1, which avoids a null access and gives a square of
  // the asked height. Otherwise the width follows the picture's shape: 400 by 200 at height 100
  // becomes 200 wide.
  const Vector2 native = sprite ? sprite->size() : Vector2{1, 1};
  eng::Image* img = AddImage(panel, twoPlayers ? "KeysTwoPlayers" : "KeysOnePlayer", picture,
                             {0.5f, 0.5f}, offset, {native.x * height / native.y, height});
  img->raycastTarget = false;
  return img;
}

eng::Button* AddSettingsButton(GameObject* canvas, UIController* hub) {
  return AddButton(canvas, "Settings", "ui/button_settings.svg", {1, 1}, {-kEdge, -kEdge}, kNavSize,
                   hub ? hub->gameObject() : nullptr, "Open_Setting");
}

// Needs a real hub, unlike the corner buttons. This and AddSliderSettingsPopup both set
// Setting_PopUp, so a screen should use one of them; the later call would replace the earlier
// popup in the hub.
void AddSettingsPopup(GameObject* canvas, UIController* hub) {
  GameObject* h = hub->gameObject();
  Popup p = AddPopup(canvas, "Setting_PopUp", "Settings", {760, 460}, h, "Close_Setting");
  // The three toggles start with their "on" pictures. The hub keeps the buttons along with the on
  // and off textures loaded in AddHub.
  hub->BtnSound = AddButton(p.panel, "BtnSound", "ui/sound_on.svg", {0.5f, 0.5f}, {-200, -30},
                            {140, 140}, h, "Sound_ClickBtn");
  hub->BtnMusic = AddButton(p.panel, "BtnMusic", "ui/music_on.svg", {0.5f, 0.5f}, {0, -30},
                            {140, 140}, h, "Music_ClickBtn");
  hub->BtnVibration = AddButton(p.panel, "BtnVibration", "ui/vibration_on.svg", {0.5f, 0.5f},
                                {200, -30}, {140, 140}, h, "Vibration_ClickBtn");
  hub->Setting_PopUp = p.anim;
}

namespace {
// One slider row: what it sets (a picture), minus, the slider, plus.
eng::Slider* AddVolumeRow(GameObject* panel, const std::string& name, const char* picture, float y,
                          GameObject* h, const std::string& minusOp, const std::string& plusOp) {
  // The row is laid out around the panel's centre: the minus button ends at x -165, the track runs
  // from -100 to 230 and the plus button starts at 295. With its centre on either end of the
  // track, the 72 wide knob still clears the buttons by 29.
  AddImage(panel, name + "Icon", picture, {0.5f, 0.5f}, {-350, y}, {110, 110})->raycastTarget =
      false;
  AddButton(panel, name + "Minus", "ui/button_minus.svg", {0.5f, 0.5f}, {-215, y}, {100, 100}, h,
            minusOp);
  AddButton(panel, name + "Plus", "ui/button_plus.svg", {0.5f, 0.5f}, {345, y}, {100, 100}, h,
            plusOp);
  GameObject* bar = eng::UI::CreateObject(name + "Slider", panel);
  Rect(bar)->Anchor({0.5f, 0.5f}, {65, y});
  Rect(bar)->SetSize({330, 64});
  // The track keeps its raycastTarget while the fill and the knob give theirs up, so touches land
  // on the object that carries the Slider.
  auto* track = bar->AddComponent<eng::Image>();
  track->setColor(kInk);
  track->cornerRadius = 32;
  GameObject* fillObj = eng::UI::CreateObject("Fill", bar);
  // The inset of 8 matches the radii: 32 for the track less 8 is the fill's 24, so the two curves
  // stay parallel.
  Rect(fillObj)->Stretch(8);
  auto* fill = fillObj->AddComponent<eng::Image>();
  fill->setColor(kGrass);
  fill->cornerRadius = 24;
  fill->type = eng::Image::Type::Filled;
  fill->raycastTarget = false;
  GameObject* knobObj = eng::UI::CreateObject("Handle", bar);
  Rect(knobObj)->Anchor({0.5f, 0.5f});  // the slider moves its anchors along the track
  Rect(knobObj)->SetSize({72, 72});
  auto* knob = knobObj->AddComponent<eng::Image>();
  knob->setColor(kYellow);
  knob->cornerRadius = 36;
  knob->outlineWidth = kOutline;
  knob->shadowOffset = {0, -6};
  knob->raycastTarget = false;
  auto* slider = bar->AddComponent<eng::Slider>();
  slider->fill = fill;
  slider->handle = Rect(knobObj);
  return slider;
}
}  // namespace

// Sets UseSlider along with the two sliders, so the hub knows which kind of settings it has. Needs
// a real hub.
void AddSliderSettingsPopup(GameObject* canvas, UIController* hub) {
  GameObject* h = hub->gameObject();
  Popup p = AddPopup(canvas, "Setting_PopUp", "Settings", {900, 480}, h, "Close_Setting");
  hub->UseSlider = true;
  hub->SoundSlider =
      AddVolumeRow(p.panel, "Sound", "ui/sound_on.svg", 20, h, "ClickSoundNeg", "ClickSoundPlus");
  hub->MusicSlider =
      AddVolumeRow(p.panel, "Music", "ui/music_on.svg", -130, h, "ClickMusicNeg", "ClickMusicPlus");
  hub->Setting_PopUp = p.anim;
}

// The corner button and "No" send the same op. Its spelling, "Close_Exiit", is part of the name
// and must not be changed on this side alone.
void AddExitPopup(GameObject* canvas, UIController* hub) {
  GameObject* h = hub->gameObject();
  Popup p = AddPopup(canvas, "Exit_PopUp", "Leave the game?", {760, 460}, h, "Close_Exiit");
  AddButton(p.panel, "Yes", "ui/button_yes.svg", {0.5f, 0.5f}, {-110, -40}, {160, 160}, h, "Quit");
  AddButton(p.panel, "No", "ui/button_no.svg", {0.5f, 0.5f}, {110, -40}, {160, 160}, h,
            "Close_Exiit");
  hub->Exit_PopUp = p.anim;
}

// Neither popup gets a title or a close button, so the child leaves through one of the big
// buttons. The two status labels are returned so that a game can change their text after building.
LevelPopups AddLevelPopups(GameObject* canvas, UIController* hub, const std::string& completeText,
                           const std::string& failedText) {
  GameObject* h = hub->gameObject();
  LevelPopups out;

  Popup done = AddPopup(canvas, "LevelComplete_PopUp", "", {820, 520}, nullptr, "");
  // The middle star sits 24 higher than its neighbours: the positions are (-130, -64), (0, -40)
  // and (130, -64).
  for (int i = 0; i < 3; ++i)
    AddImage(done.panel, "Star" + std::to_string(i), "ui/star_full.svg", {0.5f, 1},
             {(i - 1) * 130.f, -40 - (i == 1 ? 0.f : 24.f)}, {120, 120});
  out.completeStatus =
      AddLabel(done.panel, "txLevelStatus", completeText, 72, {0.5f, 0.5f}, {0, 10}, {760, 110});
  out.completeStatus->setColor(kYellow);
  out.completeStatus->outlineWidth = kOutline;
  eng::Button* doneHome = AddButton(done.panel, "Home", "ui/button_home.svg", {0.5f, 0}, {-200, 40},
                                    {150, 150}, h, "Home_Btn");
  eng::Button* doneReplay = AddButton(done.panel, "Replay", "ui/button_replay.svg", {0.5f, 0},
                                      {0, 40}, {150, 150}, h, "Replay_Btn", 0);
  eng::Button* doneNext = AddButton(done.panel, "Next", "ui/button_next.svg", {0.5f, 0}, {200, 40},
                                    {150, 150}, h, "Next_Btn");
  // Lists all three of the popup's buttons; a new one belongs in this list too if the ad break
  // should cover it.
  AddAdBreak(done.root, {doneHome, doneReplay, doneNext});
  hub->LeveComplete_PopUp = done.anim;

  Popup failed = AddPopup(canvas, "LevelFailed_PopUp", "", {820, 520}, nullptr, "");
  out.failedStatus =
      AddLabel(failed.panel, "txLevelStatus", failedText, 72, {0.5f, 0.5f}, {0, 60}, {760, 110});
  out.failedStatus->setColor(kYellow);
  out.failedStatus->outlineWidth = kOutline;
  eng::Button* failedHome = AddButton(failed.panel, "Home", "ui/button_home.svg", {0.5f, 0},
                                      {-110, 40}, {150, 150}, h, "Home_Btn");
  eng::Button* failedReplay = AddButton(failed.panel, "Replay", "ui/button_replay.svg", {0.5f, 0},
                                        {110, 40}, {150, 150}, h, "Replay_Btn", 0);
  AddAdBreak(failed.root, {failedHome, failedReplay});
  hub->LevelFailed_PopUp = failed.anim;
  return out;
}

// The hub comes first because the corner buttons and popups take it as their target. A game puts
// its own content on the returned canvas.
GameScreen AddGameScreen(bool standardSounds) {
  GameScreen s;
  // The menus' settings are three toggles; in a game the sound and the music go up and down.
  s.hub = AddHub(/*useButtons=*/false);
  if (standardSounds) AddSoundManager();
  AddBackgroundMusic();
  s.canvas = eng::UI::CreateCanvas("GameCanvas", 0)->gameObject();
  AddHomeButton(s.canvas, s.hub);
  AddSettingsButton(s.canvas, s.hub);
  // A separate canvas with a higher order keeps popups in front of anything a game adds to its own
  // canvas later.
  s.popups = eng::UI::CreateCanvas("PopupCanvas", 10)->gameObject();
  // The result popups first: a level's result can come up while the settings or the exit
  // popup is open, and the popup the child opened must stay in front of it.
  s.levels = AddLevelPopups(s.popups, s.hub);
  AddSliderSettingsPopup(s.popups, s.hub);
  AddExitPopup(s.popups, s.hub);
  return s;
}

// Lays the steps out as a centred row of cards with arrows between them. Three steps make 3 * 240
// + 2 * 90 = 900, so the panel is 1040 wide; a single step would need 380 and gets the minimum of
// 640. With no steps the max keeps the row at 0 instead of a negative width, and only the buttons
// remain.
TutorialSet* AddTutorial(GameObject* canvas, const std::string& sceneName,
                         const std::vector<TutorialStep>& steps) {
  constexpr float kCard = 240, kArrow = 90, kPad = 70;
  const float n = static_cast<float>(steps.size());
  const float rowWidth = n * kCard + std::max(0.f, n - 1) * kArrow;
  auto* tutorial = GameObject::Create("TutorialSet")->AddComponent<TutorialSet>();
  // Built from the scene name, so tutorials of differently named scenes get different strings.
  tutorial->playerprefString = "Tut" + sceneName;
  Popup p = AddPopup(canvas, "Tutorial_PopUp", "", {std::max(rowWidth + 2 * kPad, 640.f), 560},
                     tutorial->gameObject(), "UnActive");
  tutorial->Popup = p.root;

  for (size_t i = 0; i < steps.size(); ++i) {
    // The centre of card i, counted from the row's left end. With three steps the cards sit at
    // -330, 0 and 330.
    const float x = -rowWidth / 2 + kCard / 2 + static_cast<float>(i) * (kCard + kArrow);
    eng::Image* card = AddImage(p.panel, "Step" + std::to_string(i + 1), "", {0.5f, 0.5f}, {x, 60},
                                {kCard, kCard});
    card->setColor(eng::Color::white());
    card->cornerRadius = 36;
    card->outlineWidth = kOutline;
    card->shadowOffset = {0, -8};
    card->raycastTarget = false;
    AddImage(card->gameObject(), "Picture", steps[i].picture, {0.5f, 0.5f}, {0, 0},
             {kCard - 40, kCard - 40})
        ->raycastTarget = false;
    if (steps[i].tap)
      AddImage(card->gameObject(), "Tap", "ui/tap_hand.svg", {1, 0}, {-30, 10}, {96, 120})
          ->raycastTarget = false;
    // No arrow follows the last card. The others are centred in the gap: after the first of three
    // cards, x = -330 + 165 = -165, which fills the space from -210 to -120.
    if (i + 1 < steps.size())
      AddImage(p.panel, "Arrow" + std::to_string(i + 1), "ui/arrow_step.svg", {0.5f, 0.5f},
               {x + (kCard + kArrow) / 2, 60}, {kArrow, kArrow})
          ->raycastTarget = false;
  }
  // Sends the same op as the corner close button, so both ways out are handled alike.
  AddButton(p.panel, "Ok", "ui/button_yes.svg", {0.5f, 0}, {0, 36}, {150, 150},
            tutorial->gameObject(), "UnActive");
  return tutorial;
}

}  // namespace scenes::kit
