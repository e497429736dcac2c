// The object pool: copies made at set-up, handed out in rotation, a warning for a missing tag.
#include "toolkit/ObjectPooler.h"

#include "engine/core/Transform.h"
#include "tests/toolkit/ToolkitTestKit.h"

using namespace eng;
using toolkit_test::ToolkitFixture;

namespace {

// Builds poolers with counted templates and checks when copies are made, which copy a spawn
// returns and what happens when there is none to give. Every test gets its pooler from MakePooler,
// which fills in the pools while the world is still in its build phase, so set-up later sees the
// complete list. Set-up then runs in the first frame or at the first spawn, whichever comes
// sooner. The shared counter shows that copies come from set-up alone and that later spawns only
// reuse them.
class ObjectPoolerTest : public ToolkitFixture {
 protected:
  // A pooler whose pools' templates count the copies they build.
  ObjectPooler* MakePooler(std::vector<std::pair<std::string, int>> pools) {
    World::Get().BeginBuild();
    auto* pooler = GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();
    for (auto& [tag, size] : pools) {
      // The tag is copied into the factory because the factory runs during set-up, after this loop
      // and its pools argument are gone. The captured fixture outlives the call, so counting
      // through it works.
      pooler->pools.push_back({tag,
                               [this, tag = tag] {
                                 ++built;
                                 GameObject* o = GameObject::Create(tag + " copy");
                                 GameObject::Create("child", o);
                                 return o;
                               },
                               size});
    }
    World::Get().EndBuild();
    return pooler;
  }
  int built = 0;
};

TEST_F(ObjectPoolerTest, MakesHiddenCopiesUnderAHolderBeforeTheFirstFrame) {
  ObjectPooler* pooler = MakePooler({{"Papers", 3}, {"ShufleSound", 2}});
  EXPECT_EQ(built, 0);
  Frames(1);
  // 3 + 2 = 5: the child inside each copy is part of that copy and does not count by itself.
  EXPECT_EQ(built, 5);
  GameObject* holder = GameObject::Find("Papers");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->transform()->childCount(), 3);
  for (Transform* c : holder->transform()->children()) EXPECT_FALSE(c->gameObject()->activeSelf());
  EXPECT_EQ(pooler->poolDictionary.at("Papers").size(), 3u);
  EXPECT_EQ(pooler->poolDictionary.at("ShufleSound").size(), 2u);
  EXPECT_EQ(ObjectPooler::Instance(), pooler);
}

TEST_F(ObjectPoolerTest, HandsOutCopiesInRotationAndPlacesThem) {
  ObjectPooler* pooler = MakePooler({{"Papers", 3}});
  Frames(1);
  std::vector<GameObject*> got;
  // Each spawn gets its own place and angle, so the reused copy must be placed afresh: got[0]
  // moves from x 0 to x 3 on the fourth round.
  for (int i = 0; i < 4; ++i) {
    const Vector3 pos{static_cast<float>(i), 2, 0};
    const Quaternion rot = Quaternion::Euler(0, 0, 10.0f * i);
    GameObject* o = pooler->SpawnFromPool("Papers", pos, rot);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
    EXPECT_EQ(o->transform()->position(), pos);
    // The dot product of two unit quaternions is 1 when they describe the same turn; the tolerance
    // absorbs rounding.
    EXPECT_NEAR(Quaternion::Dot(o->transform()->rotation(), rot), 1, 1e-5);
    got.push_back(o);
  }
  EXPECT_NE(got[0], got[1]);
  EXPECT_NE(got[1], got[2]);
  EXPECT_EQ(got[3], got[0]) << "the fourth spawn reuses the one spawned longest ago";
  EXPECT_EQ(built, 3) << "nothing is made after set-up";
}

TEST_F(ObjectPoolerTest, MissingOrEmptyPoolsGiveNothingWithAWarning) {
  ObjectPooler* pooler = MakePooler({{"Papers", 2}, {"Empty", 0}, {"Papers", 5}});
  Frames(1);
  EXPECT_EQ(built, 2) << "a second pool under a taken tag is skipped";
  // Clearing the capture here drops whatever set-up logged, so the two warnings counted below
  // belong to the two failed spawns.
  Trace::ClearCaptured();
  EXPECT_EQ(pooler->SpawnFromPool("Paper", {}, {}), nullptr);
  EXPECT_EQ(pooler->SpawnFromPool("Empty", {}, {}), nullptr);
  const auto warnings = Lines("warning");
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "Pool with tag Paper doesn't exist.");
  EXPECT_NE(pooler->SpawnFromPool("Papers", {}, {}), nullptr);
}

TEST_F(ObjectPoolerTest, ACallerWhoseStartRunsFirstStillFindsThePools) {
  ObjectPooler* pooler = MakePooler({{"Papers", 1}});
  // No frame has run yet, so the spawn itself has to trigger set-up. The frame after it reaches
  // the regular set-up, which must notice that the pools are filled and not build a second copy.
  EXPECT_NE(pooler->SpawnFromPool("Papers", {1, 1, 0}, {}), nullptr);
  Frames(1);
  EXPECT_EQ(built, 1) << "set-up runs once";
}

TEST_F(ObjectPoolerTest, ACopyDestroyedElsewhereDropsOutOfTheRotation) {
  ObjectPooler* pooler = MakePooler({{"Papers", 2}});
  Frames(1);
  GameObject* a = pooler->SpawnFromPool("Papers", {}, {});
  GameObject::Destroy(a);
  Frames(1);
  GameObject* b = pooler->SpawnFromPool("Papers", {}, {});
  ASSERT_NE(b, nullptr);
  // One of the two copies is dead, so two spawns in a row must both return the survivor. A dead
  // entry is neither handed out nor allowed to use up a turn.
  EXPECT_EQ(pooler->SpawnFromPool("Papers", {}, {}), b);
}

}  // namespace
