/*
 * Mirrors a stored number into a text and switches a button and its bar between two states. Update
 * reads the number again each frame, ReActive sets the usable state and OffBAr the blocked one.
 * StartPower passes through its callback and ends in ReActive, so a press leaves the button
 * usable.
 */
#include "games/toybox/PowerActive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace {
constexpr const char* kPowersKey = "Powers";
}

void PowerActive::Start() {
  ShowPowers();
  Invoke("ReActive", 0.1f);
}

void PowerActive::Update() { ShowPowers(); }

void PowerActive::ShowPowers() {
  TotalPower = eng::PlayerPrefs::GetInt(kPowersKey);
  if (eng::Text* tx = TotalPowertx.get()) tx->text = std::to_string(TotalPower);
  // shown_ starts at -1, so a first reading of 0 is already traced; after that an unchanged number
  // adds no record.
  if (TotalPower != shown_) {
    shown_ = TotalPower;
    TraceState("count");
  }
}

void PowerActive::ReActive() {
  if (eng::Button* b = PowerInterButton.get()) b->setInteractable(true);
  if (eng::Slider* bar = Bar.get()) bar->gameObject()->SetActive(false);
  TraceState("ready");
  // Reads the store again because TotalPower is only as fresh as the last ShowPowers. EndAction is
  // tested because calling an empty std::function throws.
  if (eng::PlayerPrefs::GetInt(kPowersKey) > 0 && EndAction) EndAction();
}

void PowerActive::OffBAr() {
  if (eng::Slider* bar = Bar.get()) bar->gameObject()->SetActive(false);
  if (eng::Button* b = PowerInterButton.get()) b->setInteractable(false);
  TraceState("off");
}

void PowerActive::StartPower() {
  TraceState("start");
  if (StartACtion) StartACtion();
  ReActive();
}

void PowerActive::TraceState(const char* state) const {
  eng::Trace::Emit("toybox", {{"event", "power"}, {"state", state}, {"powers", TotalPower}});
}

const eng::OpTable* PowerActive::Ops() const {
  static eng::OpTable t = eng::OpTable()
                              .Add("StartPower", &PowerActive::StartPower)
                              .Add("ReActive", &PowerActive::ReActive)
                              .Add("OffBAr", &PowerActive::OffBAr);
  return &t;
}
