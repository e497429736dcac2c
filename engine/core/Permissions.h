// Run-time permissions as a desktop store: everything is granted unless the settings
// file denies it, so tests and runs can play the "user said no" paths.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace eng {

class Permissions {
 public:
  static constexpr const char* kExternalStorageRead = "android.permission.READ_EXTERNAL_STORAGE";
  static constexpr const char* kExternalStorageWrite = "android.permission.WRITE_EXTERNAL_STORAGE";
  static constexpr const char* kReadMediaImages = "android.permission.READ_MEDIA_IMAGES";

  static bool HasUserAuthorizedPermission(const std::string& name);
  // Answers at once; traced as kind "permission" with "name" and "result":
  // "granted" | "denied".
  static void RequestUserPermission(const std::string& name);
  // Takes the "permissions" member of the settings: {"denied": ["android.permission...."]}.
  // Replaces the previous configuration; null grants everything; a malformed value logs a
  // warning and grants everything.
  static void Configure(const nlohmann::json& settings);
};

}  // namespace eng
