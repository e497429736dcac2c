/*
 * Open builds the widgets, attaches the screen component to their root and pauses the app; Update
 * then adds up the time, and Refresh turns it into the reward, the close button's state and the
 * countdown text. Click and Close are reached from the two buttons and report through the
 * callbacks in the options. g_current holds the screen on show from Open until Close.
 */
#include "sdk/ads/TestAdScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "sdk/ads/AdsSandbox.h"
#include "sdk/ads/SandboxUi.h"

#include <cmath>

namespace sdk {
namespace {
eng::Ref<TestAdScreen> g_current;

// Rounds the remaining seconds up, so 2.1 reads "3". The small subtraction absorbs floating-point
// noise: 3.0000000005 gives 3, where a plain ceil would give 4.
std::string Whole(double s) { return std::to_string(static_cast<int>(std::ceil(s - 1e-9))); }
}  // namespace

TestAdScreen* TestAdScreen::Current() { return g_current.get(); }

TestAdScreen* TestAdScreen::Open(Options options) {
  using eng::Vector2;
  eng::GameObject* root = AdsSandbox::MakeOverlay("TestAd", 10);
  ui::Box(root, "TestAdBackdrop", ui::kInk, {}, {}, {});
  // The advertisement itself: a tap on it is a click.
  eng::Image* card =
      ui::Box(root, "TestAdBody", ui::kPaper, {0.5f, 0.5f}, {0, -10}, {900, 520}, 28);
  auto* body = card->gameObject()->AddComponent<eng::Button>();
  body->targetGraphic = card;
  body->pressedScale = 1;
  eng::GameObject* c = card->gameObject();
  ui::Box(c, "TestAdBadge", ui::kBadge, {0, 1}, {30, -30}, {170, 56}, 10);
  ui::Label(c, "TestAdBadgeText", "Test Ad", 34, ui::kInk, {0, 1}, {30, -30}, {170, 56});
  ui::Label(c, "TestAdTitle", options.title, 60, ui::kInk, {0.5f, 0.5f}, {0, 70}, {820, 90});
  ui::Label(c, "TestAdLine", "This is a test advertisement. Nobody is paid for it.", 32, ui::kGrey,
            {0.5f, 0.5f}, {0, -20}, {820, 60});
  eng::Text* countdown =
      ui::Label(c, "TestAdCountdown", "", 36, ui::kBlue, {0.5f, 0}, {0, 40}, {820, 60});
  eng::Button* close = ui::TextButton(root, "TestAdClose", "X", 48, ui::kPaper, ui::kInk, {1, 1},
                                      {-40, -40}, {96, 96}, 48);
  close->setInteractable(false);

  auto* screen = root->AddComponent<TestAdScreen>();
  screen->options_ = std::move(options);
  screen->close_ = close;
  screen->countdown_ = countdown;
  eng::Ref<TestAdScreen> self(screen);
  // The listener holds a Ref and tests it on every press, so it does nothing once the Ref no
  // longer yields a screen.
  close->AddListener([self] {
    if (TestAdScreen* s = self.get()) s->Close();
  });
  body->AddListener([self] {
    if (TestAdScreen* s = self.get()) s->Click();
  });
  g_current = screen;
  // Fills in the countdown before the first Update, and with a close delay of 0 enables the close
  // button at once.
  screen->Refresh();

  eng::Trace::Emit("app", {{"state", "background"}, {"reason", "advertisement"}});
  eng::World::Get().SendApplicationPause(true);
  return screen;
}

void TestAdScreen::Update() {
  if (closed_) return;
  // Unscaled time keeps the countdown running even if the game sets its time scale to zero while
  // paused.
  elapsed_ += eng::Time::unscaledDeltaTime();
  Refresh();
}

void TestAdScreen::Refresh() {
  const Options& o = options_;
  if (o.rewardSeconds > 0 && !rewarded_ && elapsed_ + 1e-9 >= o.rewardSeconds) {
    // Set before the callback runs, so the reward is given once even if onReward leads back into
    // Refresh.
    rewarded_ = true;
    AdsSandbox::Trace(o.network, o.format, "reward");
    if (o.onReward) o.onReward();
  }
  bool canClose = elapsed_ + 1e-9 >= o.closeSeconds;
  if (eng::Button* b = close_.get()) {
    if (b->interactable() != canClose) b->setInteractable(canClose);
  }
  if (eng::Text* t = countdown_.get()) {
    // The reward countdown takes precedence over the close delay. With a reward at 10 s and
    // closing at 5 s, the text at 6 s is "Reward in 4 s" although the button already works.
    if (o.rewardSeconds > 0 && !rewarded_)
      t->text = "Reward in " + Whole(o.rewardSeconds - elapsed_) + " s";
    else if (o.rewardSeconds > 0)
      t->text = "Reward earned!";
    else if (!canClose)
      t->text = "Close in " + Whole(o.closeSeconds - elapsed_) + " s";
    else
      t->text = "";
  }
}

void TestAdScreen::Click() {
  if (closed_) return;
  AdsSandbox::Trace(options_.network, options_.format, "click");
  if (options_.onClick) options_.onClick();
}

// Does not check the close delay itself: that is enforced by the disabled button, so a direct call
// closes at any time and reports the reward state reached so far.
void TestAdScreen::Close() {
  if (closed_) return;
  closed_ = true;
  // Cleared before onClose runs, so that callback can open another screen; the comparison leaves a
  // newer screen's entry alone.
  if (g_current.get() == this) g_current = {};
  // options_ and rewarded_ are still read below, so the object has to survive this call until the
  // method returns.
  eng::GameObject::Destroy(gameObject());
  eng::Trace::Emit("app", {{"state", "foreground"}, {"reason", "advertisement"}});
  eng::World::Get().SendApplicationPause(false);
  if (options_.onClose) options_.onClose(rewarded_);
}

}  // namespace sdk
