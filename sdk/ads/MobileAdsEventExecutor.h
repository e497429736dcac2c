// The ads service's main-thread dispatcher: a callback that arrives on a worker thread hands
// its work here, and the work runs on the main thread at the next engine update (before the
// components' updates). The only shared state between threads in the game lives here.
#pragma once

#include <functional>

namespace sdk {

class MobileAdsEventExecutor {
 public:
  // Safe to call from any thread.
  static void ExecuteInUpdate(std::function<void()> action);
  // Main thread: runs the actions handed in so far, in order. AdsSandbox::Tick calls it.
  static void RunPending();
  static void Reset();
};

}  // namespace sdk
