/*
 * Shows the consent panel until an answer is stored and opens or closes the privacy panel on
 * request. Accept and Decline share Answer, which stores the value before hiding the panel, so the
 * next Start finds the key. ShowPanel does the switching and tracing for both panels.
 */
#include "ads/ConcentAndPolicy.h"

#include "engine/core/Prefs.h"
#include "engine/core/Trace.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"

namespace {
void ShowPanel(const eng::Ref<eng::GameObject>& panel, const char* what, bool on) {
  if (eng::GameObject* p = panel.get()) p->SetActive(on);
  // The trace is written even when the panel reference is empty, so it records the requested state
  // and not proof of a visible panel.
  eng::Trace::Emit("consent", {{"what", what}, {"state", on ? "shown" : "hidden"}});
}
}  // namespace

void ConcentAndPolicy::Start() {
  // Presence alone counts: a stored decline (0) keeps the panel away as an accept does.
  ShowPanel(consentPanel, "consent-panel", !eng::PlayerPrefs::HasKey("ConsentSet"));
}

void ConcentAndPolicy::Answer(int value, const char* what) {
  PreSounds::Play(0);
  PreVibration::VibrationType(1);
  eng::PlayerPrefs::SetInt("ConsentSet", value);
  eng::Trace::Emit("consent", {{"what", what}});
  ShowPanel(consentPanel, "consent-panel", false);
}

void ConcentAndPolicy::Accept() { Answer(1, "accept"); }
void ConcentAndPolicy::Decline() { Answer(0, "decline"); }

void ConcentAndPolicy::ShowPrivacy() {
  PreSounds::Play(0);
  ShowPanel(privacyPanel, "privacy-panel", true);
}

void ConcentAndPolicy::PrivacyOkay() {
  PreSounds::Play(0);
  ShowPanel(privacyPanel, "privacy-panel", false);
}

const eng::OpTable* ConcentAndPolicy::Ops() const {
  static const eng::OpTable table = [] {
    using C = ConcentAndPolicy;
    eng::OpTable t;
    t.Add("Accept", &C::Accept)
        .Add("Decline", &C::Decline)
        .Add("ShowPrivacy", &C::ShowPrivacy)
        .Add("PrivacyOkay", &C::PrivacyOkay);
    return t;
  }();
  return &table;
}
