/*
 * Turns the ad values into text: errors and responses into readable strings, and a banner size
 * into the word that BannerView writes in its trace line.
 */
#include "sdk/ads/AdTypes.h"

namespace sdk {

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Message: " + message;
}

std::string ResponseInfo::ToString() const {
  return "{ \"ResponseId\": \"" + responseId + "\", \"AdUnitId\": \"" + adUnitId +
         "\", \"Adapter\": \"sandbox\" }";
}

const char* AdSize::Name() const {
  switch (kind) {
    case Kind::Standard:
      return "banner";
    case Kind::Smart:
      return "smart";
    case Kind::MediumRectangle:
      return "medium-rectangle";
  }
  return "banner";
}

}  // namespace sdk
