// duoplay: the game in a window, or headless from an input script.
#include "engine/core/Trace.h"
#include "engine/harness/Modules.h"
#include "engine/harness/Options.h"
#include "engine/harness/Runner.h"
#include "engine/harness/Script.h"
#include "scenes/GameScenes.h"
#include "sdk/analytics/AnalyticsSummary.h"

#include <iostream>

int main(int argc, char** argv) {
  auto parsed = eng::ParseOptions(argc, argv);
  if (parsed.options.help) {
    std::cout << eng::UsageText();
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
