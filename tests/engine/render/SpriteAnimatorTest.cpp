// Flip-book clips: frame timing, once-clips completing, loops, playing on start.
#include "engine/render/SpriteAnimator.h"

#include "engine/render/CollectionSprite.h"

#include "RenderTestSupport.h"

namespace eng::test {
namespace {

class SpriteAnimatorTest : public RenderTest {
 protected:
  // The base set-up has to run first: it starts the graphics that the textures below are made
  // with, and the log capture that the last test counts.
  void SetUp() override {
    RenderTest::SetUp();
    auto c = std::make_shared<SpriteCollection>();
    for (const char* n : {"a", "b", "c"}) c->Add(n, Sprite::Create(SolidTexture(10, 10)));
    auto* o = GameObject::Create("hand");
    sprite = o->AddComponent<CollectionSprite>();
    sprite->collection = c;
    anim = o->AddComponent<SpriteAnimator>();
    // Ten frames a second give each picture 0.1 s, or two of the 0.05 s steps used below. Three
    // pictures make "count" 0.3 s long and two make "idle" 0.2 s.
    anim->clips = {{"count", {"a", "b", "c"}, {}, 10, ClipWrap::Once},
                   {"idle", {"c", "a"}, {}, 10, ClipWrap::Loop}};
    anim->defaultClip = "idle";
    anim->onClipCompleted = [this](const std::string& clip) { completed.push_back(clip); };
  }
  CollectionSprite* sprite = nullptr;
  SpriteAnimator* anim = nullptr;
  std::vector<std::string> completed;
};

TEST_F(SpriteAnimatorTest, PlaysTheDefaultClipOnStart) {
  Frames(1, 0.05);
  EXPECT_TRUE(anim->IsPlaying("idle"));
  EXPECT_EQ(sprite->CurrentSprite(), "c");
  Frames(2, 0.05);
  EXPECT_EQ(sprite->CurrentSprite(), "a");
  // This brings the clip to 0.25 s, past its 0.2 s length, so it is back in its first picture.
  Frames(2, 0.05);
  EXPECT_EQ(sprite->CurrentSprite(), "c");  // looped
}

TEST_F(SpriteAnimatorTest, OnceClipEndsOnItsLastFrameAndReportsOnce) {
  // The default clip would otherwise be a candidate when the animator starts in the first frame;
  // this test is about "count" alone.
  anim->playAutomatically = false;
  anim->Play("count");
  EXPECT_EQ(sprite->CurrentSprite(), "a");
  std::vector<std::string> seen;
  for (int i = 0; i < 10; ++i) {
    Frames(1, 0.05);
    seen.push_back(sprite->CurrentSprite());
    if (i == 4) {
      EXPECT_TRUE(completed.empty());  // 0.25 s: still on the last frame
    }
  }
  EXPECT_EQ(seen[0], "a");
  EXPECT_EQ(seen[1], "b");
  EXPECT_EQ(seen[3], "c");
  // The sixth step reaches 0.3 s and ends the clip. The four steps after it must not report it
  // again.
  EXPECT_EQ(completed, (std::vector<std::string>{"count"}));
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(sprite->CurrentSprite(), "c");
}

TEST_F(SpriteAnimatorTest, CompletionMayStartTheNextClip) {
  anim->onClipCompleted = [this](const std::string& clip) {
    completed.push_back(clip);
    // The callback starts a clip while the old one is still being finished, so the animator must
    // not clear its playing state after the call, or "idle" would be lost.
    anim->Play("idle");
  };
  anim->Play("count");
  Frames(6, 0.05);
  EXPECT_EQ(completed, (std::vector<std::string>{"count"}));
  EXPECT_TRUE(anim->IsPlaying("idle"));
  // "c" both ends "count" and begins "idle", so the picture alone can't tell the two apart; the
  // IsPlaying check above does.
  EXPECT_EQ(sprite->CurrentSprite(), "c");
}

TEST_F(SpriteAnimatorTest, PlayingTheSameClipCarriesOnAndUnknownClipsChangeNothing) {
  anim->Play("count");
  Frames(2, 0.05);
  anim->Play("count");
  // Two steps make 0.1 s, which is the second picture. A restart would have put the index back to
  // 0.
  EXPECT_EQ(anim->currentFrame(), 1);
  anim->Play("nope");
  EXPECT_TRUE(anim->IsPlaying("count"));
  EXPECT_EQ(Trace::OfKind("log").size(), 1u);
  anim->Stop();
  Frames(4, 0.05);
  // Four more steps would have carried a running clip to its end at 0.3 s; a stopped one keeps its
  // picture and reports nothing.
  EXPECT_EQ(sprite->CurrentSprite(), "b");
  EXPECT_TRUE(completed.empty());
}

}  // namespace
}  // namespace eng::test
