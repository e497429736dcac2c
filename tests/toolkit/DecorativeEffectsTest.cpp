// The decorative motion effects: the sprite button's press, pause and colour rules, the toggle
// group's choice and stored label, the self-hiding flash on real time, the wrapping background,
// the texture scroller, the drag-to-turn knob from any angle, and the looping tweens and blinks.
#include "toolkit/BlinkEffect.h"
#include "toolkit/ButtonEffect.h"
#include "toolkit/CustomButton.h"
#include "toolkit/CustumToggleButton.h"
#include "toolkit/Done_BGScroller.h"
#include "toolkit/DownArrowEffect.h"
#include "toolkit/LeftArrowEffect.h"
#include "toolkit/LoopRotate.h"
#include "toolkit/ReadyEffect.h"
#include "toolkit/RotateAxix.h"
#include "toolkit/ScaleBtnEffect.h"
#include "toolkit/ScrollScript.h"
#include "toolkit/TurnOff.h"
#include "toolkit/bgScrollling.h"

#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/harness/Modules.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "shell/GameManagers.h"
#include "tests/toolkit/ToolkitTestKit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace eng;
using play::kFrame;
using play::Seconds;
using toolkit_test::ToolkitFixture;

namespace {

// Builds a small scene in each test, runs it frame by frame at 60 per second and compares
// positions, angles, colours, stored preferences and trace lines with worked-out values. The
// scenes are put together between BeginBuild and EndBuild, and the tests then step the clock with
// Frames, Seconds or SecondsUntil. Pointer tests need the fixture's camera, because Screen turns
// world points into pixels for exactly that view. Counter is the listener for button events: a
// button finds its Clicked method by name, and the test reads the count. The pause flag, the
// preferences, the captured trace and the time scale outlive a single scene, so they are reset
// around tests or between cases.
class Counter : public Component {
 public:
  int clicks = 0;
  void Clicked() { ++clicks; }
  // ClickEvent entries name their target method as text, and this table links "Clicked" to the
  // member function. It is static because the caller gets a pointer to it; a local table would be
  // gone on return.
  const OpTable* Ops() const override {
    static OpTable t = OpTable().Add("Clicked", &Counter::Clicked);
    return &t;
  }
};

// Adds to the toolkit fixture the state these effects depend on, plus a camera and a finger whose
// press and release are separate steps.
class DecorativeEffects : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    Application::SetHeadless(true);
    InstallEngineModules();
    // The pause flag is class-wide, so a value left at true would silence the button in whichever
    // test runs next.
    GameManagers::Pause = false;
    PlayerPrefs::DeleteAll();
  }
  // Undoes this fixture's own state first and calls the base last, the reverse of SetUp.
  void TearDown() override {
    GameManagers::Pause = false;
    PlayerPrefs::DeleteAll();
    Application::Reset();
    ToolkitFixture::TearDown();
  }
  // An orthographic main camera of the 2D screens: 100 px per unit, the origin mid-screen.
  static void AddCamera() {
    GameObject* o = GameObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->transform()->setPosition({0, 0, -10});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    // Half the view's height in world units: 3.6 units at 100 px each is the 360 px from the
    // middle to the edge that Screen counts on. Change one and the other must follow, or presses
    // land beside their targets.
    cam->orthographicSize = 3.6f;
  }
  // Screen pixels of a world point under that camera.
  static Vector2 Screen(Vector3 world) { return {640 + world.x * 100, 360 - world.y * 100}; }
  // Leaves the finger down after one frame, so a test can look at the held state or drag before
  // calling Release. The move is queued first so that the pointer is already at the spot when it
  // goes down.
  static void Press(Vector2 at) {
    Input::QueuePointerMove(at);
    Input::QueuePointerDown(at);
    Frames(1);
  }
  static void Release() {
    Input::QueuePointerUp();
    Frames(1);
  }
};

// ---- CustomButton ----

TEST_F(DecorativeEffects, CustomButtonFiresOnThePressUnlessPausedAndKeepsItsColourWhenAsked) {
  // Shades of the sprite (which starts grey 0.8) while held and after the release.
  struct Case {
    const char* label;
    bool paused, fixedColour, withCollider;
    // Serves twice: as the number of calls the listener gets and as the number of "click" trace
    // entries, so a press that does not fire must leave no trace either.
    int wantClicks;
    float held, released;
  } cases[] = {
      {"plain", false, false, true, 1, 0.5f, 1.0f},
      {"paused", true, false, true, 0, 0.8f, 0.8f},
      {"fixed colour", false, true, true, 1, 0.8f, 0.8f},
      // Without a box collider it never reacts to a press; the release still whitens it.
      {"no collider", false, false, false, 0, 0.8f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // All cases run inside one test, so the previous toy has to go; it stood at the same place and
    // would be under the same press.
    World::Get().Clear();
    GameManagers::Pause = c.paused;
    World::Get().BeginBuild();
    AddCamera();
    auto* counter = GameObject::Create("Listener")->AddComponent<Counter>();
    GameObject* o = GameObject::Create("Toy");
    o->transform()->setPosition({1, 1, 0});
    auto* spr = o->AddComponent<SpriteRenderer>();
    if (c.withCollider) o->AddComponent<BoxCollider2D>()->size = {1, 1};
    auto* button = o->AddComponent<CustomButton>();
    button->IsNotColorChangeAble = c.fixedColour;
    button->ClickEvent.push_back({counter->gameObject(), "Clicked", std::nullopt});
    World::Get().EndBuild();
    Frames(1);
    // Set after the first frame, right before the press. 0.8 differs from both the held 0.5 and
    // the released 1.0, so an untouched sprite can be told from a recoloured one.
    spr->setColor({0.8f, 0.8f, 0.8f, 1});

    // Off the centre but inside the box, which reaches from 0.5 to 1.5 on both axes around (1, 1).
    // On screen this is (760, 280).
    Press(Screen({1.2f, 0.8f, 0}));
    EXPECT_EQ(counter->clicks, c.wantClicks);
    EXPECT_FLOAT_EQ(spr->color().r, c.held);
    Release();
    EXPECT_FLOAT_EQ(spr->color().r, c.released);
    // Counted again after the release, to show that letting go does not fire a second time.
    EXPECT_EQ(counter->clicks, c.wantClicks);
    EXPECT_EQ(static_cast<int>(Trace::OfKind("click").size()), c.wantClicks);
    // The capture was started once in SetUp and runs through all the cases; without clearing it
    // the next case would count this one's clicks too.
    Trace::ClearCaptured();
  }
}

TEST_F(DecorativeEffects, CustomButtonIgnoresPressesOutsideAndStopsAfterCallAction) {
  World::Get().BeginBuild();
  AddCamera();
  auto* counter = GameObject::Create("Listener")->AddComponent<Counter>();
  GameObject* o = GameObject::Create("Toy");
  o->AddComponent<SpriteRenderer>();
  auto* box = o->AddComponent<BoxCollider2D>();
  auto* button = o->AddComponent<CustomButton>();
  button->ClickEvent.push_back({counter->gameObject(), "Clicked", std::nullopt});
  int actions = 0;
  button->action = [&actions] { ++actions; };
  World::Get().EndBuild();
  Frames(1);

  // The box reaches 0.5 from the origin, so 0.8 misses it by 0.3 units, or 30 px.
  Press(Screen({0.8f, 0, 0}));  // beside the unit box
  Release();
  EXPECT_EQ(counter->clicks, 0);
  Press(Screen({0, 0, 0}));
  Release();
  EXPECT_EQ(counter->clicks, 1);

  // Runs the action and switches the collider off. The press that follows hits the same spot as
  // before, yet the count stays at 1 because nothing is there to hit.
  button->CallAction();
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(actions, 1);
  Press(Screen({0, 0, 0}));
  Release();
  EXPECT_EQ(counter->clicks, 1);
  // Enabling again brings the collider back.
  button->setEnabled(false);
  button->setEnabled(true);
  EXPECT_TRUE(box->enabled());
  button->action = nullptr;
  button->CallAction();  // no action: only the collider goes
  EXPECT_FALSE(box->enabled());
}

// ---- CustumToggleButton ----

TEST_F(DecorativeEffects, ToggleColoursTheChosenEntryAndStoresItsLabel) {
  World::Get().BeginBuild();
  GameObject* canvas = UI::CreateCanvas("Canvas")->gameObject();
  auto* group = GameObject::Create("Toggles")->AddComponent<CustumToggleButton>();
  // This number ends the preference key, so the choice is stored under "CandiacateName1" below.
  group->Candicate = 1;
  const char* labels[] = {"Star", "Heart", "Moon"};
  std::vector<Image*> images;
  for (int i = 0; i < 3; ++i) {
    GameObject* b = UI::CreateObject(std::string("Toggle") + labels[i], canvas);
    images.push_back(b->AddComponent<Image>());
    auto* button = b->AddComponent<Button>();
    UI::CreateObject("Label", b)->AddComponent<Text>()->text = labels[i];
    images.back()->setColor({0.3f, 0.3f, 0.3f, 1});
    // The name is left empty for the group to fill from the button's label text. The numbers start
    // at 10 so that the entry's number (11 for Heart) cannot be mistaken for its index (1).
    group->ToggleButtons.push_back({button, "", 10 + i});
  }
  World::Get().EndBuild();
  // Vibration is switched on before the choice, which is then expected to leave one "haptic" trace
  // entry.
  PlayerPrefs::SetString("VibratVoul", "on");
  Frames(1);
  // The images were given a dark grey above, so finding WhiteColor here shows that the group
  // recolours them at the start, before any choice.
  for (Image* img : images) EXPECT_EQ(img->color(), group->WhiteColor);
  EXPECT_EQ(group->ToggleButtons[2].Name, "Moon");

  group->CLickToggle(1);
  EXPECT_EQ(images[0]->color(), group->WhiteColor);
  EXPECT_EQ(images[1]->color(), group->BlackColor);
  EXPECT_EQ(images[2]->color(), group->WhiteColor);
  EXPECT_EQ(PlayerPrefs::GetString("CandiacateName1"), "Heart");
  EXPECT_EQ(group->SelectedCandiate_Name, "Heart");
  EXPECT_EQ(group->SelectedCandiate_No, 11);
  auto toggles = Trace::OfKind("toybox");
  // Stops the test when the count is wrong, since the next line reads the first entry.
  ASSERT_EQ(toggles.size(), 1u);
  EXPECT_EQ(toggles[0]["index"], 1);
  EXPECT_EQ(Trace::OfKind("haptic").size(), 1u);

  // The indexes just past either end of 0 to 2: they clear the highlight from every entry but must
  // not overwrite the stored name.
  for (int outside : {3, -1}) {
    SCOPED_TRACE(outside);
    group->CLickToggle(outside);
    for (Image* img : images) EXPECT_EQ(img->color(), group->WhiteColor);
    EXPECT_EQ(PlayerPrefs::GetString("CandiacateName1"), "Heart");  // the last choice stays
  }
}

// ---- TurnOff ----

TEST_F(DecorativeEffects, TurnOffHidesItsObjectAfterEachEnableOnRealTime) {
  // At scale 0 game time stands still, so the flash can only disappear if its wait runs on real
  // time.
  for (float scale : {1.f, 0.f}) {
    SCOPED_TRACE(scale);
    World::Get().Clear();
    Time::setTimeScale(scale);
    World::Get().BeginBuild();
    GameObject* flash = GameObject::Create("Flash");
    flash->AddComponent<TurnOff>()->times = 0.2f;
    World::Get().EndBuild();
    // The second round starts from the SetActive below and must again take 0.2 s, which shows that
    // the wait begins anew at each enable. If the object never hides, SecondsUntil gives -1 and
    // the check fails.
    for (int round = 0; round < 2; ++round) {
      double took = SecondsUntil([flash] { return !flash->activeSelf(); }, 1.0);
      EXPECT_NEAR(took, 0.2, kFrame + 1e-6) << "round " << round;
      flash->SetActive(true);
    }
  }
}

// ---- scrollers ----

TEST_F(DecorativeEffects, BackgroundSlidesLeftAndWrapsAtItsTile) {
  World::Get().BeginBuild();
  GameObject* bg = GameObject::Create("Background");
  bg->transform()->setPosition({2, 1, 5});
  auto* scroller = bg->AddComponent<Done_BGScroller>();
  scroller->scrollSpeed = 1;
  scroller->tileSizeZ = 10;
  World::Get().EndBuild();
  Seconds(3);
  // The tolerance is slightly more than one frame's slide, 1/60 or about 0.017 units.
  EXPECT_NEAR(bg->transform()->position().x, 2 - 3, 0.02f);
  EXPECT_FLOAT_EQ(bg->transform()->position().y, 1);
  EXPECT_FLOAT_EQ(bg->transform()->position().z, 5);
  Seconds(7);
  // Ten seconds in all at 1 unit per second is one whole tile of 10, so the background is back at
  // its starting x of 2 and not at -8.
  EXPECT_NEAR(bg->transform()->position().x, 2, 0.02f);
  // A tile of no length keeps the background where it started.
  scroller->tileSizeZ = 0;
  Frames(1);
  EXPECT_FLOAT_EQ(bg->transform()->position().x, 2);
}

TEST_F(DecorativeEffects, ScrollMovesAlongTheObjectsOwnAxes) {
  World::Get().BeginBuild();
  GameObject* strip = GameObject::Create("Strip");
  strip->transform()->setEulerAngles({0, 0, 90});
  strip->AddComponent<ScrollScript>();  // 3 units per second along its own -x
  World::Get().EndBuild();
  Seconds(1);
  Vector3 p = strip->transform()->position();
  // One frame moves the strip 3/60 = 0.05 units, so the check allows for one frame more or less.
  EXPECT_NEAR(p.x, 0, 0.05f);
  EXPECT_NEAR(p.y, -3, 0.05f);  // its own -x points down once turned a quarter
}

TEST_F(DecorativeEffects, TextureScrollsWithGameTimeAndComesBackWhenDisabled) {
  World::Get().BeginBuild();
  auto material = Material::Create(Color::white());
  material->SetTextureOffset("_MainTex", {0.25f, 0.5f});
  GameObject* sky = GameObject::Create("Sky");
  sky->AddComponent<MeshRenderer>()->setSharedMaterial(material);
  auto* scroll = sky->AddComponent<bgScrollling>();
  scroll->speed = 0.5f;
  ParticleSystem* bursts[2];
  int i = 0;
  for (const char* name : {"collision", "partical1"}) {
    bursts[i] = GameObject::Create(name)->AddComponent<ParticleSystem>();
    // The bursts do not start by themselves, so finding them playing after the first frame shows
    // that the scroller found them by name and started them.
    bursts[i++]->playOnAwake = false;
  }
  World::Get().EndBuild();
  Frames(1);
  for (ParticleSystem* p : bursts) {
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->sortingOrder(), 50);
  }
  Seconds(3);  // 1.5 turns of the texture
  // Computed from the clock itself, so the frame run before the three seconds is counted as well.
  // The offset wraps at 1: at 3 s, 1.5 turns leave 0.5.
  EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, std::fmod(Time::time() * 0.5f, 1.f), 1e-4f);
  // Scrolling writes the whole offset: the material's own y of 0.5 is replaced by 0 until the
  // component is disabled.
  EXPECT_FLOAT_EQ(material->GetTextureOffset("_MainTex").y, 0);
  auto lines = Lines("info");
  ASSERT_FALSE(lines.empty());
  // Searching backwards from position 0 can only match at the very start, so this tests the line's
  // beginning and leaves the number after it open.
  EXPECT_EQ(lines.back().rfind("X1 :", 0), 0u);
  scroll->setEnabled(false);
  EXPECT_EQ(material->GetTextureOffset("_MainTex"), (Vector2{0.25f, 0.5f}));
}

// ---- RotateAxix ----

TEST_F(DecorativeEffects, KnobTurnsAQuarterForAQuarterTurnDragFromAnyStart) {
  // The pairs put the knob and the finger at unrelated angles, so a knob that jumps to the finger
  // fails. The last drag runs from 315 to 405 degrees, across the point where angles start over.
  struct Case {
    float startAngle, pressAngle;
  } cases[] = {{0, 0}, {37, 200}, {-120, 90}, {180, 315}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.startAngle << " press " << c.pressAngle);
    World::Get().Clear();
    World::Get().BeginBuild();
    AddCamera();
    GameObject* knob = GameObject::Create("Knob");
    // Away from the origin, so the drag has to be measured around the knob's own centre and not
    // the middle of the screen.
    knob->transform()->setPosition({1, -0.5f, 0});
    knob->transform()->setEulerAngles({0, 0, c.startAngle});
    knob->AddComponent<CircleCollider2D>()->radius = 1.5f;
    knob->AddComponent<RotateAxix>();
    World::Get().EndBuild();
    Frames(1);
    // Finger points around the knob, counter-clockwise as the world turns.
    auto around = [knob](float deg) {
      // A point one unit from the knob's centre, inside its collider radius of 1.5, so the press
      // lands on it. 57.29578 is the number of degrees in a radian.
      Vector3 k = knob->transform()->position();
      float r = deg / 57.29578f;
      return Screen({k.x + std::cos(r), k.y + std::sin(r), 0});
    };
    Press(around(c.pressAngle));
    // Nine steps of 10 degrees, one per frame, make the quarter turn.
    for (int step = 1; step <= 9; ++step) {
      Input::QueuePointerMove(around(c.pressAngle + 10.f * step));
      Frames(1);
    }
    Release();
    Vector3 right = knob->transform()->right();
    float turned = std::atan2(right.y, right.x) * 57.29578f - c.startAngle;
    // Brings the difference into 0 to 360. From a start of 180 the knob ends at 270, which atan2
    // reports as -90; -90 - 180 = -270, plus 720 is 450, and the remainder is 90.
    turned = std::fmod(turned + 720.f, 360.f);
    EXPECT_NEAR(turned, 90, 0.1f);
    EXPECT_EQ(Lines("info").back(), "123");
  }
}

// ---- looping tweens and blinks ----

TEST_F(DecorativeEffects, LoopsMoveTheirObjectTheWayTheyAreNamed) {
  World::Get().BeginBuild();
  GameObject* down = GameObject::Create("Down");
  down->transform()->setPosition({1, 2, 0});
  down->AddComponent<DownArrowEffect>();
  GameObject* right = GameObject::Create("Right");
  right->transform()->setPosition({-1, 0.5f, 0});
  right->AddComponent<LeftArrowEffect>();
  GameObject* pulse = GameObject::Create("Pulse");
  pulse->AddComponent<ScaleBtnEffect>();
  GameObject* wobble = GameObject::Create("Wobble");
  wobble->AddComponent<ButtonEffect>();
  GameObject* spin = GameObject::Create("Spin");
  spin->AddComponent<LoopRotate>();
  World::Get().EndBuild();

  Frames(1);
  EXPECT_NEAR(wobble->transform()->eulerAngles().z, 5, 1);  // tilted first, then on its way
  // One frame has already run, so this adds 29 to make 30, exactly half a second, when the arrows
  // and the pulse are at their far ends.
  Seconds(0.5 - kFrame);
  EXPECT_NEAR(down->transform()->position().y, 1.8f, 1e-3f);
  EXPECT_NEAR(right->transform()->position().x, -0.8f, 1e-3f);
  EXPECT_NEAR(pulse->transform()->localScale().x, 1.1f, 1e-3f);
  Seconds(0.5);  // and back again
  EXPECT_NEAR(down->transform()->position().y, 2, 1e-3f);
  EXPECT_NEAR(right->transform()->position().x, -1, 1e-3f);
  EXPECT_NEAR(pulse->transform()->localScale().x, 1, 1e-3f);
  // The wobble stays between -5 and +5 degrees and reaches both.
  float lo = 180, hi = -180;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    float z = wobble->transform()->eulerAngles().z;
    // The angle is read as 0 to 360, so a tilt of -5 arrives as 355 and is brought back below zero
    // before comparing.
    if (z > 180) z -= 360;
    lo = std::min(lo, z), hi = std::max(hi, z);
  }
  // Readings come once per frame and can fall just short of the turning point, hence the wide
  // tolerance.
  EXPECT_NEAR(lo, -5, 0.8f);
  EXPECT_NEAR(hi, 5, 0.8f);
  // The spin turns clockwise: two seconds at 45 degrees per second.
  Vector3 r = spin->transform()->right();
  EXPECT_NEAR(std::atan2(r.y, r.x) * 57.29578f, -90, 1);
}

TEST_F(DecorativeEffects, BlinksShowAndHideTheirSpriteOnGameTime) {
  World::Get().BeginBuild();
  GameObject* ready = GameObject::Create("Ready");
  auto* readySprite = ready->AddComponent<CollectionSprite>();
  ready->AddComponent<ReadyEffect>();
  GameObject* twinkle = GameObject::Create("Twinkle");
  auto* twinkleSprite = twinkle->AddComponent<CollectionSprite>();
  auto* blink = twinkle->AddComponent<BlinkEffect>();
  World::Get().EndBuild();
  // Starts hidden: SecondsUntil looks after every frame, so an alpha already at 1 would end the
  // first wait below after a single frame.
  readySprite->setColor({1, 1, 1, 0});

  // Ready: 0.2 s off, then 0.2 s on, again and again.
  EXPECT_NEAR(SecondsUntil([&] { return readySprite->color().a == 1; }, 1), 0.2, kFrame + 1e-6);
  // Each wait starts on the frame where the one before ended, so it times one phase alone: 0.2 s,
  // or 12 frames.
  EXPECT_NEAR(SecondsUntil([&] { return readySprite->color().a == 0; }, 1), 0.2, kFrame + 1e-6);
  EXPECT_NEAR(SecondsUntil([&] { return readySprite->color().a == 1; }, 1), 0.2, kFrame + 1e-6);

  // The twinkle's waits are drawn from 0 to 1 s; it keeps changing, and rests at time scale 0.
  int changes = 0;
  float last = twinkleSprite->color().a;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    EXPECT_GE(blink->time, 0);
    EXPECT_LE(blink->time, 1);
    if (twinkleSprite->color().a != last) ++changes, last = twinkleSprite->color().a;
  }
  // The loop covers 10 s, and waits averaging half a second would give about twenty changes, so
  // ten leaves room for an unlucky draw.
  EXPECT_GE(changes, 10);
  Time::setTimeScale(0);
  last = twinkleSprite->color().a;
  float readyAlpha = readySprite->color().a;
  // Longer than the longest twinkle wait of 1 s and ten times the 0.2 s phase, so an effect
  // running on real time would have come due by now.
  Seconds(2);
  EXPECT_EQ(twinkleSprite->color().a, last);
  EXPECT_EQ(readySprite->color().a, readyAlpha);
}

}  // namespace
