/*
 * Runs the scene's play by watching for cracks that disappear and finishing the level after the
 * last one. Start records the cracks and subscribes to the wand; Update then spots each reference
 * that has become empty and calls Healed, which starts Celebrate when the count reaches zero.
 * Cracks, crackAt_ and gone_ share one index, and Start must fill the last two before Update runs.
 * The buddy strip and the toys are separate operations offered through Ops and leave the crack
 * count alone.
 */
#include "games/toybox/ToyBoxGame.h"

#include "analytics/ByteBrewAnalytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenOn.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "games/toybox/Drag.h"
#include "games/toybox/PowerActive.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "shell/UIController.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The toy box's numbered sounds (see its scene): 1 sparkle, 2 cheer, 4 pop, 8 whoosh.
constexpr int kSparkle = 1, kCheer = 2, kPop = 4, kWhoosh = 8;
constexpr float kSlideSeconds = 0.3f;
}  // namespace

void ToyBoxGame::Start() {
  crackAt_.clear();
  gone_.clear();
  for (auto& c : Cracks) {
    // Saved now because a destroyed crack can no longer be asked for its position when Healed
    // places the flash. An empty slot gets a zero vector and is marked gone at once, so it is
    // neither counted nor healed.
    crackAt_.push_back(c ? c->transform()->position() : eng::Vector3{});
    gone_.push_back(!c);
  }
  left_ = static_cast<int>(std::count(gone_.begin(), gone_.end(), false));
  // Zero seconds sets the pictures' alpha directly, without a fade.
  ShowNeighbours(0);
  if (Drag* wand = Wand.get()) {
    // The handler captures this, so its id is kept for OnDestroy to remove it before the pointer
    // goes stale.
    moveId_ = wand->ActionMoveEvent.Add([this] { KeepWandInside(); });
    downId_ = wand->ActionDownEvent.Add([this] {
      if (eng::GameObject* hint = Hint.get()) hint->SetActive(false);
      PreSounds::Play(kPop);
    });
  }
  if (PowerActive* power = Power.get()) {
    // The callback captures this copy instead of the component, so it does not depend on
    // ToyBoxGame staying alive.
    eng::Ref<eng::ParticleSystem> zap = PowerZap;
    power->StartACtion = [zap] {
      PreSounds::Play(kWhoosh);
      PreVibration::VibrationType(1);
      if (eng::ParticleSystem* p = zap.get()) p->Play();
      eng::Trace::Emit("toybox", {{"event", "zap"}});
    };
  }
  std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelStarted(scene); });
}

void ToyBoxGame::OnDestroy() {
  if (Drag* wand = Wand.get()) {
    wand->ActionMoveEvent.Remove(moveId_);
    wand->ActionDownEvent.Remove(downId_);
  }
}

// Called from the wand's move event, so the limit applies within the same drag step: with
// WandMax.x at 3, a drag to 5 ends at 3. Each minimum must not exceed its maximum, as std::clamp
// requires.
void ToyBoxGame::KeepWandInside() {
  Drag* wand = Wand.get();
  if (!wand) return;
  eng::Vector3 p = wand->transform()->position();
  wand->transform()->setPosition(
      {std::clamp(p.x, WandMin.x, WandMax.x), std::clamp(p.y, WandMin.y, WandMax.y), p.z});
}

void ToyBoxGame::Update() {
  // gone_ makes each crack count once, although its reference stays empty in later frames. Cracks
  // must not grow after Start, because gone_ keeps the size it got there.
  for (size_t i = 0; i < Cracks.size(); ++i)
    if (!gone_[i] && !Cracks[i]) Healed(i);
}

void ToyBoxGame::Healed(size_t i) {
  gone_[i] = true;
  --left_;
  if (eng::GameObject* flash = Flash.get()) {
    flash->transform()->setPosition(crackAt_[i]);
    flash->SetActive(false);  // enabling again restarts its self-hiding
    flash->SetActive(true);
  }
  PreSounds::Play(kSparkle);
  PreVibration::VibrationType(1);
  eng::Trace::Emit("toybox",
                   {{"event", "healed"}, {"crack", static_cast<int>(i) + 1}, {"left", left_}});
  // Reached only through a healed crack, so a scene that starts with none never celebrates. done_
  // keeps the ending to a single run.
  if (left_ == 0 && !done_) {
    done_ = true;
    StartCoroutine(Celebrate());
  }
}

eng::Routine ToyBoxGame::Celebrate() {
  eng::Trace::Emit("toybox", {{"event", "done"}});
  std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelCompleted(scene); });
  if (eng::ParticleSystem* p = Celebration.get()) p->Play();
  PreSounds::Play(kCheer);
  co_await eng::WaitForSeconds{PopupDelay};
  // Looked up after the wait, so the popup goes to whichever controller exists by then, or is
  // skipped if there is none.
  if (UIController* ui = UIController::instace.get()) ui->Open_LevelComplete();
}

void ToyBoxGame::SlideStrip(int direction) {
  eng::RectTransform* strip = Strip.get();
  // With Slot 0 and direction -1 the result is clamped back to 0 and nothing slides. A direction
  // of 0 counts as forward, and the inner max keeps the range valid when SlotCount is 0.
  const int next = std::clamp(Slot + (direction < 0 ? -1 : 1), 0, std::max(0, SlotCount - 1));
  // Played before the end-of-row check, so a tap at either end still gets sound and vibration.
  PreSounds::Play(0);
  PreVibration::VibrationType(1);
  if (next == Slot || !strip) return;
  const float x = strip->anchoredPosition().x - (next - Slot) * SlotWidth;
  Slot = next;
  eng::Tween::Kill(strip);
  eng::TweenOn::AnchorPosX(strip, x, kSlideSeconds).SetEase(eng::Ease::OutBack);
  ShowNeighbours(kSlideSeconds);
  eng::Trace::Emit("toybox", {{"event", "slide"}, {"slot", Slot}});
}

void ToyBoxGame::ShowNeighbours(float seconds) {
  for (size_t i = 0; i < Buddies.size(); ++i) {
    eng::Image* img = Buddies[i].get();
    if (!img) continue;
    // With Slot 2, buddies 1, 2 and 3 are visible and the rest are transparent.
    const float alpha = std::abs(static_cast<int>(i) - Slot) <= 1 ? 1.f : 0.f;
    // Stops a fade from an earlier slide, which would otherwise go on changing the alpha.
    eng::Tween::Kill(img);
    if (seconds <= 0)
      img->setColor({img->color().r, img->color().g, img->color().b, alpha});
    else
      eng::Tween::Fade(img, alpha, seconds);
  }
}

void ToyBoxGame::PlayToy(int sound) {
  PreSounds::Play(sound);
  PreVibration::VibrationType(1);
  eng::Trace::Emit("toybox", {{"event", "toy"}, {"sound", sound}});
}

// Shares the sound and confetti with Celebrate but leaves done_, the analytics and the popup
// alone, so it can be repeated freely.
void ToyBoxGame::Cheer() {
  PreSounds::Play(kCheer);
  if (eng::ParticleSystem* p = Celebration.get()) p->Play();
  eng::Trace::Emit("toybox", {{"event", "cheer"}});
}

const eng::OpTable* ToyBoxGame::Ops() const {
  static eng::OpTable t = eng::OpTable()
                              .Add("SlideStrip", &ToyBoxGame::SlideStrip)
                              .Add("PlayToy", &ToyBoxGame::PlayToy)
                              .Add("Cheer", &ToyBoxGame::Cheer);
  return &t;
}
