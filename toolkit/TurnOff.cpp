/*
 * Starts a real-time countdown on every enable, then deactivates its object.
 */
#include "toolkit/TurnOff.h"

#include "engine/core/GameObject.h"

void TurnOff::OnEnable() { StartCoroutine(HideLater()); }

eng::Routine TurnOff::HideLater() {
  co_await eng::WaitForSecondsRealtime{times};
  gameObject()->SetActive(false);
}
