/*
 * Calls a replaceable set-up function once, guarded by a static flag that every instance shares.
 */
#include "analytics/UserPropertySet.h"

#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "toolkit/PreAction.h"

bool UserPropertySet::AticeOnce = false;
[[maybe_unused]] static const bool kAticeOnceKept =
    eng::RunState::Keep(UserPropertySet::AticeOnce, "UserPropertySet::AticeOnce");
std::function<void()> UserPropertySet::SetElementsOfRandomBunbers =
    &PreAction::SetElementsOfRandomBunbers;

void UserPropertySet::Start() {
  if (AticeOnce) return;
  bool wired = static_cast<bool>(SetElementsOfRandomBunbers);
  if (wired)
    SetElementsOfRandomBunbers();
  else
    eng::Debug::LogWarning(
        "UserPropertySet: no random-number set-up is wired; the random records stay empty");
  // Set even when nothing was wired, so a function wired later does not run until the flag is
  // cleared.
  AticeOnce = true;
  eng::Trace::Emit("bytebrew", {{"what", "random-records-set-up"}, {"wired", wired}});
}
