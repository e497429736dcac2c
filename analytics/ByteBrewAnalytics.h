// The one place that reports to the analytics service: level progress, a few button presses
// and every full-screen advertisement shown. Lives on a kept-alive object of the start-up scene;
// a second copy destroys itself. Callers that may run without it (a scene started on its own)
// go through With(), which logs and skips instead of crashing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <utility>

enum class GameType { Game2D = 0, Game3D = 1 };

class ByteBrewAnalytics : public eng::Component {
 public:
  static eng::Ref<ByteBrewAnalytics> instance;

  GameType gameType = GameType::Game2D;  // editor-set
  std::string eventName;                 // "Scene" (2D) or "Level" (3D)

  // Calls fn(instance) when the component exists; otherwise logs a warning and returns false.
  template <class F>
  static bool With(F&& fn) {
    if (ByteBrewAnalytics* a = instance.get()) {
      std::forward<F>(fn)(*a);
      return true;
    }
    ReportMissing();
    return false;
  }

  void Awake() override;
  void Start() override;

  void PlayBtnPress();
  void RateUs();
  void RateUs(const std::string& sceneName);
  void ApplicationQuit(const std::string& sceneName);
  void ExtraCustomEvent(const std::string& eventName);

  void LevelStarted(const std::string& levelNumber);
  void LevelStarted(const std::string& modeName, const std::string& levelNumber);
  void LevelCompleted(const std::string& levelNumber);
  void LevelCompleted(const std::string& modeName, const std::string& levelNumber);
  void LevelFailed(const std::string& levelNumber);
  void LevelFailed(const std::string& modeName, const std::string& levelNumber);
  void LevelRestarted(const std::string& levelNumber);
  void LevelRestarted(const std::string& modeName, const std::string& levelNumber);

  void AdmobOpenAppShown();
  void ApplovinOpenAdShown();
  void AdmobIntersititalShown(const std::string& adLocation);
  void AdmobIntersititalShown(const std::string& adLocation, const std::string& unitId);
  void VornelIntersititalShown(const std::string& adLocation);
  void ApplovinIntersititalShown(const std::string& adLocation);
  void AdmobRewardedShown(const std::string& adLocation);
  void AdmobRewardedShown(const std::string& adLocation, const std::string& type);
  void VornelRewardedShown(const std::string& adLocation);
  void ApplovinRewardedShown(const std::string& adLocation);
  void IAPTrackingEvent();

  const eng::OpTable* Ops() const override;

 private:
  static void ReportMissing();
  void SetEventName();
  bool duplicate_ = false;
};

// The placeholder event holder of some scenes: two editor-set texts that nothing reads.
class ByteBrewEvents : public eng::Component {
 public:
  static eng::Ref<ByteBrewEvents> instance;  // the last one set up
  std::string EventStarted;
  std::string EventEnd;
  void Awake() override { instance = this; }
};
