// The consent service's controller that a scene carries: gathers the player's consent (refresh
// of the consent information, then the consent form when the service requires it) and answers
// once with an error message or none.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <optional>
#include <string>

namespace sdk {

class ConsentController : public eng::Component {
 public:
  // Sent with the refresh: the player is under the age of consent (children's profile).
  bool tagForUnderAgeOfConsent = false;

  bool CanRequestAds() const;
  void GatherConsent(std::function<void(std::optional<std::string> error)> onComplete);
};

}  // namespace sdk
