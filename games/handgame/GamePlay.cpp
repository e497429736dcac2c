/*
 * Runs a round as steps linked by tweens, each tween naming the operation to call when it ends, so
 * those names must be present in the Ops table. Rock stores the player's button in GameManager and
 * draws the computer's choice; the count then repeats until countAnim reaches 4, when both hands
 * open and HandRules decides. The choice buttons are off from Rock until BtnsShowAgain, which
 * keeps one round from starting inside another.
 */
#include "games/handgame/GamePlay.h"

#include "analytics/ByteBrewAnalytics.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "games/handgame/GameManager.h"
#include "games/handgame/HandCount.h"
#include "games/handgame/HandRules.h"
#include "games/handgame/HandStage.h"
#include "scenes/GameScenes.h"
#include "shell/SceneFlow.h"

namespace {
// Holds the two hands' object names and the names of the steps that follow each half of a beat;
// the last two must match entries in Ops.
const HandCount kCount{"HandPlayer", "PCPlayer", "PlayerHand2Anim", "PlayerHandAnimAgain"};
constexpr eng::NamedEase kLinear = eng::NamedEase::Linear;

// The frame that shows a choice word; empty for anything else.
std::string FrameOf(const std::string& choice) {
  // The frame names are lookup keys, so their spelling has to stay as it is, here and in
  // PlayerHandAnimAgain.
  if (choice == "rock") return "left-rock";
  if (choice == "paper") return "left-papper";
  if (choice == "scissor") return "left-secor";
  return "";
}
}  // namespace

void GamePlay::Awake() {
  HandStage::Hide("FightText");
  HandStage::Hide("FinalText");
  HandStage::Hide("ReadyPlayer");
  HandStage::Hide("Counting");
  ITween.LocalScale("Counting", 0, 0);
}

void GamePlay::Start() {
  std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelStarted(scene); });
}

void GamePlay::Update() { eng::Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft); }

const std::string& GamePlay::PickComputerChoice() {
  RandomNmbr = eng::Random::Range(0, 5);
  command = ComputerChoice[static_cast<size_t>(RandomNmbr)];
  return command;
}

void GamePlay::Rock(int num) {
  HandStage::Click();
  countAnim = 1;
  GameManager::Instance().Btns = num;
  // The computer's choice is fixed at the press, before the count, and stays in command until the
  // hands open.
  PickComputerChoice();
  eng::Trace::Emit("handgame", {{"event", "round"}, {"button", num}, {"computer", command}});
  HandStage::SetActive(BtnDisable.get(), false);
  if (!HandStage::Show("ReadyPlayer")) return;
  // Both hands begin as rock whatever was chosen, so the count gives nothing away.
  if (!HandStage::ShowHand("HandPlayer", "left-rock")) return;
  if (!HandStage::ShowHand("PCPlayer", "left-rock")) return;
  PlayerHandAnim();
}

void GamePlay::PlayerHandAnim() { kCount.BeatUp(countAnim, SpriteList, ITween, gameObject()); }

void GamePlay::PlayerHand2Anim() { kCount.BeatDown(ITween, gameObject()); }

void GamePlay::PlayerHandAnimAgain() {
  // Rock sets 1, so the first two calls show beats 2 and 3 and the third makes it 4 and goes on to
  // open the hands.
  countAnim += 1;
  if (countAnim != 4) {
    PlayerHandAnim();
    return;
  }
  if (!HandCount::Finish(ITween)) return;

  // Turns the button number into the word that HandRules compares: button 2 shows "left-secor" and
  // stores "scissor", the spelling used in ComputerChoice.
  switch (GameManager::Instance().Btns) {
    case 1:
      HandStage::ShowHand("HandPlayer", "left-rock");
      PlayerChice = "rock";
      break;
    case 2:
      HandStage::ShowHand("HandPlayer", "left-secor");
      PlayerChice = "scissor";
      break;
    case 3:
      HandStage::ShowHand("HandPlayer", "left-papper");
      PlayerChice = "paper";
      break;
    default:
      break;
  }
  std::string frame = FrameOf(command);
  if (!frame.empty()) HandStage::ShowHand("PCPlayer", frame);
  DecounDecision();
}

void GamePlay::DecounDecision() {
  HandRules::Result result = HandRules::Decide(PlayerChice, command);
  eng::Trace::Emit("handgame", {{"event", "decision"},
                                {"player", PlayerChice},
                                {"computer", command},
                                {"result", HandRules::ResultName(result, "player", "computer")}});
  if (result == HandRules::Result::Invalid) return;
  if (result == HandRules::Result::Draw) {
    // A draw uses FightText alone and takes its own way back, since there is no winner to show in
    // FinalText.
    if (!HandStage::SetPicture("FightText", Tie)) return;
    ITween.ClrSlow("FightText", 1, 0.5f, 1, kLinear, "FinalTextBackForTie", gameObject());
    return;
  }
  // Picked once for both branches: FightText shows how the two choices met, FinalText who won.
  const std::shared_ptr<eng::Sprite>& outcome = HandRules::Pick(
      HandRules::OutcomeOf(PlayerChice, command), PaperVSRock, RockVSSessore, SessoreVSPaper);
  if (result == HandRules::Result::FirstWins) {
    HandStage::PlaySound("well_done");
    HandStage::PlayBurst();
    if (!HandStage::SetPicture("FightText", outcome)) return;
    if (!HandStage::SetPicture("FinalText", PlayerWin)) return;
  } else {
    HandStage::PlaySound("LoseSound");
    if (!HandStage::SetPicture("FightText", outcome)) return;
    if (!HandStage::SetPicture("FinalText", PcWin)) return;
  }
  ITween.ClrSlow("FightText", 1, 0.5f, 1, kLinear, "FinalTextShow", gameObject());
}

void GamePlay::FinalTextShow() {
  eng::Debug::Log("1");
  // This tween names no next step because the one below, of equal timing, carries the chain on;
  // naming FinalTextBack in both would run it twice.
  ITween.ClrSlow("FightText", 0, 0.5f, 0.5f, kLinear, "", gameObject());
  ITween.ClrSlow("FinalText", 1, 0.5f, 0.5f, kLinear, "FinalTextBack", gameObject());
}

void GamePlay::FinalTextBack() {
  eng::Debug::Log("2");
  ITween.ClrSlow("FinalText", 0, 0.5f, 0.5f, kLinear, "BtnsShowAgain", gameObject());
}

void GamePlay::FinalTextBackForTie() {
  eng::Debug::Log("3");
  ITween.ClrSlow("FightText", 0, 0.5f, 0.5f, kLinear, "BtnsShowAgain", gameObject());
}

// Both the decided and the drawn path end here. Nothing else is reset: countAnim, Btns and command
// are set anew by the next Rock.
void GamePlay::BtnsShowAgain() {
  eng::Debug::Log("4");
  HandStage::Hide("ReadyPlayer");
  HandStage::SetActive(BtnDisable.get(), true);
}

void GamePlay::SelectionBtns() { Leave(scenes::kHandGameModes); }
void GamePlay::MenuBtns() { Leave(scenes::kMainMenu); }

// The rounds have no end of their own, so leaving is what reports LevelCompleted, even in
// mid-round. The scene's name is read before the load is requested, while this scene is still the
// active one.
void GamePlay::Leave(int target) {
  HandStage::Click();
  std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelCompleted(scene); });
  SceneFlow::LoadThroughLoading(target);
}

const eng::OpTable* GamePlay::Ops() const {
  // Built on the first call and shared by every GamePlay. A step missing here, or renamed without
  // its string in the tweens, could not be called by name and would break the chain.
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("Rock", &GamePlay::Rock)
        .Add("SelectionBtns", &GamePlay::SelectionBtns)
        .Add("MenuBtns", &GamePlay::MenuBtns)
        .Add("PlayerHandAnim", &GamePlay::PlayerHandAnim)
        .Add("PlayerHand2Anim", &GamePlay::PlayerHand2Anim)
        .Add("PlayerHandAnimAgain", &GamePlay::PlayerHandAnimAgain)
        .Add("DecounDecision", &GamePlay::DecounDecision)
        .Add("FinalTextShow", &GamePlay::FinalTextShow)
        .Add("FinalTextBack", &GamePlay::FinalTextBack)
        .Add("FinalTextBackForTie", &GamePlay::FinalTextBackForTie)
        .Add("BtnsShowAgain", &GamePlay::BtnsShowAgain);
    return t;
  }();
  return &table;
}
