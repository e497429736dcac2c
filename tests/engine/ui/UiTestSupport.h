// Shared set-up of the UI tests: a clean world and clock, the UI installed, the trace captured,
// and helpers that build rectangles and drive frames and pointer presses.
#pragma once

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <string>

namespace eng::uitest {

class UiTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    World::Get().SetWorldPicker(nullptr);
    UI::Install();
    Trace::StartCapture();
    Trace::ClearCaptured();
  }
  void TearDown() override {
    play::FreshRun::TearDown();
    World::Get().SetWorldPicker(nullptr);
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Frame(1.0 / 60);
  }
  // A press at `down`, optionally a move to `up`, then a release; one frame each.
  static void Tap(Vector2 down, std::optional<Vector2> up = std::nullopt) {
    Input::QueuePointerDown(down);
    Frames(1);
    if (up) {
      Input::QueuePointerMove(*up);
      Frames(1);
    }
    Input::QueuePointerUp();
    Frames(1);
  }

  static Canvas* MakeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
    return UI::CreateCanvas(name, sortingOrder);
  }
  // A centre-anchored rectangle: centre at `centre` (UI space, from the parent's centre).
  static RectTransform* Box(GameObject* parent, const std::string& name, Vector2 centre,
                            Vector2 size) {
    auto* rt = static_cast<RectTransform*>(UI::CreateObject(name, parent)->transform());
    rt->sizeDelta = size;
    rt->setAnchoredPosition(centre);
    return rt;
  }
  static Image* ImageBox(GameObject* parent, const std::string& name, Vector2 centre, Vector2 size,
                         Color c = Color::white()) {
    auto* img = Box(parent, name, centre, size)->gameObject()->AddComponent<Image>();
    img->setColor(c);
    return img;
  }
};

// A UI test that draws frames: the graphics up, and the drawing switches a test may turn off
// (occluders, the layout pass's memory) back on after it.
class DrawnUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(Graphics::Init());
  }
  void TearDown() override {
    Graphics::SetOcclusion(true);
    RectTransform::SetLayoutMemo(true);
    UiTest::TearDown();
  }
};

// Screen point of a UI-space point of a root canvas.
inline Vector2 ScreenOf(Vector2 ui) { return {640 + ui.x, 360 - ui.y}; }

}  // namespace eng::uitest
