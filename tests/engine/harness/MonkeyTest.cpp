#include "engine/harness/Monkey.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace eng {
namespace {

using play::PrintTo;

struct ShrinkCase {
  std::string label;
  int size;
  std::vector<int> needed;  // the finding shows while all of these are kept
};

class MonkeyShrink : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(MonkeyShrink, KeepsOnlyTheEventsTheFindingNeeds) {
  const ShrinkCase& c = GetParam();
  std::vector<int> all(static_cast<size_t>(c.size));
  std::iota(all.begin(), all.end(), 0);
  int trials = 0;
  auto fails = [&](const std::vector<int>& keep) {
    ++trials;
    for (int n : c.needed)
      if (std::find(keep.begin(), keep.end(), n) == keep.end()) return false;
    return true;
  };
  std::vector<int> got = ShrinkList(all, fails, 2000);
  EXPECT_EQ(got, c.needed);
  EXPECT_LT(trials, 2000);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonkeyShrink,
                         ::testing::Values(ShrinkCase{"one_of_thousands", 5000, {4321}},
                                           ShrinkCase{"two_far_apart", 3000, {3, 2990}},
                                           ShrinkCase{"a_run_of_three", 800, {400, 401, 402}},
                                           ShrinkCase{"none_needed", 100, {}}),
                         [](const auto& info) { return info.param.label; });

TEST(MonkeyScript, ReadsBackWhatItWrites) {
  const std::string text =
      "# monkey fps 30 scene 6\n"
      "# start 18446744073709551615\n"
      "0.033333 tap 640 360\n"
      "0.500000 drag 10 20 300 40 0.5\n"
      "1.000000 set ads.fill false\n"
      "2.000000 quit\n"
      "# start 7\n"
      "# way home\n";
  MonkeyScript script;
  std::string error;
  ASSERT_TRUE(ParseMonkeyScript(text, &script, &error)) << error;
  ASSERT_EQ(script.starts.size(), 2u);
  EXPECT_EQ(script.starts[0].seed, 18446744073709551615ull);
  EXPECT_EQ(script.starts[0].events.size(), 4u);
  EXPECT_TRUE(script.starts[1].events.empty());
  EXPECT_TRUE(script.wayHome);
  EXPECT_EQ(script.scene, "6");
  EXPECT_EQ(FormatMonkeyScript(script), text);
}

TEST(MonkeyScript, RefusesBadLines) {
  MonkeyScript script;
  std::string error;
  EXPECT_FALSE(ParseMonkeyScript("0.5 tap 1 1\n", &script, &error)) << "event before a start";
  EXPECT_FALSE(ParseMonkeyScript("# start 1\n0.5 tap 99999 1\n", &script, &error));
  EXPECT_FALSE(ParseMonkeyScript("# start x\n", &script, &error));
}

}  // namespace
}  // namespace eng
