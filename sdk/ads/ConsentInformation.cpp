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

int Code(sdk::ConsentStatus s) { return static_cast<int>(s); }

double RefreshSeconds() {
  double v = eng::Settings::GetNumber("consent.refreshSeconds", 0.2);
  return v > 0 ? v : 0;
}
}  // namespace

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

void ConsentInformation::Update(const ConsentRequestParameters& params,
                                std::function<void(std::optional<FormError>)> onUpdated) {
  AdsSandbox::Trace(
      "consent", "none", "update",
      {{"underAge", params.tagForUnderAgeOfConsent}, {"stored", Code(ConsentStatus())}});
  AdsSandbox::After(RefreshSeconds(), [onUpdated] {
    std::optional<FormError> error;
    std::string configured = eng::Settings::GetString("consent.error");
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
    if (eng::Settings::GetBool("consent.required", false))
      status = ConsentStatus() == sdk::ConsentStatus::Obtained ? sdk::ConsentStatus::Obtained
                                                               : sdk::ConsentStatus::Required;
    else
      status = static_cast<sdk::ConsentStatus>(eng::Settings::GetWhole("consent.status", 1, 0, 3));
    SetStatus(status);
    AdsSandbox::Trace("consent", "none", "updated", {{"status", Code(status)}});
    if (onUpdated) onUpdated(std::nullopt);
  });
}

void ConsentInformation::Reset() {
  eng::PlayerPrefs::DeleteKey(kStoredKey);
  AdsSandbox::Trace("consent", "none", "reset");
}

void ConsentInformation::ResetSandbox() {
  if (eng::GameObject* f = g_form.get()) eng::GameObject::Destroy(f);
  g_form = {};
}

bool ConsentForm::Showing() { return static_cast<bool>(g_form.get()); }

void ConsentForm::LoadAndShowConsentFormIfRequired(
    std::function<void(std::optional<FormError>)> done) {
  if (ConsentInformation::ConsentStatus() != ConsentStatus::Required || g_form.get()) {
    AdsSandbox::Trace("consent", "none", "form", {{"state", "not-required"}});
    AdsSandbox::After(0, [done] {
      if (done) done(std::nullopt);
    });
    return;
  }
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
  auto answer = [done](bool consent) {
    eng::GameObject* f = g_form.get();
    if (!f) return;
    eng::GameObject::Destroy(f);
    g_form = {};
    AdsSandbox::Trace("consent", "none", "form",
                      {{"state", "answered"}, {"answer", consent ? "consent" : "no-consent"}});
    ConsentInformation::SetStatus(consent ? ConsentStatus::Obtained : ConsentStatus::Required);
    if (done) done(std::nullopt);
  };
  yes->AddListener([answer] { answer(true); });
  no->AddListener([answer] { answer(false); });
}

}  // namespace sdk
