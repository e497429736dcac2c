#include "tests/support/DataHome.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace testdata {
namespace {

namespace fs = std::filesystem;

struct Folder {
  std::string path;
  pid_t owner = 0;  // a forked child exits without removing its parent's folder

  Folder() {
    std::string pattern = (fs::temp_directory_path() / "duoplay-tests-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror(("tests: cannot make " + pattern).c_str());
      std::abort();
    }
    path = pattern;
    owner = ::getpid();
    ::setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~Folder() {
    if (path.empty() || ::getpid() != owner) return;
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

// Set before main, so that even a test without the fresh-run fixture writes nothing at home.
[[maybe_unused]] const bool kMade = !TheFolder().path.empty();

}  // namespace

const std::string& Home() { return TheFolder().path; }

void Clear() {
  const std::string& home = Home();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(home, ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace testdata
