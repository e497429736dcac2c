/*
 * Static helpers for scenes, timed callbacks, random draws, picking and tween effects. Popup,
 * pause, music and feedback requests go to the flow last given to SetFlow; without one they warn
 * or do nothing. The random draws keep their memory in two static lists that
 * SetElementsOfRandomBunbers has to fill first. Camera helpers look up the main camera on each
 * call and cope with none. Effects are tweens tied to the object they change, which is how the
 * stop helpers find and kill them.
 */
#include "toolkit/PreAction.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "toolkit/Echo.h"
#include "toolkit/PreActionFlow.h"

#include <algorithm>
#include <string>

std::vector<PreAction::RandomNumberHelperUnique> PreAction::HelperUnique;
std::vector<PreAction::RandomNumberHelperNonRepeating> PreAction::HelperNonRepeating;
// These two flags exist only so that Keep runs during static initialisation. The vectors are
// defined above them because a file's statics are initialised from top to bottom, so they are
// constructed before Keep receives them.
[[maybe_unused]] static const bool kHelperUniqueKept =
    eng::RunState::Keep(PreAction::HelperUnique, "PreAction::HelperUnique");
[[maybe_unused]] static const bool kHelperNonRepeatingKept =
    eng::RunState::Keep(PreAction::HelperNonRepeating, "PreAction::HelperNonRepeating");

namespace {
// Not owned: nothing here deletes it. Whoever sets a flow must call SetFlow(nullptr) before that
// flow dies, or later calls use a dangling pointer.
PreActionFlow* gFlow = nullptr;

void NoFlow(const char* op) {
  eng::Debug::LogWarning(std::string("PreAction.") + op + ": no scene flow in this run");
}
}  // namespace

void PreAction::SetFlow(PreActionFlow* flow) { gFlow = flow; }
PreActionFlow* PreAction::Flow() { return gFlow; }

// ---- scene, pause and timed operations ----------------------------------------------------

void PreAction::Open(eng::GameObject* popup) {
  // Returning the void call leaves the method here, so the warning below is reached only without a
  // flow.
  if (PreActionFlow* flow = Flow()) return flow->Open(popup);
  NoFlow("Open");
}

void PreAction::Close(eng::GameObject* popup) {
  if (PreActionFlow* flow = Flow()) return flow->Close(popup);
  NoFlow("Close");
}

// The parameters are taken by value, so the coroutine holds its own copy of the callback through
// the wait. Real time keeps this wait running while the time scale is 0.
eng::Routine PreAction::CoroutineInvokeMathod(float time, Action AfterWait) {
  co_await eng::WaitForSecondsRealtime{time};
  if (AfterWait) AfterWait();
}

eng::Routine PreAction::CoroutineNoRealTime(float time, Action BeforeWait, Action AfterWait) {
  if (BeforeWait) BeforeWait();
  // This wait follows the time scale, so after TimePause it stands still until the clock runs
  // again; CoroutineRealTime is the variant that goes on.
  co_await eng::WaitForSeconds{time};
  if (AfterWait) AfterWait();
}

eng::Routine PreAction::CoroutineRealTime(float time, Action BeforeWait, Action AfterWait) {
  if (BeforeWait) BeforeWait();
  co_await eng::WaitForSecondsRealtime{time};
  if (AfterWait) AfterWait();
}

eng::Routine PreAction::LoadSceneWithLoading(int SceneNo, float time) {
  co_await eng::WaitForSecondsRealtime{time};
  // The flow is looked up after the wait, so one set or cleared in the meantime is respected.
  PreActionFlow* flow = Flow();
  if (!flow) {
    NoFlow("LoadSceneWithLoading");
    co_return;
  }
  // The pause is lifted before the load is requested, so the loading does not begin in a paused
  // game.
  flow->SetPause(false);
  flow->LoadThroughLoading(SceneNo);
}

eng::Routine PreAction::LoadScenenoLoading(int SceneNo, float time) {
  co_await eng::WaitForSecondsRealtime{time};
  // Resume does nothing without a flow and LoadScene asks the SceneManager directly, so unlike
  // LoadSceneWithLoading this also works when no flow is set.
  Resume();
  LoadScene(SceneNo);
}

void PreAction::LoadScene(int i) { eng::SceneManager::LoadScene(i); }

void PreAction::Quit() { eng::Application::Quit(); }

// Sets the clock directly and does not tell the flow, whereas Pause and Resume go through the
// flow.
void PreAction::TimePause() { eng::Time::setTimeScale(0); }
void PreAction::TimeResume() { eng::Time::setTimeScale(1); }
void PreAction::Pause() {
  if (PreActionFlow* flow = Flow()) flow->SetPause(true);
}
void PreAction::Resume() {
  if (PreActionFlow* flow = Flow()) flow->SetPause(false);
}
void PreAction::Feedback(int sound, int haptic) {
  if (PreActionFlow* flow = Flow()) flow->Feedback(sound, haptic);
}

// Without a flow the game counts as running.
bool PreAction::GameIsPause() {
  PreActionFlow* flow = Flow();
  return flow && flow->Paused();
}

bool PreAction::CheckNetWork() {
  return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
}

// ---- random numbers with memory, picking, shakes, blinks, pulses --------------------------

namespace {

// A listNumber outside the filled lists is the caller's mistake; say so instead of failing.
bool ValidSequence(size_t size, int listNumber, const char* which) {
  // Valid numbers are 0 to size - 1. While the lists are still empty, every number is refused.
  if (listNumber >= 0 && static_cast<size_t>(listNumber) < size) return true;
  eng::Debug::LogError(std::string(which) + ": no random sequence " + std::to_string(listNumber));
  return false;
}

void SetAlpha(eng::Colored* c, float alpha) {
  eng::Color col = c->color();
  col.a = alpha;
  c->setColor(col);
}

// The two fades of one blink; `target` is what BlinkStop kills.
void SingleBlink(eng::Colored* target, float Sec, float FadeIn, float FadeOut, bool StrongFade,
                 bool DealtaTimeScale, PreAction::Action action) {
  // Captures by value because it runs after SingleBlink has returned. For DealtaTimeScale, true
  // means unscaled time, so the blink also plays while the clock is stopped.
  auto second = [target, Sec, FadeOut, DealtaTimeScale, action = std::move(action)] {
    eng::Tween::Fade(target, FadeOut, Sec).SetUpdate(DealtaTimeScale).OnComplete(action);
  };
  if (StrongFade) {
    // A zero-length fade is a jump; doing it here keeps the blink exactly Sec long.
    SetAlpha(target, FadeIn);
    second();
    return;
  }
  // Without StrongFade the two fades follow each other, each Sec long: 0.5 gives a blink of 1 s.
  eng::Tween::Fade(target, FadeIn, Sec).SetUpdate(DealtaTimeScale).OnComplete(std::move(second));
}

void BlinkLoop(eng::Colored* target, float Sec, float maxfade, bool DealtaTimeScale) {
  // Starting from 0 makes the yoyo swing between 0 and maxfade. With Sec 0.5 one rise and fall
  // takes 1 s, and it repeats until the tween is killed.
  SetAlpha(target, 0);
  eng::Tween::Fade(target, maxfade, Sec)
      .SetLoops(-1, eng::LoopType::Yoyo)
      .SetUpdate(DealtaTimeScale);
}

void BlinkStop(eng::Object* owner, eng::Colored* target, float fade) {
  // The kill comes first, or the running fade would overwrite the alpha set next. It ends the
  // other tweens on this owner too.
  eng::Tween::Kill(owner);
  SetAlpha(target, fade);
}

// Every tween on the camera: its own (zoom) and its transform's (shakes, turns).
void KillCameraTweens(eng::Camera* cam) {
  eng::Tween::Kill(cam);
  eng::Tween::Kill(cam->transform());
}

}  // namespace

// ---- random numbers -------------------------------------------------------------------------

void PreAction::SetElementsOfRandomBunbers() {
  // Appends instead of replacing: starting from empty lists, the first call gives sequences 0 to
  // 4, and a second adds 5 to 9 while the first five keep their memory.
  for (int i = 0; i < 5; ++i) {
    HelperUnique.emplace_back();
    HelperNonRepeating.emplace_back();
  }
}

// Hands out each value of a sequence at most once; -1 means an unknown sequence or nothing left,
// so callers must check for it. Nothing here empties the drawn list, so a used-up sequence stays
// used up until it is cleared elsewhere.
int PreAction::RandomUniquePlusNonRepeating(int min, int max, int listNumber) {
  if (!ValidSequence(HelperUnique.size(), listNumber, "RandomUniquePlusNonRepeating")) return -1;
  std::vector<int32_t>& drawn = HelperUnique[static_cast<size_t>(listNumber)].TempNoList;
  const int n = static_cast<int>(drawn.size());
  Echo::EchoRed(std::to_string(listNumber));
  Echo::EchoYellow(std::to_string(n));
  // With min 1 and max 4 the values are 1, 2 and 3, so after three draws n is 3 and the sequence
  // is finished.
  if (n >= max - 1) return -1;
  // Draw among the values not handed out yet: the same odds as drawing again until a new
  // value comes up, but it cannot spin for ever once the range is used up (min above 1).
  std::vector<int> left;
  for (int v = min; v < max; ++v)
    if (std::find(drawn.begin(), drawn.end(), v) == drawn.end()) left.push_back(v);
  if (left.empty()) return -1;
  // The upper bound is exclusive, so the index stays inside left, which is not empty here.
  const int r = left[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(left.size())))];
  drawn.push_back(r);
  return r;
}

int PreAction::RandomNonRepeating(int min, int max, int listNumber) {
  // An unknown sequence still yields a number, but with no memory it may repeat the last one.
  if (!ValidSequence(HelperNonRepeating.size(), listNumber, "RandomNonRepeating"))
    return eng::Random::Range(min, max);
  int32_t& previous = HelperNonRepeating[static_cast<size_t>(listNumber)].PreviousNumber;
  int r;
  // A PreviousNumber of -1 marks a sequence with no draw yet. A previous value outside the current
  // range, possible when callers change min or max, cannot come up anyway.
  if (previous == -1 || max - min < 2 || previous < min || previous >= max) {
    // Nothing to avoid, or nothing else to give (a one-value range gives its value).
    r = eng::Random::Range(min, max);
  } else {
    // Uniform over the range without the previous value, in one draw.
    r = eng::Random::Range(min, max - 1);
    // Shifts the draw past the gap. With min 0, max 5 and previous 2, the draw is 0 to 3; 0 and 1
    // stay, 2 becomes 3 and 3 becomes 4, so 2 cannot appear and the other four are equally likely.
    if (r >= previous) ++r;
  }
  previous = r;
  return r;
}

int PreAction::Random(int min, int max) { return eng::Random::Range(min, max); }

float PreAction::RandomFloat(float min, float max) { return eng::Random::Range(min, max); }

eng::Vector3 PreAction::FloatToVector3(float value) { return {value, value, value}; }

// ---- pointer and camera ---------------------------------------------------------------------

eng::Vector3 PreAction::CameraPostionVector3() {
  eng::Camera* cam = GetCamera();
  // With no main camera the world origin is returned, and the picking methods below then test that
  // point.
  if (!cam) return {};
  const eng::Vector2 p = eng::Input::mousePosition();
  return cam->ScreenToWorldPoint({p.x, p.y, 0});
}

eng::Vector2 PreAction::CameraPostionVector2() {
  return static_cast<eng::Vector2>(CameraPostionVector3());
}

bool PreAction::IsPointerOverUIObject() { return eng::UI::IsPointerOverUI(); }

eng::GameObject* PreAction::Raycast2DSelectTopElement(int clickableLayers) {
  const eng::Vector2 p = CameraPostionVector2();
  // Start and end are the same point, so this collects the colliders under the pointer on the
  // given layers.
  const auto hits = eng::Physics2D::LinecastAll(p, p, clickableLayers);
  if (hits.empty()) return nullptr;
  // The sorting order of the picture drawn for the hit: a plain sprite, else a collection
  // sprite. An object with neither (a set-up slip) never beats one that has one.
  auto order = [](const eng::RaycastHit2D& h) {
    eng::GameObject* o = h.collider->gameObject();
    if (auto* spr = o->GetComponent<eng::SpriteRenderer>()) return spr->sortingOrder();
    if (auto* col = o->GetComponent<eng::CollectionSprite>()) return col->sortingOrder();
    return INT32_MIN;
  };
  const eng::RaycastHit2D* best = &hits.front();
  int bestOrder = order(*best);
  for (size_t i = 1; i < hits.size(); ++i) {
    const int o = order(hits[i]);
    // Strictly greater, so the earlier hit wins a tie: orders 3, 7, 7 pick the second hit.
    if (o > bestOrder) {
      best = &hits[i];
      bestOrder = o;
    }
  }
  return best->collider->gameObject();
}

eng::GameObject* PreAction::Raycast2DPickItem(int ItemMask) {
  const eng::Vector2 p = CameraPostionVector2();
  // The zero direction makes this a test of the point itself. It takes the one hit the physics
  // query gives and does not compare sorting orders as Raycast2DSelectTopElement does.
  const eng::RaycastHit2D hit = eng::Physics2D::Raycast(p, {0, 0}, 5, ItemMask);
  return hit ? hit.collider->gameObject() : nullptr;
}

eng::Camera* PreAction::GetCamera() { return eng::Camera::main(); }

void PreAction::CameraZoom(float zoomvalue, float time) {
  eng::Camera* cam = GetCamera();
  if (!cam) return;
  // The camera is the tween's target, so a shake started during the zoom kills it through
  // KillCameraTweens and the size does not reach zoomvalue.
  eng::Tween::To(
      cam, [cam] { return cam->orthographicSize; }, [cam](float s) { cam->orthographicSize = s; },
      zoomvalue, time);
}

void PreAction::ShakeCameraPostion(float time, float Intensity, bool Allowrest) {
  eng::Camera* cam = GetCamera();
  if (!cam) return;
  // Ends running shakes and turns first, so that two of them do not move the camera at once.
  KillCameraTweens(cam);
  // A Ref, not a raw pointer, because the camera may be destroyed before the shake completes; the
  // callback then finds it empty.
  eng::Ref<eng::Transform> t(cam->transform());
  eng::Tween::ShakePosition(cam->transform(), time, Intensity, 10, 90, false, true)
      .SetUpdate(true)
      .OnComplete([t, Allowrest] {
        // The rest position is fixed, not the place where the shake began, so a camera that stood
        // elsewhere ends at {0, 0, -10}. Pass Allowrest false for such a camera.
        if (Allowrest && t) t->setPosition({0, 0, -10});
      });
}

void PreAction::ShakePopupPostion(eng::GameObject* gbj, float time, float Intensity) {
  if (!gbj) return;
  // Unscaled time lets a popup shake while the clock is stopped. Tweens already running on the
  // popup are not killed here.
  eng::Tween::ShakePosition(gbj->transform(), time, Intensity, 10, 90, false, true).SetUpdate(true);
}

void PreAction::ShakeCameraRotation(float time, float Intensity, bool Allowrest) {
  eng::Camera* cam = GetCamera();
  if (!cam) return;
  KillCameraTweens(cam);
  eng::Ref<eng::Transform> t(cam->transform());
  eng::Tween::ShakeRotation(cam->transform(), time, Intensity, 10, 90, false, true)
      .SetUpdate(true)
      .OnComplete([t, Allowrest] {
        // The turn back runs on unscaled time too, so a shake under a stopped clock does not
        // leave the camera tilted until time resumes.
        if (Allowrest && t) eng::Tween::Rotate(t.get(), {0, 0, 0}, 0.12f).SetUpdate(true);
      });
}

void PreAction::PlayParticlesAt(eng::ParticleSystem* particles, eng::Vector3 pos) {
  if (!particles) return;
  particles->transform()->setPosition(pos);
  particles->Play();
}

// ---- blinking -------------------------------------------------------------------------------

void PreAction::SingleBlinkSpr(eng::SpriteRenderer* RenSprite, float Sec, float FadeIn,
                               float FadeOut, bool StrongFade, bool DealtaTimeScale,
                               Action action) {
  // With a null sprite nothing runs, not even action.
  if (RenSprite)
    SingleBlink(RenSprite, Sec, FadeIn, FadeOut, StrongFade, DealtaTimeScale, std::move(action));
}

void PreAction::SingleBlinkImg(eng::Image* RenImage, float Sec, float FadeIn, float FadeOut,
                               bool StrongFade, bool DealtaTimeScale, Action action) {
  if (RenImage)
    SingleBlink(RenImage, Sec, FadeIn, FadeOut, StrongFade, DealtaTimeScale, std::move(action));
}

void PreAction::BlinkLoopSpr(eng::SpriteRenderer* RenSprite, float Sec, float maxfade,
                             bool DealtaTimeScale) {
  if (RenSprite) BlinkLoop(RenSprite, Sec, maxfade, DealtaTimeScale);
}

void PreAction::BlinkLoopImag(eng::Image* RenImag, float Sec, float maxfade, bool DealtaTimeScale) {
  if (RenImag) BlinkLoop(RenImag, Sec, maxfade, DealtaTimeScale);
}

void PreAction::BlinkStopSpr(eng::SpriteRenderer* RenSprite, float fade) {
  if (RenSprite) BlinkStop(RenSprite, RenSprite, fade);
}

void PreAction::BlinkStopImg(eng::Image* RenImag, float fade) {
  if (RenImag) BlinkStop(RenImag, RenImag, fade);
}

// ---- scaling, music and destruction ---------------------------------------------------------

void PreAction::LoopItem(eng::GameObject* item) {
  if (!item) return;
  // Grows from the current scale to 1.05 and back, 0.5 s per round trip, until UnLoopItem or
  // another kill on this transform.
  eng::Tween::Scale(item->transform(), 1.05f, 0.25f).SetLoops(-1, eng::LoopType::Yoyo);
}

void PreAction::UnLoopItem(eng::GameObject* item) {
  if (!item) return;
  eng::Tween::Kill(item->transform());
  // The kill can leave the item at any point of the pulse. The starting scale is not remembered,
  // so the item returns to 1.
  item->transform()->setLocalScale({1, 1, 1});
}

void PreAction::ShortScale(eng::GameObject* item, Action ac) {
  if (!item) return;
  // Stops a pulse from LoopItem, which would otherwise fight the shrink over the same scale. The
  // item is not hidden or destroyed at the end; that is left to ac.
  eng::Tween::Kill(item->transform());
  eng::Tween::Scale(item->transform(), 0.0f, 1.0f).OnComplete(std::move(ac));
}

void PreAction::LongScale(eng::GameObject* item, Action ac) {
  if (!item) return;
  eng::Transform* t = item->transform();
  eng::Tween::Kill(t);
  t->setLocalScale({0, 0, 0});
  // Each step starts from the previous one's completion; a kill on the transform ends the
  // step that is running and with it the rest of the chain.
  eng::Ref<eng::Transform> ref(t);
  // Only builds a callable and starts nothing, which lets the steps be nested, each holding the
  // next. If the transform is gone when a step is due, the chain stops there and ac does not run.
  auto step = [ref](float to, Action next) {
    return [ref, to, next = std::move(next)] {
      if (ref) eng::Tween::Scale(ref.get(), to, 0.2f).OnComplete(next);
    };
  };
  // The inner steps are built first and the last pair of brackets starts the outermost one. The
  // scale goes 0, 1.1, 1, 1.1, 1 in four tweens of 0.2 s, so ac runs after about 0.8 s.
  step(1.1f, step(1.0f, step(1.1f, step(1.0f, std::move(ac)))))();
}

void PreAction::SwitchMusic(int ClipNo) {
  if (PreActionFlow* flow = Flow()) flow->SwitchMusic(ClipNo);
}

void PreAction::DestoryItem(eng::GameObject* obj) {
  if (obj) eng::GameObject::Destroy(obj);
}
