// Draws find the objects headless: every picture of the game loads, and the telling moments of
// a level (its start, scrolled to the far right, the win) draw. With DUOPLAY_SHOTS=<dir> each
// moment is also saved as a PNG for a person to look at, with a sheet of the object pictures.
#include "FindScenario.h"

#include "engine/render/Graphics.h"

#include <cstdlib>
#include <filesystem>

namespace findtest {
namespace {

class FindScreens : public FindScenario {
 protected:
  void SetUp() override {
    FindScenario::SetUp();
    ASSERT_TRUE(eng::Graphics::Init());
  }
  static void Shot(const std::string& name) {
    eng::Graphics::RenderFrame();
    if (const char* dir = std::getenv("DUOPLAY_SHOTS")) {
      EXPECT_TRUE(eng::Graphics::SavePNG(std::string(dir) + "/" + name + ".png"));
    }
  }
  static int Errors() { return static_cast<int>(play::LogLines("error").size()); }
};

TEST_F(FindScreens, EveryPictureOfTheGameLoads) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(eng::Graphics::AssetRoot()) / "findobjects";
  ASSERT_TRUE(fs::is_directory(dir));
  eng::Graphics::ClearColor(eng::Color::Hex(0xFFF8E1));
  float x = 10, y = 10, rowH = 0;
  int pictures = 0;
  for (const auto& f : fs::directory_iterator(dir)) {
    auto tex = eng::Graphics::LoadTexture("findobjects/" + f.path().filename().string());
    ASSERT_TRUE(tex);
    EXPECT_FALSE(tex->placeholder) << f.path();
    ++pictures;
    if (tex->width > 400) continue;  // the wide pictures are drawn by the level shots
    if (x + tex->width > 1270) {
      x = 10;
      y += rowH + 10;
      rowH = 0;
    }
    eng::Graphics::DrawTexture(*tex, {x, y, float(tex->width), float(tex->height)});
    x += tex->width + 10;
    rowH = std::max(rowH, float(tex->height));
  }
  EXPECT_GT(pictures, 20);
  EXPECT_EQ(Errors(), 0);
  if (const char* out = std::getenv("DUOPLAY_SHOTS")) {
    EXPECT_TRUE(eng::Graphics::SavePNG(std::string(out) + "/findobjects-sheet.png"));
  }
}

// The pictures the README shows: level 1 as it starts, dragged to the far right after a find,
// and the win.
TEST_F(FindScreens, ALevelScrolledToTheFarRightAndWon) {
  FindObject& game = Start(1);
  Seconds(0.6);
  Shot("findobjects-level");
  TapObject("Duck1");
  Seconds(0.6);
  play::TapAt({640, 450});  // nothing there: a sparkle only
  for (int i = 0; i < 3; ++i) Drag({1100, 450}, -900, 20);
  Seconds(0.1);
  EXPECT_NEAR(Cam()->transform()->position().x, game.scroller->maxBounds.x, 1e-4f);
  Shot("findobjects-far-right");
  for (const std::string& name : Findables()) {
    TapObject(name);
    Frames(2);
  }
  Seconds(0.3);
  Shot("findobjects-winning");
  Seconds(1.2);
  EXPECT_TRUE(Shown("LevelComplete_PopUp"));
  Shot("findobjects-win");
  EXPECT_EQ(Errors(), 0) << "a picture failed to load";
}

// A first visit opens the how-to-play popup over the level, and the game waits under it.
TEST_F(FindScreens, TheFirstVisitShowsHowToPlay) {
  eng::PlayerPrefs::DeleteKey("TutFindObjects");
  FindObject& game = Start(1);
  Seconds(0.6);
  EXPECT_TRUE(Shown("Tutorial_PopUp"));
  EXPECT_TRUE(GameManagers::Pause);
  Shot("findobjects-tutorial");
  TapObject("Decoy1");
  EXPECT_EQ(game.totalTries, 3);
  Tap("UnActive");
  Seconds(0.5);
  EXPECT_FALSE(Shown("Tutorial_PopUp"));
  TapObject("Decoy1");
  EXPECT_EQ(game.totalTries, 2);
}

// The other two levels, as they start, after a find and a wrong tap, and at the far right.
TEST_F(FindScreens, EveryLevelDraws) {
  for (int level : {2, 3}) {
    SCOPED_TRACE(level);
    eng::World::Get().Clear();
    Start(level);
    Seconds(0.6);
    const std::string name = "findobjects-level" + std::to_string(level);
    Shot(name);
    TapObject(Findables().front());
    Frames(6);
    Shot(name + "-find");
    TapObject("Decoy1");
    Frames(4);
    Shot(name + "-wrong");
    Seconds(1);
    for (int i = 0; i < 3; ++i) Drag({1100, 450}, -900, 20);
    Seconds(0.3);
    Shot(name + "-far-right");
  }
  EXPECT_EQ(Errors(), 0) << "a picture failed to load";
}

}  // namespace
}  // namespace findtest
