// The build list of scenes. A scene is a builder function that creates its objects and sets
// their values; a load replaces the current scene at the end of the frame, keeping kept-alive
// objects. Each completed load is traced as kind "scene".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void Register(int buildIndex, std::string name, Builder build);
  static void ClearRegistry();

  // Requests a single-scene load, carried out at the end of the frame. An invalid index or
  // name logs an error and loads nothing.
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  // Loads at once (start-up and tests, outside a frame).
  static bool LoadImmediately(int buildIndex);
  // Runs the builder of the scene at that index with its objects thrown away unwoken
  // (World::BuildDiscarded): what it loads is then loaded ahead of the scene. False for an
  // index outside the build list. `look` sees the objects made just before they go.
  static bool BuildDiscarded(int buildIndex,
                             const std::function<void(const std::vector<GameObject*>&)>& look = {});
  // Carries out a requested load; the frame loop calls it at the end of the frame.
  static void ProcessPendingLoad();
  static bool loadPending();

  static int activeSceneIndex();
  static std::string activeSceneName();
  static int sceneCountInBuildSettings();
  // "scenes/<Name>.scene" for a registered index, empty otherwise.
  static std::string GetScenePathByBuildIndex(int buildIndex);
  static int BuildIndexOf(std::string_view name);  // -1 when none

  // Called after every completed load with the new scene's index and name.
  static int AddLoadedListener(std::function<void(int, const std::string&)> fn);
  static void RemoveLoadedListener(int id);
};

}  // namespace eng
