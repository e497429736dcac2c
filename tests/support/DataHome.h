// The game's files in tests (preferences, analytics logs and pending events, pictures) go to a
// private temporary folder of the test process, never to the user's home: this process's
// XDG_DATA_HOME, set before any test runs and removed at exit, so the binaries a test starts
// use it too. Test processes running side by side would otherwise share one data directory and
// read each other's pending analytics events, and a run would fill the user's own files.
#pragma once

#include <string>

namespace testdata {

// The private folder (created when the test binary loads).
const std::string& Home();

// Empties it: every fresh run starts without files from an earlier test.
void Clear();

}  // namespace testdata
