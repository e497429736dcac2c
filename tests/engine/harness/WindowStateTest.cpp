// The window's conventions as state: when the app is in the background, when the cursor
// hides, and what the next run starts with.
#include "engine/core/Prefs.h"
#include "engine/core/Trace.h"
#include "engine/harness/WindowState.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

using Change = WindowState::Change;
using play::PrintTo;

// A run of window events and how the app's background state answers each.
struct Step {
  enum What { Minimise, Restore, LoseFocus, GetFocus } what;
  Change expect;
};
struct BackgroundCase {
  const char* label;
  std::vector<Step> steps;
};

class WindowBackground : public play::FreshRun,
                         public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(WindowBackground, GoesAndComesBackOnceForOverlappingCauses) {
  WindowState w;
  for (size_t i = 0; i < GetParam().steps.size(); ++i) {
    const Step& s = GetParam().steps[i];
    Change got = s.what == Step::Minimise    ? w.SetMinimised(true)
                 : s.what == Step::Restore   ? w.SetMinimised(false)
                 : s.what == Step::LoseFocus ? w.SetFocusLost(true)
                                             : w.SetFocusLost(false);
    EXPECT_EQ(got, s.expect) << "step " << i;
  }
}

constexpr Change kNone = Change::None, kAway = Change::ToBackground, kBack = Change::ToForeground;
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowBackground,
    ::testing::Values(
        BackgroundCase{"minimise and restore", {{Step::Minimise, kAway}, {Step::Restore, kBack}}},
        BackgroundCase{"focus lost and regained",
                       {{Step::LoseFocus, kAway}, {Step::GetFocus, kBack}}},
        // Minimising takes the focus away too. Focus alone does not bring back a
        // minimised window; restoring does, also where nothing hands the focus back.
        BackgroundCase{"minimise takes the focus, restore first",
                       {{Step::LoseFocus, kAway},
                        {Step::Minimise, kNone},
                        {Step::Restore, kBack},
                        {Step::GetFocus, kNone}}},
        BackgroundCase{"minimise takes the focus, focus first",
                       {{Step::Minimise, kAway},
                        {Step::LoseFocus, kNone},
                        {Step::GetFocus, kNone},
                        {Step::Restore, kBack}}},
        BackgroundCase{"focus lost while minimised, then restored",
                       {{Step::Minimise, kAway},
                        {Step::LoseFocus, kNone},
                        {Step::Restore, kBack},
                        {Step::LoseFocus, kAway},
                        {Step::GetFocus, kBack}}},
        // The first picture of a window (shown, focus gained) is not a return.
        BackgroundCase{"a new window shows", {{Step::Restore, kNone}, {Step::GetFocus, kNone}}},
        BackgroundCase{"events repeated",
                       {{Step::Minimise, kAway},
                        {Step::Minimise, kNone},
                        {Step::Restore, kBack},
                        {Step::Restore, kNone}}}),
    play::ByLabel());

using WindowStateTest = play::FreshRun;

TEST_F(WindowStateTest, TheCursorHidesOnlyInFullScreenAfterTheIdleTime) {
  WindowState w;
  const double idle = WindowState::kCursorIdleSeconds;
  w.PointerMoved(10);
  EXPECT_TRUE(w.CursorShown(10 + idle + 60)) << "a window never hides the cursor";
  w.SetFullScreen(true);
  EXPECT_TRUE(w.CursorShown(10 + idle - 0.01));
  EXPECT_FALSE(w.CursorShown(10 + idle));
  w.PointerMoved(20);
  EXPECT_TRUE(w.CursorShown(20.5)) << "a movement shows it again";
  w.SetFullScreen(false);
  EXPECT_TRUE(w.CursorShown(20 + idle + 1));
}

TEST_F(WindowStateTest, StoresWhatThePlayerChoseForTheNextRun) {
  {
    WindowState w;
    w.Load();
    EXPECT_FALSE(w.fullScreen());
    EXPECT_EQ(w.width(), WindowState::kDefaultWidth);
    EXPECT_EQ(w.height(), WindowState::kDefaultHeight);
    w.SetWindowedSize(960, 540);
    w.SetWindowedSize(100, 50);  // below the minimum: not kept
    w.ToggleFullScreen();
    w.SetFullScreen(true);  // no change: not traced again
  }
  WindowState next;
  next.Load();
  EXPECT_TRUE(next.fullScreen());
  EXPECT_EQ(next.width(), 960);
  EXPECT_EQ(next.height(), 540);
  auto records = Trace::OfKind("window");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["event"], "size");
  EXPECT_EQ(records[1]["event"], "fullScreen");
  EXPECT_EQ(records[1]["value"], true);
}

// A maximised window opens maximised next time. Neither the restore that brings it back from
// the taskbar nor full screen on top of it un-maximises it; only the window manager's restore
// of a shown window does.
TEST_F(WindowStateTest, AMaximisedWindowStaysMaximisedIntoTheNextRun) {
  {
    WindowState w;
    w.Load();
    EXPECT_FALSE(w.maximised());
    w.SetMaximised(true);
    w.SetMinimised(true);
    w.SetMaximised(false);  // the restore event of the way back from the taskbar
    w.SetMinimised(false);
    w.SetFullScreen(true);
    w.SetMaximised(false);  // what full screen may report about the window under it
    w.SetFullScreen(false);
    EXPECT_TRUE(w.maximised());
  }
  WindowState next;
  next.Load();
  EXPECT_TRUE(next.maximised());
  next.SetMaximised(false);
  WindowState third;
  third.Load();
  EXPECT_FALSE(third.maximised());
  std::vector<std::string> events;
  for (auto& r : Trace::OfKind("window"))
    events.push_back(r["event"].get<std::string>() + (r["value"] ? "+" : "-"));
  EXPECT_EQ(events,
            (std::vector<std::string>{"maximised+", "fullScreen+", "fullScreen-", "maximised-"}));
}

TEST_F(WindowStateTest, AStoredSizeOutOfRangeOpensAtTheDefaultSize) {
  struct Stored {
    int width, height;
  };
  for (Stored s : {Stored{0, 0}, Stored{-1280, 720}, Stored{1280, 100}, Stored{1 << 30, 720}}) {
    PlayerPrefs::SetInt("window.width", s.width);
    PlayerPrefs::SetInt("window.height", s.height);
    WindowState w;
    w.Load();
    EXPECT_EQ(w.width(), WindowState::kDefaultWidth) << s.width << "x" << s.height;
    EXPECT_EQ(w.height(), WindowState::kDefaultHeight) << s.width << "x" << s.height;
  }
}

}  // namespace
