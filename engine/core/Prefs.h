// Stored preferences: small typed values the game keeps between runs (progress, sound
// settings). One JSON file in the data directory, written atomically and batched to at
// most one write per frame (in a window, by a writer thread).
#pragma once

#include <string>

namespace eng {

class PlayerPrefs {
 public:
  // Loads `<dataDir>/prefs.json`, creating the directory if needed. A leftover
  // `prefs.json.tmp` from an interrupted write is discarded; an unreadable file is moved
  // aside to `prefs.json.corrupt-<n>` and the game starts with empty preferences.
  // Opening again first closes the current file. Without Open, everything stays in memory.
  static void Open(const std::string& dataDir);
  // Final write (when something changed), then back to empty, in-memory preferences.
  static void Close();

  static bool HasKey(const std::string& key);  // whatever the type it holds
  // A missing key, or one holding another type, reads as `def`.
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0.f);
  static std::string GetString(const std::string& key, const std::string& def = "");
  // Setting a key replaces whatever it held, of any type.
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes now if a file is open (even when nothing changed).
  static void Save();
  // Called by the engine once at the end of every frame: writes only if something changed.
  static void FlushIfDirty();
  // Whether FlushIfDirty hands the write to a writer thread instead of making it in the frame
  // (a window: the write and its syncs can take a frame 10-100 ms). Writes stay in order, a
  // failure is logged from the frame after it, and Save and Close still write at once, after
  // the writer's. Off in a fresh run.
  static void SetWriteBehind(bool behind);

  // Successful file writes since start; tests use it to see batching.
  static int WriteCount();
};

}  // namespace eng
