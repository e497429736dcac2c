// Every parameterised case is listed by its label, never by its bytes, so its name and listing
// stay the same at every build (`ctest -R` and `--rerun-failed` find it).
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TestNames, NoParameterisedCaseIsListedByItsBytes) {
  const auto* unit = ::testing::UnitTest::GetInstance();
  for (int i = 0; i < unit->total_test_suite_count(); ++i) {
    const auto* suite = unit->GetTestSuite(i);
    for (int j = 0; j < suite->total_test_count(); ++j) {
      const auto* test = suite->GetTestInfo(j);
      if (!test->value_param()) continue;
      EXPECT_EQ(std::string(test->value_param()).find("-byte object"), std::string::npos)
          << suite->name() << "." << test->name()
          << ": give its parameter a label (see play::ByLabel, tests/support/Play.h)";
    }
  }
}

}  // namespace
