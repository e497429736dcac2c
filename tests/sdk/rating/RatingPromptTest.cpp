// The local rating-prompt stand-in: counting, its once-per-run rule, the popup and the trace.
#include "sdk/rating/RatingPrompt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

namespace {

class RatingPromptTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    eng::UI::Install();
    eng::Trace::StartCapture();
  }
  void TearDown() override { play::FreshRun::TearDown(); }
  // The same trace kind also carries count and answer records, so only those of a request are
  // collected, in the order they were made.
  static std::vector<std::string> Decisions() {
    std::vector<std::string> out;
    for (auto& r : eng::Trace::OfKind("rating-prompt"))
      if (r["call"] == "request") out.push_back(r["decision"]);
    return out;
  }
};

TEST_F(RatingPromptTest, ShowsOnceEnoughEventsAreCountedAndOnlyOncePerRun) {
  eng::Settings::Set({{"rating", {{"eventsBeforePrompt", 2}}}});
  EXPECT_FALSE(sdk::RatingPrompt::RequestPrompt());
  sdk::RatingPrompt::CountCustomEvent("Home");
  EXPECT_FALSE(sdk::RatingPrompt::RequestPrompt());
  sdk::RatingPrompt::CountCustomEvent("Replay");
  EXPECT_TRUE(sdk::RatingPrompt::RequestPrompt());
  EXPECT_TRUE(sdk::RatingPrompt::showing());
  sdk::RatingPrompt::Answer(true);
  eng::World::Get().Frame(1.0 / 60);
  EXPECT_FALSE(sdk::RatingPrompt::showing());
  sdk::RatingPrompt::CountCustomEvent("Replay");
  // Three events are counted against a threshold of 2, so nothing but the once-per-run rule can
  // refuse here.
  EXPECT_FALSE(sdk::RatingPrompt::RequestPrompt());
  EXPECT_EQ(Decisions(), (std::vector<std::string>{"too-few-events", "too-few-events", "shown",
                                                   "already-shown"}));
  auto events = eng::Trace::OfKind("rating-prompt");
  // Index 0 is the refused request made before any event; index 1 is the first count record.
  EXPECT_EQ(events[1]["name"], "Home");
  EXPECT_EQ(events[1]["count"], 1);
}

TEST_F(RatingPromptTest, DefaultsToThreeEventsAndTheCodeMayOverride) {
  EXPECT_EQ(sdk::RatingPrompt::eventsBeforePrompt(), 3);
  // Zero is accepted from code, while the same value in the settings is an error, as the next test
  // shows.
  sdk::RatingPrompt::SetEventsBeforePrompt(0);
  EXPECT_TRUE(sdk::RatingPrompt::RequestPrompt()) << "no event needed";
}

// A setting out of range is an error and the default, never a conversion that is undefined
// (3e9 does not fit an int) or a prompt at once.
TEST_F(RatingPromptTest, AnOutOfRangeSettingIsAnErrorAndTheDefaultHolds) {
  // Covers values too big for an int, negatives, zero, a fraction, a numeric string and an array.
  // None is rounded or converted, so "7" does not become 7.
  for (nlohmann::json bad :
       {nlohmann::json(3e9), nlohmann::json(-3e9), nlohmann::json(1e300), nlohmann::json(-1),
        nlohmann::json(0), nlohmann::json(2.5), nlohmann::json("7"), nlohmann::json::array()}) {
    SCOPED_TRACE(bad.dump());
    // Without a fresh run the errors of earlier rounds would add up, and each round expects
    // exactly one.
    play::FreshStart();
    eng::Settings::Set({{"rating", {{"eventsBeforePrompt", bad}}}});
    EXPECT_EQ(sdk::RatingPrompt::eventsBeforePrompt(),
              sdk::RatingPrompt::kDefaultEventsBeforePrompt);
    EXPECT_FALSE(sdk::RatingPrompt::RequestPrompt());
    int errors = 0;
    for (auto& r : eng::Trace::OfKind("log"))
      errors += r["level"] == "error" &&
                r["text"].get<std::string>().find("rating.eventsBeforePrompt") != std::string::npos;
    // One error, although the value is asked for directly and a prompt is requested as well.
    EXPECT_EQ(errors, 1);
  }
}

TEST_F(RatingPromptTest, ThePopupAsksAndEitherAnswerClosesIt) {
  for (bool yes : {true, false}) {
    // Lifts the once-per-run rule, or the second round's request would be refused.
    sdk::RatingPrompt::Reset();
    sdk::RatingPrompt::SetEventsBeforePrompt(0);
    ASSERT_TRUE(sdk::RatingPrompt::RequestPrompt());
    eng::World::Get().Frame(1.0 / 60);
    eng::GameObject* question = eng::GameObject::Find("Question");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->GetComponent<eng::Text>()->text, "Do you like the game?");
    eng::GameObject* button = eng::GameObject::Find(yes ? "Yes" : "No");
    ASSERT_NE(button, nullptr);
    button->GetComponent<eng::Button>()->Click();
    // A frame passes after the click before the popup's objects are expected to be gone.
    eng::World::Get().Frame(1.0 / 60);
    EXPECT_FALSE(sdk::RatingPrompt::showing());
    EXPECT_EQ(eng::GameObject::Find("RatingPrompt"), nullptr);
    // The trace is not cleared between rounds, so the newest record is the one that belongs to
    // this answer.
    auto records = eng::Trace::OfKind("rating-prompt");
    EXPECT_EQ(records.back()["call"], "answer");
    EXPECT_EQ(records.back()["likes"], yes);
  }
}

}  // namespace
