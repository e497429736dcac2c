// Scenario tests of the ads developer scene's consent pieces: the one-time consent panel with
// its privacy panel, and the stand-alone consent requester against the local consent service.
#include "tests/ads/AdsScenario.h"

#include "ads/GDPRScript.h"
#include "engine/core/Prefs.h"

#include <optional>

namespace adstest {
namespace {

using eng::Trace;
using play::PrintTo;

class ConsentPanels : public AdsScenario {
 protected:
  void Open() {
    Load(scenes::kAdsDeveloper);
    Frames(2);
  }
  // The requester's decisions: (canRequestAds, by).
  static std::vector<std::pair<bool, std::string>> Decisions() {
    std::vector<std::pair<bool, std::string>> out;
    for (auto& r : Trace::OfKind("consent"))
      if (r["what"] == "decided") out.emplace_back(r["canRequestAds"].get<bool>(), r["by"]);
    return out;
  }
};

struct Answer {
  const char* label;
  const char* op;
  int stored;
};
class ConsentAnswer : public ConsentPanels, public ::testing::WithParamInterface<Answer> {};

TEST_P(ConsentAnswer, IsStoredAndThePanelNeverComesBack) {
  Open();
  ASSERT_TRUE(Shown("ConsentPanel")) << "nothing stored yet: the panel asks";
  Tap(GetParam().op);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("ConsentSet", -1), GetParam().stored);
  EXPECT_FALSE(Shown("ConsentPanel"));

  eng::World::Get().Clear();
  Open();
  EXPECT_FALSE(Shown("ConsentPanel")) << "the stored key, whatever its value, keeps it away";
}

INSTANTIATE_TEST_SUITE_P(AcceptDecline, ConsentAnswer,
                         ::testing::Values(Answer{"Accept", "Accept", 1},
                                           Answer{"Decline", "Decline", 0}),
                         play::ByLabel());

TEST_F(ConsentPanels, ThePrivacyPanelOpensAndClosesWithoutTouchingConsent) {
  Open();
  EXPECT_FALSE(Shown("PrivacyPanel"));
  Tap("ShowPrivacy");
  Seconds(0.5);
  EXPECT_TRUE(Shown("PrivacyPanel"));
  Tap("PrivacyOkay");
  Seconds(0.5);
  EXPECT_FALSE(Shown("PrivacyPanel"));
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("ConsentSet"));
  EXPECT_TRUE(Shown("ConsentPanel"));
}

// One consent request, from the scene's start to its decision.
struct Request {
  const char* label;
  nlohmann::json settings;  // the consent service's settings
  bool offline;             // no network from the start
  bool debug;               // the requester's debug settings (geography EEA, one test device)
  const char* formAnswer;   // the form's button to tap ("" when no form may show)
  bool canRequestAds;
  const char* by;
  const char* error;  // the logged error ("" when none)
};
class ConsentRequest : public ConsentPanels, public ::testing::WithParamInterface<Request> {};

TEST_P(ConsentRequest, DecidesWhetherAdsMayBeRequested) {
  const Request& r = GetParam();
  for (auto& [key, value] : r.settings.items()) Set(key, value);
  if (r.offline) eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  GDPRScript::CanRequestAds = !r.canRequestAds;  // the decision must be written, not kept
  Load(scenes::kAdsDeveloper);
  auto* requester = eng::World::Get().FindObjectOfType<GDPRScript>();
  ASSERT_NE(requester, nullptr);
  requester->useDebugSettings = r.debug;  // before its start, as the scene's data would be
  Seconds(1);

  auto updates = Sdk("consent", "update");
  ASSERT_EQ(updates.size(), 1u) << "one refresh at start";
  EXPECT_EQ(updates[0]["underAge"], false);
  EXPECT_EQ(updates[0].contains("debugGeography"), r.debug);
  if (r.debug) {
    EXPECT_EQ(updates[0]["testDevices"], 1);
  }

  const bool formExpected = *r.formAnswer != 0;
  EXPECT_EQ(sdk::ConsentForm::Showing(), formExpected);
  if (formExpected) {
    EXPECT_TRUE(Decisions().empty()) << "no decision while the form waits";
    TapNamed(r.formAnswer);
    Frames(2);
  }
  EXPECT_FALSE(sdk::ConsentForm::Showing());
  ASSERT_EQ(Decisions().size(), 1u);
  EXPECT_EQ(Decisions()[0], std::make_pair(r.canRequestAds, std::string(r.by)));
  EXPECT_EQ(GDPRScript::CanRequestAds, r.canRequestAds);
  if (*r.error) {
    EXPECT_EQ(play::LogLines("error"), std::vector<std::string>{r.error});
  } else {
    EXPECT_TRUE(play::LogLines("error").empty());
  }
}

using J = nlohmann::json;
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentRequest,
    ::testing::Values(
        Request{"NotRequired", J::object(), false, false, "", true, "not-required", ""},
        Request{"RequiredAndGiven", J{{"consent.required", true}}, false, false, "ConsentYes", true,
                "dismissed", ""},
        Request{"RequiredAndRefused", J{{"consent.required", true}}, false, false, "ConsentNo",
                false, "dismissed", ""},
        Request{"DebugGeographyAsksEvenWhenNotRequired", J::object(), false, true, "ConsentYes",
                true, "dismissed", ""},
        Request{"OfflineUpdateFailsAndAllows", J::object(), true, false, "", true, "update-error",
                "Consent Info Update Failed: No network: the consent information could not be "
                "refreshed."},
        Request{"UpdateErrorAllows", J{{"consent.error", "server busy"}}, false, false, "", true,
                "update-error", "Consent Info Update Failed: server busy"},
        Request{"FormLoadErrorAllows", J{{"consent.required", true}, {"consent.formError", "gone"}},
                false, false, "", true, "load-error", "Consent Form Load Failed: gone"},
        Request{"NoFormFollowsTheService",
                J{{"consent.formAvailable", false}, {"consent.status", 2}}, false, false, "", false,
                "no-form", ""},
        Request{"DismissErrorIsLoggedAndTheAnswerStands",
                J{{"consent.required", true}, {"consent.dismissError", "closed early"}}, false,
                false, "ConsentNo", false, "dismissed",
                "Consent Form Dismiss Error: closed early"}),
    play::ByLabel());

TEST_F(ConsentPanels, AnAnswerAfterTheSceneWentIsDroppedSafely) {
  Set("consent.required", true);
  Open();
  eng::World::Get().Clear();  // the scene goes while the refresh is under way
  Seconds(1);
  EXPECT_TRUE(Decisions().empty());
  EXPECT_FALSE(GDPRScript::CanRequestAds);
}

}  // namespace
}  // namespace adstest
