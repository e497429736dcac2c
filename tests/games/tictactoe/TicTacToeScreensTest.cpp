// Draws the tic-tac-toe screen headless at its telling moments: how to play, the mode choice, the
// mark choice, a match against the computer in progress and a won board with its line. With
// DUOPLAY_SHOTS=<dir> each one is also saved as a PNG for a person to look at.
#include "TicTacToeScenario.h"

#include "engine/render/Graphics.h"

#include <cstdlib>

namespace tictactoetest {
namespace {

class TicTacToeScreens : public TicTacToeScenario {
 protected:
  void Shot(const std::string& name) {
    eng::Graphics::RenderFrame();
    if (const char* dir = std::getenv("DUOPLAY_SHOTS")) {
      EXPECT_TRUE(eng::Graphics::SavePNG(std::string(dir) + "/" + name + ".png"));
    }
  }
  static int Errors() {
    int n = 0;
    for (auto& r : eng::Trace::OfKind("log")) n += r["level"] == "error";
    return n;
  }
};

TEST_F(TicTacToeScreens, EveryMomentDrawsItsPictures) {
  ASSERT_TRUE(eng::Graphics::Init());
  // A first visit: how to play comes first, over the mode choice, and holds the game.
  eng::PlayerPrefs::DeleteKey("TutTicTacToe");
  Open();
  Seconds(1);
  EXPECT_TRUE(Shown("Tutorial_PopUp"));
  EXPECT_TRUE(GameManagers::Pause);
  Shot("tictactoe-howto");
  Tap("UnActive");
  Seconds(1);
  EXPECT_FALSE(Shown("Tutorial_PopUp"));
  EXPECT_TRUE(Shown("popUp_ChosseMatch"));
  Shot("tictactoe-mode");
  Tap("ChoiceMatch", 2);
  Seconds(1);
  Shot("tictactoe-marks");
  eng::Random::Seed(kPlayer1Begins);
  Tap("ChoiceItemSetForPlayer1", 2);
  Seconds(0.5);
  Play({5, 9});
  Shot("tictactoe-match");

  eng::World::Get().Clear();
  Start(1, kPlayer1Begins);
  Play({3, 1, 5, 4, 7}, 0.5);
  Seconds(0.6);
  Shot("tictactoe-win");
  EXPECT_EQ(Errors(), 0) << "a picture failed to load";
}

}  // namespace
}  // namespace tictactoetest
