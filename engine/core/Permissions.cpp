/*
 * Keeps the set of denied permission names and answers from it; a name not in the set is granted.
 * Configure replaces the set, and a fresh run empties it.
 */
#include "engine/core/Permissions.h"

#include "engine/core/RunState.h"
#include "engine/core/Trace.h"

#include <set>

namespace eng {
namespace {

std::set<std::string>& Denied() {
  static std::set<std::string> denied;
  return denied;
}

[[maybe_unused]] const bool kPermissionsReset = RunState::Register(
    "Permissions", [] { Denied().clear(); }, RunState::Phase::Engine);

}  // namespace

bool Permissions::HasUserAuthorizedPermission(const std::string& name) {
  return Denied().count(name) == 0;
}

// Asking changes nothing: the answer is the one already configured, and it is only traced.
void Permissions::RequestUserPermission(const std::string& name) {
  const bool granted = HasUserAuthorizedPermission(name);
  Trace::Emit("permission", {{"name", name}, {"result", granted ? "granted" : "denied"}});
}

void Permissions::Configure(const nlohmann::json& settings) {
  Denied().clear();
  if (settings.is_null()) return;
  const char* problem = nullptr;
  // Names are gathered apart and stored only when the whole list is good. With ["a", 5], "a" is
  // not denied either, because the old set was already cleared and the new one is dropped. An
  // object without "denied" grants everything without a warning.
  std::set<std::string> denied;
  if (!settings.is_object()) {
    problem = "it is not an object";
  } else if (auto it = settings.find("denied"); it != settings.end()) {
    if (!it->is_array())
      problem = "\"denied\" is not a list";
    else
      for (const auto& name : *it) {
        if (!name.is_string()) {
          problem = "\"denied\" holds a value that is not a permission name";
          break;
        }
        denied.insert(name.get<std::string>());
      }
  }
  if (problem) {
    Debug::LogWarning(std::string("Ignoring the permissions settings: ") + problem +
                      "; every permission is granted");
    return;
  }
  Denied() = std::move(denied);
}

}  // namespace eng
