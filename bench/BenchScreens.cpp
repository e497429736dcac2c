#include "bench/BenchScreens.h"

#include "duel/GameplayDesign.h"
#include "engine/core/Application.h"
#include "engine/core/Controls.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/harness/Modules.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "scenes/GameScenes.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

namespace bench {

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr eng::Vector2 kMiddle{640, 330};

void Load(int index) { eng::SceneManager::LoadImmediately(index); }

void TapAt(eng::Vector2 at) {
  eng::Input::QueuePointerMove(at);
  eng::Input::QueuePointerDown(at);
  Frames(1);
  eng::Input::QueuePointerUp();
  Frames(1);
}

// The back key pressed and let go, as a phone's back button does.
void BackKey() {
  eng::Input::QueueKeyDown(eng::KeyCode::Escape);
  Frames(1);
  eng::Input::QueueKeyUp(eng::KeyCode::Escape);
  Frames(1);
}

// Frames until pred holds, at most `limit` seconds.
template <class Pred>
void RunUntil(Pred pred, double limit) {
  for (double waited = 0; waited < limit && !pred(); waited += kFrame) Frames(1);
}

// A hand game round against the computer: rock picked, the hands shaking.
void HandGameSoloRound() { Load(9), Seconds(0.5), Tap("Rock", 3), Seconds(1.2); }

// The duel against the computer: the mode chosen, both picks made, the fighters mid-swing.
void DuelRound() {
  Load(5);
  Seconds(1.5);
  Tap("ModeSet", 1);  // two players: both picks are ours, so the round is the same every run
  Seconds(1);
  Tap("Player1SelectMove", 1);
  Tap("Player2SelectMove", 3);
  Seconds(0.8);
}

void DuelResult() {
  Load(5);
  Seconds(1.5);
  Tap("ModeSet", 1);
  Seconds(1);
  GameplayDesign* d = eng::World::Get().FindObjectOfType<GameplayDesign>();
  if (d) d->player2Health = 1;
  Tap("Player1SelectMove", 1);
  Tap("Player2SelectMove", 3);
  RunUntil([d] { return d && d->allowSlap; }, 8);
  TapAt(kMiddle);
  Seconds(6);
}

// The card match's largest level, all 16 cards dealt face down, its how-to-play popup seen.
void CardBoard() {
  eng::PlayerPrefs::SetInt("FlipLevel", 4);
  eng::PlayerPrefs::SetInt("TutCardMatch", 0);
  Load(scenes::kCardMatch);
  Seconds(2.5);
}

// Tic-tac-toe against the computer: both marks chosen, two marks of each side on the board.
void TicTacToeMatch() {
  eng::PlayerPrefs::SetInt("TutTicTacToe", 0);
  Load(scenes::kTicTacToe);
  Seconds(1);
  Tap("ChoiceMatch", 2);
  Seconds(0.5);
  Tap("ChoiceItemSetForPlayer1", 0);
  Seconds(1.5);
  for (const char* cell : {"Cell5", "Cell9"}) {
    if (eng::GameObject* o = eng::GameObject::Find(cell))
      if (auto at = eng::ScreenLocator::Locate(o)) TapAt(*at);
    Seconds(1.2);
  }
}

// The toy box with its sky scrolling, a buddy slid into the frame and sparkles in the air.
void ToyBoxPlay() {
  eng::PlayerPrefs::SetInt("TutToyBox", 0);
  Load(scenes::kToyBox);
  Seconds(1);
  Tap("SlideStrip", 1);
  Seconds(0.5);
  if (eng::GameObject* crack = eng::GameObject::Find("crack7"))
    if (eng::GameObject* wand = eng::GameObject::Find("MagicWand")) {
      wand->transform()->setPosition(crack->transform()->position());
      Seconds(0.3);
    }
}

// Find the objects in play: level 1 with the bar and hearts, a duck found half a second ago and
// its confetti in the air (the find's 0.3 s camera tilt is over: a tilted camera draws every
// sprite through the turned path, about 10 ms a frame while it lasts).
void FindObjectsPlay() {
  eng::PlayerPrefs::SetInt("TutFindObjects", 0);
  Load(scenes::kFindObjects);
  Seconds(1);
  if (eng::GameObject* duck = eng::GameObject::Find("Duck1"))
    if (eng::Camera* cam = eng::Camera::main()) {
      const eng::Vector3 at = cam->WorldToScreenPoint(duck->transform()->position());
      TapAt({at.x, at.y});
      Seconds(0.5);
    }
}

// The paper toss: a charged throw on its way to the bin, with a ball already in it.
void PaperTossThrow() {
  eng::PlayerPrefs::SetInt("TutPaperToss", 0);
  Load(scenes::kPaperToss);
  Seconds(0.5);
  for (int throwNo = 0; throwNo < 2; ++throwNo) {
    eng::Input::QueuePointerMove({640, 200});
    eng::Input::QueuePointerDown({640, 200});
    Seconds(1.35);
    eng::Input::QueuePointerUp();
    Frames(throwNo == 0 ? 120 : 4);
  }
}

}  // namespace

void FreshGame() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / ("duoplay-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    return p.string();
  }();
  eng::RunState::ResetAll();
  eng::Application::SetHeadless(true);
  eng::Application::SetDataPath(dir);
  eng::Debug::SetQuiet(true);
  eng::InstallEngineModules();
  scenes::RegisterGameScenes();
  // Every how-to-play popup seen before, so the games start at once.
  const std::string prefix = "scenes/", suffix = ".scene";
  for (int i = 0; i < eng::SceneManager::sceneCountInBuildSettings(); ++i) {
    std::string path = eng::SceneManager::GetScenePathByBuildIndex(i);
    if (path.size() <= prefix.size() + suffix.size()) continue;
    eng::PlayerPrefs::SetInt(
        "Tut" + path.substr(prefix.size(), path.size() - prefix.size() - suffix.size()), 0);
  }
  eng::Graphics::Init();
}

void Frames(int n) {
  for (int i = 0; i < n; ++i) eng::World::Get().Frame(kFrame);
}
void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

void Tap(const std::string& op, int arg) {
  std::optional<int> a;
  if (arg >= 0) a = arg;
  for (eng::Control* c : eng::World::Get().FindObjectsOfType<eng::Control>()) {
    if (!c->BoundTo(op, a) || !c->interactable()) continue;
    if (auto at = c->ScreenCenter()) return TapAt(*at);
  }
}

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens = {
      {"StartUp", 1.5, [] { Load(0), Seconds(1); }},
      {"Loading", 1.5, [] { Load(1), Seconds(1); }},
      {"MainMenu", 1.5, [] { Load(2), Seconds(3); }},
      {"MainMenuSettingsPopup", 1.5, [] { Load(2), Seconds(3), Tap("Open_Setting"), Seconds(1); }},
      {"Selection", 1.5, [] { Load(3), Seconds(2); }},
      {"HandGameModes", 1.5, [] { Load(8), Seconds(2.5); }},
      {"HandGameSoloRound", 1.5, HandGameSoloRound},
      {"HandGameExitPopup", 1.5, [] { HandGameSoloRound(), BackKey(), Seconds(1); }},
      {"HandGameDuoRound", 1.5,
       [] { Load(10), Seconds(0.5), Tap("PlayerFirst", 1), Tap("PlayerSecond", 3), Seconds(1.2); }},
      {"DuelModePanel", 2.0, [] { Load(5), Seconds(1.5); }},
      {"DuelRound", 3.5, DuelRound},
      {"DuelRoundExitPopup", 1.5, [] { DuelRound(), BackKey(), Seconds(1); }},
      {"DuelResultPanel", 2.0, DuelResult},
      {"CardMatchBoard", 3.5, CardBoard},
      {"CardMatchSettingsPopup", 1.5, [] { CardBoard(), Tap("Open_Setting"), Seconds(1); }},
      {"TicTacToeMatch", 1.5, TicTacToeMatch},
      {"TicTacToeSettingsPopup", 1.5, [] { TicTacToeMatch(), Tap("Open_Setting"), Seconds(1); }},
      {"ToyBoxPlay", 5.0, ToyBoxPlay},
      {"ToyBoxSettingsPopup", 1.5, [] { ToyBoxPlay(), Tap("Open_Setting"), Seconds(1); }},
      {"FindObjectsPlay", 1.5, FindObjectsPlay},
      {"FindObjectsSettingsPopup", 1.5, [] { FindObjectsPlay(), Tap("Open_Setting"), Seconds(1); }},
      {"PaperTossThrow", 3.5, PaperTossThrow},
      {"PaperTossSettingsPopup", 1.5, [] { PaperTossThrow(), Tap("Open_Setting"), Seconds(1); }},
  };
  return screens;
}

}  // namespace bench
