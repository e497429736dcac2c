#include "sdk/ads/ConsentController.h"

#include "sdk/ads/AdsSandbox.h"
#include "sdk/ads/ConsentInformation.h"

namespace sdk {

bool ConsentController::CanRequestAds() const { return ConsentInformation::CanRequestAds(); }

void ConsentController::GatherConsent(
    std::function<void(std::optional<std::string> error)> onComplete) {
  AdsSandbox::Trace("consent", "none", "gather");
  ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = tagForUnderAgeOfConsent;
  // The answers may come after this scene object has gone; they only call onComplete, which
  // holds what it needs itself.
  ConsentInformation::Update(params, [onComplete](std::optional<FormError> error) {
    if (error) {
      if (onComplete) onComplete(error->message);
      return;
    }
    ConsentForm::LoadAndShowConsentFormIfRequired([onComplete](std::optional<FormError> e) {
      if (!onComplete) return;
      if (e)
        onComplete(e->message);
      else
        onComplete(std::nullopt);
    });
  });
}

}  // namespace sdk
