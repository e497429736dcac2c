// Flip-book animation: clips of frames shown at a fixed rate on the object's CollectionSprite
// (frames by name) or SpriteRenderer (frames as sprites). Plays its default clip when it
// starts, unless told not to; once-clips stop on their last frame and report completion.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class ClipWrap { Loop, Once, PingPong };

struct SpriteAnimationClip {
  std::string name;
  std::vector<std::string> frames;               // frame names of the CollectionSprite's collection
  std::vector<std::shared_ptr<Sprite>> sprites;  // or pictures for the SpriteRenderer
  float fps = 12;
  ClipWrap wrapMode = ClipWrap::Loop;
  int frameCount() const {
    return static_cast<int>(frames.empty() ? sprites.size() : frames.size());
  }
};

class SpriteAnimator : public Component {
 public:
  std::vector<SpriteAnimationClip> clips;
  std::string defaultClip;  // empty: the first clip
  bool playAutomatically = true;
  bool useUnscaledTime = false;
  // Called when a once-clip reaches its end, with the clip's name. It may start another clip.
  std::function<void(const std::string& clip)> onClipCompleted;

  // Plays the clip from its first frame; a clip already playing carries on. An unknown name
  // logs a warning and changes nothing.
  void Play(const std::string& clipName);
  // Plays the current clip again, else the default one.
  void Play();
  // Restarts the clip even when it is playing.
  void PlayFromFrame(const std::string& clipName, int frame);
  // Stops on the frame shown.
  void Stop();
  bool IsPlaying() const { return playing_; }
  bool IsPlaying(const std::string& clipName) const;
  const SpriteAnimationClip* CurrentClip() const;
  int currentFrame() const { return frame_; }
  const SpriteAnimationClip* GetClipByName(const std::string& clipName) const;

  void Start() override;
  void Update() override;

 private:
  void ShowFrame(int index);
  int clip_ = -1;
  int frame_ = 0;
  double elapsed_ = 0;
  bool playing_ = false;
  bool requested_ = false;  // Play was called before Start
};

}  // namespace eng
