// The settings file given with --config (JSON). Services read their settings from it by a
// dotted path ("analytics.remoteConfigPath"); a missing value reads as the default.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace eng {

class Settings {
 public:
  // Loads the file; false (with the reason in `error`) when it cannot be read or parsed.
  static bool Load(const std::string& path, std::string* error = nullptr);
  static void Set(nlohmann::json root);
  static const nlohmann::json& Root();
  // The value at a dotted path, or nullptr json when absent.
  static const nlohmann::json& At(std::string_view dottedPath);
  static std::string GetString(std::string_view path, const std::string& def = "");
  static double GetNumber(std::string_view path, double def = 0);
  // A whole number from min to max; anything else (text, 2.5, 3e9) is reported as an error
  // and reads as `def`. An absent value reads as `def` quietly.
  static int GetWhole(std::string_view path, int def, int min, int max);
  static bool GetBool(std::string_view path, bool def = false);
  // Sets the value at a dotted path, creating the objects on the way (a value that is not an
  // object on the way is replaced). Readers see it at their next read.
  static void SetAt(std::string_view dottedPath, nlohmann::json value);
};

}  // namespace eng
