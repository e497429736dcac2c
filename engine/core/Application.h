// The running application as the game sees it: quitting, opening links, where data
// lives, the package identifier and (simulated) network reachability.
#pragma once

#include <string>

namespace eng {

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Application {
 public:
  // Asks the engine loop to stop after this frame; traced as kind "quit".
  static void Quit();
  static bool QuitRequested();

  // Opens a link in the desktop browser through the opener program (xdg-open, no shell
  // involved); traced as kind "url". Headless it only traces. A launch failure logs a warning.
  static void OpenURL(const std::string& url);
  // The link that opens this platform's network settings ("ms-settings:network-wifi" on
  // Windows, the network pane's link on macOS), or empty where the platform has none (Linux
  // desktops open their network settings through their own menus).
  static std::string NetworkSettingsURL();
  // The program a window run hands links to (default "xdg-open"); tests use a stand-in.
  static void SetUrlOpener(const std::string& program);

  // Where saved data lives. Default: $XDG_DATA_HOME (or ~/.local/share) / identifier().
  static std::string dataPath();
  static void SetDataPath(const std::string& path);
  // The game's assets (pictures, sounds, the shipped configuration), found from the
  // executable's own folder: share/duoplay/assets beside bin/ in an install, the link to the
  // source tree's assets/ in a build tree. Fixed for the process.
  static const std::string& assetsPath();
  // Where the player's saved pictures go (F12 in the window): dataPath() + "/pictures".
  static std::string picturesPath();
  // Package name, default "com.duoplay.playground".
  static std::string identifier();
  static void SetIdentifier(const std::string& id);

  // Headless unless a window run says otherwise, so tests never reach the desktop.
  static bool isHeadless();
  static void SetHeadless(bool headless);

  // Simulated reachability (default: local network), switchable at run time; a change
  // is traced as kind "network" with "state": "none" | "mobile" | "local".
  static NetworkReachability internetReachability();
  static void SetReachability(NetworkReachability state);

  // Back to the defaults above (tests, engine restart).
  static void Reset();
};

}  // namespace eng
