// The local consent service of the main ads network: the player's consent status, a refresh
// of it, and the consent form.
//
// The status is kept on the device (stored preference "ads-sdk.consentStatus") across runs.
// Update refreshes it "consent.refreshSeconds" (0.2) of real time later: without a network
// the refresh fails; "consent.error" (empty: none) makes it fail with that message; otherwise
// the status becomes "required" (2) while "consent.required" is true and the player has not
// consented yet, else the value of "consent.status" (1, not required, by default).
// ConsentForm::LoadAndShowConsentFormIfRequired shows the form while the status is required:
// "ConsentYes" makes it obtained (3), "ConsentNo" leaves it required (no ads may be requested).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct FormError {
  int code = 0;
  std::string message;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

class ConsentInformation {
 public:
  static constexpr const char* kStoredKey = "ads-sdk.consentStatus";

  static sdk::ConsentStatus ConsentStatus();
  // Obtained or not required.
  static bool CanRequestAds();
  static void Update(const ConsentRequestParameters& params,
                     std::function<void(std::optional<FormError>)> onUpdated);
  // Forgets the stored status (the service's own reset for testing).
  static void Reset();
  // The stand-in's state of a fresh run (the stored status stays).
  static void ResetSandbox();
  // Sets the stored status (the form's answers).
  static void SetStatus(sdk::ConsentStatus status);
};

class ConsentForm {
 public:
  static void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done);
  // The form on show.
  static bool Showing();
};

}  // namespace sdk
