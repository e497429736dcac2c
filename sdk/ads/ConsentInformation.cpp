/*
 * Keeps the player's consent status in a stored preference and runs the refresh and the form that
 * change it. Update and Load trace the request, then answer through AdsSandbox::After, reading the
 * network and settings only once the delay has passed. A successful Update stores a status and
 * sets g_refreshed, which lets Load hand out a form. Both ways of showing a form meet in
 * ShowOverlay, whose answer writes the status before telling the caller. g_form marks the form on
 * show and keeps a second one from opening.
 */
#include "sdk/ads/ConsentInformation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Ref.h"
#include "engine/core/Settings.h"
#include "sdk/ads/AdsSandbox.h"
#include "sdk/ads/SandboxUi.h"

#include <algorithm>

namespace sdk {
namespace {
eng::Ref<eng::GameObject> g_form;
bool g_refreshed = false;  // a refresh succeeded in this run: a form can be loaded

int Code(sdk::ConsentStatus s) { return static_cast<int>(s); }

// A negative setting counts as 0: -1 gives 0, while 0.5 stays 0.5.
double RefreshSeconds() {
  double v = eng::Settings::GetNumber("consent.refreshSeconds", 0.2);
  return v > 0 ? v : 0;
}
}  // namespace

// A stored value outside 0 to 3, such as 7, reads as Unknown, and so does a missing one. Inside
// this class the plain name ConsentStatus means this method, so the enum must be written
// sdk::ConsentStatus.
ConsentStatus ConsentInformation::ConsentStatus() {
  int v = eng::PlayerPrefs::GetInt(kStoredKey, 0);
  return v >= 0 && v <= 3 ? static_cast<sdk::ConsentStatus>(v) : sdk::ConsentStatus::Unknown;
}

bool ConsentInformation::CanRequestAds() {
  auto s = ConsentStatus();
  return s == sdk::ConsentStatus::Obtained || s == sdk::ConsentStatus::NotRequired;
}

void ConsentInformation::SetStatus(sdk::ConsentStatus status) {
  eng::PlayerPrefs::SetInt(kStoredKey, Code(status));
  AdsSandbox::Trace("consent", "none", "status", {{"status", Code(status)}});
}

// A later refresh that fails does not withdraw the form, since only ResetSandbox clears
// g_refreshed.
bool ConsentInformation::IsConsentFormAvailable() {
  return g_refreshed && eng::Settings::GetBool("consent.formAvailable", true);
}

void ConsentInformation::Update(const ConsentRequestParameters& params,
                                std::function<void(std::optional<FormError>)> onUpdated) {
  nlohmann::ordered_json fields{{"underAge", params.tagForUnderAgeOfConsent},
                                {"stored", Code(ConsentStatus())}};
  DebugGeography geography = DebugGeography::Disabled;
  if (params.debugSettings) {
    geography = params.debugSettings->debugGeography;
    fields["debugGeography"] = static_cast<int>(geography);
    fields["testDevices"] = params.debugSettings->testDeviceHashedIds.size();
  }
  AdsSandbox::Trace("consent", "none", "update", fields);
  // params is a reference that may be gone when the answer runs, so the closure copies just the
  // callback and the geography.
  AdsSandbox::After(RefreshSeconds(), [onUpdated, geography] {
    std::optional<FormError> error;
    std::string configured = eng::Settings::GetString("consent.error");
    // The network is checked first, so offline gives code 2 even when consent.error is set. A
    // failure returns before SetStatus and leaves the stored status as it was.
    if (!AdsSandbox::NetworkReachable())
      error = FormError{2, "No network: the consent information could not be refreshed."};
    else if (!configured.empty())
      error = FormError{1, configured};
    if (error) {
      AdsSandbox::Trace("consent", "none", "update-failed",
                        {{"code", error->code}, {"error", error->message}});
      if (onUpdated) onUpdated(error);
      return;
    }
    sdk::ConsentStatus status;
    // The debug geography outranks the setting. EEA turns a stored 0 into 2 but keeps a stored 3;
    // NotEEA gives 1 even while consent.required is true; Disabled leaves the choice to
    // consent.required.
    const bool required =
        geography == DebugGeography::EEA ||
        (geography != DebugGeography::NotEEA && eng::Settings::GetBool("consent.required", false));
    if (geography == DebugGeography::NotEEA)
      status = sdk::ConsentStatus::NotRequired;
    else if (required)
      status = ConsentStatus() == sdk::ConsentStatus::Obtained ? sdk::ConsentStatus::Obtained
                                                               : sdk::ConsentStatus::Required;
    else
      status = static_cast<sdk::ConsentStatus>(eng::Settings::GetWhole("consent.status", 1, 0, 3));
    // The status and g_refreshed are set before onUpdated runs, so the callback can already ask
    // CanRequestAds or load a form.
    SetStatus(status);
    g_refreshed = true;
    AdsSandbox::Trace("consent", "none", "updated", {{"status", Code(status)}});
    if (onUpdated) onUpdated(std::nullopt);
  });
}

// Only the stored status goes, which then reads as Unknown; g_refreshed and an open form stay.
void ConsentInformation::Reset() {
  eng::PlayerPrefs::DeleteKey(kStoredKey);
  AdsSandbox::Trace("consent", "none", "reset");
}

// An open form is removed without an answer, so its done callback does not run.
void ConsentInformation::ResetSandbox() {
  if (eng::GameObject* f = g_form.get()) eng::GameObject::Destroy(f);
  g_form = {};
  g_refreshed = false;
}

bool ConsentForm::Showing() { return static_cast<bool>(g_form.get()); }

namespace {
// The form's screen: the answer sets the status, then `done` runs with `error`.
void ShowOverlay(std::function<void(std::optional<FormError>)> done,
                 std::optional<FormError> error) {
  using eng::Vector2;
  eng::GameObject* root = AdsSandbox::MakeOverlay("ConsentForm", 20);
  auto* veil = ui::Box(root, "ConsentVeil", ui::kInk, {}, {}, {});
  veil->setColor({0.13f, 0.13f, 0.14f, 0.7f});
  eng::Image* panel =
      ui::Box(root, "ConsentPanel", ui::kPaper, {0.5f, 0.5f}, {0, 0}, {880, 560}, 24);
  eng::GameObject* p = panel->gameObject();
  ui::Label(p, "ConsentTitle", "This app asks for your consent", 44, ui::kInk, {0.5f, 1}, {0, -40},
            {800, 70});
  ui::Label(p, "ConsentText",
            "A grown-up, please: this game shows advertisements. With your consent the ads "
            "partners may use data from this device to choose them.",
            30, ui::kGrey, {0.5f, 0.5f}, {0, 40}, {780, 200});
  eng::Button* yes = ui::TextButton(p, "ConsentYes", "Consent", 36, ui::kBlue, ui::kPaper,
                                    {0.5f, 0}, {190, 60}, {320, 100}, 50);
  eng::Button* no = ui::TextButton(p, "ConsentNo", "Do not consent", 36, eng::Color::Hex(0xE8EAED),
                                   ui::kBlue, {0.5f, 0}, {-190, 60}, {320, 100}, 50);
  g_form = root;
  AdsSandbox::Trace("consent", "none", "form", {{"state", "shown"}});
  // Both buttons share this closure. It empties g_form before done runs, so done may open another
  // form, and a press that finds g_form empty does nothing. error was fixed when the form opened:
  // it is reported whichever button is pressed and does not stop the status from being set.
  auto answer = [done, error](bool consent) {
    eng::GameObject* f = g_form.get();
    if (!f) return;
    eng::GameObject::Destroy(f);
    g_form = {};
    AdsSandbox::Trace("consent", "none", "form",
                      {{"state", "answered"}, {"answer", consent ? "consent" : "no-consent"}});
    ConsentInformation::SetStatus(consent ? ConsentStatus::Obtained : ConsentStatus::Required);
    if (done) done(error);
  };
  yes->AddListener([answer] { answer(true); });
  no->AddListener([answer] { answer(false); });
}
}  // namespace

void ConsentForm::LoadAndShowConsentFormIfRequired(
    std::function<void(std::optional<FormError>)> done) {
  // An open form takes this branch too: the second caller gets done without an error while the
  // first still waits for the player.
  if (ConsentInformation::ConsentStatus() != ConsentStatus::Required || g_form.get()) {
    AdsSandbox::Trace("consent", "none", "form", {{"state", "not-required"}});
    AdsSandbox::After(0, [done] {
      if (done) done(std::nullopt);
    });
    return;
  }
  ShowOverlay(std::move(done), std::nullopt);
}

void ConsentForm::Load(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
  AdsSandbox::Trace("consent", "none", "form", {{"state", "load"}});
  AdsSandbox::After(RefreshSeconds(), [done] {
    std::optional<FormError> error;
    std::string configured = eng::Settings::GetString("consent.formError");
    // The order decides the code: offline is 2, no form available is 3, the configured message is
    // 1.
    if (!AdsSandbox::NetworkReachable())
      error = FormError{2, "No network: the consent form could not be loaded."};
    else if (!ConsentInformation::IsConsentFormAvailable())
      error = FormError{3, "No consent form is available."};
    else if (!configured.empty())
      error = FormError{1, configured};
    if (error) {
      AdsSandbox::Trace(
          "consent", "none", "form",
          {{"state", "load-failed"}, {"code", error->code}, {"error", error->message}});
      if (done) done(nullptr, error);
      return;
    }
    AdsSandbox::Trace("consent", "none", "form", {{"state", "loaded"}});
    if (done) done(std::make_shared<ConsentForm>(), std::nullopt);
  });
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> dismissed) {
  std::optional<FormError> error;
  std::string configured = eng::Settings::GetString("consent.dismissError");
  // This error does not stop the form from showing; it reaches dismissed after the player's
  // answer.
  if (!configured.empty()) error = FormError{4, configured};
  if (g_form.get()) {
    // One form at a time: a second show is dismissed at once with an error.
    AdsSandbox::After(0, [dismissed] {
      if (dismissed) dismissed(FormError{5, "A consent form is already on show."});
    });
    return;
  }
  ShowOverlay(std::move(dismissed), error);
}

}  // namespace sdk
