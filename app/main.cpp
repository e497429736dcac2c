// duoplay: the game in a window, or headless from an input script.
#include "engine/core/Trace.h"
#include "engine/harness/Modules.h"
#include "engine/harness/Monkey.h"
#include "engine/harness/Options.h"
#include "engine/harness/Runner.h"
#include "engine/harness/Script.h"
#include "scenes/GameScenes.h"
#include "sdk/analytics/AnalyticsSummary.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
  // The monkey has options of its own; it plays the real game in child processes.
  if (argc >= 2 && std::string_view(argv[1]) == "monkey") {
    scenes::RegisterGameScenes();
    eng::Runner::AddInstaller(eng::InstallEngineModules);
    eng::MonkeyOptions game;
    game.homeScene = "MainMenu";
    // The monkey turns the network off and makes ads fail on purpose; the ads pieces log
    // these outcomes as errors.
    game.expectedErrors = {
        "ad failed to load an ad with error : ",
        "ad failed to open full screen content with error : ", "App open ad is not ready yet.",
        "Failed to gather consent with error: ",
        // The ads developer scene's consent requester, offline or with a failing form.
        "Consent Info Update Failed: ", "Consent Form Load Failed: ",
        "Consent Form Dismiss Error: "};
    // The engine demo, a developer scene no child reaches, has no home button.
    game.noWayHome = {"EngineDemo"};
    return eng::MonkeyMain(argc - 2, argv + 2, game);
  }
  auto parsed = eng::ParseOptions(argc, argv);
  if (parsed.options.help) {
    std::cout << eng::UsageText();
    return 0;
  }
  if (parsed.ok() && parsed.options.version) {
    std::cout << "duoplay " DUOPLAY_VERSION "\n";
    return 0;
  }
  if (!parsed.ok()) {
    std::cerr << "duoplay: " << parsed.error << "\n";
    return 2;
  }
  const eng::Options& opt = parsed.options;
  if (opt.command.size() >= 2 && opt.command[0] == "analytics" && opt.command[1] == "summary") {
    std::vector<std::string> rest(opt.command.begin() + 2, opt.command.end());
    return sdk::RunAnalyticsSummary(rest, opt.dataDir);
  }
  if (!opt.command.empty()) {
    std::cerr << "duoplay: unknown command \"" << opt.command.front()
              << "\" (see duoplay --help)\n";
    return 2;
  }
  std::vector<eng::ScriptCommand> script;
  if (!opt.script.empty()) {
    auto s = eng::LoadScriptFile(opt.script);
    if (!s.ok()) {
      for (auto& e : s.errors) std::cerr << "duoplay: " << opt.script << ": " << e << "\n";
      return 2;
    }
    script = std::move(s.commands);
  }
  scenes::RegisterGameScenes();
  eng::Runner::AddInstaller(eng::InstallEngineModules);
  eng::Runner runner;
  return runner.Run(opt, script);
}
