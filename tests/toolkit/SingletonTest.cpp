// The single-instance base: found in the scene, made on a "_<Type>" object when missing, one
// error line when there are several, and searched again once the scene that held it is gone.
#include "toolkit/Singleton.h"

#include "engine/core/SceneManager.h"
#include "tests/toolkit/ToolkitTestKit.h"
#include "toolkit/ObjectPooler.h"

using namespace eng;
using toolkit_test::ToolkitFixture;

namespace {

class Board : public Singleton<Board> {
 public:
  int id = 0;
};

class SingletonTest : public ToolkitFixture {};

Board* AddBoard(const std::string& objectName, int id) {
  auto* b = GameObject::Create(objectName)->AddComponent<Board>();
  b->id = id;
  return b;
}

TEST_F(SingletonTest, MakesAnUnderscoreObjectWhenTheSceneHasNone) {
  Board* b = Board::Instance();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->gameObject()->name, "_Board");
  EXPECT_EQ(Board::Instance(), b);
  EXPECT_EQ(World::Get().FindObjectsOfType<Board>().size(), 1u);
  // The real type name, as the pool's own object shows.
  EXPECT_EQ(ObjectPooler::Instance()->gameObject()->name, "_ObjectPooler");
  EXPECT_TRUE(Lines("error").empty());
}

TEST_F(SingletonTest, UsesTheSceneInstanceAndWarnsAboutExtraOnes) {
  struct Case {
    int count;
    size_t errors;
  } cases[] = {{1, 0}, {3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    World::Get().Clear();
    Frames(1);  // the cached instance has gone with the world
    Trace::ClearCaptured();
    for (int i = 0; i < c.count; ++i) AddBoard("board" + std::to_string(i), i + 1);
    Board* b = Board::Instance();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->id, 1) << "the first one found";
    EXPECT_EQ(GameObject::Find("_Board"), nullptr);
    const auto errors = Lines("error");
    ASSERT_EQ(errors.size(), c.errors);
    if (c.errors) {
      EXPECT_EQ(errors[0], "There is more than one Board in the scene.");
    }
    // Cached: asking again neither searches nor logs.
    Board::Instance();
    EXPECT_EQ(Lines("error").size(), c.errors);
  }
}

// The cache is a safe reference: once the scene holding the instance is gone it reads as
// empty, and the next request finds the new scene's instance (or makes one).
TEST_F(SingletonTest, SearchesAgainAfterItsSceneIsGone) {
  SceneManager::ClearRegistry();
  SceneManager::Register(0, "WithBoard", [] { AddBoard("board", 7); });
  SceneManager::Register(1, "OtherBoard", [] { AddBoard("board", 8); });
  SceneManager::Register(2, "NoBoard", [] {});
  ASSERT_TRUE(SceneManager::LoadImmediately(0));
  Board* first = Board::Instance();
  EXPECT_EQ(first->id, 7);

  SceneManager::LoadScene(1);
  Frames(1);
  Board* second = Board::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->id, 8);

  SceneManager::LoadScene(2);
  Frames(1);
  Board* made = Board::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name, "_Board");
  EXPECT_EQ(made->id, 0);
  SceneManager::ClearRegistry();
}

TEST_F(SingletonTest, AnInstanceMarkedForDestroyIsStillUsedUntilTheFrameEnds) {
  Board* b = AddBoard("board", 3);
  EXPECT_EQ(Board::Instance(), b);
  GameObject::Destroy(b->gameObject());
  EXPECT_EQ(Board::Instance(), b);
  Frames(1);
  Board* next = Board::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->gameObject()->name, "_Board");
}

}  // namespace
