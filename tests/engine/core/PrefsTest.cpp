#include "engine/core/Prefs.h"

#include "engine/core/Trace.h"

#include "tests/support/Play.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// A fresh data directory per test; preferences closed (memory only) on both sides.
class PrefsTest : public play::FreshRun {
 protected:
  void SetUp() override {
    play::FreshRun::SetUp();
    PlayerPrefs::Close();
    dir_ = fs::path(::testing::TempDir()) /
           ("prefs-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    Trace::StartCapture();
  }
  void TearDown() override {
    play::FreshRun::TearDown();
    PlayerPrefs::Close();
    fs::remove_all(dir_);
  }
  fs::path file() const { return dir_ / "prefs.json"; }
  fs::path dir_;
};

TEST_F(PrefsTest, ValuesOfEveryTypeSurviveAReopen) {
  PlayerPrefs::Open((dir_ / "nested" / "data").string());  // creates missing directories
  PlayerPrefs::SetInt("stars", 42);
  PlayerPrefs::SetInt("min", INT_MIN);
  PlayerPrefs::SetInt("max", INT_MAX);
  PlayerPrefs::SetFloat("volume", 0.1f);
  PlayerPrefs::SetFloat("tiny", 1e-38f);
  PlayerPrefs::SetFloat("nan", std::nanf(""));
  PlayerPrefs::SetFloat("inf", -INFINITY);
  PlayerPrefs::SetString("name", "Zoë \"the\" 🦊\n");
  PlayerPrefs::SetString("empty", "");
  PlayerPrefs::SetInt("changes", 1);
  PlayerPrefs::SetString("changes", "now text");  // replaced, type and all
  PlayerPrefs::Close();

  PlayerPrefs::Open((dir_ / "nested" / "data").string());
  EXPECT_EQ(PlayerPrefs::GetInt("stars"), 42);
  EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
  EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);  // bit-exact, not just close
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-38f);
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -INFINITY);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoë \"the\" 🦊\n");
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  EXPECT_EQ(PlayerPrefs::GetString("changes"), "now text");
  EXPECT_EQ(PlayerPrefs::GetInt("changes", 7), 7);
  EXPECT_TRUE(Trace::OfKind("log").empty()) << "a clean round trip logs nothing";
}

TEST_F(PrefsTest, FileIsOneObjectOfTypedEntries) {
  PlayerPrefs::Open(dir_.string());
  PlayerPrefs::SetInt("a", 3);
  PlayerPrefs::SetFloat("b", 0.5f);
  PlayerPrefs::SetString("c", "x");
  PlayerPrefs::Save();
  auto j = nlohmann::json::parse(ReadFile(file()));
  EXPECT_EQ(j, nlohmann::json::parse(R"({"a": {"type": "int", "value": 3},
                                          "b": {"type": "float", "value": 0.5},
                                          "c": {"type": "string", "value": "x"}})"));
}

// Reads follow the stored type; missing or other-typed keys give the default.
TEST_F(PrefsTest, TypedReadsDefaultsAndDeletion) {
  // No Open: memory only, and Save must not touch the disk.
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("k"), 0.f);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("k", -5), -5);

  PlayerPrefs::SetFloat("k", 2.5f);
  EXPECT_TRUE(PlayerPrefs::HasKey("k"));
  EXPECT_EQ(PlayerPrefs::GetFloat("k"), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("k", 9), 9) << "a float is not read as an int";
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");

  PlayerPrefs::SetInt("k", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.f), -1.f) << "an int is not read as a float";

  PlayerPrefs::SetString("other", "v");
  PlayerPrefs::DeleteKey("k");
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
  EXPECT_TRUE(PlayerPrefs::HasKey("other"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("other"));

  int writes = PlayerPrefs::WriteCount();
  PlayerPrefs::SetInt("k", 1);
  PlayerPrefs::Save();
  PlayerPrefs::FlushIfDirty();
  EXPECT_EQ(PlayerPrefs::WriteCount(), writes);
}

TEST_F(PrefsTest, FlushWritesOncePerDirtyFrameOnly) {
  PlayerPrefs::Open(dir_.string());
  const int start = PlayerPrefs::WriteCount();
  PlayerPrefs::FlushIfDirty();
  EXPECT_EQ(PlayerPrefs::WriteCount(), start) << "nothing changed since open";
  EXPECT_FALSE(fs::exists(file()));

  for (int i = 0; i < 50; ++i) PlayerPrefs::SetInt("score", i);
  PlayerPrefs::SetString("name", "a");
  PlayerPrefs::FlushIfDirty();
  EXPECT_EQ(PlayerPrefs::WriteCount(), start + 1) << "a frame of changes is one write";
  PlayerPrefs::FlushIfDirty();
  EXPECT_EQ(PlayerPrefs::WriteCount(), start + 1);

  // Writing what is already stored, or deleting what is not there, changes nothing.
  PlayerPrefs::SetInt("score", 49);
  PlayerPrefs::SetString("name", "a");
  PlayerPrefs::DeleteKey("missing");
  PlayerPrefs::FlushIfDirty();
  EXPECT_EQ(PlayerPrefs::WriteCount(), start + 1);

  PlayerPrefs::DeleteKey("name");
  PlayerPrefs::FlushIfDirty();
  EXPECT_EQ(PlayerPrefs::WriteCount(), start + 2);
  PlayerPrefs::Close();  // clean: no final write
  EXPECT_EQ(PlayerPrefs::WriteCount(), start + 2);
}

// A window's frames hand their writes to a writer thread: the file still ends up holding what
// an in-frame write would have written, byte for byte, once the writer is done (a later frame,
// Save, Close), and switching back waits for it.
TEST_F(PrefsTest, WritesHandedToTheWriterEndAsTheInFrameWritesWould) {
  const fs::path inFrame = dir_ / "in-frame", behind = dir_ / "behind";
  for (const fs::path& d : {inFrame, behind}) {
    PlayerPrefs::Open(d.string());
    PlayerPrefs::SetWriteBehind(d == behind);
    for (int frame = 0; frame < 30; ++frame) {
      PlayerPrefs::SetInt("frame", frame);
      PlayerPrefs::SetString("name", "frame " + std::to_string(frame % 7));
      PlayerPrefs::FlushIfDirty();
    }
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::SetWriteBehind(false);  // waits for the writer
    EXPECT_EQ(PlayerPrefs::GetInt("frame"), 29);
  }
  EXPECT_EQ(ReadFile(behind / "prefs.json"), ReadFile(inFrame / "prefs.json"));
  EXPECT_FALSE(fs::exists(behind / "prefs.json.tmp"));

  // A change handed over just before Close is in the file Close leaves.
  PlayerPrefs::SetWriteBehind(true);
  PlayerPrefs::SetInt("last", 1);
  PlayerPrefs::FlushIfDirty();
  PlayerPrefs::Close();
  PlayerPrefs::Open(behind.string());
  EXPECT_EQ(PlayerPrefs::GetInt("last"), 1);
  EXPECT_TRUE(Trace::OfKind("log").empty());
}

// A write the writer cannot make is reported on the main thread, once, and retried by the
// frames after it until the disk takes it again.
TEST_F(PrefsTest, AFailedWriteBehindIsLoggedOnceAndRetried) {
  PlayerPrefs::Open(dir_.string());
  PlayerPrefs::SetWriteBehind(true);
  fs::remove_all(dir_);  // the data folder went away under the game
  for (int frame = 0; frame < 3; ++frame) {
    PlayerPrefs::SetInt("score", frame);
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::SetWriteBehind(false);  // waits for the writer and takes its result
    PlayerPrefs::SetWriteBehind(true);
  }
  auto errors = play::LogLines("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Preferences not saved"), std::string::npos);
  fs::create_directories(dir_);
  const int before = PlayerPrefs::WriteCount();
  PlayerPrefs::FlushIfDirty();  // still dirty: handed over again
  PlayerPrefs::SetWriteBehind(false);
  EXPECT_EQ(PlayerPrefs::WriteCount(), before + 1);
  EXPECT_NE(ReadFile(file()).find("\"score\""), std::string::npos);
}

TEST_F(PrefsTest, InterruptedWriteLeavesTheLastGoodFile) {
  PlayerPrefs::Open(dir_.string());
  PlayerPrefs::SetInt("level", 4);
  PlayerPrefs::Save();
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp")) << "the temp file is renamed, not left";
  PlayerPrefs::Close();

  // A run that died between writing the temp file and renaming it.
  WriteFile(dir_ / "prefs.json.tmp", R"({"level": {"type": "int", "val)");
  PlayerPrefs::Open(dir_.string());
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
  EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
  EXPECT_TRUE(Trace::OfKind("log").empty()) << "a routine recovery, not damage";
  PlayerPrefs::SetInt("level", 5);
  PlayerPrefs::Close();
  PlayerPrefs::Open(dir_.string());
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideAndPrefsStartEmpty) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty file", ""},
      {"binary bytes", std::string("\x89PNG\0\xff\xfe{\"a\"", 11)},
      {"a number beyond a double", R"({"a": {"type": "float", "value": 1e400}})"},
      {"nested 100000 deep", R"({"a": {"type": "int", "value": )" + std::string(100000, '[')},
      {"truncated JSON", R"({"a": {"type": "int", "value": 1)"},
      {"not an object", "[1, 2]"},
      {"entry not an object", R"({"a": 5})"},
      {"entry without value", R"({"a": {"type": "int"}})"},
      {"unknown type", R"({"a": {"type": "bool", "value": true}})"},
      {"int holding text", R"({"a": {"type": "int", "value": "7"}})"},
      {"int holding a fraction", R"({"a": {"type": "int", "value": 1.5}})"},
      {"int out of range", R"({"a": {"type": "int", "value": 3000000000}})"},
      {"float holding text", R"({"a": {"type": "float", "value": "half"}})"},
      // Keys load in sorted order, so the good "a" is read before the bad "z".
      {"string holding a number",
       R"({"a": {"type": "int", "value": 1}, "z": {"type": "string", "value": 3}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile(file(), c.text);
    Trace::ClearCaptured();

    PlayerPrefs::Open(dir_.string());
    EXPECT_FALSE(PlayerPrefs::HasKey("a")) << "nothing from a damaged file, not even half";
    EXPECT_FALSE(fs::exists(file()));
    const fs::path aside = dir_ / "prefs.json.corrupt-1";
    EXPECT_EQ(ReadFile(aside), c.text) << "the damaged file is kept as it was";
    auto logs = Trace::OfKind("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["level"], "info");
    const std::string text = logs[0]["text"];
    EXPECT_NE(text.find(file().string()), std::string::npos) << text;
    EXPECT_NE(text.find(aside.string()), std::string::npos) << text;

    // The game goes on and saves a fresh file.
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Close();
    EXPECT_TRUE(fs::exists(file()));
  }
}

// A file too large to be preferences, a FIFO (opening it would wait for a writer for ever) and
// a directory are moved aside unread, and the game starts with empty preferences.
TEST_F(PrefsTest, HugeAndSpecialFilesAreMovedAsideUnread) {
  const struct {
    const char* what;
    void (*make)(const fs::path&);
  } cases[] = {
      {"100 MB",
       [](const fs::path& p) {
         WriteFile(p, R"({"a": {"type": "int", "value": 1}})");
         fs::resize_file(p, 100u * 1024u * 1024u);
       }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(file());
    Trace::ClearCaptured();
    PlayerPrefs::Open(dir_.string());
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir_ / "prefs.json.corrupt-1")));
    ASSERT_EQ(Trace::OfKind("log").size(), 1u);
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir_.string());
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    PlayerPrefs::Close();
  }
}

TEST_F(PrefsTest, SecondCorruptionDoesNotOverwriteTheFirst) {
  fs::create_directories(dir_);
  WriteFile(file(), "first");
  PlayerPrefs::Open(dir_.string());
  PlayerPrefs::Close();
  WriteFile(file(), "second");
  PlayerPrefs::Open(dir_.string());
  EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-1"), "first");
  EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-2"), "second");
}

}  // namespace
}  // namespace eng
