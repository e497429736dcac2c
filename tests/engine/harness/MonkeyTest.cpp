/*
 * Checks four parts of the harness: cutting an event list down to what a finding needs, reading
 * and writing the text form of a run, deciding whether two findings count as one, and a clock that
 * leaves out time spent waiting for a CPU. Two of these are tables of cases whose rows supply both
 * the input and the expected outcome. The clock test stands apart: it forks two child processes,
 * pins them to one CPU and gets its figures back through a pipe. It rests on Linux interfaces and
 * skips where they cannot be used.
 */
#include "engine/harness/Monkey.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

using play::PrintTo;

// One list to cut down. The list is 0, 1, 2 and so on up to size - 1, and needed is also the
// expected result, so it must be in ascending order.
struct ShrinkCase {
  std::string label;
  int size;
  std::vector<int> needed;  // the finding shows while all of these are kept
};

class MonkeyShrink : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(MonkeyShrink, KeepsOnlyTheEventsTheFindingNeeds) {
  const ShrinkCase& c = GetParam();
  std::vector<int> all(static_cast<size_t>(c.size));
  // Each event's value equals its position, so the numbers that survive tell which positions were
  // kept.
  std::iota(all.begin(), all.end(), 0);
  int trials = 0;
  // Stands in for replaying a run. With an empty needed list it returns true even for an empty
  // keep list, so the shrink has to go all the way down to nothing.
  auto fails = [&](const std::vector<int>& keep) {
    ++trials;
    for (int n : c.needed)
      if (std::find(keep.begin(), keep.end(), n) == keep.end()) return false;
    return true;
  };
  std::vector<int> got = ShrinkList(all, fails, 2000);
  EXPECT_EQ(got, c.needed);
  // In the largest case 4999 of 5000 events must go in fewer than 2000 trials, so a shrink that
  // drops one event per trial cannot pass; it has to drop them in groups.
  EXPECT_LT(trials, 2000);
}

// The label becomes part of the test name, so GoogleTest needs it to be unique in the suite and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MonkeyShrink,
                         ::testing::Values(ShrinkCase{"one_of_thousands", 5000, {4321}},
                                           ShrinkCase{"two_far_apart", 3000, {3, 2990}},
                                           ShrinkCase{"a_run_of_three", 800, {400, 401, 402}},
                                           ShrinkCase{"none_needed", 100, {}}),
                         [](const auto& info) { return info.param.label; });

TEST(MonkeyScript, ReadsBackWhatItWrites) {
  // Written exactly as the formatter prints it, with six decimals in the times, because the last
  // check compares the whole text. The first seed is the largest unsigned 64-bit value, which a
  // signed type or a double would not hold.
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
  // A start with no events under it is still kept, and the closing "# way home" line sets a flag
  // instead of adding an event.
  EXPECT_TRUE(script.starts[1].events.empty());
  EXPECT_TRUE(script.wayHome);
  EXPECT_EQ(script.scene, "6");
  EXPECT_EQ(FormatMonkeyScript(script), text);
}

TEST(MonkeyScript, RefusesBadLines) {
  MonkeyScript script;
  std::string error;
  EXPECT_FALSE(ParseMonkeyScript("0.5 tap 1 1\n", &script, &error)) << "event before a start";
  // A valid start comes first here, so the refusal is due to the tap line itself.
  EXPECT_FALSE(ParseMonkeyScript("# start 1\n0.5 tap 99999 1\n", &script, &error));
  EXPECT_FALSE(ParseMonkeyScript("# start x\n", &script, &error));
}

// The shrink keeps a finding only while the replay gives the same one: a slow frame does not
// turn into a quiet spell, nor one error line into another, while addresses and counts in a
// line may differ from run to run.
struct FindingCase {
  std::string label;
  std::string kindA, detailA, kindB, detailB;
  // Whether the two findings must give equal keys.
  bool same;
};

class MonkeyFinding : public ::testing::TestWithParam<FindingCase> {};

TEST_P(MonkeyFinding, ShrinkKeepsTheSameFinding) {
  const FindingCase& c = GetParam();
  // Compares the keys with each other and not with fixed text, so their format may change as long
  // as the same pairs stay equal.
  EXPECT_EQ(FindingKey(c.kindA, c.detailA) == FindingKey(c.kindB, c.detailB), c.same)
      << FindingKey(c.kindA, c.detailA) << " / " << FindingKey(c.kindB, c.detailB);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonkeyFinding,
    ::testing::Values(
        FindingCase{"slow_frame_is_not_a_quiet_spell", "hang",
                    "a frame took more than 2 s of CPU time", "hang",
                    "no scene change and no trace line for 120 s of game time", false},
        FindingCase{"busy_frame_is_not_a_blocked_one", "hang",
                    "a frame took more than 2 s of CPU time", "hang",
                    "a frame stood still for more than 60 s of its own time", false},
        FindingCase{"slow_frame_again", "hang", "a frame took more than 2 s of CPU time", "hang",
                    "a frame took more than 2 s of CPU time", true},
        FindingCase{"error_with_other_numbers", "error", "Sound index out of range: 0", "error",
                    "Sound index out of range: 12", true},
        FindingCase{"another_error_line", "error", "Sound index out of range: 0", "error",
                    "Preferences not saved: cannot write", false},
        FindingCase{"an_error_is_not_a_crash", "error", "signal 11", "crash", "signal 11", false},
        FindingCase{"sanitizer_report_at_other_addresses", "sanitizer report",
                    "==4242==ERROR: AddressSanitizer: heap-use-after-free on address "
                    "0x602000000014 at pc 0x55d1c3",
                    "sanitizer report",
                    "==977==ERROR: AddressSanitizer: heap-use-after-free on address "
                    "0x60b0000ff0a8 at pc 0x7fa2",
                    true},
        FindingCase{"another_sanitizer_report", "sanitizer report",
                    "==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020",
                    "sanitizer report",
                    "==4242==ERROR: AddressSanitizer: stack-overflow on address 0x6020", false},
        FindingCase{"dead_end_on_another_scene", "dead end",
                    "no way home from scene TicTacToe within 30 s", "dead end",
                    "no way home from scene CardMatch within 30 s", false}),
    [](const auto& info) { return info.param.label; });

// Keeps the fraction: 1500000 ns gives 1.5.
double Ms(long long ns) { return static_cast<double>(ns) / 1e6; }

// A frame that stands still is judged by the game's own time: a sleep or a blocked read counts
// in full, time another program held the CPU does not.
TEST(MonkeyOwnClock, CountsSleepingButNotWaitingForACpu) {
  if (!std::ifstream("/proc/self/schedstat")) GTEST_SKIP() << "the kernel reports no CPU waits";
  OwnClock sleep = OwnClock::Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // sleep_for blocks for at least the time asked, so the lower bound is firm. There is no upper
  // bound, since a thread may wake late.
  EXPECT_GE(Ms(sleep.ElapsedNs()), 150.0);

  // A busy program and the measuring one on the same CPU, the measuring one at the lowest
  // priority: it gets a sliver of the CPU, so 10 ms of work takes far longer on the wall.
  cpu_set_t one;
  CPU_ZERO(&one);
  // Picks from the CPUs this process may use. If it is confined to CPUs 4 to 7, the loop below
  // stops at 4, where a fixed CPU 0 would be refused.
  if (sched_getaffinity(0, sizeof one, &one) != 0) GTEST_SKIP() << "no CPU affinity";
  int cpu = 0;
  while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &one)) ++cpu;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  // Made before the forks, so that the worker inherits the write end.
  int pipeFd[2];
  ASSERT_EQ(pipe(pipeFd), 0);
  pid_t hog = fork();
  ASSERT_GE(hog, 0);
  if (hog == 0) {
    sched_setaffinity(0, sizeof one, &one);
    for (;;) __asm__ volatile("");  // busy, and not optimised away
  }
  // Ends the busy child on every way out of the test, including a failed ASSERT, which returns
  // early. The waitpid reaps it, so no zombie is left behind.
  struct EndHog {
    pid_t pid;
    ~EndHog() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } endHog{hog};
  pid_t worker = fork();
  ASSERT_GE(worker, 0);
  if (worker == 0) {
    sched_setaffinity(0, sizeof one, &one);
    setpriority(PRIO_PROCESS, 0, 19);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the hog is running
    OwnClock clock = OwnClock::Start();
    auto start = std::chrono::steady_clock::now();
    timespec cpu0{}, cpuNow{};
    // This clock advances only while the thread runs, so the loop does a fixed 10 ms of work
    // however long that takes on the wall. Going from 0 s 999000000 ns to 1 s 9000000 ns gives
    // 1000000000 - 990000000 = 10000000, which ends it.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    do {
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuNow);
    } while ((cpuNow.tv_sec - cpu0.tv_sec) * 1000000000LL + (cpuNow.tv_nsec - cpu0.tv_nsec) <
             10000000LL);
    // Own time first, wall time second; the parent unpacks them in that order.
    long long figures[2] = {clock.ElapsedNs(), std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                   std::chrono::steady_clock::now() - start)
                                                   .count()};
    ssize_t n = write(pipeFd[1], figures, sizeof figures);
    // Leaves without running destructors. The worker holds a copy of endHog, and a normal return
    // would kill the hog and carry on with the test runner in the child.
    _exit(n == sizeof figures ? 0 : 1);
  }
  close(pipeFd[1]);
  long long figures[2] = {0, 0};
  // Blocks until the worker has written, so the parent needs no delay of its own.
  ssize_t n = read(pipeFd[0], figures, sizeof figures);
  close(pipeFd[0]);
  int status = 0;
  waitpid(worker, &status, 0);
  ASSERT_EQ(n, static_cast<ssize_t>(sizeof figures));
  double own = Ms(figures[0]), wall = Ms(figures[1]);
  EXPECT_GE(own, 10.0) << "own time holds the work done";
  // With 12 ms of own time, the wall time must be above 24 ms. A clock that counted the wait for
  // the CPU would give nearly equal figures and fail.
  EXPECT_LT(own, wall / 2) << "own " << own << " ms of " << wall << " ms on the wall";
}

}  // namespace
}  // namespace eng
