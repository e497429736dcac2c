// A full-screen test advertisement as a phone shows it: over the whole game, with a badge, a
// countdown and a close button "TestAdClose" that answers only after its close delay. A
// rewarded kind earns its reward when its reward countdown ends; closing it earlier earns
// nothing. Tapping the advertisement ("TestAdBody") counts as a click. While it is open the
// app is in the background, as on a phone: the game gets its pause notification when the
// advertisement opens and its resume notification when it closes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace sdk {

class TestAdScreen : public eng::Component {
 public:
  struct Options {
    std::string network;  // "main" or "second", for the trace
    std::string format;   // interstitial, rewarded, rewarded-interstitial, app-open
    std::string title;
    double rewardSeconds = 0;  // 0: no reward
    double closeSeconds = 5;
    std::function<void()> onReward;
    std::function<void()> onClick;
    std::function<void(bool rewarded)> onClose;  // after the app is back in the foreground
  };

  // Builds the screen on its own overlay canvas and sends the app to the background.
  static TestAdScreen* Open(Options options);
  // The screen on show, or nullptr.
  static TestAdScreen* Current();

  void Update() override;
  void Close();
  void Click();
  bool rewarded() const { return rewarded_; }

 private:
  void Refresh();  // reward, close button and countdown for the time elapsed
  Options options_;
  double elapsed_ = 0;
  bool rewarded_ = false;
  bool closed_ = false;
  eng::Ref<eng::Button> close_;
  eng::Ref<eng::Text> countdown_;
};

}  // namespace sdk
