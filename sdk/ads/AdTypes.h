// The plain values of the local ads service (main network): requests, errors, paid values,
// rewards, banner sizes and positions, and the request configuration that carries the
// child-directed tags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sdk {

// A request for one advertisement. The game sends them empty; the service reads nothing from
// them but traces that one was made.
struct AdRequest {
  std::vector<std::string> keywords;
};

// Why a load or a show failed. Codes: 0 internal error, 1 invalid request, 2 network error,
// 3 no fill; show failures use 4 (the ad was used or expired) and 5 (the app could not show it).
struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const;
};
using LoadAdError = AdError;

// What an impression earned: micros of the currency.
struct AdValue {
  int64_t Value = 0;
  std::string CurrencyCode = "USD";
};

struct Reward {
  std::string Type = "coins";
  double Amount = 1;
};

// The service's description of the answer that filled an ad.
struct ResponseInfo {
  std::string responseId;
  std::string adUnitId;
  std::string ToString() const;
};

// Banner sizes, in logical pixels of the 1280x720 screen (the service's density-independent
// sizes at 1.5 pixels each).
struct AdSize {
  enum class Kind { Standard, Smart, MediumRectangle };
  Kind kind = Kind::Standard;
  int width = 0, height = 0;
  static AdSize Banner() { return {Kind::Standard, 480, 75}; }
  static AdSize SmartBanner() { return {Kind::Smart, 1280, 75}; }
  static AdSize MediumRectangle() { return {Kind::MediumRectangle, 450, 375}; }
  const char* Name() const;
};

// Where a banner is anchored on the screen.
enum class AdPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};

// Tags the app gives every request: a children's app asks for child-directed treatment, the
// under-age-of-consent tag and a maximum content rating ("G", "PG", "T", "MA"; empty: none).
// A child-directed request also gets family-safe full-screen ads whose close button answers
// within 5 s.
struct RequestConfiguration {
  bool tagForChildDirectedTreatment = false;
  bool tagForUnderAgeOfConsent = false;
  std::string maxAdContentRating;
};

struct InitializationStatus {
  bool ready = true;
};

}  // namespace sdk
