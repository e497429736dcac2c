/*
 * Runs the analytics summary command in process against files in the fixture's directory and
 * checks its exit code, standard output and standard error. Most tests lay down the events log or
 * the pending file by hand, including damaged lines, a FIFO, a directory and a sparse file; one
 * lets the service write the log itself. The two output streams are shared by all runs of a test
 * and emptied at the start of each, so results must be checked before the next run.
 */
#include "sdk/analytics/AnalyticsSummary.h"

#include "tests/sdk/analytics/AnalyticsTestSupport.h"

#include <sys/stat.h>

#include <sstream>

namespace analytics_test {
namespace {

class AnalyticsSummaryTest : public AnalyticsEnv {
 protected:
  // An empty defaultDir stands for the fixture's own directory, so a test names one only when it
  // wants the fallback to differ from where the files are.
  int Run(const std::vector<std::string>& args, const std::string& defaultDir = "") {
    out_.str("");
    err_.str("");
    return sdk::RunAnalyticsSummary(args, defaultDir.empty() ? dir_.string() : defaultDir, out_,
                                    err_);
  }
  std::ostringstream out_, err_;
};

TEST_F(AnalyticsSummaryTest, SummarisesNamesTheLevelFunnelAndAdsPerProvider) {
  // Thirteen readable events and one damaged line, across sessions a and b. Cards starts twice and
  // completes once, giving 50%; PaperToss starts once and fails once, giving 0%. The custom
  // "Scene" events repeat the Cards progression but count only under names, not in the funnel. The
  // "Easy" record has its level in "value", and its row is labelled "2 [Easy]".
  const std::string log =
      R"({"ts":"2025-12-23T12:00:01.000Z","session":"a","type":"custom","name":"PlayBtnPressed"})"
      "\n"
      R"({"ts":"2025-12-23T12:00:02.000Z","session":"a","type":"progression","status":0,"environment":"Scene","stage":"Cards"})"
      "\n"
      R"({"ts":"2025-12-23T12:00:02.000Z","session":"a","type":"custom","name":"Scene","params":{"Number":"Cards","Status":"Started"}})"
      "\n"
      R"({"ts":"2025-12-23T12:00:09.000Z","session":"a","type":"progression","status":1,"environment":"Scene","stage":"Cards"})"
      "\n"
      R"({"ts":"2025-12-23T12:00:09.000Z","session":"a","type":"custom","name":"Scene","params":{"Number":"Cards","Status":"Completed"}})"
      "\n"
      "not json at all\n"
      R"({"ts":"2025-12-23T12:01:00.000Z","session":"b","type":"progression","status":0,"environment":"Scene","stage":"Cards"})"
      "\n"
      R"({"ts":"2025-12-23T12:01:05.000Z","session":"b","type":"progression","status":0,"environment":"Scene","stage":"PaperToss"})"
      "\n"
      R"({"ts":"2025-12-23T12:01:30.000Z","session":"b","type":"progression","status":2,"environment":"Scene","stage":"PaperToss"})"
      "\n"
      R"({"ts":"2025-12-23T12:01:40.000Z","session":"b","type":"progression","status":0,"environment":"Easy","stage":"Scene","value":"2"})"
      "\n"
      R"({"ts":"2025-12-23T12:01:50.000Z","session":"b","type":"ad","adType":0,"location":"","id":"0","provider":"Admob"})"
      "\n"
      R"({"ts":"2025-12-23T12:01:51.000Z","session":"b","type":"ad","adType":1,"location":"Unlock","id":"0","provider":"Vornel"})"
      "\n"
      R"({"ts":"2025-12-23T12:01:52.000Z","session":"b","type":"custom","name":"Admob_AppOpen_Displayed"})"
      "\n"
      R"({"ts":"2025-12-23T12:01:53.000Z","session":"b","type":"purchase","store":"Apple App Store","currency":"USD","amount":5.99,"item":"currencyPack01","category":"Currencies"})"
      "\n";
  WriteFile(sdk::Analytics::kEventsFile, log);
  // An object without any fields still counts as one waiting event.
  WriteFile(sdk::Analytics::kPendingFile, "{}\n");
  // The fallback directory does not exist, so the figures can only come from the one given with
  // --data-dir.
  ASSERT_EQ(Run({"--data-dir", dir_.string()}, "/nonexistent"), 0);
  const std::string path = (dir_ / sdk::Analytics::kEventsFile).string();
  // The whole text is compared, so column widths and row order are fixed too: names go by falling
  // count, and the two with a count of 1 alphabetically, not in log order. Admob's total of 2 is
  // one "ad" record of type 0 plus the custom event Admob_AppOpen_Displayed, which fills the
  // App-open column.
  EXPECT_EQ(out_.str(),
            "Analytics summary of " + path + "\n" +
                "  13 event(s) in 2 session(s), 2025-12-23T12:00:01.000Z to "
                "2025-12-23T12:01:53.000Z\n"
                "  by type: custom 4, progression 6, ad 2, purchase 1\n"
                "  1 damaged line(s) skipped\n"
                "  1 event(s) still wait for the service to initialise (analytics-pending.jsonl)\n"
                "\n"
                "Events by name\n"
                "  Scene                    2\n"
                "  Admob_AppOpen_Displayed  1\n"
                "  PlayBtnPressed           1\n"
                "\n"
                "Levels per scene (started -> completed / failed)\n"
                "  Scene      Started  Completed  Failed  Completed %\n"
                "  Cards            2          1       0          50%\n"
                "  PaperToss        1          0       1           0%\n"
                "  2 [Easy]         1          0       0           0%\n"
                "\n"
                "Advertisements shown per provider\n"
                "  Provider  Interstitial  Rewarded  App-open  Total\n"
                "  Admob                1         0         1      2\n"
                "  Vornel               0         1         0      1\n"
                "\n"
                "Purchases\n"
                "  Currency  Count  Amount\n"
                "  USD           1    5.99\n");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(AnalyticsSummaryTest, ArgumentsAndAnEmptyDirectory) {
  // An empty outPart or errPart matches whatever was printed, since searching for an empty string
  // succeeds at position 0; each row therefore pins down the text of one stream only.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* outPart;
    const char* errPart;
  };
  const std::string d = dir_.string();
  // A directory without a log is a normal result with exit 0, while a wrong argument exits with 2
  // and explains itself on standard error. The leading words "analytics summary" are accepted, and
  // the directory may follow an equals sign.
  const Case cases[] = {
      {{}, 0, "No analytics events in", ""},
      {{"analytics", "summary"}, 0, "No analytics events in", ""},
      {{"--data-dir=" + d}, 0, "No analytics events in", ""},
      {{"--help"}, 0, "usage: duoplay analytics summary", ""},
      {{"--data-dir"}, 2, "", "--data-dir needs a directory"},
      {{"--verbose"}, 2, "", "unknown argument \"--verbose\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_NE(out_.str().find(c.outPart), std::string::npos) << out_.str();
    EXPECT_NE(err_.str().find(c.errPart), std::string::npos) << err_.str();
  }
}

// What the service writes, the summary reads.
TEST_F(AnalyticsSummaryTest, ReadsTheLogTheServiceWrites) {
  sdk::Analytics::Initialize();
  // Lets initialisation finish first, so the events go into the log rather than wait in the
  // pending file.
  RunFor(0.6);
  sdk::Analytics::ProgressionEvent(sdk::ProgressionStatus::Started, "Scene", "");
  sdk::Analytics::AdEvent(sdk::AdType::Interstitial, "", "0", "Admob");
  ASSERT_EQ(Run({}), 0);
  // The empty stage passed above still gets a row of its own, labelled "(empty)", with one start
  // and no completion.
  EXPECT_NE(out_.str().find("  (empty)        1          0       0           0%\n"),
            std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("  Admob                1         0         0      1\n"),
            std::string::npos)
      << out_.str();
}

// A log that is not a regular file is never opened for a blocking read: one error line and
// exit 1; a pending file like that is named on stderr and the summary of the log goes on.
TEST_F(AnalyticsSummaryTest, ReadsOnlyRegularFiles) {
  const fs::path log = dir_ / sdk::Analytics::kEventsFile;
  const fs::path pending = dir_ / sdk::Analytics::kPendingFile;
  ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
  EXPECT_EQ(Run({}), 1);
  EXPECT_EQ(err_.str(), "duoplay analytics summary: cannot read " + log.string() +
                            ": it is not a regular file\n");
  // The name has to be free before a directory can take it; the same goes for the directory before
  // the real log is written.
  fs::remove(log);
  fs::create_directory(log);
  EXPECT_EQ(Run({}), 1);
  EXPECT_NE(err_.str().find("it is a directory"), std::string::npos) << err_.str();
  fs::remove(log);

  WriteFile(sdk::Analytics::kEventsFile,
            R"({"ts":"2025-12-23T12:00:01.000Z","session":"a","type":"custom","name":"X"})"
            "\n");
  ASSERT_EQ(mkfifo(pending.c_str(), 0600), 0);
  // Unlike an unreadable log, an unreadable pending file leaves the exit code at 0.
  EXPECT_EQ(Run({}), 0);
  EXPECT_NE(out_.str().find("  1 event(s) in 1 session(s)"), std::string::npos) << out_.str();
  EXPECT_EQ(err_.str(), "duoplay analytics summary: cannot read " + pending.string() +
                            ": it is not a regular file\n");
}

// A huge log is read up to the limit, a line nested 100,000 deep or longer than any event is
// a damaged line, and the whole lines around them still count.
TEST_F(AnalyticsSummaryTest, BoundsHugeDeepAndLongLines) {
  const std::string good =
      R"({"ts":"2025-12-23T12:00:01.000Z","session":"a","type":"custom","name":"X"})"
      "\n";
  // The brackets are balanced, so the line is well-formed JSON and is refused for its bounds, not
  // its syntax.
  const std::string deep = R"({"type":"custom","name":"deep","a":)" + std::string(100000, '[') +
                           std::string(100000, ']') + "}\n";
  // The name alone fills the largest event size, so the JSON around it takes the line past the
  // limit.
  const std::string longLine = "{\"type\":\"custom\",\"name\":\"" +
                               std::string(sdk::Analytics::kMaxEventBytes, 'a') + "\"}\n";
  // The second good line follows both bad ones, so counting 2 events shows that reading picks up
  // again at the next line. Both carry session "a", hence 1 session.
  WriteFile(sdk::Analytics::kEventsFile, good + deep + longLine + good);
  ASSERT_EQ(Run({}), 0);
  EXPECT_NE(out_.str().find("  2 event(s) in 1 session(s)"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("  2 damaged line(s) skipped\n"), std::string::npos) << out_.str();
  EXPECT_EQ(out_.str().find("left out"), std::string::npos) << out_.str();

  // Past the limit: zeros (a sparse file, nothing on disk) after a whole line.
  const fs::path log = dir_ / sdk::Analytics::kEventsFile;
  WriteFile(sdk::Analytics::kEventsFile, good);
  // Growing the file fills it with zero bytes, which hold no newline: everything after the good
  // line is one long damaged line, however much of it is read. The extra 4096 bytes put the end
  // past the limit.
  fs::resize_file(log, sdk::Analytics::kMaxSummaryBytes + 4096);
  ASSERT_EQ(Run({}), 0);
  EXPECT_NE(out_.str().find("  1 event(s) in 1 session(s)"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("  1 damaged line(s) skipped\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("only the first 256 MB of the log were read; the rest is left out"),
            std::string::npos)
      << out_.str();
  // Reaching the limit is reported within the summary itself, with exit 0, and not as an error.
  EXPECT_EQ(err_.str(), "");
}

}  // namespace
}  // namespace analytics_test
