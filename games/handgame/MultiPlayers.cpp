/*
 * Runs a match in which polled flags open each round and named tween completions carry it on. The
 * tap handlers store each choice twice: as a number in GameManager, which later selects the hand's
 * frame, and as a word here, which decides the result. Update() starts the count once both flags
 * are set, and the steps then follow one another through the names registered in Ops(). A draw and
 * a decided round part ways in FinalDecsion(), and both paths end by clearing the flags, except
 * after the last decided round.
 */
#include "games/handgame/MultiPlayers.h"

#include "analytics/ByteBrewAnalytics.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider2D.h"
#include "games/handgame/GameManager.h"
#include "games/handgame/HandCount.h"
#include "games/handgame/HandRules.h"
#include "games/handgame/HandSpriteButton.h"
#include "games/handgame/HandStage.h"
#include "scenes/GameScenes.h"
#include "sdk/rating/RatingPrompt.h"
#include "shell/SceneFlow.h"

namespace {
// The last two strings are operation names and must match entries in Ops(), or the count has no
// next step to call.
const HandCount kPlayersCount{"Hand1Player", "Hand2Player", "Player1Hand2Anim",
                              "PlayerHandAnimAgain"};
constexpr eng::NamedEase kPlayersLinear = eng::NamedEase::Linear;
constexpr eng::NamedEase kElastic = eng::NamedEase::OutElastic;
// Also the number of star objects per side. Being odd, it rules out a level match.
constexpr int kDecidedRounds = 3;

std::string Star(int side, int n) { return (side == 1 ? "P1Star" : "P2Star") + std::to_string(n); }
}  // namespace

void MultiPlayers::Start() {
  std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelStarted(scene); });
  Press1 = Press2 = PressBoth = false;
  countAnim = 1;
  RountCount = 1;
  for (int side : {1, 2})
    for (int n = 1; n <= kDecidedRounds; ++n) HandStage::Hide(Star(side, n));
  // These are made transparent rather than inactive, because later steps find them by name and
  // fade them in.
  for (const char* name : {"FightText", "FinalText", "Player1Ready", "Player2Ready", "Counting",
                           "HomeBtn", "ReplayBtn", "PopupBox"})
    HandStage::Hide(name);
  // Transparency does not stop a tap, so the hidden final buttons are also disabled until their
  // fade is done.
  SetFinalButtonsPressable(false);
  ITween.LocalScale("Counting", 0, 0);
}

void MultiPlayers::Update() {
  eng::Screen::SetOrientation(eng::ScreenOrientation::LandscapeLeft);
  // Polling both flags makes the order of the two picks irrelevant: the count starts on the first
  // update after the second one.
  if (Press1 && Press2 && !PressBoth) {
    HandStage::SetActive(ResetBtn.get(), false);
    countAnim = 1;
    PressBoth = true;  // before the count, so a step that stops early cannot restart it
    PlayerHandAnim();
  }
}

// The number is the button's position, not a shared code for the choice: 1 is rock here but
// scissor in PlayerSecond(). A change to this mapping must also be made in the matching switch in
// PlayerHandAnimAgain(), or the hand shown will differ from the choice that is judged.
void MultiPlayers::PlayerFirst(int PlayerNum) {
  HandStage::Click();
  GameManager::Instance().Player1B = PlayerNum;
  Press1 = true;
  HandStage::Show("Player1Ready");
  if (PlayerNum == 1) Player1Choice = "rock";
  if (PlayerNum == 2) Player1Choice = "scissor";
  if (PlayerNum == 3) Player1Choice = "paper";
  // Removing this player's three buttons allows one pick per round; they return when the next
  // round opens.
  for (auto* b : {&Play1Btn1, &Play1Btn2, &Play1Btn3}) HandStage::SetActive(b->get(), false);
}

void MultiPlayers::PlayerSecond(int Player2Num) {
  HandStage::Click();
  GameManager::Instance().Player2B = Player2Num;
  HandStage::Show("Player2Ready");
  if (Player2Num == 1) Player2Choice = "scissor";
  if (Player2Num == 2) Player2Choice = "paper";
  if (Player2Num == 3) Player2Choice = "rock";
  for (auto* b : {&Play2Btn1, &Play2Btn2, &Play2Btn3}) HandStage::SetActive(b->get(), false);
  Press2 = true;
}

void MultiPlayers::ResetScene() {
  HandStage::Click();
  SceneFlow::LoadThroughLoading(scenes::kHandGameDuo);
}

void MultiPlayers::Home() {
  HandStage::Click();
  sdk::RatingPrompt::CountCustomEvent("HandGameHome");
  SceneFlow::LoadThroughLoading(scenes::kMainMenu);
}

void MultiPlayers::Replay() {
  HandStage::Click();
  sdk::RatingPrompt::CountCustomEvent("HandGameReplay");
  SceneFlow::LoadThroughLoading(scenes::kHandGameDuo);
}

void MultiPlayers::PlayerHandAnim() {
  // The result can be ignored: on failure BeatUp() starts no tween, so no completion arrives and
  // the chain ends by itself.
  kPlayersCount.BeatUp(countAnim, SpriteList, ITween, gameObject());
}

void MultiPlayers::Player1Hand2Anim() { kPlayersCount.BeatDown(ITween, gameObject()); }

void MultiPlayers::PlayerHandAnimAgain() {
  countAnim += 1;
  // countAnim goes 1, 2, 3 for the beats, and 4 means the third is over. With two halves of 0.3 s
  // each, the hands open after about 1.8 s.
  if (countAnim != 4) {
    PlayerHandAnim();
    return;
  }
  if (!HandCount::Finish(ITween)) return;
  HandStage::SetActive(ResetBtn.get(), true);

  switch (GameManager::Instance().Player1B) {
    case 1:
      HandStage::ShowHand("Hand1Player", "left-rock");
      break;
    case 2:
      HandStage::ShowHand("Hand1Player", "left-secor");
      break;
    case 3:
      HandStage::ShowHand("Hand1Player", "left-papper");
      break;
    default:
      break;
  }
  switch (GameManager::Instance().Player2B) {
    case 1:
      HandStage::ShowHand("Hand2Player", "left-secor");
      break;
    case 2:
      HandStage::ShowHand("Hand2Player", "left-papper");
      break;
    case 3:
      HandStage::ShowHand("Hand2Player", "left-rock");
      break;
    default:
      break;
  }
  FinalDecsion();
}

void MultiPlayers::FinalDecsion() {
  HandRules::Result result = HandRules::Decide(Player1Choice, Player2Choice);
  eng::Trace::Emit("handgame", {{"event", "decision"},
                                {"player1", Player1Choice},
                                {"player2", Player2Choice},
                                {"result", HandRules::ResultName(result, "player1", "player2")}});
  // An invalid pair starts no tween, so the round goes no further and no score changes.
  if (result == HandRules::Result::Invalid) return;
  if (result == HandRules::Result::Draw) {
    if (!HandStage::SetPicture("FightText", Tie)) return;
    ITween.ClrSlow("FightText", 1, 0.5f, 1, kPlayersLinear, "FinalTextShowForTie", gameObject());
    return;
  }
  bool first = result == HandRules::Result::FirstWins;
  (first ? Player1WinCounter : Player2WinCounter) += 1;
  // Both counters rise on each decided round, whoever won, so they stay equal and either gives the
  // star's number. If player 2 wins the second decided round, n is 2: P2Star2 takes GStar and
  // P1Star2 takes RStar.
  Player1S += 1;
  Player2S += 1;
  int n = Player1S;
  int winner = first ? 1 : 2;
  int loser = first ? 2 : 1;
  // Both pictures are set before either star is shown, so a missing star cannot leave half a pair
  // on screen.
  if (!HandStage::SetPicture(Star(winner, n), GStar)) return;
  if (!HandStage::SetPicture(Star(loser, n), RStar)) return;
  HandStage::Show(Star(winner, n));
  HandStage::Show(Star(loser, n));

  // OutcomeOf() needs two different valid choices, which the returns above ensure. Rock (0) and
  // scissor (2) leave 3 - 0 - 2 = 1, paper, as the unused choice, which selects RockVSSessore.
  const std::shared_ptr<eng::Sprite>& outcome =
      HandRules::Pick(HandRules::OutcomeOf(Player1Choice, Player2Choice), PaperVSRock,
                      RockVSSessore, SessoreVSPaper);
  if (!HandStage::SetPicture("FightText", outcome)) return;
  if (!HandStage::SetPicture("FinalText", first ? Player1Win : Player2Win)) return;
  ITween.ClrSlow("FightText", 1, 0.5f, 1, kPlayersLinear, "FinalTextShow", gameObject());
}

void MultiPlayers::FinalTextShow() {
  ITween.ClrSlow("FightText", 0, 0.5f, 0.5f, kPlayersLinear, "ScoreStars", gameObject());
}

// The same fade as FinalTextShow(), but its completion bypasses ScoreStars(), so a draw leaves the
// round count and the stars untouched.
void MultiPlayers::FinalTextShowForTie() {
  ITween.ClrSlow("FightText", 0, 0.5f, 0.5f, kPlayersLinear, "ReAgainBtns", gameObject());
}

void MultiPlayers::ScoreStars() {
  RountCount += 1;
  // RountCount starts at 1, so the first two decided rounds make it 2 and 3 and open another
  // round; the third makes it 4 and falls through to the final. A 2-0 lead does not end the match
  // early.
  if (RountCount < kDecidedRounds + 1) {
    eng::Debug::Log("Player Tie");
    HandStage::ShowHand("Hand1Player", "left-rock");
    HandStage::ShowHand("Hand2Player", "left-rock");
    HandStage::Hide("Player1Ready");
    HandStage::Hide("Player2Ready");
    // All three must be cleared together: a leftover Press1 or Press2 would start the count after
    // a single pick, and a leftover PressBoth would keep it from starting at all.
    Press1 = Press2 = PressBoth = false;
    ShowChoiceButtons();
    return;
  }
  HandStage::SetActive(ResetBtn.get(), false);
  // The wins add up to three, so the counters cannot be equal and "not player 1" means player 2.
  bool player1 = Player1WinCounter > Player2WinCounter;
  std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelCompleted(scene); });
  if (player1) eng::Debug::Log("Player 1 Win");
  HandStage::PlaySound("well_done");
  HandStage::PlaySound("FireworksSound");
  HandStage::PlayBurst();
  if (!HandStage::SetPicture("FinalText", player1 ? Player1Win : Player2Win)) return;
  ITween.ClrSlow("FinalText", 1, 0.5f, 0.5f, kPlayersLinear, "FinalPopupBox", gameObject());
}

void MultiPlayers::ReAgainBtns() {
  HandStage::ShowHand("Hand1Player", "left-rock");
  HandStage::ShowHand("Hand2Player", "left-rock");
  Press1 = Press2 = PressBoth = false;
  ShowChoiceButtons();
}

void MultiPlayers::FinalPopupBox() {
  // Reached through its reference because it starts inactive, where a lookup by name would fail.
  // It is optional: without it the box still appears.
  if (eng::GameObject* ad = AdBreak.get()) ad->SetActive(true);
  ITween.ClrSlow("PopupBox", 1, 0.5f, 2.5f, kPlayersLinear, "FinalPopupBoxBtns", gameObject());
}

void MultiPlayers::FinalPopupBoxBtns() {
  ITween.ClrSlow("HomeBtn", 1, 1, 0.1f, kElastic, "", gameObject());
  // Only this fade names a completion, so the two buttons are made pressable together, by one
  // call.
  ITween.ClrSlow("ReplayBtn", 1, 1, 0.2f, kElastic, "FinalPopupBoxBtnsAl", gameObject());
  sdk::RatingPrompt::RequestPrompt();
}

void MultiPlayers::FinalPopupBoxBtnsAl() { SetFinalButtonsPressable(true); }

void MultiPlayers::ShowChoiceButtons() {
  for (auto* b : {&Play1Btn1, &Play1Btn2, &Play1Btn3, &Play2Btn1, &Play2Btn2, &Play2Btn3})
    HandStage::SetActive(b->get(), true);
}

// Switches both parts because HandSpriteButton::interactable() requires the component and its
// collider to be enabled. A missing button is skipped so that the other is still handled.
void MultiPlayers::SetFinalButtonsPressable(bool on) {
  for (const char* name : {"HomeBtn", "ReplayBtn"}) {
    eng::GameObject* o = HandStage::Need(name);
    if (!o) continue;
    if (auto* button = o->GetComponent<HandSpriteButton>()) button->setEnabled(on);
    if (auto* box = o->GetComponent<eng::BoxCollider2D>()) box->setEnabled(on);
    eng::Trace::Emit("handgame", {{"event", "pressable"}, {"object", name}, {"on", on}});
  }
}

// The table is built on the first call and shared by all instances. Its strings are the ones the
// tweens above pass as completions, so renaming a step means changing both places; the compiler
// cannot catch a mismatch.
const eng::OpTable* MultiPlayers::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("PlayerFirst", &MultiPlayers::PlayerFirst)
        .Add("PlayerSecond", &MultiPlayers::PlayerSecond)
        .Add("ResetScene", &MultiPlayers::ResetScene)
        .Add("Home", &MultiPlayers::Home)
        .Add("Replay", &MultiPlayers::Replay)
        .Add("PlayerHandAnim", &MultiPlayers::PlayerHandAnim)
        .Add("Player1Hand2Anim", &MultiPlayers::Player1Hand2Anim)
        .Add("PlayerHandAnimAgain", &MultiPlayers::PlayerHandAnimAgain)
        .Add("FinalDecsion", &MultiPlayers::FinalDecsion)
        .Add("FinalTextShow", &MultiPlayers::FinalTextShow)
        .Add("FinalTextShowForTie", &MultiPlayers::FinalTextShowForTie)
        .Add("ScoreStars", &MultiPlayers::ScoreStars)
        .Add("ReAgainBtns", &MultiPlayers::ReAgainBtns)
        .Add("FinalPopupBox", &MultiPlayers::FinalPopupBox)
        .Add("FinalPopupBoxBtns", &MultiPlayers::FinalPopupBoxBtns)
        .Add("FinalPopupBoxBtnsAl", &MultiPlayers::FinalPopupBoxBtnsAl);
    return t;
  }();
  return &table;
}
