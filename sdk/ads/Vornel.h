// The local second ads network ("Vornel"): initialisation with a listener, then placements that
// load and show with listener callbacks. Supported on this device while
// "ads.secondNetworkSupported" is true; initialising answers "ads.initSeconds" later and fails
// without a network; loads take "ads.loadSeconds" and fill while "ads.fill" is true. A shown
// placement is a TestAdScreen; a placement whose id names a rewarded ad has the reward
// countdown, and closing it before the countdown ends reports it skipped. Listeners are held
// weakly: a listener that has gone gets no call.
#pragma once

#include <memory>
#include <string>

namespace sdk {

enum class VornelInitializationError { Unknown = 0, InternalError = 1, InvalidArgument = 2 };
enum class VornelLoadError { Unknown = 0, InitializeFailed = 1, NoFill = 2, Timeout = 3 };
enum class VornelShowError { Unknown = 0, NotInitialized = 1, NotReady = 2, AlreadyShowing = 3 };
enum class VornelShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };

class IVornelInitializationListener {
 public:
  virtual ~IVornelInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(VornelInitializationError error,
                                      const std::string& message) = 0;
};

class IVornelLoadListener {
 public:
  virtual ~IVornelLoadListener() = default;
  virtual void OnVornelAdsAdLoaded(const std::string& placementId) = 0;
  virtual void OnVornelAdsFailedToLoad(const std::string& placementId, VornelLoadError error,
                                       const std::string& message) = 0;
};

class IVornelShowListener {
 public:
  virtual ~IVornelShowListener() = default;
  virtual void OnVornelAdsShowFailure(const std::string& placementId, VornelShowError error,
                                      const std::string& message) = 0;
  virtual void OnVornelAdsShowStart(const std::string& placementId) = 0;
  virtual void OnVornelAdsShowClick(const std::string& placementId) = 0;
  virtual void OnVornelAdsShowComplete(const std::string& placementId,
                                       VornelShowCompletionState state) = 0;
};

class Vornel {
 public:
  static bool isInitialized();
  static bool isSupported();
  static void Initialize(const std::string& gameId, bool testMode,
                         std::weak_ptr<IVornelInitializationListener> listener);
  static void Load(const std::string& placementId, std::weak_ptr<IVornelLoadListener> listener);
  static void Show(const std::string& placementId, std::weak_ptr<IVornelShowListener> listener);
  static void Reset();
};

}  // namespace sdk
