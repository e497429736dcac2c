// Steady frames allocate nothing: once a screen has settled (or a slap has landed), running and
// drawing frame after frame takes no memory from the heap, so nothing grows or stutters over a
// long session.
#include "tests/scenes/ShellScenario.h"

#include "duel/GameplayDesign.h"
#include "duel/MeshDeformEffect.h"
#include "engine/harness/Modules.h"
#include "engine/render/Graphics.h"
#include "scenes/GameScenes.h"
#include "tests/support/Allocations.h"

#include <functional>
#include <string>

namespace shelltest {
namespace {

using play::PrintTo;

struct SteadyCase {
  std::string label;
  int scene;
  std::function<void()> play;  // after the load, to the state measured
};

// Player 1's rock beats scissors: the fighters wait for the slap tap.
void PickTillTheSlap() {
  play::Tap<eng::Button>("Player1SelectMove", 1);
  play::Tap<eng::Button>("Player2SelectMove", 3);
  auto* duel = eng::World::Get().FindObjectOfType<GameplayDesign>();
  ASSERT_NE(play::SecondsUntil([&] { return duel->allowSlap; }, 8), -1);
}

// A two-player duel's first round, to the slap.
void ReachTheSlap() {
  play::Seconds(1.5);
  play::Tap<eng::Button>("ModeSet", 1);
  play::Seconds(1);
  PickTillTheSlap();
}

void DrawnFrames(int n) {
  for (int i = 0; i < n; ++i) {
    play::Frames(1);
    eng::Graphics::RenderFrame();
  }
}

class SteadyFrames : public ShellScenario, public ::testing::WithParamInterface<SteadyCase> {};

TEST_P(SteadyFrames, AllocateNothingOver600Frames) {
  ASSERT_TRUE(eng::Graphics::Init());
  eng::InstallEngineModules();
  eng::Trace::StopCapture();  // the capture keeps every record in memory
  Load(GetParam().scene);
  GetParam().play();
  Frames(2);
  DrawnFrames(2);  // a picture standing still keeps its filtered pixels on its second frame
  const uint64_t before = allocations::Count();
  DrawnFrames(600);
  const uint64_t made = allocations::Count() - before;
  EXPECT_EQ(made, 0u) << made / 600.0 << " allocations a frame";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SteadyFrames,
    ::testing::Values(
        SteadyCase{"MainMenu", scenes::kMainMenu,
                   [] {
                     play::Seconds(8);
                     // The twinkling stars make their one drawing copy the first
                     // time they show: two drawn seconds show every one of them.
                     DrawnFrames(120);
                   }},
        // The tiles' idle pulse runs on.
        SteadyCase{"Selection", scenes::kSelection, [] { play::Seconds(2); }},
        SteadyCase{"HandGameWaitingForAPick", scenes::kHandGameSolo, [] { play::Seconds(1); }},
        SteadyCase{"HandGameTwoPlayers", scenes::kHandGameDuo, [] { play::Seconds(1); }},
        SteadyCase{"HandGameModes", scenes::kHandGameModes, [] { play::Seconds(2); }},
        SteadyCase{"TicTacToe", scenes::kTicTacToe, [] { play::Seconds(2); }},
        SteadyCase{"CardMatch", scenes::kCardMatch, [] { play::Seconds(2); }},
        SteadyCase{"FindObjects", scenes::kFindObjects, [] { play::Seconds(2); }},
        SteadyCase{"PaperToss", scenes::kPaperToss, [] { play::Seconds(2); }},
        // The toys come into view one by one; each makes its one drawing copy the first time
        // it shows.
        SteadyCase{"ToyBox", scenes::kToyBox,
                   [] {
                     play::Seconds(2);
                     DrawnFrames(600);
                   }},
        SteadyCase{"AdsDeveloper", scenes::kAdsDeveloper, [] { play::Seconds(2); }},
        // Player 1's rock beat scissors: the fighters wait for the slap tap.
        SteadyCase{"DuelRoundWaitingForTheSlap", scenes::kSlapDuel,
                   [] {
                     ReachTheSlap();
                     play::Seconds(1);
                   }},
        // The slap has landed and the next round waits for its picks while the face's dents
        // ease back and the head springs back.
        SteadyCase{
            "DuelAfterTheSlapLanded", scenes::kSlapDuel,
            [] {
              ReachTheSlap();
              play::TapAt({640, 330});
              auto* face =
                  eng::GameObject::Find("Player2")->GetComponentInChildren<MeshDeformEffect>();
              ASSERT_NE(play::SecondsUntil([&] { return face->restoringCount() > 0; }, 2), -1);
              // The hand stays on the face for a few frames (each one a hit) and the round
              // resets 0.45 s after the slap began; the dents are still easing back after that.
              play::Seconds(0.5);
              ASSERT_GT(face->restoringCount(), 0);
            }}),
    [](const auto& info) { return info.param.label; });

// From a slap to the next round's picks, frame after frame changes (the hit, the knock-back, the
// shake, the dents easing back, the round's reset). A frame that traces nothing (no hit, sound,
// panel or log line) takes nothing from the heap, once a first round has drawn every picture once.
class QuietFrames : public ShellScenario {};

TEST_F(QuietFrames, OfASecondSlapAllocateNothing) {
  ASSERT_TRUE(eng::Graphics::Init());
  eng::InstallEngineModules();
  Load(5);
  ReachTheSlap();
  play::TapAt({640, 330});
  DrawnFrames(150);
  PickTillTheSlap();
  play::Seconds(0.5);
  play::TapAt({640, 330});
  std::string noisy;
  int quiet = 0;
  for (int i = 0; i < 150; ++i) {
    const size_t records = eng::Trace::Captured().size();
    const uint64_t before = allocations::Count();
    DrawnFrames(1);
    const uint64_t made = allocations::Count() - before;
    if (eng::Trace::Captured().size() != records) continue;
    ++quiet;
    if (made) noisy += " frame " + std::to_string(i) + ": " + std::to_string(made) + ";";
  }
  EXPECT_GT(quiet, 100);
  EXPECT_EQ(noisy, "");
  int hits = 0;  // both slaps landed
  for (const auto& r : eng::Trace::OfKind("duel")) hits += r.value("what", "") == "health";
  EXPECT_EQ(hits, 2);
}

}  // namespace
}  // namespace shelltest
