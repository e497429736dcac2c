/*
 * Holds back an action until three digits have been typed correctly. Ask either runs the action at
 * once, drops it, or gives it to the current gate, which stores it in pending_ and shows a
 * question. Digit compares each key with answer_ at position typed_ and runs the stored action
 * after the last match, while Close discards it. Question text, dots and trace are all derived
 * from answer_ and typed_.
 */
#include "menus/ParentalGate.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"

eng::Ref<ParentalGate> ParentalGate::instance;
[[maybe_unused]] static const bool kInstanceKept =
    eng::RunState::Keep(ParentalGate::instance, "ParentalGate::instance");

namespace {
// Indexed by the digit itself, which is why "zero" is present although the keypad starts at 1.
const char* const kWords[] = {"zero", "one", "two",   "three", "four",
                              "five", "six", "seven", "eight", "nine"};

void Gate(const char* state, const std::string& question = "") {
  nlohmann::json fields{{"state", state}};
  if (!question.empty()) fields["question"] = question;
  eng::Trace::Emit("gate", fields);
}
}  // namespace

bool ParentalGate::Enabled() { return eng::Settings::GetBool("parentalGate", true); }

void ParentalGate::Ask(std::function<void()> action) {
  if (!action) return;
  if (!Enabled()) {
    action();
    return;
  }
  ParentalGate* gate = instance.get();
  if (!gate) {
    // No grown-up can be asked here, so the way out stays shut.
    eng::Debug::LogWarning("Parental gate: none on this screen; the link is not opened");
    return;
  }
  gate->Open(std::move(action));
}

void ParentalGate::OpenURL(const std::string& url) {
  Ask([url] { eng::Application::OpenURL(url); });
}

// The gate that woke last takes over as the one Ask uses.
void ParentalGate::Awake() { instance = this; }

bool ParentalGate::isOpen() const { return Panel && Panel->activeSelf(); }

void ParentalGate::Open(std::function<void()> action) {
  // There is one slot: opening the gate again replaces an action that is still waiting.
  pending_ = std::move(action);
  NewQuestion();
  if (Panel) Panel->SetActive(true);
  Gate("shown", Words());
}

std::string ParentalGate::Words() const {
  std::string words = kWords[answer_[0]];
  for (size_t i = 1; i < answer_.size(); ++i) words += std::string(", ") + kWords[answer_[i]];
  return words;
}

void ParentalGate::NewQuestion() {
  // The digits are drawn independently, so they may repeat. They have to stay within 1 to 9,
  // because the keypad offers nothing else.
  for (int& d : answer_) d = eng::Random::Range(1, 10);
  typed_ = 0;
  if (Question) Question->text = Words();
  ShowDots();
}

void ParentalGate::ShowDots() {
  // With typed_ at 2, dots 0 and 1 are lit and the third is dark.
  for (size_t i = 0; i < Dots.size(); ++i)
    if (Dots[i]) Dots[i]->SetActive(static_cast<int>(i) < typed_);
}

void ParentalGate::Digit(int n) {
  if (!isOpen()) return;
  PreSounds::Play(0);
  // typed_ is 0 to 2 here, as it returns to 0 after the last digit. For 7, 2, 5: typing 7 makes it
  // 1, and typing 3 next draws a new question and makes it 0.
  if (n != answer_[typed_]) {
    Gate("wrong");
    PreVibration::VibrationType(1);
    NewQuestion();
    Gate("shown", Words());
    return;
  }
  if (++typed_ < static_cast<int>(answer_.size())) {
    ShowDots();
    return;
  }
  Gate("passed");
  typed_ = 0;
  ShowDots();
  if (Panel) Panel->SetActive(false);
  // The action is moved out and the panel hidden before the call, so an action that itself calls
  // Ask can open the gate again without its new request being wiped.
  auto action = std::move(pending_);
  pending_ = nullptr;
  if (action) action();
}

void ParentalGate::Close() {
  if (!isOpen()) return;
  PreSounds::Play(0);
  PreVibration::VibrationType(1);
  pending_ = nullptr;
  if (Panel) Panel->SetActive(false);
  Gate("closed");
}

const eng::OpTable* ParentalGate::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("Digit", &ParentalGate::Digit).Add("Close", &ParentalGate::Close);
    return t;
  }();
  return &table;
}
