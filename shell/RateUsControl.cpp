/*
 * Runs the star panel from opening to submit. OnEnable clears the last rating and hides the submit
 * button, SetStar paints a choice and stores it in TotalStarGive, and Submit reads that number to
 * pick the next step.
 */
#include "shell/RateUsControl.h"

#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "shell/UIController.h"

namespace {
void SetStarsInteractable(const std::vector<eng::Ref<eng::Image>>& stars) {
  for (const auto& star : stars)
    if (star)
      if (auto* b = star->GetComponent<eng::Button>()) b->setInteractable(true);
}
}  // namespace

void RateUsControl::OnEnable() {
  if (SubmitBtn) SubmitBtn->SetActive(false);
  for (const auto& p : Particles_Stars)
    if (p) p->Stop();
  SetStarsInteractable(Stars);
  ResetStar();
}

void RateUsControl::SetStar(int StarCount) {
  // Clears the earlier choice first, so going from five stars to two leaves three white again.
  ResetStar();
  if (SubmitBtn) SubmitBtn->SetActive(true);
  OffButtons();
  // Bounded by the list as well as the count, so a large StarCount paints only the stars there
  // are.
  for (int i = 0; i < StarCount && i < static_cast<int>(Stars.size()); ++i) {
    if (i < static_cast<int>(Particles_Stars.size()) && Particles_Stars[i])
      Particles_Stars[i]->Play();
    if (Stars[i] && GoldStar) Stars[i]->sprite = GoldStar;
  }
  TotalStarGive = StarCount;
  eng::Trace::Emit("rating", {{"stars", StarCount}});
}

void RateUsControl::ResetStar() {
  for (const auto& p : Particles_Stars)
    if (p) p->Stop();
  for (const auto& star : Stars)
    if (star && WhiteStar) star->sprite = WhiteStar;
  TotalStarGive = 0;
}

// Keeps the star buttons interactable, so the player can change the choice before submitting.
void RateUsControl::OffButtons() { SetStarsInteractable(Stars); }

void RateUsControl::Submit() {
  UIController* hub = UIController::instace.get();
  if (!hub) return;
  // Three stars lead to RateNow; two, or none chosen, just close the popup.
  if (TotalStarGive >= kStoreFrom)
    hub->RateNow();
  else
    hub->Close_RateUs();
}

void RateUsControl::Closseit() {
  if (UIController* hub = UIController::instace.get()) hub->Close_RateUs();
}

// The table is built once and shared by all instances; its strings are the names the operations
// are found by.
const eng::OpTable* RateUsControl::Ops() const {
  static const eng::OpTable table = [] {
    eng::OpTable t;
    t.Add("SetStar", &RateUsControl::SetStar)
        .Add("ResetStar", &RateUsControl::ResetStar)
        .Add("OffButtons", &RateUsControl::OffButtons)
        .Add("Submit", &RateUsControl::Submit)
        .Add("Closseit", &RateUsControl::Closseit);
    return t;
  }();
  return &table;
}
