// The UI walks tell images, texts, canvas groups and canvases among an element's components by
// KindOf, which remembers each dynamic type's answer: it must give exactly what dynamic_cast
// gives, the first time and from memory, also for types whose Component part does not start
// the object.
#include "UiTestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/KindOf.h"
#include "engine/ui/Text.h"

#include <vector>

namespace eng::uitest {
namespace {

// A picture whose Component base lies after another polymorphic base.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
class TaggedImage : public Tagged, public Image {};
class PlainPart : public Component {};

using KindOfTest = UiTest;

TEST_F(KindOfTest, AnswersAsDynamicCastDoesFirstTimeAndFromMemory) {
  GameObject* o = UI::CreateObject("element");
  std::vector<Component*> parts = {o->transform(),
                                   o->AddComponent<Image>(),
                                   o->AddComponent<Text>(),
                                   o->AddComponent<CanvasGroup>(),
                                   o->AddComponent<Canvas>(),
                                   o->AddComponent<TaggedImage>(),
                                   o->AddComponent<PlainPart>()};
  for (int round = 0; round < 2; ++round)
    for (Component* c : parts) {
      SCOPED_TRACE(testing::Message() << typeid(*c).name() << ", round " << round);
      EXPECT_EQ(KindOf<Graphic>(c), dynamic_cast<Graphic*>(c));
      EXPECT_EQ(KindOf<Image>(c), dynamic_cast<Image*>(c));
      EXPECT_EQ(KindOf<CanvasGroup>(c), dynamic_cast<CanvasGroup*>(c));
      EXPECT_EQ(KindOf<Canvas>(c), dynamic_cast<Canvas*>(c));
      EXPECT_EQ(KindOf<RectTransform>(c), dynamic_cast<RectTransform*>(c));
    }
}

}  // namespace
}  // namespace eng::uitest
