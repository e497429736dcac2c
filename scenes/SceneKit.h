// Small building blocks the scene builders share, so every screen has the same look: a canvas
// with a background, chunky picture buttons, outlined labels and cream popups on a dark veil.
// These only create objects and set values; behaviour lives in the components.
#pragma once

#include "engine/core/Controls.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "toolkit/KeyFocus.h"

#include <optional>
#include <string>
#include <vector>

class TutorialSet;
class UIController;

namespace scenes::kit {

// Palette of the art direction.
inline const eng::Color kSky = eng::Color::Hex(0x4FC3F7);
inline const eng::Color kDeepSky = eng::Color::Hex(0x0288D1);
inline const eng::Color kYellow = eng::Color::Hex(0xFFD54F);
inline const eng::Color kCoral = eng::Color::Hex(0xFF7043);
inline const eng::Color kGrass = eng::Color::Hex(0x66BB6A);
inline const eng::Color kGrape = eng::Color::Hex(0x9575CD);
inline const eng::Color kCream = eng::Color::Hex(0xFFF8E1);
inline const eng::Color kInk = eng::Color::Hex(0x2D2A32);
// The players' colours, on every screen.
inline const eng::Color kPlayer1Blue = eng::Color::Hex(0x1E88E5);
inline const eng::Color kPlayer2Red = eng::Color::Hex(0xE53935);

eng::RectTransform* Rect(eng::GameObject* o);

// A root canvas with a full-screen background picture (none: plain sky).
eng::GameObject* MakeCanvas(const std::string& name, int sortingOrder,
                            const std::string& background = "");

// A picture placed at `offset` from a point of its parent (anchor 0..1 each, y up).
eng::Image* AddImage(eng::GameObject* parent, const std::string& name, const std::string& sprite,
                     eng::Vector2 anchor, eng::Vector2 offset, eng::Vector2 size);
// A picture button bound to one named operation of `target`.
eng::Button* AddButton(eng::GameObject* parent, const std::string& name, const std::string& sprite,
                       eng::Vector2 anchor, eng::Vector2 offset, eng::Vector2 size,
                       eng::GameObject* target, const std::string& op,
                       std::optional<int> arg = std::nullopt);
// The loading bar "LoadingBar" (600×60, a frame with a green "Fill" that grows from the left),
// placed at `offset` from a point of its parent; a slider drives it, and no tap moves it.
eng::Slider* AddLoadingBar(eng::GameObject* parent, eng::Vector2 anchor, eng::Vector2 offset);
// White text with a dark outline.
eng::Text* AddLabel(eng::GameObject* parent, const std::string& name, const std::string& text,
                    int fontSize, eng::Vector2 anchor, eng::Vector2 offset, eng::Vector2 size,
                    eng::Color color = eng::Color::white());

// The ad break on a popup (AdShown): each time the popup shows, its buttons are locked while an
// interstitial is asked for.
void AddAdBreak(eng::GameObject* popupRoot, std::vector<eng::Button*> buttons);

struct Popup {
  eng::GameObject* root = nullptr;   // the 50 % veil; AnimatedPanel lives here
  eng::GameObject* panel = nullptr;  // the cream panel
  eng::AnimatedPanel* anim = nullptr;
};
// A hidden popup: veil, cream panel of `panelSize`, a title and a close button top right
// bound to `closeOp` on `target`.
Popup AddPopup(eng::GameObject* canvas, const std::string& name, const std::string& title,
               eng::Vector2 panelSize, eng::GameObject* target, const std::string& closeOp);

// The scene's GameManagers object and its UI hub object ("UIController"), click clips set.
UIController* AddHub(bool useButtons, bool showBanner = true);

// The screen's grown-ups' gate (ParentalGate, object "ParentalGate") on a canvas of its own above
// every popup: "Grown-ups only", three digits in words and a keypad of nine. AddHub adds it.
void AddParentalGate();

// The per-scene numbered sounds: 0 click, 1 pop, 2 cheer, 3 whoosh.
void AddSoundManager();
// The cheerful background loop; later copies remove themselves.
void AddBackgroundMusic(const std::string& name = "BackGroundMusic");

// A home button in the top-left corner, bound to the hub's Home_Btn.
eng::Button* AddHomeButton(eng::GameObject* canvas, UIController* hub);

// A player's keys and pad (toolkit/KeyFocus.h) with its focus ring on a canvas above the
// screen's popups: player 0 for menus, 1 and 2 for a two-player screen's halves.
KeyFocus* AddKeyFocus(int player, KeyFocus::Layout layout = KeyFocus::Layout::Grid,
                      std::vector<KeyFocus::PickOp> picks = {},
                      std::optional<eng::Vector2> slapPoint = std::nullopt);
// The picture of the keys and pad a mode panel's choice gives (scripts/key-pictures.py draws
// them): player 1's alone, or both players', for a screen whose focus picks or moves.
std::string KeysPicture(KeyFocus::Layout layout, bool twoPlayers);
// That picture on a popup's panel, `height` tall at `offset` from its centre, letting taps through.
eng::Image* AddKeysPicture(eng::GameObject* panel, KeyFocus::Layout layout, bool twoPlayers,
                           eng::Vector2 offset, float height);
// A settings button in the top-right corner, bound to the hub's Open_Setting.
eng::Button* AddSettingsButton(eng::GameObject* canvas, UIController* hub);

// The hub's settings popup "Setting_PopUp" in button mode: sound, music and vibration toggles.
void AddSettingsPopup(eng::GameObject* canvas, UIController* hub);
// The hub's settings popup "Setting_PopUp" in slider mode: a row each for the sound and the
// music, a minus button, a slider a finger can drag and a plus button (the hub's UseSlider).
void AddSliderSettingsPopup(eng::GameObject* canvas, UIController* hub);
// The hub's exit popup "Exit_PopUp" that the back key opens: yes quits, no and close go back.
void AddExitPopup(eng::GameObject* canvas, UIController* hub);

// The hub's two result popups of a game screen. "LevelComplete_PopUp" shows three gold stars,
// a status line and home / replay / next; "LevelFailed_PopUp" a status line and home / replay.
// The status texts are returned so a game can write its result line into them.
struct LevelPopups {
  eng::Text* completeStatus = nullptr;
  eng::Text* failedStatus = nullptr;
};
LevelPopups AddLevelPopups(eng::GameObject* canvas, UIController* hub,
                           const std::string& completeText = "Well done!",
                           const std::string& failedText = "Try again!");

// Everything a game screen shares: the hub (slider mode: the volumes in steps), numbered sounds
// unless the game brings its own, music, a canvas for the game's UI with home and settings
// buttons, and a popup canvas above it with the settings, exit and result popups.
struct GameScreen {
  UIController* hub = nullptr;
  eng::GameObject* canvas = nullptr;  // the game's own UI (sorting order 0, no background)
  eng::GameObject* popups = nullptr;  // popups above it (sorting order 10)
  LevelPopups levels;
};
GameScreen AddGameScreen(bool standardSounds = true);

// One picture of a how-to-play popup; `tap` puts a pointing finger on it ("tap this").
struct TutorialStep {
  std::string picture;
  bool tap = true;
};
// The screen's how-to-play popup "Tutorial_PopUp" on `canvas` (put it on the popup canvas, so
// its veil keeps taps from the game): the pictures in a row on white cards, left to right with
// arrows between them, and a big green check and a close button that close it for good. Its
// TutorialSet (object "TutorialSet") keeps the key "Tut" + sceneName.
TutorialSet* AddTutorial(eng::GameObject* canvas, const std::string& sceneName,
                         const std::vector<TutorialStep>& steps);

}  // namespace scenes::kit
