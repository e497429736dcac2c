// The toy box (build index 12) and its play pieces: the wand that heals cracks with their
// effects, the sliding buddy selection, the power button that reads the stored powers, the drag
// that always flattens z, and the screen's hub.
#include "tests/scenes/ShellScenario.h"

#include "engine/core/Transform.h"
#include "engine/harness/Modules.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "games/toybox/CollisionScript.h"
#include "games/toybox/Drag.h"
#include "games/toybox/PowerActive.h"
#include "games/toybox/ToyBoxGame.h"
#include "toolkit/CustomButton.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using eng::GameObject;
using eng::Vector2;
using eng::Vector3;

// Plays the toy box through queued pointer input and simulated frames, then reads the outcome from
// three places: the live objects, the captured trace records and the log. The static helpers turn
// world positions into pixels at the moment of the call, so a press lands where an object stands
// now and not where the scene first put it. LoadToyBox sets game_, which the limits, the crack
// count and the slot are read from. ToyBoxPieces keeps the helpers but loads no screen: it builds
// a small world of its own around one component.
class ToyBox : public shelltest::ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    eng::InstallEngineModules();  // world picking: the wand, the knob
  }
  void TearDown() override {
    // Cursor visibility is static and outlives a test. The drag test hides it and counts on the
    // drag to bring it back, so it is restored here whatever the outcome.
    eng::Input::setCursorVisible(true);
    ShellScenario::TearDown();
  }

  // The screen as a player who has closed its how-to-play popup once sees it.
  void LoadToyBox() {
    Load(scenes::kToyBox);
    Frames(2);
    game_ = eng::World::Get().FindObjectOfType<ToyBoxGame>();
    ASSERT_NE(game_, nullptr);
  }

  // Screen pixels of a world point under the main camera.
  static Vector2 Screen(Vector3 world) {
    Vector3 s = eng::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // A missing object records a failure and gives a default point, so the test goes on without
  // dereferencing null.
  static Vector2 ScreenOf(const std::string& name) {
    GameObject* o = GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? Screen(o->transform()->position()) : Vector2{};
  }
  // The move is queued ahead of the press so that the pointer is already on the spot when the
  // button goes down; one frame handles both.
  static void Press(Vector2 at) {
    eng::Input::QueuePointerMove(at);
    eng::Input::QueuePointerDown(at);
    Frames(1);
  }
  static void MoveTo(Vector2 at) {
    eng::Input::QueuePointerMove(at);
    Frames(1);
  }
  static void Release() {
    eng::Input::QueuePointerUp();
    Frames(1);
  }
  // Picks the wand up at its centre and puts it straight down on `at` (no path in between).
  static void WandTo(Vector2 at) {
    // The wand is looked up afresh on each call, so several calls in a row work from wherever the
    // last one left it.
    Press(ScreenOf("MagicWand"));
    MoveTo(at);
    Frames(1);  // the contact is found in the next physics step
    Release();
  }
  // Collects one field of the matching records in the order they were written. The field must hold
  // a string; asking for "event" itself is the way to count records through size().
  static std::vector<std::string> Toybox(const std::string& event, const char* field) {
    std::vector<std::string> out;
    for (auto& r : eng::Trace::OfKind("toybox"))
      if (r["event"] == event) out.push_back(r[field].get<std::string>());
    return out;
  }
  // Counts starts, not running effects: a result of 1 means the effect was started and not started
  // again.
  static int Plays(const std::string& object) {
    int n = 0;
    for (auto& r : eng::Trace::OfKind("particles"))
      if (r["object"] == object && r["action"] == "play") ++n;
    return n;
  }

  ToyBoxGame* game_ = nullptr;
};

TEST_F(ToyBox, WandHealsACrackAtTheFirstTouchAndStartsItsEffects) {
  LoadToyBox();
  const Vector2 crack = ScreenOf("crack1");
  WandTo(crack);
  EXPECT_EQ(GameObject::Find("crack1"), nullptr);
  // The wand is big: it may heal a neighbour too, but every crack only once.
  std::vector<std::string> touched = Toybox("contact", "other");
  EXPECT_EQ(std::count(touched.begin(), touched.end(), "crack1"), 1);
  // std::unique only sees equal neighbours, so a sorted copy is needed. With no name twice it
  // moves nothing and returns end().
  std::vector<std::string> unique = touched;
  std::sort(unique.begin(), unique.end());
  EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end());
  EXPECT_EQ(Plays("crackParticle1"), 1);
  EXPECT_EQ(Plays("crackParticle2"), 1);
  EXPECT_EQ(LogCount("Trigger MagicWand"), static_cast<int>(touched.size()));
  EXPECT_EQ(LogCount("Trigger crack1"), 1);
  EXPECT_EQ(LogCount("crack1*******"), 1);
  // Each contact must take exactly one crack off the eleven: crack1 and one neighbour touched
  // leaves 11 - 2 = 9.
  EXPECT_EQ(game_->CracksLeft(), 11 - static_cast<int>(touched.size()));
  EXPECT_EQ(Toybox("healed", "event").size(), touched.size());
  EXPECT_TRUE(Shown("HealFlash"));
  EXPECT_FALSE(Shown("DragHint"));  // gone at the first touch of the wand
  Seconds(0.5);
  EXPECT_FALSE(Shown("HealFlash"));  // the flash hides itself
  // The press, the moves and the lift make one drag, and the moves leave no drag record of their
  // own.
  std::vector<std::string> drags = Toybox("drag", "state");
  EXPECT_EQ(drags, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ToyBox, HowToPlayShowsUntilClosedOnceAndHoldsTheWandBack) {
  eng::PlayerPrefs::DeleteKey("TutToyBox");
  Load(scenes::kToyBox);
  Frames(2);
  EXPECT_TRUE(Shown("Tutorial_PopUp"));
  EXPECT_TRUE(GameManagers::Pause);
  const Vector3 before = GameObject::Find("MagicWand")->transform()->position();
  // The same gesture that heals a crack on a running screen. The position is compared exactly, as
  // not even a small shift is allowed while the popup is up.
  WandTo(ScreenOf("crack1"));
  EXPECT_EQ(GameObject::Find("MagicWand")->transform()->position(), before);
  Tap("UnActive");
  Seconds(0.5);
  EXPECT_FALSE(Shown("Tutorial_PopUp"));
  EXPECT_EQ(eng::PlayerPrefs::GetInt("TutToyBox"), 0);
}

TEST_F(ToyBox, WandStaysOverTheWallWhereverTheFingerGoes) {
  LoadToyBox();
  for (Vector2 far : {Vector2{1200, 650}, Vector2{30, 30}, Vector2{1000, 260}}) {
    WandTo(far);
    Vector3 p = GameObject::Find("MagicWand")->transform()->position();
    // The limits come from the game object, so moving the wall needs no change here. Both ends are
    // allowed: the wand may rest right on the edge.
    EXPECT_GE(p.x, game_->WandMin.x);
    EXPECT_LE(p.x, game_->WandMax.x);
    EXPECT_GE(p.y, game_->WandMin.y);
    EXPECT_LE(p.y, game_->WandMax.y);
  }
  // Nothing but cracks was ever touched: every toy, buddy and button is still there.
  for (const char* name : {"Drum", "Bell", "Duck", "Knob", "Buddy1", "PowerButton"})
    EXPECT_NE(GameObject::Find(name), nullptr) << name;
}

TEST_F(ToyBox, HealingEveryCrackCheersAndOpensTheWellDonePopup) {
  LoadToyBox();
  for (int i = 1; i <= 11; ++i) {
    const std::string name = "crack" + std::to_string(i);
    // A wand put down on one crack may have healed the next one too. Without the check ScreenOf
    // would report that crack as missing and fail the test.
    if (GameObject::Find(name)) WandTo(ScreenOf(name));
  }
  EXPECT_EQ(game_->CracksLeft(), 0);
  EXPECT_EQ(Toybox("done", "event").size(), 1u);
  EXPECT_EQ(Plays("Celebration"), 1);
  // Every effect of the table started once.
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(Plays("crackParticle" + std::to_string(i)), 1) << i;
  // The popup follows the last heal with a delay: it is still hidden right after the loop and must
  // be up 1.6 s later.
  EXPECT_FALSE(Shown("LevelComplete_PopUp"));
  Seconds(1.6);
  EXPECT_TRUE(Shown("LevelComplete_PopUp"));
  EXPECT_TRUE(GameManagers::Pause);
}

TEST_F(ToyBox, SlidingTheRowSelectsExactlyTheBuddyInTheFrame) {
  LoadToyBox();
  // The argument counts buddies from 1, while game_->Slot counts from 0. For check(2) only Buddy2
  // may be interactable, hang under BuddyTop and have its BigBuddy shown; the other three must
  // fail all of these.
  auto check = [](int chosen) {
    for (int i = 1; i <= 4; ++i) {
      SCOPED_TRACE(i);
      const std::string n = std::to_string(i);
      GameObject* b = GameObject::Find("Buddy" + n);
      ASSERT_NE(b, nullptr);
      const bool me = i == chosen;
      EXPECT_EQ(b->GetComponent<eng::Button>()->interactable(), me);
      EXPECT_EQ(b->transform()->parent()->gameObject()->name, me ? "BuddyTop" : "BuddyBar");
      EXPECT_EQ(Shown("BigBuddy" + n), me);
    }
  };
  Seconds(0.3);
  check(1);
  Tap("SlideStrip", 1);
  Seconds(0.5);
  check(2);
  // One slide gives two selections, because the first buddy is selected without any input while
  // the screen settles.
  EXPECT_EQ(Toybox("select", "object"), (std::vector<std::string>{"Buddy1", "Buddy2"}));
  EXPECT_EQ(LogCount("Hit"), 2);

  // The chosen one breathes between full size and 1.03; the others rest at half size.
  float lo = 2, hi = 0;
  for (int f = 0; f < 60; ++f) {
    Frames(1);
    float s = GameObject::Find("Buddy2")->transform()->localScale().x;
    lo = std::min(lo, s), hi = std::max(hi, s);
    EXPECT_FLOAT_EQ(GameObject::Find("Buddy1")->transform()->localScale().x, 0.5f);
  }
  EXPECT_NEAR(lo, 1, 0.005f);
  EXPECT_NEAR(hi, 1.03f, 0.005f);

  // Past the last buddy the row stays.
  for (int i = 0; i < 4; ++i) {
    Tap("SlideStrip", 1);
    Seconds(0.4);
  }
  check(4);
  EXPECT_EQ(game_->Slot, 3);
  // The chosen buddy answers a tap.
  play::TapAt(*GameObject::Find("Buddy4")->GetComponent<eng::Button>()->ScreenCenter());
  EXPECT_EQ(Toybox("cheer", "event").size(), 1u);
}

TEST_F(ToyBox, ScreenShowsNoPowersAndKeepsItsButtonUsable) {
  LoadToyBox();
  Seconds(0.2);
  EXPECT_EQ(GameObject::Find("PowerCount")->GetComponent<eng::Text>()->text, "0");
  EXPECT_TRUE(ButtonFor("StartPower")->interactable());
  EXPECT_FALSE(Shown("PowerBar"));
  Tap("StartPower");
  EXPECT_TRUE(ButtonFor("StartPower")->interactable());
  // The list spans the whole visit: the opening writes the count and a first "ready", the tap a
  // "start" and a second "ready".
  EXPECT_EQ(Toybox("power", "state"),
            (std::vector<std::string>{"count", "ready", "start", "ready"}));
}

TEST_F(ToyBox, SpriteToysTogglesAndTheBackKeyAnswer) {
  LoadToyBox();
  play::Tap<CustomButton>("PlayToy", 5);  // the bell
  auto sounds = eng::Trace::OfKind("sound");
  // Has to be fatal, since back() on an empty list is undefined.
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back()["clip"], "chime");
  Tap("CLickToggle", 2);
  EXPECT_EQ(eng::PlayerPrefs::GetString("CandiacateName1"), "Moon");
  PressBack();
  EXPECT_TRUE(Shown("Exit_PopUp"));
  // While the popup is up the sprite toys do not answer.
  const size_t toys = Toybox("toy", "event").size();
  play::TapAt(ScreenOf("Drum"));
  // Earlier taps may have left toy records, so the count is compared with the one before this tap
  // and not with zero.
  EXPECT_EQ(Toybox("toy", "event").size(), toys);
}

// ---- the pieces on their own ----

class ToyBoxPieces : public ToyBox {
 protected:
  void SetUp() override {
    ToyBox::SetUp();
    // The build stays open after set-up. Each test adds its own objects and must call EndBuild
    // before it runs frames.
    eng::World::Get().BeginBuild();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->setPosition({0, 0, -10});
    auto* c = cam->AddComponent<eng::Camera>();
    c->orthographic = true;
    // Half the height of the view, so 7.2 world units fit from bottom to top.
    c->orthographicSize = 3.6f;
  }
  // An effect that stays silent until the component under test starts it, so every play record
  // comes from there. Its two seconds outlast the few frames between two contacts.
  static eng::ParticleSystem* AddEffect(const std::string& name) {
    auto* p = GameObject::Create(name)->AddComponent<eng::ParticleSystem>();
    p->playOnAwake = false;
    p->duration = 2;
    return p;
  }
  static GameObject* AddThing(const std::string& name, Vector3 at) {
    GameObject* o = GameObject::Create(name);
    o->transform()->setPosition(at);
    o->AddComponent<eng::BoxCollider2D>()->size = {0.5f, 0.5f};
    return o;
  }
};

TEST_F(ToyBoxPieces, TriggerDestroysAtFirstContactAndNeverRestartsPlayingEffects) {
  GameObject* hammer = AddThing("Hammer", {-4, 0, 0});
  hammer->GetComponent<eng::BoxCollider2D>()->isTrigger = true;
  hammer->AddComponent<CollisionScript>();
  AddEffect("crackParticle7");
  AddEffect("crackParticle8");
  AddThing("crack4", {0, 0, 0});
  AddThing("crack4", {2, 0, 0});  // a second crack of the same name, whose effects still play
  AddThing("box", {4, 0, 0});
  eng::World::Get().EndBuild();
  Frames(1);

  // The stops are 2 units apart and the boxes 0.5 wide, so the hammer meets one thing at a time.
  for (float x : {0.f, 2.f, 4.f}) {
    hammer->transform()->setPosition({x, 0, 0});
    Frames(2);
  }
  // Find gives null only when both objects of that name are gone.
  EXPECT_EQ(GameObject::Find("crack4"), nullptr);
  EXPECT_EQ(GameObject::Find("box"), nullptr);  // an unknown name is destroyed all the same
  EXPECT_EQ(Plays("crackParticle7"), 1);
  EXPECT_EQ(Plays("crackParticle8"), 1);
  EXPECT_EQ(Toybox("contact", "other"), (std::vector<std::string>{"crack4", "crack4", "box"}));
  EXPECT_EQ(LogCount("Trigger box"), 1);
}

TEST_F(ToyBoxPieces, DragFlattensDepthAndRaisesItsEvents) {
  for (float z : {-4.f, 0.f, 3.f}) {
    SCOPED_TRACE(z);
    GameObject* o = AddThing("Block" + std::to_string(static_cast<int>(z)), {1, 1, z});
    auto* drag = o->AddComponent<Drag>();
    eng::World::Get().EndBuild();
    std::vector<std::string> heard;
    // The id is kept to unhook this one listener halfway through the drag.
    int id = drag->ActionMoveEvent.Add([&] { heard.push_back("move"); });
    drag->ActionDownEvent.Add([&] { heard.push_back("down"); });
    drag->ActionUpEvent.Add([&] { heard.push_back("up"); });
    eng::Input::setCursorVisible(false);

    Press(Screen({1.1f, 0.9f, 0}));  // a little off the centre: the offset is kept
    MoveTo(Screen({2.1f, 0.4f, 0}));
    // The next move still drags the block but is no longer heard, which is why "move" appears once
    // below.
    drag->ActionMoveEvent.Remove(id);
    MoveTo(Screen({2.1f, -0.6f, 0}));
    Release();
    Vector3 p = o->transform()->position();
    // The press at (1.1, 0.9) on a block at (1, 1) gives an offset of (-0.1, 0.1). The last
    // pointer position (2.1, -0.6) plus that offset is (2, -0.5).
    EXPECT_NEAR(p.x, 2, 1e-3f);
    EXPECT_NEAR(p.y, -0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "move", "up"}));
    EXPECT_TRUE(eng::Input::cursorVisible());
    GameObject::Destroy(o);
    Frames(1);
    // The next round's AddThing needs an open build, as SetUp left it for the first. The one
    // opened after the last round is closed below the loop.
    eng::World::Get().BeginBuild();
  }
  eng::World::Get().EndBuild();
}

TEST_F(ToyBoxPieces, PowerShowsTheStoredPowersAndRunsItsEndOnlyAboveZero) {
  struct Case {
    const char* label;
    bool stored;
    int powers;
    // With three powers the end runs once during set-up and once in StartPower, which makes 2;
    // with none it runs in neither.
    int wantEnds;  // after set-up and one StartPower
  } cases[] = {{"nothing stored", false, 0, 0}, {"three", true, 3, 2}};
  eng::World::Get().EndBuild();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    eng::PlayerPrefs::DeleteAll();
    if (c.stored) eng::PlayerPrefs::SetInt("Powers", c.powers);
    eng::World::Get().BeginBuild();
    GameObject* canvas = eng::UI::CreateCanvas("Canvas")->gameObject();
    GameObject* holder = eng::UI::CreateObject("Power", canvas);
    auto* power = holder->AddComponent<PowerActive>();
    GameObject* b = eng::UI::CreateObject("PowerButton", canvas);
    b->AddComponent<eng::Image>();
    auto* button = b->AddComponent<eng::Button>();
    // Starts out resting, so finding it interactable later shows that the component woke it.
    button->setInteractable(false);
    power->PowerInterButton = button;
    power->TotalPowertx = eng::UI::CreateObject("Count", canvas)->AddComponent<eng::Text>();
    power->Bar = eng::UI::CreateObject("Bar", canvas)->AddComponent<eng::Slider>();
    int starts = 0, ends = 0;
    // Must be set before the build ends, because the first call already comes during set-up.
    // StartACtion is only needed for the StartPower call further down.
    power->EndAction = [&ends] { ++ends; };
    eng::World::Get().EndBuild();
    Frames(1);
    EXPECT_EQ(power->TotalPowertx->text, std::to_string(c.powers));
    EXPECT_FALSE(button->interactable());
    Seconds(0.1);
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(power->Bar->gameObject()->activeSelf());
    power->OffBAr();
    EXPECT_FALSE(button->interactable());
    power->StartACtion = [&starts] { ++starts; };
    power->StartPower();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(ends, c.wantEnds);
    // The actions hold references to this round's counters, so the world is emptied before those
    // go out of scope.
    eng::World::Get().Clear();
  }
}

}  // namespace
