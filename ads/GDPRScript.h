// A stand-alone requester of the ads network's consent service: at start it refreshes the
// consent information, loads the consent form when one is available, shows it when the service
// says consent is required, and records whether advertisements may be requested. An update or
// form-load error logs its message and decides "allowed". Kept in the ads developer scene (the
// ad manager gathers the players' consent itself at start-up).
// Each decision is traced as {"kind":"consent","what":"decided","canRequestAds":...,"by":...}
// with `by` one of update-error, no-form, load-error, not-required, dismissed.
#pragma once

#include "engine/core/Component.h"
#include "sdk/ads/ConsentInformation.h"

#include <memory>
#include <optional>
#include <string>

class GDPRScript : public eng::Component {
 public:
  // Whether advertisements may be requested, as last decided here (written only by this class).
  static bool CanRequestAds;

  std::shared_ptr<sdk::ConsentForm> _consentForm;  // the loaded form
  bool useDebugSettings = true;                    // editor-set
  std::string testDeviceId = "YOUR_HASHED_DEVICE_ID";

  void Start() override;  // RequestConsent

  // Under-age tag off; with the debug settings: geography EEA and testDeviceId as the only
  // test device. The answer goes to OnConsentInfoUpdated.
  void RequestConsent();
  void OnConsentInfoUpdated(std::optional<sdk::FormError> error);
  void LoadConsentForm();
  void OnFormDismissed(std::optional<sdk::FormError> error);

  const eng::OpTable* Ops() const override;

 private:
  static void Decide(bool canRequest, const char* by);
};
