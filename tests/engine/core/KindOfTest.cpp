// Components are told apart by kind (ForEachComponentOf, the frame's walk for drawables, the
// per-frame walks of the canvases and cameras) through KindOf, which remembers each dynamic type's
// answer. It must give exactly what dynamic_cast gives, the first time and from memory, also for a
// type whose Component part does not start the object.
#include "engine/core/GameObject.h"
#include "engine/core/KindOf.h"
#include "engine/core/Transform.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

class Shape : public Component {};
class Round : public Shape {};
class Other : public Component {};
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
// Its Component part lies after another polymorphic base.
class TaggedRound : public Tagged, public Round {};
// A mix-in beside Component (as drawables are): reached by a cast across.
struct Drawn {
  virtual ~Drawn() = default;
};
class DrawnShape : public Shape, public Drawn {};

using KindOfTest = play::FreshRun;

template <class T>
std::vector<T*> Kinds(const GameObject* o) {
  std::vector<T*> out;
  o->ForEachComponentOf<T>([&out](T* c) { out.push_back(c); });
  return out;
}

template <class T>
std::vector<T*> Casts(const std::vector<Component*>& parts) {
  std::vector<T*> out;
  for (Component* c : parts)
    if (auto* p = dynamic_cast<T*>(c)) out.push_back(p);
  return out;
}

TEST_F(KindOfTest, AnswersAsDynamicCastDoesFirstTimeAndFromMemory) {
  GameObject* o = GameObject::Create("thing");
  std::vector<Component*> parts = {
      o->transform(),           o->AddComponent<Shape>(),       o->AddComponent<Round>(),
      o->AddComponent<Other>(), o->AddComponent<TaggedRound>(), o->AddComponent<DrawnShape>()};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    for (Component* c : parts) {
      SCOPED_TRACE(typeid(*c).name());
      EXPECT_EQ(KindOf<Shape>(c), dynamic_cast<Shape*>(c));
      EXPECT_EQ(KindOf<Round>(c), dynamic_cast<Round*>(c));
      EXPECT_EQ(KindOf<TaggedRound>(c), dynamic_cast<TaggedRound*>(c));
      EXPECT_EQ(KindOf<Other>(c), dynamic_cast<Other*>(c));
      EXPECT_EQ(KindOf<Transform>(c), dynamic_cast<Transform*>(c));
      EXPECT_EQ(KindOf<Drawn>(c), dynamic_cast<Drawn*>(c));
      EXPECT_EQ(KindOf<const Drawn>(c), dynamic_cast<const Drawn*>(c));
    }
    EXPECT_EQ(Kinds<Shape>(o), Casts<Shape>(parts));
    EXPECT_EQ(Kinds<Round>(o), Casts<Round>(parts));
    EXPECT_EQ(Kinds<Other>(o), Casts<Other>(parts));
    EXPECT_EQ(Kinds<Drawn>(o), Casts<Drawn>(parts));
  }
}

}  // namespace
}  // namespace eng
