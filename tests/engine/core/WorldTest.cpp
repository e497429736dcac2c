// Lifecycle order, deferred destroy, safe references, scene loads, routines and named operations.
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

#include <string>
#include <vector>

using namespace eng;

namespace {

// Record of probe callbacks in call order, shared by the tests here as "name.Callback" strings.
// The fixture empties it before a test, and tests clear it midway to look at one phase alone.
std::vector<std::string> gLog;

// Writes its lifecycle callbacks to gLog under its object's name. Updates are logged just for the
// first one, so that running more frames does not lengthen an expected list; the later ones show
// in the updates count.
class Probe : public Component {
 public:
  std::string id;
  int updates = 0;
  int hits = 0;
  int lastArg = -1;
  void Awake() override { gLog.push_back(name() + ".Awake"); }
  void OnEnable() override { gLog.push_back(name() + ".OnEnable"); }
  void Start() override { gLog.push_back(name() + ".Start"); }
  void Update() override {
    ++updates;
    if (updates == 1) gLog.push_back(name() + ".Update");
  }
  void LateUpdate() override {
    // Update has already raised the count by now, so 1 means the frame of the first Update. A
    // LateUpdate with no Update before it would see 0 and log nothing.
    if (updates == 1) gLog.push_back(name() + ".LateUpdate");
  }
  void OnDisable() override { gLog.push_back(name() + ".OnDisable"); }
  void OnDestroy() override { gLog.push_back(name() + ".OnDestroy"); }
  void Hit() { ++hits; }
  void HitWith(int a) { lastArg = a; }
  // The table is built on the first call and then shared by the probes, so the returned pointer
  // stays valid. Its strings are the names that CallOp, Invoke and SendMessage are given further
  // down.
  const OpTable* Ops() const override {
    static const OpTable t = OpTable().Add("Hit", &Probe::Hit).Add("HitWith", &Probe::HitWith);
    return &t;
  }
};

Probe* MakeProbe(const std::string& id, GameObject* parent = nullptr) {
  auto* o = GameObject::Create(id, parent);
  auto* p = o->AddComponent<Probe>();
  // Set after AddComponent returns, so a callback run during the add would still see an empty id.
  // That is why the log uses name().
  p->id = id;
  return p;
}

class WorldTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    // Cleared after the base set-up, so entries caused by that set-up cannot leak into a test's
    // expected list.
    gLog.clear();
  }
  void TearDown() override { play::FreshRun::TearDown(); }
  // Steps of 1/60 s, so 30 frames make half a second. The waits and frame counts in the routine
  // tests are matched to this step.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) World::Get().Frame(1.0 / 60);
  }
};

TEST_F(WorldTest, SceneObjectsAllSetUpBeforeAnyStartThenUpdateAndLate) {
  // Set-up is held back until EndBuild, which lets "h" be switched off before it would be woken.
  // Without the bracket its Awake and OnEnable could already be in the log.
  World::Get().BeginBuild();
  MakeProbe("a");
  auto* b = MakeProbe("b");
  auto* hidden = MakeProbe("h");
  hidden->gameObject()->SetActive(false);
  World::Get().EndBuild();
  (void)b;
  Frames(1);
  std::vector<std::string> want = {"a.Awake",      "a.OnEnable",  "b.Awake",  "b.OnEnable",
                                   "a.Start",      "b.Start",     "a.Update", "b.Update",
                                   "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(gLog, want);
  gLog.clear();
  hidden->gameObject()->SetActive(true);  // set-up only on first activation
  // Checked without running a frame: activation itself wakes the object, while Start is left for a
  // later frame.
  EXPECT_EQ(gLog, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
}

TEST_F(WorldTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    Probe* made = nullptr;
    void Update() override {
      // The guard makes one probe however many frames run. It is created while updates are being
      // run, and that same frame must not start or update it.
      if (!made) made = MakeProbe("late");
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<Spawner>();
  Frames(1);
  ASSERT_NE(s->made, nullptr);
  EXPECT_EQ(gLog, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  EXPECT_EQ(s->made->updates, 0);
  Frames(1);
  // Entries 0 and 1 are the Awake and OnEnable from the frame before, so Start is the third.
  EXPECT_EQ(gLog[2], "late.Start");
  EXPECT_EQ(s->made->updates, 1);
}

TEST_F(WorldTest, DestroyIsDeferredAndRefsEmptyAfterward) {
  auto* parent = MakeProbe("p");
  auto* child = MakeProbe("c", parent->gameObject());
  // Only the parent gets destroyed, yet the reference to the child must empty as well, since
  // children go with their parent.
  Ref<Probe> rp = parent, rc = child;
  Ref<GameObject> ro = parent->gameObject();
  Frames(1);
  gLog.clear();
  struct Killer : Component {
    GameObject* victim;
    bool seenAlive = false;
    void Update() override {
      // The victim is a plain pointer that is not emptied, so just one frame may run with this
      // component; a second Update would use an object already gone.
      GameObject::Destroy(victim);
      seenAlive = victim->alive() && GameObject::Find("p") == victim;
    }
  };
  auto* k = GameObject::Create("k")->AddComponent<Killer>();
  k->victim = parent->gameObject();
  Frames(1);
  EXPECT_TRUE(k->seenAlive);  // still there for the rest of the frame
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(ro);
  EXPECT_EQ(GameObject::Find("c"), nullptr);
  // The whole tree is disabled, parent first, before OnDestroy is called on either object.
  EXPECT_EQ(gLog,
            (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(WorldTest, FindSeesOnlyActiveObjects) {
  auto* a = MakeProbe("same");
  auto* b = MakeProbe("same");
  a->gameObject()->SetActive(false);
  // "a" was made first and has the same name, so this holds only if the search passes over
  // inactive objects.
  EXPECT_EQ(GameObject::Find("same"), b->gameObject());
  EXPECT_EQ(World::Get().FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(WorldTest, SceneLoadHappensAtEndOfFrameAndKeepsKeptAliveObjects) {
  int built1 = 0;
  SceneManager::Register(0, "Zero", [] { MakeProbe("zero-obj"); });
  // The builder holds built1 by reference, so this scene must not be built once the test body has
  // returned.
  SceneManager::Register(1, "One", [&] {
    ++built1;
    MakeProbe("one-obj");
  });
  // Capture starts before the first load, so both loads are traced: entry 0 is "Zero" and entry 1
  // is "One".
  Trace::StartCapture();
  ASSERT_TRUE(SceneManager::LoadImmediately(0));
  auto* keeper = MakeProbe("keeper");
  GameObject::DontDestroyOnLoad(keeper->gameObject());
  Frames(1);
  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 0);  // not yet
  EXPECT_NE(GameObject::Find("zero-obj"), nullptr);
  Frames(1);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
  EXPECT_EQ(SceneManager::activeSceneName(), "One");
  EXPECT_EQ(built1, 1);
  EXPECT_EQ(GameObject::Find("zero-obj"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  auto scenes = Trace::OfKind("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["name"], "One");
  EXPECT_EQ(SceneManager::GetScenePathByBuildIndex(1), "scenes/One.scene");
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
  Trace::StopCapture();
}

// A scene built ahead of its load and thrown away leaves the live scene exactly as it was: none
// of the thrown-away components is woken or told of its end, an object of the live scene marked
// for destroy this frame still goes at the frame's end (not earlier), and a component the
// builder added to a live object goes with the rest.
TEST_F(WorldTest, ADiscardedBuildWakesNothingAndLeavesTheLiveSceneAsItWas) {
  auto* live = MakeProbe("live");
  auto* dying = MakeProbe("dying");
  auto* box = GameObject::Create("box")->AddComponent<BoxCollider>();
  Frames(1);
  // Marked before the discarded build, so a build that flushed pending destroys on its way out
  // would take this object too early and fail the checks on gLog and alive().
  GameObject::Destroy(dying->gameObject());
  gLog.clear();
  // Taken after the destroy was marked: the dying object still counts, and must still count after
  // the build is thrown away.
  const size_t objects = World::Get().objects().size();
  const size_t colliders = Collider::All().size();
  std::vector<std::string> seen;
  SceneManager::Register(3, "Ahead", [&] {
    auto* root = MakeProbe("ahead-root");
    MakeProbe("ahead-child", root->gameObject());
    GameObject::Create("ahead-box")->AddComponent<BoxCollider>();
    GameObject::Create("ahead-under-live", live->gameObject());
    // This adds a component, not an object, so it does not appear in the list of made objects. It
    // has to be removed from the live object separately, which the GetComponents count checks.
    live->gameObject()->AddComponent<Probe>()->id = "added";
  });
  ASSERT_TRUE(SceneManager::BuildDiscarded(3, [&](const std::vector<GameObject*>& made) {
    // Names are copied out here because the objects are discarded by the time BuildDiscarded
    // returns.
    for (GameObject* o : made) seen.push_back(o->name);
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"ahead-root", "ahead-child", "ahead-box",
                                            "ahead-under-live"}));
  EXPECT_EQ(gLog, std::vector<std::string>{});
  EXPECT_EQ(World::Get().objects().size(), objects);
  EXPECT_EQ(Collider::All().size(), colliders);
  EXPECT_EQ(GameObject::Find("ahead-root"), nullptr);
  EXPECT_TRUE(live->gameObject()->Children().empty());
  EXPECT_EQ(live->gameObject()->GetComponents<Probe>().size(), 1u);
  EXPECT_TRUE(dying->alive());  // its destroy is still this frame's
  EXPECT_FALSE(SceneManager::BuildDiscarded(99));
  Frames(1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"dying.OnDisable", "dying.OnDestroy"}));
  // One update from the frame before the build and one from the frame after it; the build itself
  // ran none.
  EXPECT_EQ(live->updates, 2);
  EXPECT_NE(box->gameObject(), nullptr);
}

TEST_F(WorldTest, InvalidSceneLoadLogsAndLoadsNothing) {
  SceneManager::Register(0, "Zero", [] {});
  SceneManager::LoadImmediately(0);
  Trace::StartCapture();
  SceneManager::LoadScene(7);
  SceneManager::LoadScene("Nowhere");
  // A valid load would take effect at the end of a frame, so one is run before checking that the
  // scene has not changed.
  Frames(1);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
  auto logs = Trace::OfKind("log");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0]["level"], "error");
  Trace::StopCapture();
}

// The counter goes up once the wait is over, so 0 means still waiting or ended early. The pointer
// is kept across the wait and must outlive the routine.
Routine WaitThen(float s, bool real, int* done) {
  if (real)
    co_await WaitForSecondsRealtime{s};
  else
    co_await WaitForSeconds{s};
  ++*done;
}

Routine ThrowAfter(int frames, int* reached) {
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  // Counted just before the throw, so a value of 1 shows that the throw was reached, and that the
  // routine was not resumed from the start.
  ++*reached;
  throw std::runtime_error("the tray is empty");
}

// A routine that throws (at once or after a wait) is ended and freed; the error names its
// object, and the frame, the other routines and the object go on.
TEST_F(WorldTest, ARoutineThatThrowsIsEndedAndTheErrorNamesItsObject) {
  Trace::StartCapture();
  auto* p = MakeProbe("Tray");
  int atOnce = 0, later = 0, other = 0;
  // With 0 frames there is no wait, so the exception comes out while StartCoroutine is still
  // running the routine. The next one throws from inside a later frame.
  p->StartCoroutine(ThrowAfter(0, &atOnce));
  p->StartCoroutine(ThrowAfter(2, &later));
  // 0.1 s is 6 frames, so this ends after both throws and within the 10 frames run.
  p->StartCoroutine(WaitThen(0.1f, false, &other));
  Frames(10);
  EXPECT_EQ(atOnce, 1);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(other, 1);
  EXPECT_GE(p->updates, 10);
  auto errors = Trace::OfKind("log");
  ASSERT_EQ(errors.size(), 2u);
  for (auto& e : errors) {
    EXPECT_EQ(e["level"], "error");
    EXPECT_EQ(e["text"], "A timed routine of Tray threw and was ended: the tray is empty");
  }
}

using RefDeathTest = WorldTest;

// Reaching through an empty Ref stops with a message that says why, instead of reading null.
TEST_F(RefDeathTest, ReachingThroughAnEmptyRefStopsWithAClearMessage) {
  // The threadsafe style runs the test binary again for the child process, which repeats this test
  // up to the death statement, instead of just forking a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Ref<Probe> never;
  EXPECT_DEATH((void)never->updates, "empty Ref \\(it was never set\\)");
  Ref<Probe> gone(MakeProbe("gone"));
  GameObject::Destroy(gone.get()->gameObject());
  // Destroy is deferred, so the reference empties at the end of this frame and not at the call
  // above.
  Frames(1);
  EXPECT_DEATH((void)(*gone).updates, "empty Ref \\(its target has been destroyed\\)");
}

TEST_F(WorldTest, ScaledWaitsFreezeAtTimeScaleZeroRealOnesDoNot) {
  auto* p = MakeProbe("r");
  int scaled = 0, real = 0;
  p->StartCoroutine(WaitThen(0.5f, false, &scaled));
  p->StartCoroutine(WaitThen(0.5f, true, &real));
  Time::setTimeScale(0);
  // 60 frames are one real second, well past the 0.5 s real wait, while scaled time does not move
  // at all.
  Frames(60);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  Time::setTimeScale(1);
  // 29 frames give 29/60 = 0.483 s, just short of 0.5; the next frame reaches 30/60 and ends the
  // wait.
  Frames(29);
  EXPECT_EQ(scaled, 0);
  Frames(1);
  EXPECT_EQ(scaled, 1);
}

TEST_F(WorldTest, RoutinesEndWithTheirObjectAndByHandle) {
  auto* p = MakeProbe("r");
  int a = 0, b = 0;
  p->StartCoroutine(WaitThen(1, false, &a));
  auto h = p->StartCoroutine(WaitThen(1, false, &b));
  p->StopCoroutine(h);
  // 10 frames are a sixth of a second, so the first routine is still in its one-second wait when
  // the object is switched off. The 120 frames after reactivation would show it if it had been
  // merely paused.
  Frames(10);
  p->gameObject()->SetActive(false);  // deactivation ends them too
  p->gameObject()->SetActive(true);
  Frames(120);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);

  int c = 0;
  p->StartCoroutine(WaitThen(0.1f, false, &c));
  GameObject::Destroy(p->gameObject());
  // 30 frames are far more than the 6 that the 0.1 s wait needs, so a routine that outlived its
  // object would have counted.
  Frames(30);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(World::Get().routineCount(), 0u);
}

// Has no end of its own and runs until it is stopped or its object goes.
Routine Counter(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

Routine Inner(int* step) {
  *step = 1;
  co_await WaitForSeconds{0.25f};
  *step = 2;
}

Routine Outer(int* step) {
  // Inner runs up to its own wait within the same call, which is why step is 1 as soon as
  // StartCoroutine returns. Outer goes on when Inner has finished.
  co_await Inner(step);
  *step = 3;
}

TEST_F(WorldTest, NextFrameAndNestedRoutines) {
  auto* p = MakeProbe("r");
  int ticks = 0, step = 0;
  p->StartCoroutine(Counter(&ticks));
  EXPECT_EQ(ticks, 1);  // runs at once until its first wait
  p->StartCoroutine(Outer(&step));
  EXPECT_EQ(step, 1);
  Frames(3);
  // One tick at the start plus one for each of the 3 frames.
  EXPECT_EQ(ticks, 4);
  Frames(15);
  // 0.25 s is 15 frames and 18 have run, so Inner has ended and Outer has written its 3.
  EXPECT_EQ(step, 3);
}

TEST_F(WorldTest, NamedOperationsInvokeAndMessages) {
  auto* p = MakeProbe("n");
  EXPECT_TRUE(p->CallOp("HitWith", 2));
  EXPECT_EQ(p->lastArg, 2);
  EXPECT_FALSE(p->CallOp("Nope"));
  p->Invoke("Hit", 0.5f);
  EXPECT_TRUE(p->IsInvoking("Hit"));
  Time::setTimeScale(0);
  Frames(60);
  EXPECT_EQ(p->hits, 0);  // delayed calls use scaled time
  Time::setTimeScale(1);
  // The 60 frames at scale zero used up none of the delay, so the full 0.5 s, or 30 frames, is
  // still needed.
  Frames(30);
  EXPECT_EQ(p->hits, 1);
  EXPECT_TRUE(p->gameObject()->SendMessage("Hit"));
  EXPECT_EQ(p->hits, 2);
  p->gameObject()->SetActive(false);
  EXPECT_FALSE(p->gameObject()->SendMessage("Hit"));  // inactive: no call
}

TEST_F(WorldTest, InstantiatedCopiesArePlacedBeforeTheirSetUp) {
  struct Where : Component {
    Vector3 atAwake;
    // Keeps the position as seen during set-up; reading it after Instantiate could not tell
    // whether the placing came before or after Awake.
    void Awake() override { atAwake = transform()->position(); }
  };
  GameObject* parent = GameObject::Create("Holder");
  parent->transform()->setPosition({10, 0, 0});
  ObjectTemplate ball = [] {
    GameObject* o = GameObject::Create("Ball");
    GameObject::Create("Shine", o);
    o->AddComponent<Where>();
    return o;
  };
  GameObject* a = Instantiate(ball, Vector3{1, 2, 3}, std::nullopt, parent);
  GameObject* b = Instantiate(ball);
  ASSERT_NE(a, b);
  // The position given is a world one: under a parent at x = 10, the copy sits at local x = -9.
  // Taken as local, it would be seen at x = 11.
  EXPECT_EQ(a->GetComponent<Where>()->atAwake, (Vector3{1, 2, 3}));
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  // The recipe is run anew for this copy, so it has a child of its own.
  EXPECT_EQ(b->transform()->childCount(), 1);
  EXPECT_EQ(Instantiate(ObjectTemplate{}), nullptr);
}

TEST_F(WorldTest, ReparentingKeepsWorldPosition) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  a->transform()->setPosition({2, 0, 0});
  // The new parent is moved, scaled and turned, so keeping the world placement means changing the
  // child's local position, rotation and scale together.
  a->transform()->setLocalScale({2, 2, 2});
  a->transform()->setEulerAngles({0, 0, 90});
  b->transform()->setPosition({3, 4, 5});
  b->transform()->SetParent(a->transform());
  Vector3 p = b->transform()->position();
  EXPECT_NEAR(p.x, 3, 1e-4);
  EXPECT_NEAR(p.y, 4, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  // The local scale has to become 0.5 so that 0.5 * 2 gives the old world scale of 1.
  EXPECT_NEAR(b->transform()->lossyScale().x, 1, 1e-4);
  Vector3 local = a->transform()->InverseTransformPoint({3, 4, 5});
  EXPECT_NEAR((b->transform()->localPosition() - local).Length(), 0, 1e-4);
  EXPECT_FALSE(b->activeInHierarchy() == false);
  a->SetActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
}

// The world matrix computed afresh from the local placements, parents first.
Matrix4x4 FreshWorld(const Transform* t) {
  Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  // Float products depend on their grouping, so the parent's finished matrix is multiplied by the
  // local one, root first. Another grouping could differ in the last bits and fail SameBits.
  return t->parent() ? FreshWorld(t->parent()) * local : local;
}

// Stricter than comparing values: 0 and -0 count as different, and there is no tolerance to hide a
// slightly stale matrix.
bool SameBits(const Matrix4x4& a, const Matrix4x4& b) {
  return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0;
}

// Every way of moving a transform or one above it must be seen by the kept world matrices of
// it and everything below, to the bit.
TEST_F(WorldTest, KeptWorldMatricesFollowEveryMoveAboveThem) {
  auto* root = GameObject::Create("root");
  auto* mid = GameObject::Create("mid", root);
  auto* leaf = GameObject::Create("leaf", mid);
  auto* other = GameObject::Create("other");
  other->transform()->setPosition({-1, 2, 0.5f});
  Transform *r = root->transform(), *m = mid->transform(), *l = leaf->transform(),
            *o = other->transform();
  // The moves run in order, on the state the earlier ones left. "other moved" must come after mid
  // was put under other, or it would not test a change reaching mid and leaf.
  const std::vector<std::pair<const char*, std::function<void()>>> moves = {
      {"root local position", [&] { r->setLocalPosition(Vector3(1, 2, 3)); }},
      {"root turned", [&] { r->setLocalEulerAngles(Vector3(10, 20, 30)); }},
      {"mid scaled", [&] { m->setLocalScale(Vector3(2, 0.5f, 1)); }},
      {"mid local rotation", [&] { m->setLocalRotation(Quaternion::Euler(Vector3(0, 45, 0))); }},
      {"root translated", [&] { r->Translate(Vector3(0.25f, 0, -1)); }},
      {"root rotated", [&] { r->Rotate(Vector3(0, 0, 15)); }},
      {"mid world position", [&] { m->setPosition(Vector3(4, 4, 4)); }},
      {"mid world rotation", [&] { m->setRotation(Quaternion::Euler(Vector3(5, 0, 0))); }},
      {"leaf world turn", [&] { l->setEulerAngles(Vector3(0, 90, 0)); }},
      {"mid to another parent", [&] { m->SetParent(o); }},
      {"other moved", [&] { o->setLocalPosition(Vector3(7, 0, 0)); }},
      {"mid back, placed anew", [&] { m->SetParent(r, false); }},
      {"mid to no parent", [&] { m->SetParent(nullptr); }},
  };
  const Transform* all[] = {r, m, l, o};
  for (const auto& [label, move] : moves) {
    // Without this read, no matrix might be kept yet, and the read after the move would compute a
    // fresh one and could not expose a stale one.
    for (const Transform* t : all) t->localToWorldMatrix();  // keep them all first
    move();
    for (const Transform* t : all)
      EXPECT_TRUE(SameBits(t->localToWorldMatrix(), FreshWorld(t)))
          << label << ": " << t->gameObject()->name;
  }
}

}  // namespace
