// The local consent service of the main ads network: the player's consent status, a refresh
// of it, and the consent form.
//
// The status is kept on the device (stored preference "ads-sdk.consentStatus") across runs.
// Update refreshes it "consent.refreshSeconds" (0.2) of real time later: without a network
// the refresh fails; "consent.error" (empty: none) makes it fail with that message; otherwise
// the status becomes "required" (2) while "consent.required" is true and the player has not
// consented yet, else the value of "consent.status" (1, not required, by default).
// Debug settings with the debug geography "EEA" make the refresh require consent the same way
// (this stand-in treats every device as a test device); "not EEA" makes it not required.
// ConsentForm::LoadAndShowConsentFormIfRequired shows the form while the status is required:
// "ConsentYes" makes it obtained (3), "ConsentNo" leaves it required (no ads may be requested).
// The form can also be loaded and shown in two steps (ConsentForm::Load, then Show): a form is
// available after a successful refresh unless "consent.formAvailable" is false; loading takes
// "consent.refreshSeconds" and fails offline or with "consent.formError"; a shown form reports
// "consent.dismissError" (empty: none) when it is answered.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct FormError {
  int code = 0;
  std::string message;
};

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  std::optional<ConsentDebugSettings> debugSettings;
};

class ConsentInformation {
 public:
  static constexpr const char* kStoredKey = "ads-sdk.consentStatus";

  static sdk::ConsentStatus ConsentStatus();
  // Obtained or not required.
  static bool CanRequestAds();
  // A form can be loaded (after a successful refresh).
  static bool IsConsentFormAvailable();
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
  // Loads a form: the answer brings the form, or an error (and no form).
  static void Load(
      std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done);
  // Shows this form; `dismissed` runs once it is answered.
  void Show(std::function<void(std::optional<FormError>)> dismissed);
  // The form on show.
  static bool Showing();
};

}  // namespace sdk
