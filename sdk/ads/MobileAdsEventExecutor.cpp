/*
 * Queues work from several threads under one mutex and runs it on the thread that calls
 * RunPending.
 */
#include "sdk/ads/MobileAdsEventExecutor.h"

#include "sdk/ads/AdsSandbox.h"

#include <mutex>
#include <vector>

namespace sdk {
namespace {
std::mutex& M() {
  static std::mutex m;
  return m;
}
std::vector<std::function<void()>>& Q() {
  static std::vector<std::function<void()>> q;
  return q;
}
}  // namespace

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(M());
  Q().push_back(std::move(action));
}

void MobileAdsEventExecutor::RunPending() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard<std::mutex> lock(M());
    // The swap empties the queue, and the actions run after the lock is released, so an action may
    // queue another for the next call.
    run.swap(Q());
  }
  for (auto& fn : run)
    if (fn) fn();
}

void MobileAdsEventExecutor::Reset() {
  std::lock_guard<std::mutex> lock(M());
  Q().clear();
}

}  // namespace sdk
