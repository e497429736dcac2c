/*
 * Decides whether the rating popup may appear, builds it and takes its answer. Counted events
 * raise a counter; a request compares it with the needed number and, when allowed, builds a canvas
 * with a question and two buttons. Either button leads to Answer(), which removes the popup. All
 * of this works on one shared State, whose `shown` flag outlives the popup and so limits it to one
 * per run.
 */
#include "sdk/rating/RatingPrompt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/Settings.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

#include <optional>

namespace sdk {
namespace {

// Over the game's canvases and below the other services' overlays.
constexpr int kCanvasOrder = 900;

struct State {
  std::optional<int> needed;  // read from the settings at first use
  int count = 0;
  bool shown = false;
  // The popup can go with its scene without an answer, so showing() checks the object each time
  // and does not rely on `shown`.
  eng::Ref<eng::GameObject> popup;
};

// A local static is built at the first call, so it is ready even for code that runs during static
// initialisation.
State& S() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kRatingPromptReset =
    eng::RunState::Register("sdk::RatingPrompt", [] { RatingPrompt::Reset(); });

eng::RectTransform* Rect(eng::GameObject* o) {
  return static_cast<eng::RectTransform*>(o->transform());
}

// Builds one picture button at the bottom centre of the panel, moved sideways by `x`. At -110 and
// 110 the centres are 220 apart; with a width of 140 that leaves a gap of 80.
eng::Button* AddAnswer(eng::GameObject* panel, const std::string& name, const std::string& picture,
                       float x, bool likes) {
  eng::GameObject* o = eng::UI::CreateObject(name, panel);
  Rect(o)->Anchor({0.5f, 0}, {x, 40});
  Rect(o)->SetSize({140, 140});
  auto* img = o->AddComponent<eng::Image>();
  img->SetSprite(picture);
  img->preserveAspect = true;
  auto* button = o->AddComponent<eng::Button>();
  button->targetGraphic = img;
  button->AddListener([likes] { RatingPrompt::Answer(likes); });
  return button;
}

eng::GameObject* MakePopup() {
  eng::Canvas* canvas = eng::UI::CreateCanvas("RatingPrompt", kCanvasOrder);
  eng::GameObject* root = canvas->gameObject();
  eng::GameObject* veil = eng::UI::CreateObject("Veil", root);
  Rect(veil)->Stretch();
  veil->AddComponent<eng::Image>()->setColor({0, 0, 0, 0.5f});  // keeps taps off the game

  eng::GameObject* panel = eng::UI::CreateObject("Panel", root);
  Rect(panel)->Anchor({0.5f, 0.5f});
  Rect(panel)->SetSize({640, 380});
  auto* body = panel->AddComponent<eng::Image>();
  body->setColor(eng::Color::Hex(0xFFF8E1));
  body->cornerRadius = 48;
  body->outlineWidth = 6;
  body->shadowOffset = {0, -10};

  eng::GameObject* question = eng::UI::CreateObject("Question", panel);
  Rect(question)->Anchor({0.5f, 1}, {0, -40});
  Rect(question)->SetSize({560, 140});
  auto* text = question->AddComponent<eng::Text>();
  text->text = RatingPrompt::kQuestion;
  text->fontSize = 52;
  text->outlineWidth = 4;
  text->setColor(eng::Color::white());

  AddAnswer(panel, "Yes", "ui/button_yes.svg", -110, true);
  AddAnswer(panel, "No", "ui/button_no.svg", 110, false);
  return root;
}

}  // namespace

// Takes `n` as given, without the range used for the setting: with 0 the first request shows the
// prompt.
void RatingPrompt::SetEventsBeforePrompt(int n) { S().needed = n; }

int RatingPrompt::eventsBeforePrompt() {
  State& s = S();
  if (!s.needed)
    s.needed = eng::Settings::GetWhole("rating.eventsBeforePrompt", kDefaultEventsBeforePrompt, 1,
                                       kMaxEventsBeforePrompt);
  return *s.needed;
}

void RatingPrompt::CountCustomEvent(const std::string& name) {
  State& s = S();
  ++s.count;
  eng::Trace::Emit("rating-prompt", {{"call", "event"}, {"name", name}, {"count", s.count}});
}

int RatingPrompt::eventCount() { return S().count; }

bool RatingPrompt::RequestPrompt() {
  State& s = S();
  int needed = eventsBeforePrompt();
  // "already-shown" is tested first, so it wins whatever the count. With 3 needed, a request at
  // count 2 gives "too-few-events", at 3 "shown", and later ones "already-shown".
  const char* decision = s.shown ? "already-shown" : s.count < needed ? "too-few-events" : "shown";
  eng::Trace::Emit(
      "rating-prompt",
      {{"call", "request"}, {"decision", decision}, {"count", s.count}, {"needed", needed}});
  // Repeats the conditions behind `decision`; change both together, or the trace will no longer
  // match what happens.
  if (s.shown || s.count < needed) return false;
  s.shown = true;
  s.popup = MakePopup();
  return true;
}

bool RatingPrompt::showing() {
  eng::GameObject* p = S().popup.get();
  return p && !p->destroyed() && p->activeSelf();
}

bool RatingPrompt::shownThisRun() { return S().shown; }

// The answer itself goes only into the trace. `shown` stays set, so closing the popup does not
// allow another.
void RatingPrompt::Answer(bool likesIt) {
  State& s = S();
  eng::Trace::Emit("rating-prompt", {{"call", "answer"}, {"likes", likesIt}});
  if (eng::GameObject* p = s.popup.get()) eng::GameObject::Destroy(p);
  s.popup.reset();
}

// Replacing the whole State also empties `needed`, which makes the next call read the setting
// again.
void RatingPrompt::Reset() { S() = State{}; }

}  // namespace sdk
