/*
 * Keeps the registered scenes and the load request, and swaps one scene for another. The LoadScene
 * overloads only check the target and store its index; ProcessPendingLoad later has the World
 * destroy the old scene's objects, runs the builder between BeginBuild and EndBuild, then calls
 * the listeners. LoadImmediately does both steps in one call. All of it works on one shared state,
 * so a scene must be registered before it can be requested.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

#include <map>
#include <optional>
#include <vector>

namespace eng {
namespace {

struct SceneInfo {
  std::string name;
  SceneManager::Builder build;
};

struct SceneState {
  std::map<int, SceneInfo> scenes;
  // One slot, so a later request replaces one still waiting: LoadScene(1) then LoadScene(2) in the
  // same frame loads only 2.
  std::optional<int> pending;
  int active = -1;
  std::string activeName;
  std::vector<std::pair<int, std::function<void(int, const std::string&)>>> listeners;
  int nextListener = 1;
};

SceneState& S() {
  static SceneState s;
  return s;
}

// The build list goes too: the game (or a test) registers its scenes again after a reset.
[[maybe_unused]] const bool kSceneManagerReset = RunState::Register(
    "SceneManager", [] { S() = SceneState{}; }, RunState::Phase::Engine);

}  // namespace

void SceneManager::Register(int index, std::string name, Builder build) {
  S().scenes[index] = {std::move(name), std::move(build)};
}

// Drops the pending index along with the scenes, since ProcessPendingLoad looks it up with at(),
// which throws on a missing key. Listeners stay registered.
void SceneManager::ClearRegistry() {
  S().scenes.clear();
  S().pending.reset();
  S().active = -1;
  S().activeName.clear();
}

void SceneManager::LoadScene(int index) {
  if (!S().scenes.count(index)) {
    Debug::LogError("Cannot load scene " + std::to_string(index) +
                    ": no scene has that build index; nothing was loaded");
    return;
  }
  S().pending = index;
}

void SceneManager::LoadScene(std::string_view name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Debug::LogError("Cannot load scene \"" + std::string(name) +
                    "\": no scene of that name is in the build list; nothing was loaded");
    return;
  }
  S().pending = index;
}

bool SceneManager::loadPending() { return S().pending.has_value(); }

bool SceneManager::LoadImmediately(int index) {
  if (!S().scenes.count(index)) {
    Debug::LogError("Cannot load scene " + std::to_string(index) +
                    ": no scene has that build index; nothing was loaded");
    return false;
  }
  S().pending = index;
  ProcessPendingLoad();
  return true;
}

bool SceneManager::BuildDiscarded(
    int index, const std::function<void(const std::vector<GameObject*>&)>& look) {
  auto it = S().scenes.find(index);
  if (it == S().scenes.end()) return false;
  if (it->second.build) World::Get().BuildDiscarded(it->second.build, look);
  return true;
}

void SceneManager::ProcessPendingLoad() {
  if (!S().pending) return;
  int index = *S().pending;
  // Cleared before the build, so a LoadScene call made by the builder or a listener is kept for
  // the next ProcessPendingLoad.
  S().pending.reset();
  World& w = World::Get();
  w.DestroySceneObjects();
  const SceneInfo& info = S().scenes.at(index);
  S().active = index;
  S().activeName = info.name;
  w.BeginBuild();
  if (info.build) info.build();
  Trace::Emit("scene", {{"index", index}, {"name", info.name}});
  w.EndBuild();
  // Walks a copy, so a listener may add or remove listeners meanwhile; one removed during the walk
  // is still called this time.
  auto listeners = S().listeners;
  for (auto& [id, fn] : listeners) fn(index, info.name);
}

int SceneManager::activeSceneIndex() { return S().active; }
std::string SceneManager::activeSceneName() { return S().activeName; }

// With indices 0, 1 and 3 registered, this returns 2.
int SceneManager::sceneCountInBuildSettings() {
  // Build indices run from 0 without gaps; a gap ends the list.
  int n = 0;
  while (S().scenes.count(n)) ++n;
  return n;
}

std::string SceneManager::GetScenePathByBuildIndex(int index) {
  auto it = S().scenes.find(index);
  return it == S().scenes.end() ? std::string() : "scenes/" + it->second.name + ".scene";
}

int SceneManager::BuildIndexOf(std::string_view name) {
  // The map runs in index order, so when two scenes share a name the lowest index wins.
  for (auto& [i, info] : S().scenes)
    if (info.name == name) return i;
  return -1;
}

int SceneManager::AddLoadedListener(std::function<void(int, const std::string&)> fn) {
  int id = S().nextListener++;
  S().listeners.emplace_back(id, std::move(fn));
  return id;
}

void SceneManager::RemoveLoadedListener(int id) {
  std::erase_if(S().listeners, [id](auto& p) { return p.first == id; });
}

}  // namespace eng
