/*
 * Runs a level as a per-frame loop: Start loads the stored level and fills the counters, and
 * Update tests those counters for an end, then turns the pointer's state into a drag or a tap. A
 * tap goes from OnRelease through a raycast to CheckItemMactch, which either has the matching
 * ItemInfo lower totalItems or lowers totalTries itself. Because the end tests come first in
 * Update, a deciding tap is answered on a later frame. Win and Lose both clear allowToPick, which
 * shuts the input half of Update.
 */
#include "games/findobjects/FindObject.h"

#include "analytics/ByteBrewAnalytics.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/AnimatedPanel.h"
#include "games/findobjects/AssinTag.h"
#include "shell/GameManagers.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "shell/UIController.h"
#include "toolkit/Echo.h"
#include "toolkit/ExtensionMethod.h"
#include "toolkit/PreAction.h"

#include <algorithm>
#include <string>

namespace {
const char* const kLevelKey = "ObjectFindLevel";
constexpr int kSoundWrong = 8, kSoundWin = 9, kSoundFound = 11;
constexpr int kLight = 1, kMedium = 2;
constexpr float kWinPopupDelay = 1.0f, kFailPopupDelay = 0.5f;
constexpr float kCameraHome = 1.3f;
// Each is one leg of a two-leg tween: a found object takes 0.24 s to grow and vanish, a wrong
// flash 0.1 s to go red and back.
constexpr float kFoundPop = 0.12f, kWrongFlash = 0.05f;

void Emit(nlohmann::ordered_json fields) { eng::Trace::Emit("findobjects", std::move(fields)); }

std::string SceneName() { return eng::SceneManager::activeSceneName(); }
}  // namespace

// Levels are numbered from 1, so with three levels 3 gives entry 2, while 0 and 4 give null. The
// range is checked before the cast, which would turn 0 - 1 into a huge index.
FindObject::Levels* FindObject::Current() {
  if (levelSelected < 1 || levelSelected > static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<size_t>(levelSelected - 1)];
}

void FindObject::Start() {
  if (!eng::PlayerPrefs::HasKey(kLevelKey)) eng::PlayerPrefs::SetInt(kLevelKey, 1);
  levelSelected = eng::PlayerPrefs::GetInt(kLevelKey, 0);
  _once = _once2 = false;
  // A stored level the scene does not have (a damaged or foreign value) plays the first level
  // and is put right, so the next win moves on from there.
  if (!levels.empty() && (levelSelected < 1 || levelSelected > static_cast<int>(levels.size()))) {
    eng::Debug::LogWarning(std::string(kLevelKey) + " " + std::to_string(levelSelected) +
                           " is not a level (1-" + std::to_string(levels.size()) +
                           "); playing level 1");
    levelSelected = 1;
    eng::PlayerPrefs::SetInt(kLevelKey, 1);
  }
  if (Levels* level = Current()) {
    totalItems = level->totalItems;
    totalTries = level->tries;
    for (auto& o : level->acticePickObjects)
      if (o) o->SetActive(true);
  } else {
    eng::Debug::LogWarning("FindObject has no levels");
    allowToPick = false;
    // With no level both counters keep their initial 0, which would pass both end tests on the
    // first Update; the flags must be set here to hold them off.
    _once = _once2 = true;  // nothing to win or lose
  }
  SetHeart();
  Emit(
      {{"event", "start"}, {"level", levelSelected}, {"items", totalItems}, {"tries", totalTries}});
  const std::string scene = SceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelStarted(scene); });
}

// Puts every heart out before lighting the first ones, so it can be called after any change of
// totalTries. A slot without a child is skipped.
void FindObject::SetHeart() {
  for (auto& slot : hearts)
    if (slot && slot->transform()->childCount() > 0)
      slot->transform()->GetChild(0)->gameObject()->SetActive(false);
  // Kept between 0 and the number of slots so the loop cannot index past the list: 5 tries on 3
  // slots light 3, and -1 lights none.
  const int full = std::min(std::max(totalTries, 0), static_cast<int>(hearts.size()));
  for (int i = 0; i < full; ++i)
    if (eng::GameObject* slot = hearts[static_cast<size_t>(i)].get();
        slot && slot->transform()->childCount() > 0)
      slot->transform()->GetChild(0)->gameObject()->SetActive(true);
}

void FindObject::Update() {
  if (eng::Text* t = txTries.get()) t->text = std::to_string(totalTries);
  // The end tests stand above the pick and pause check, so a result still runs while input is
  // blocked. The flags keep each from repeating, as the counters stay at 0 afterwards.
  if (totalItems <= 0 && !_once) Win();
  if (totalTries <= 0 && !_once2) Lose();

  if (!allowToPick || GameManagers::Pause) return;

  // The picture follows the finger from the start of the hold, not only after kTapSeconds; the
  // delay decides just how the release is read.
  if (eng::Input::GetMouseButton(0))
    if (CameraScroller* s = scroller.get()) s->Dragit();

  if (eng::Input::GetMouseButtonDown(0)) {
    // A press that a button, the item bar or a popup took is not a touch of the picture.
    _touchOnPicture = !PreAction::IsPointerOverUIObject();
    if (_touchOnPicture) {
      eng::Vector3 at = PreAction::CameraPostionVector3();
      at.z = 0;
      PreAction::PlayParticlesAt(particlesTap.get(), at);
      _pressTime = eng::Time::timeExact();
      StartCoroutine(Cor_StartScrollDelay());
    }
  }

  if (eng::Input::GetMouseButtonUp(0)) OnRelease();
}

void FindObject::OnRelease() {
  // Ends a delay still waiting from this touch. Left running, it would set isDraging after the
  // finger had gone, and the next short tap would be taken for a drag.
  StopAllCoroutines();
  const bool onPicture = _touchOnPicture;
  _touchOnPicture = false;
  CameraScroller* s = scroller.get();
  // The delay's routine resumes after this update, so a touch of exactly kTapSeconds would
  // still read as a tap: its length decides as well.
  const bool held = onPicture && eng::Time::timeExact() - _pressTime >= kTapSeconds - 1e-6;
  // Either sign is enough: the flag set by the delay's routine or the measured time. A touch of
  // 0.25 s stops here and never reaches the raycast; the flag is cleared so the next touch starts
  // as a possible tap.
  if ((s && s->isDraging) || held) {
    if (s) s->isDraging = false;
    Emit({{"event", "touch"}, {"outcome", "drag"}});
    return;
  }
  if (!onPicture) return;
  eng::GameObject* hit = nullptr;
  if (eng::Camera* cam = eng::Camera::main()) {
    const eng::Vector2 p = eng::Input::mousePosition();
    const eng::Vector2 world = static_cast<eng::Vector2>(cam->ScreenToWorldPoint({p.x, p.y, 0}));
    // With a zero direction the ray has no sweep: it tests the single point under the finger, on
    // the pick layers only.
    if (auto h = eng::Physics2D::Raycast(world, {0, 0}, eng::Physics2D::kInfinity, layerPickMask))
      hit = h.collider->gameObject();
  }
  Emit({{"event", "touch"}, {"outcome", "tap"}, {"hit", hit ? hit->name : ""}});
  if (!hit) return;
  Echo::EchoYellow("HitItem " + hit->name);
  CheckItemMactch(hit);
}

eng::Routine FindObject::Cor_StartScrollDelay() {
  co_await eng::WaitForSeconds{kTapSeconds};
  if (CameraScroller* s = scroller.get()) s->isDraging = true;
}

// An object without an AssinTag falls through to the wrong-tap part at the end; a tagged one
// returns earlier and costs no try, even when its kind is no longer listed.
void FindObject::CheckItemMactch(eng::GameObject* PassObject) {
  if (!PassObject) return;
  if (auto* tag = PassObject->GetComponent<AssinTag>()) {
    Levels* level = Current();
    if (!level) return;
    ItemInfo* entry = nullptr;
    for (auto& info : level->items)
      if (info && info->itemName == tag->tagIs) {
        // The plain pointer holds for the rest of this call because SubtractItem does not touch
        // the list; the entry is taken out later, from its own Update.
        entry = info.get();
        break;
      }
    if (!entry) {
      Emit({{"event", "unlisted"}, {"object", PassObject->name}, {"item", tag->tagIs}});
      return;
    }
    PreSounds::Play(kSoundFound);
    PreVibration::VibrationType(kLight, false);
    eng::Debug::Log("Item Found");
    // Lowers the entry's count and totalItems together, so the trace below carries the new
    // numbers: with 2 of the kind and 5 in all before the tap, it reports 1 and 4.
    entry->SubtractItem();
    PreAction::PlayParticlesAt(particlesConfity.get(), PassObject->transform()->position());
    PreAction::ShakeCameraRotation(0.3f, 0.2f, true);
    // Switched off at once, since the object is still on screen while it pops and a second tap
    // would count it again.
    if (eng::Collider2D* c = ExtensionMethod::Get2DCollider(PassObject)) c->setEnabled(false);
    // The tween can outlive the object, so its completion holds a Ref and tests it before
    // shrinking.
    eng::Ref<eng::Transform> t(PassObject->transform());
    eng::Tween::Scale(PassObject->transform(), 2.0f, kFoundPop).OnComplete([t] {
      if (t) eng::Tween::Scale(t.get(), 0.0f, kFoundPop);
    });
    eng::Debug::Log("Item Found Name " + entry->itemName);
    Emit({{"event", "find"},
          {"object", PassObject->name},
          {"item", entry->itemName},
          {"left", entry->itemQuantyCount},
          {"total", totalItems}});
    return;
  }
  PreAction::PlayParticlesAt(particlesWrong.get(), PassObject->transform()->position());
  PreSounds::Play(kSoundWrong);
  PreVibration::VibrationType(kLight, false);
  // SetHeart reads totalTries, so it has to come after the decrement: going from 3 to 2 puts out
  // the third heart.
  totalTries -= 1;
  SetHeart();
  eng::Debug::Log("Wrong Item Tap");
  WrongItemTap(PassObject);
  // Showing the object is what starts the glow, through RedLight::OnEnable.
  if (eng::GameObject* light = redLight.get()) light->SetActive(true);
  Emit({{"event", "wrong"}, {"object", PassObject->name}, {"tries", totalTries}});
}

void FindObject::WrongItemTap(eng::GameObject* Worngobj) {
  auto* sprite = Worngobj ? Worngobj->GetComponent<eng::SpriteRenderer>() : nullptr;
  // A flash left from an earlier tap is stopped before the colour is reset; otherwise it would go
  // on changing the colour underneath the new one, and the flash would not start from white.
  if (sprite) eng::Tween::Kill(sprite);
  PreAction::ShakeCameraRotation(0.2f, 0.1f, true);
  if (!sprite) return;
  sprite->setColor(eng::Color::white());
  eng::Ref<eng::SpriteRenderer> s(sprite);
  eng::Tween::Color(sprite, {1, 0, 0, 1}, kWrongFlash).OnComplete([s] {
    if (s) eng::Tween::Color(s.get(), eng::Color::white(), kWrongFlash);
  });
}

// Called by ItemInfo::Update when its count reaches 0. It matches by pointer, not by name, and
// only the list changes: the entry's object lives on to fade, and totalItems was already lowered
// find by find.
void FindObject::ReomveItem(ItemInfo* infos) {
  Levels* level = Current();
  if (!level || !infos) return;
  auto& items = level->items;
  const auto before = items.size();
  items.erase(std::remove_if(items.begin(), items.end(),
                             [infos](const eng::Ref<ItemInfo>& i) { return i.get() == infos; }),
              items.end());
  if (items.size() != before)
    Emit({{"event", "entry-removed"}, {"item", infos->itemName}, {"open", items.size()}});
}

// Reaches the panel through the parent of the first pick object; a gap anywhere on that path skips
// the outro but not the camera's move.
void FindObject::CloseLevel() {
  if (Levels* level = Current(); level && !level->acticePickObjects.empty())
    if (eng::GameObject* first = level->acticePickObjects.front().get())
      if (eng::Transform* parent = first->transform()->parent())
        if (auto* panel = parent->gameObject()->GetComponent<eng::AnimatedPanel>())
          panel->PlayOutro();
  if (eng::Camera* cam = eng::Camera::main())
    eng::Tween::Move(cam->transform(), {0, 0, -10}, kCameraHome).SetUpdate(true);
}

void FindObject::Win() {
  PreSounds::Play(kSoundWin);
  PreVibration::VibrationType(kMedium, false);
  allowToPick = false;
  if (eng::ParticleSystem* p = particlesWin.get()) p->Play();
  CloseLevel();
  eng::Debug::Log("Win");
  const int stored = eng::PlayerPrefs::GetInt(kLevelKey, 0);
  // Counts on from the stored value and wraps at the end: with three levels 1 gives 2, 2 gives 3,
  // and 3 gives 1. It is saved before the popup opens, so progress does not depend on what is
  // pressed there.
  const int next = stored >= static_cast<int>(levels.size()) ? 1 : stored + 1;
  eng::PlayerPrefs::SetInt(kLevelKey, next);
  Emit({{"event", "win"}, {"level", levelSelected}, {"next", next}});
  const std::string scene = SceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelCompleted(scene); });
  if (UIController* hub = UIController::instace.get())
    hub->DelayOpen(
        [] {
          // Looked up again when the delay is over, because the controller found earlier may be
          // gone by then.
          if (UIController* h = UIController::instace.get()) h->Open_LevelComplete();
        },
        kWinPopupDelay);
  _once = true;
}

// Leaves the stored level alone, so the next Start plays the same one again.
void FindObject::Lose() {
  allowToPick = false;
  CloseLevel();
  eng::Debug::Log("Failed");
  Emit({{"event", "loss"}, {"level", levelSelected}});
  const std::string scene = SceneName();
  ByteBrewAnalytics::With([&](ByteBrewAnalytics& a) { a.LevelFailed(scene); });
  if (UIController* hub = UIController::instace.get())
    hub->DelayOpen(
        [] {
          if (UIController* h = UIController::instace.get()) h->Open_LevelFailed();
        },
        kFailPopupDelay);
  _once2 = true;
}
