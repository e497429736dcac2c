// Draws the card match headless at its telling moments: the deal, two cards up, the won board
// and the level-complete popup. With DUOPLAY_SHOTS=<dir> each one is also saved as a PNG for a
// person to look at.
#include "CardScenario.h"

#include "engine/render/Graphics.h"

#include <cstdlib>

namespace cardtest {
namespace {

class CardScreens : public CardScenario {
 protected:
  static void Shot(const std::string& name) {
    eng::Graphics::RenderFrame();
    if (const char* dir = std::getenv("DUOPLAY_SHOTS")) {
      EXPECT_TRUE(eng::Graphics::SavePNG(std::string(dir) + "/" + name + ".png"));
    }
  }
  // The colour of a frame pixel at a card's centre.
  static eng::Color PixelOf(const std::string& card) {
    eng::Vector2 p = ScreenOf(card);
    return eng::FrameBuffer::Unpack(
        eng::Graphics::frameBuffer().At(static_cast<int>(p.x), static_cast<int>(p.y)));
  }
  static int Errors() { return static_cast<int>(play::LogLines("error").size()); }
};

TEST_F(CardScreens, DealTwoCardsUpAndTheWonBoard) {
  ASSERT_TRUE(eng::Graphics::Init());
  // A first visit opens with the how-to-play popup over the deal.
  eng::PlayerPrefs::DeleteKey("TutCardMatch");
  Start(1);
  Seconds(1);
  EXPECT_TRUE(Shown("Tutorial_PopUp"));
  EXPECT_TRUE(GameManagers::Pause);
  Shot("cards-tutorial");

  eng::World::Get().Clear();
  eng::Trace::ClearCaptured();
  eng::PlayerPrefs::SetInt("TutCardMatch", 0);
  GameManagers::Pause = false;
  Start(4);
  Seconds(0.83);
  Shot("cards-deal");

  eng::World::Get().Clear();
  eng::Trace::ClearCaptured();
  Start(3);
  WaitForDeal();
  // One pair found, then two different faces up.
  const auto tags = ByTag();
  auto it = tags.begin();
  const auto pair = it->second;
  const std::string a = (++it)->second.front(), b = (++it)->second.front();
  Turn(pair[0]);
  Turn(pair[1]);
  Turn(a);
  Turn(b);
  Seconds(0.1);  // the two different cards, in their pause before turning back
  Shot("cards-two-up");
  // A face-up card shows its picture, not the back of the others.
  std::string down;
  for (auto& [name, tag] : Tags())
    if (!Up(name)) down = name;
  ASSERT_FALSE(down.empty());
  EXPECT_NE(eng::FrameBuffer::Pack(PixelOf(a)), eng::FrameBuffer::Pack(PixelOf(down)));
  EXPECT_NE(eng::FrameBuffer::Pack(PixelOf(pair[0])), eng::FrameBuffer::Pack(PixelOf(down)));

  eng::World::Get().Clear();
  eng::Trace::ClearCaptured();
  Start(4);
  WaitForDeal();
  Shot("cards-board-16");
  PlayWholeLevel();
  Seconds(0.1);
  Shot("cards-won");
  Seconds(1.4);
  Shot("cards-complete");
  EXPECT_EQ(Errors(), 0) << "a picture failed to load";
}

}  // namespace
}  // namespace cardtest
