/*
 * Runs the consent exchange as a chain of callbacks that ends in Decide, which stores and traces
 * the result. Start requests an update; its answer either decides at once or leads to
 * LoadConsentForm. The loaded form is shown only when consent is required, and its dismissal
 * decides last. Each callback resolves a reference to this object first and stops if it is gone.
 */
#include "ads/GDPRScript.h"

#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"

bool GDPRScript::CanRequestAds = false;
[[maybe_unused]] static const bool kGDPRScriptKept =
    eng::RunState::Keep(GDPRScript::CanRequestAds, "GDPRScript::CanRequestAds");

void GDPRScript::Decide(bool canRequest, const char* by) {
  CanRequestAds = canRequest;
  eng::Trace::Emit("consent", {{"what", "decided"}, {"canRequestAds", canRequest}, {"by", by}});
}

void GDPRScript::Start() { RequestConsent(); }

void GDPRScript::RequestConsent() {
  sdk::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  if (useDebugSettings)
    params.debugSettings = sdk::ConsentDebugSettings{sdk::DebugGeography::EEA, {testDeviceId}};
  // The service answers later; this object may be gone by then.
  eng::Ref<GDPRScript> self(this);
  sdk::ConsentInformation::Update(params, [self](std::optional<sdk::FormError> error) {
    if (GDPRScript* me = self.get()) me->OnConsentInfoUpdated(std::move(error));
  });
}

void GDPRScript::OnConsentInfoUpdated(std::optional<sdk::FormError> error) {
  if (error) {
    eng::Debug::LogError("Consent Info Update Failed: " + error->message);
    // A failed update ends the chain here: no form is loaded and the service is not asked for its
    // own verdict.
    Decide(true, "update-error");
    return;
  }
  if (sdk::ConsentInformation::IsConsentFormAvailable()) {
    LoadConsentForm();
    return;
  }
  // Without a form there is nothing to ask the player, so the service's current verdict stands.
  Decide(sdk::ConsentInformation::CanRequestAds(), "no-form");
}

void GDPRScript::LoadConsentForm() {
  eng::Ref<GDPRScript> self(this);
  sdk::ConsentForm::Load(
      [self](std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error) {
        GDPRScript* me = self.get();
        if (!me) return;
        if (error) {
          eng::Debug::LogError("Consent Form Load Failed: " + error->message);
          Decide(true, "load-error");
          return;
        }
        // The member keeps the form alive while it is on screen, after this callback has returned.
        me->_consentForm = std::move(form);
        if (sdk::ConsentInformation::ConsentStatus() == sdk::ConsentStatus::Required &&
            me->_consentForm) {
          me->_consentForm->Show([self](std::optional<sdk::FormError> e) {
            if (GDPRScript* again = self.get()) again->OnFormDismissed(std::move(e));
          });
          // The decision is left to OnFormDismissed, because the player has not answered yet.
          return;
        }
        Decide(sdk::ConsentInformation::CanRequestAds(), "not-required");
      });
}

void GDPRScript::OnFormDismissed(std::optional<sdk::FormError> error) {
  // A dismissal error is logged but does not settle the result; the service's verdict still does.
  if (error) eng::Debug::LogError("Consent Form Dismiss Error: " + error->message);
  Decide(sdk::ConsentInformation::CanRequestAds(), "dismissed");
}

const eng::OpTable* GDPRScript::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("RequestConsent", &GDPRScript::RequestConsent)
        .Add("LoadConsentForm", &GDPRScript::LoadConsentForm);
    return t;
  }();
  return &table;
}
