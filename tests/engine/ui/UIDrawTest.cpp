// The UI drawn into the headless frame: draw order, canvas groups, fills, rounded popups,
// outlined text and pictures. Writes the screen to /tmp/duoplay-ui-screen.png for a look.
#include "UiTestSupport.h"
#include "engine/render/Graphics.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticleEffect.h"

#include <cmath>

namespace eng::uitest {
namespace {

// Builds a hud and a popup on two canvases, runs the frames that let the popup settle, renders
// once and compares single pixels with expected colours. The popup's half-black backdrop covers
// the whole screen, so hud colours are expected at half brightness and the panel's own at full.
// Positions pass through ScreenOf when they are given in UI space, while a few are direct screen
// pixels.
constexpr Color kSky = Color::Hex(0x4FC3F7);
constexpr Color kCream = Color::Hex(0xFFF8E1);
constexpr Color kYellow = Color::Hex(0xFFD54F);
constexpr Color kCoral = Color::Hex(0xFF7043);
constexpr Color kGreen = Color::Hex(0x66BB6A);
constexpr Color kBlue = Color::Hex(0x1E88E5);
constexpr Color kRed = Color::Hex(0xE53935);
constexpr Color kDark = Color::Hex(0x2D2A32);

class UIDrawTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A fatal failure here makes googletest skip the test body, so nothing is drawn without
    // graphics.
    ASSERT_TRUE(Graphics::Init());
    UI::Install();
  }
  // Takes screen pixels with y down; fractions are cut off, so 216.9 reads column 216.
  static Color PixelAt(Vector2 screen) {
    return FrameBuffer::Unpack(
        Graphics::frameBuffer().At(static_cast<int>(screen.x), static_cast<int>(screen.y)));
  }
  // Compares red, green and blue but not alpha. The tolerance of 0.04 is about 10 steps of 255,
  // which leaves room for rounding in the blending.
  static void ExpectColor(Vector2 screen, Color want, const char* what, float tol = 0.04f) {
    Color got = PixelAt(screen);
    EXPECT_TRUE(std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol &&
                std::fabs(got.b - want.b) <= tol)
        << what << " at " << screen.x << "," << screen.y << ": got " << got.r << " " << got.g << " "
        << got.b << ", want " << want.r << " " << want.g << " " << want.b;
  }
  // The colour expected when top covers under with opacity a: black at 0.5 halves each channel of
  // what lies below.
  static Color Blend(Color top, Color under, float a) { return Color::Lerp(under, top, a); }
};

TEST_F(UIDrawTest, HudAndPopupScreen) {
  // The game's hud: a canvas below, with two players' health bars and a row of buttons.
  GameObject* hud = MakeCanvas(0, "Hud")->gameObject();
  auto bar = [&](const char* name, Vector2 anchor, Color fillColor, float amount) {
    auto* frame = Box(hud, name, {0, 0}, {420, 56});
    // The sign of the inset follows the side, so both bars sit 48 px inside their own edge of the
    // screen.
    frame->Anchor(anchor, {anchor.x < 0.5f ? 48.0f : -48.0f, -48});
    auto* track = frame->gameObject()->AddComponent<Image>();
    track->setColor(kDark);
    // Half the 56 px height, which makes the ends full half circles.
    track->cornerRadius = 28;
    auto* fillRt = Box(frame->gameObject(), std::string(name) + "Fill", {0, 0}, {0, 0});
    fillRt->Stretch(6);
    auto* fill = fillRt->gameObject()->AddComponent<Image>();
    fill->setColor(fillColor);
    // Stretching with a margin of 6 leaves a height of 56 - 12 = 44, so 22 rounds the fill's ends
    // to match the track.
    fill->cornerRadius = 22;
    fill->type = Image::Type::Filled;
    fill->fillAmount = amount;
    return frame;
  };
  RectTransform* p1 = bar("Health1", {0, 1}, kBlue, 0.75f);
  bar("Health2", {1, 1}, kRed, 0.3f);

  auto* title = Box(hud, "Round", {0, 250}, {600, 90})->gameObject()->AddComponent<Text>();
  title->text = "Round 2";
  title->fontSize = 64;
  title->outlineWidth = 5;

  auto* play = ImageBox(hud, "Play", {-200, -220}, {140, 140});
  play->SetSprite("ui/button_play.svg");
  play->preserveAspect = true;
  play->gameObject()->AddComponent<Button>();
  auto* spun = ImageBox(hud, "Spun", {200, -220}, {140, 140}, kYellow);
  spun->cornerRadius = 24;
  spun->outlineWidth = 6;
  spun->transform()->setLocalEulerAngles({0, 0, 20});

  // Later siblings draw on top.
  ImageBox(hud, "Under", {0, -220}, {100, 100}, kGreen);
  ImageBox(hud, "Over", {40, -220}, {100, 100}, kCoral);
  // A group at alpha 0 draws nothing of its children.
  GameObject* hidden = Box(hud, "Hidden", {-500, -200}, {100, 100})->gameObject();
  hidden->AddComponent<CanvasGroup>()->alpha = 0;
  ImageBox(hidden, "HiddenChild", {0, 0}, {100, 100}, kRed);

  // The popup on a canvas created before the hud's but sorted above it.
  GameObject* popups = MakeCanvas(10, "Popups")->gameObject();
  // This canvas was made after the hud, so it is moved to the front of the sibling order; its
  // sorting order of 10 then has to bring it on top.
  popups->transform()->SetAsFirstSibling();
  World::Get().BeginBuild();
  Image* backdrop = ImageBox(popups, "Result_PopUp", {0, 0}, {1280, 720}, Color(0, 0, 0, 0.5f));
  Image* panel = ImageBox(backdrop->gameObject(), "Panel", {0, 0}, {560, 360}, kCream);
  panel->cornerRadius = 40;
  panel->outlineWidth = 6;
  panel->shadowOffset = {0, -10};
  auto* result =
      Box(panel->gameObject(), "Result", {0, 60}, {500, 120})->gameObject()->AddComponent<Text>();
  result->text = "You win!";
  result->fontSize = 72;
  result->setColor(kCoral);
  result->outlineWidth = 6;
  for (int i = 0; i < 3; ++i) {
    // Centres at x -150, 0 and 150 leave 30 px between buttons that are 120 px wide.
    Image* b = ImageBox(panel->gameObject(), "Btn" + std::to_string(i),
                        {-150.0f + 150.0f * i, -100}, {120, 120});
    b->SetSprite(i == 0   ? "ui/button_home.svg"
                 : i == 1 ? "ui/button_replay.svg"
                          : "ui/button_next.svg");
    b->preserveAspect = true;
    b->gameObject()->AddComponent<Button>();
  }
  auto* confetti = Box(backdrop->gameObject(), "Confetti", {0, 120}, {10, 10})
                       ->gameObject()
                       ->AddComponent<UIParticleEffect>();
  backdrop->gameObject()->AddComponent<AnimatedPanel>();
  World::Get().EndBuild();

  Frames(30);  // the intro has ended
  confetti->Play();
  // Another 0.2 seconds, so the picture is taken after the burst has begun.
  Frames(12);
  Graphics::RenderFrame();
  // If the picture cannot be written, the test ends here, before the pixel checks.
  ASSERT_TRUE(Graphics::SavePNG("/tmp/duoplay-ui-screen.png"));

  Color dim = Blend({0, 0, 0, 1}, kSky, 0.5f);
  ExpectColor({20, 700}, dim, "backdrop over the sky");
  // This point lies inside the panel but clear of its contents: below the text box, which ends at
  // y 0, above the buttons, which start at -40, and left of both.
  ExpectColor(ScreenOf({-240, -20}), kCream, "panel");
  // The panel's lower edge is at -180 and the outline reaches -186, so -183 is its middle.
  ExpectColor(ScreenOf({0, -183}), kDark, "panel outline");  // 6 px around the panel
  // Health bar 1 (blue, 75 %): left part filled, the rest shows the track; all dimmed.
  Rect r1 = p1->ScreenRect();
  // The fill starts 6 px in and is 408 px wide, so 75 % of it ends at 312 of the bar's 420 px. The
  // samples at 168 and 378 fall on either side of that.
  ExpectColor({r1.x + r1.width * 0.4f, r1.y + r1.height * 0.5f}, Blend({0, 0, 0, 1}, kBlue, 0.5f),
              "filled part of the bar");
  ExpectColor({r1.x + r1.width * 0.9f, r1.y + r1.height * 0.5f}, Blend({0, 0, 0, 1}, kDark, 0.5f),
              "empty part of the bar");
  // The hud samples from here on lie below the panel's outline or to the left of it, so the
  // backdrop is what dims them.
  ExpectColor(ScreenOf({60, -220}), Blend({0, 0, 0, 1}, kCoral, 0.5f), "later sibling on top");
  ExpectColor(ScreenOf({-30, -220}), Blend({0, 0, 0, 1}, kGreen, 0.5f), "earlier sibling");
  ExpectColor(ScreenOf({-500, -200}), dim, "alpha-0 group");
  // The centre stays put under rotation, so this sample does not depend on the angle.
  ExpectColor(ScreenOf({200, -220}), Blend({0, 0, 0, 1}, kYellow, 0.5f), "rotated box");
}

}  // namespace
}  // namespace eng::uitest
