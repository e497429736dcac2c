/*
 * Keeps a clock for the current clip, derives the frame index from it in Update, and hands a new
 * picture to a component on the same object when that index changes. The Play calls that start a
 * clip end in PlayFromFrame, which sets clip, frame and clock together. The clip is remembered as
 * an index into clips, so reordering that list changes which clip is current.
 */
#include "engine/render/SpriteAnimator.h"

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace eng {

// With duplicate names the first clip wins. The pointer leads into the clips vector, so it must
// not be kept across changes to that list.
const SpriteAnimationClip* SpriteAnimator::GetClipByName(const std::string& clipName) const {
  for (const auto& c : clips)
    if (c.name == clipName) return &c;
  return nullptr;
}

// The index is checked on each call, so both the initial -1 and a list that has since shrunk give
// nullptr.
const SpriteAnimationClip* SpriteAnimator::CurrentClip() const {
  return clip_ >= 0 && clip_ < static_cast<int>(clips.size()) ? &clips[static_cast<size_t>(clip_)]
                                                              : nullptr;
}

bool SpriteAnimator::IsPlaying(const std::string& clipName) const {
  const SpriteAnimationClip* c = CurrentClip();
  return playing_ && c && c->name == clipName;
}

void SpriteAnimator::Play(const std::string& clipName) {
  if (IsPlaying(clipName)) return;
  PlayFromFrame(clipName, 0);
}

void SpriteAnimator::Play() {
  if (const SpriteAnimationClip* c = CurrentClip()) return Play(c->name);
  if (!defaultClip.empty()) return Play(defaultClip);
  if (!clips.empty()) Play(clips.front().name);
}

void SpriteAnimator::PlayFromFrame(const std::string& clipName, int frame) {
  const SpriteAnimationClip* c = GetClipByName(clipName);
  if (!c) {
    Debug::LogWarning("SpriteAnimator '" + name() + "': no clip named '" + clipName + "'");
    return;
  }
  clip_ = static_cast<int>(c - clips.data());
  int n = c->frameCount();
  frame_ = n > 0 ? std::clamp(frame, 0, n - 1) : 0;
  // The clock is set to the moment this frame begins, so Update carries on from it: frame 3 at 12
  // fps starts at 0.25 s.
  elapsed_ = c->fps > 0 ? frame_ / static_cast<double>(c->fps) : 0;
  playing_ = n > 0;
  // Start then leaves this choice alone. An unknown name returns earlier, so the automatic clip
  // can still play.
  requested_ = true;
  ShowFrame(frame_);
}

void SpriteAnimator::Stop() { playing_ = false; }

void SpriteAnimator::Start() {
  if (!playAutomatically || requested_) return;
  Play();
}

void SpriteAnimator::ShowFrame(int index) {
  const SpriteAnimationClip* c = CurrentClip();
  if (!c || index < 0 || index >= c->frameCount()) return;
  // Names take precedence over sprites, as in frameCount, so the index checked above fits the list
  // read here.
  if (!c->frames.empty()) {
    if (auto* cs = GetComponent<CollectionSprite>())
      cs->SetSprite(c->frames[static_cast<size_t>(index)]);
  } else if (auto* sr = GetComponent<SpriteRenderer>()) {
    sr->sprite = c->sprites[static_cast<size_t>(index)];
  }
}

void SpriteAnimator::Update() {
  const SpriteAnimationClip* c = CurrentClip();
  if (!playing_ || !c || c->fps <= 0) return;
  int n = c->frameCount();
  if (n <= 0) return;  // frames removed while playing
  elapsed_ += useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // A small epsilon so that n frames at n fps end exactly after one second of fixed steps.
  long step = static_cast<long>(std::floor(elapsed_ * c->fps + 1e-6));
  int next = 0;
  switch (c->wrapMode) {
    case ClipWrap::Loop:
      next = static_cast<int>(step % n);
      break;
    case ClipWrap::PingPong: {
      // The end frames are not shown twice in a row: 4 frames give a period of 6 and the order 0,
      // 1, 2, 3, 2, 1. A single frame uses period 1, since 2n - 2 would be a modulo by zero.
      long period = n > 1 ? 2L * n - 2 : 1;
      long k = step % period;
      next = static_cast<int>(k < n ? k : period - k);
      break;
    }
    case ClipWrap::Once:
      // The last frame gets its full time: 4 frames at 4 fps complete at step 4, after one second.
      if (step >= n) {
        playing_ = false;
        if (frame_ != n - 1) ShowFrame(frame_ = n - 1);
        // The name is copied because the callback may change clips and leave c dangling. Since
        // playing_ was cleared beforehand and we return right after, a clip started by the
        // callback keeps its state.
        std::string done = c->name;
        if (onClipCompleted) onClipCompleted(done);
        return;
      }
      next = static_cast<int>(step);
      break;
  }
  if (next != frame_) ShowFrame(frame_ = next);
}

}  // namespace eng
