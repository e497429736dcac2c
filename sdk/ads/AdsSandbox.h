// What the local ads stand-ins (main network, consent service, second network) share: their
// settings, read live so `T set` changes them mid-run; their trace lines (kind "ads-sdk"); the
// answers they give after a delay of real time; and the screen-space canvases their banners,
// test ads and consent form draw on, above every canvas of the game.
//
// Settings (from --config or `T set`): "ads.fill" (true), "ads.loadSeconds" (1.0),
// "ads.initSeconds" (0.5), "ads.failShow" (false), "ads.rewardSeconds" (5),
// "ads.closeSeconds" (5), "ads.secondNetworkSupported" (true); the consent service's are in
// ConsentInformation.h.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace eng {
class GameObject;
}

namespace sdk {

class AdsSandbox {
 public:
  static bool Fill();
  static double LoadSeconds();
  static double InitSeconds();
  static bool FailShow();
  static double RewardSeconds();
  static double CloseSeconds();
  static bool SecondNetworkSupported();
  static bool NetworkReachable();

  // {"kind":"ads-sdk","network":network,"format":format,"event":event, ...fields}.
  static void Trace(const std::string& network, const std::string& format, const std::string& event,
                    nlohmann::ordered_json fields = nlohmann::ordered_json::object());

  // Runs fn on the main thread at the first frame whose real clock has reached now + seconds
  // (at the earliest the next frame), in the order asked.
  static void After(double seconds, std::function<void()> fn);
  // Delivers the answers that are due. Hooked into the frame (before the updates) at the first
  // use of any stand-in; tests may call it directly.
  static void Tick();

  // A new kept-alive root canvas drawn above the game's (sortingOrder 30000 + layer).
  static eng::GameObject* MakeOverlay(const std::string& name, int layer);

  // Every stand-in back to the state of a fresh run: nothing initialised, nothing loaded,
  // no answers pending (the stored consent stays, as on a device).
  static void Reset();
};

}  // namespace sdk
