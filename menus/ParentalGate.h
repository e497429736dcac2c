// The grown-ups' gate in front of every way out of the game (the privacy page, the store page,
// the network settings, the pictures folder). A young child cannot pass it by tapping at random:
// it asks for three digits written in words ("seven, two, five") on a keypad of nine, and one
// wrong digit starts over with new words. Only a passed gate runs the action; closing it runs
// nothing. With the setting `parentalGate` false the action runs at once.
//
// Callers use the static entries; the gate of the current screen (built by the scene kit with
// every hub) shows its panel. A screen without one runs nothing while the gate is on.
//
// Traced as {"kind":"gate","state":...}: "shown" (with "question"), "wrong", "passed", "closed".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class ParentalGate : public eng::Component {
 public:
  static eng::Ref<ParentalGate> instance;

  // Runs action once a grown-up has passed the gate (at once when the gate is switched off).
  static void Ask(std::function<void()> action);
  // Ask, then open url in the system browser or opener.
  static void OpenURL(const std::string& url);
  // The `parentalGate` setting: true unless the settings file says false.
  static bool Enabled();

  eng::Ref<eng::GameObject> Panel;              // the popup with the keypad (hidden)
  eng::Ref<eng::Text> Question;                 // where the words go
  std::vector<eng::Ref<eng::GameObject>> Dots;  // one per digit typed so far

  void Awake() override;

  // The keypad's buttons, 1 to 9.
  void Digit(int n);
  // The close button: nothing runs.
  void Close();

  bool isOpen() const;
  // The digits the panel asks for now (tests play the grown-up with them).
  const std::array<int, 3>& Answer() const { return answer_; }

  const eng::OpTable* Ops() const override;

 private:
  void Open(std::function<void()> action);
  void NewQuestion();
  std::string Words() const;
  void ShowDots();

  std::function<void()> pending_;
  std::array<int, 3> answer_{};
  int typed_ = 0;
};
