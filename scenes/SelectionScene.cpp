// The selection (kSelection): one big tile per game; find the objects, paper toss and the toy
// box start locked under a padlock, whose tap offers a video for the unlock. Each tile asks the
// SelectionScreen for its game through the loading screen. The gallery button (top right) opens
// the pictures the player saved, for a grown-up.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "menus/SelectionScreen.h"
#include "scenes/AdsObjects.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneKit.h"
#include "scenes/ShellScenes.h"
#include "shell/UIController.h"
#include "toolkit/ScaleBtnEffect.h"

#include <array>

namespace scenes {

namespace {
struct Entry {
  const char* name;
  const char* tile;
  int scene;
  bool lockable;
};
constexpr std::array<Entry, 7> kEntries{{
    {"SlapDuel", "selection/tile_duel.svg", kSlapDuel, false},
    {"HandGame", "selection/tile_handgame.svg", kHandGameModes, false},
    {"TicTacToe", "selection/tile_tictactoe.svg", kTicTacToe, false},
    {"CardMatch", "selection/tile_cards.svg", kCardMatch, false},
    {"FindObjects", "selection/tile_findobjects.svg", kFindObjects, true},
    {"PaperToss", "selection/tile_papertoss.svg", kPaperToss, true},
    {"ToyBox", "selection/tile_toybox.svg", kToyBox, true},
}};
constexpr float kSelectionTile = 220, kGap = 30;

// The offer: a video for the padlock, yes or no.
eng::GameObject* BuildWatchPopup(eng::GameObject* canvas, eng::GameObject* screen) {
  kit::Popup p =
      kit::AddPopup(canvas, "WatchADPOpUp", "Unlock it?", {860, 520}, screen, "Close_WatchPopUp");
  kit::AddImage(p.panel, "Video", "ui/ad_badge.svg", {0.5f, 0.5f}, {-150, 40}, {170, 170})
      ->raycastTarget = false;
  kit::AddImage(p.panel, "Arrow", "ui/arrow_step.svg", {0.5f, 0.5f}, {0, 40}, {90, 90})
      ->raycastTarget = false;
  kit::AddImage(p.panel, "Lock", "ui/lock_open.svg", {0.5f, 0.5f}, {150, 40}, {170, 170})
      ->raycastTarget = false;
  eng::Button* yes = kit::AddButton(p.panel, "Yes", "ui/button_yes.svg", {0.5f, 0}, {-110, 36},
                                    {150, 150}, screen, "YesWantToWAtchAD");
  yes->onClick.push_back({screen, "WatchAdToUnlock", std::nullopt});
  kit::AddButton(p.panel, "No", "ui/button_no.svg", {0.5f, 0}, {110, 36}, {150, 150}, screen,
                 "Close_WatchPopUp");
  return p.root;
}

// No video came: a gentle "not now" that closes itself.
eng::GameObject* BuildWarningPopup(eng::GameObject* canvas) {
  kit::Popup p = kit::AddPopup(canvas, "WarrningPop", "Not now", {760, 460}, nullptr, "");
  kit::AddImage(p.panel, "Video", "ui/ad_badge.svg", {0.5f, 0.5f}, {0, 10}, {170, 170})
      ->raycastTarget = false;
  kit::AddLabel(p.panel, "Later", "Try again later!", 48, {0.5f, 0}, {0, 60}, {640, 70});
  return p.root;
}
}  // namespace

void BuildSelection() {
  UIController* hub = kit::AddHub(/*useButtons=*/false);
  kit::AddSoundManager();
  kit::AddBackgroundMusic();

  auto* screen = eng::GameObject::Create("SelectionScreen")->AddComponent<SelectionScreen>();
  screen->SelectionSeceneName = "Selection";
  eng::GameObject* s = screen->gameObject();

  eng::GameObject* canvas = kit::MakeCanvas("SelectionCanvas", 0, "backgrounds/selection.svg");
  kit::AddHomeButton(canvas, hub);
  screen->gallerybtn = kit::AddButton(canvas, "Gallery", "ui/button_gallery.svg", {1, 1},
                                      {-24, -24}, {120, 120}, s, "OpenGallery")
                           ->gameObject();
  int lockNumber = 0;
  for (size_t i = 0; i < kEntries.size(); ++i) {
    const bool top = i < 4;
    const int inRow = top ? 4 : 3;
    const int col = top ? static_cast<int>(i) : static_cast<int>(i) - 4;
    const float x = (col - (inRow - 1) / 2.f) * (kSelectionTile + kGap);
    const float y = top ? 90.f : -160.f;
    eng::Button* tile =
        kit::AddButton(canvas, kEntries[i].name, kEntries[i].tile, {0.5f, 0.5f}, {x, y},
                       {kSelectionTile, kSelectionTile}, s, "LoadScene", kEntries[i].scene);
    tile->gameObject()->AddComponent<ScaleBtnEffect>();  // the idle pulse (the padlock with it)
    screen->Btns.emplace_back(tile->gameObject());
    if (!kEntries[i].lockable) continue;
    // The padlock lies over its tile and takes the tap first.
    eng::Button* lock =
        kit::AddButton(tile->gameObject(), "Lock", "ui/lock.svg", {0.5f, 0.5f}, {0, 0},
                       {kSelectionTile, kSelectionTile}, s, "Open_WatchPopUP", ++lockNumber);
    screen->LockItems.emplace_back(lock->gameObject());
  }

  eng::GameObject* popups = eng::UI::CreateCanvas("PopupCanvas", 10)->gameObject();
  screen->WatchADPOpUp = BuildWatchPopup(popups, s);
  screen->WarrningPop = BuildWarningPopup(popups);
  // The back key's popup: every screen with the hub has one, so the back key always answers.
  kit::AddExitPopup(popups, hub);
  AddInternetMonitor();
  kit::AddKeyFocus(0);
}

}  // namespace scenes
