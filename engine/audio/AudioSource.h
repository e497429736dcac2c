// Plays clips on its object. Playback keeps real time whether or not a device is open:
// a non-looping play lasts the clip's length divided by its pitch (measured from the frame
// after the play), a looping one until stopped. Sources advance at the start of each frame
// and push volume and pause to the device at the end of it. Every play is traced as kind
// "sound" with "clip", "object", "volume" (effective, 0..1) and "loop": true when looping.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <vector>

namespace eng {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  AudioClipPtr clip;
  // Read when Play is called.
  bool loop = false;
  // Plays the clip at set-up, and again each time the source is enabled.
  bool playOnAwake = true;
  // Speed and tone together; 2 plays an octave higher in half the time. Read at Play (the
  // device copy) and while playing (the timing).
  float pitch = 1;
  float volume = 1;  // 0..1
  bool mute = false;
  bool ignoreListenerVolume = false;
  bool ignoreListenerPause = false;

  // Starts the clip from its beginning (a playing clip restarts). A disabled source or one on
  // an inactive object does not play (a warning says so).
  void Play();
  // Plays clip over whatever this source is playing, at volume × volumeScale; it does not
  // count for isPlaying.
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void Stop();
  // Holds the clip and the one-shots where they are; isPlaying is false until UnPause.
  void Pause();
  void UnPause();

  bool isPlaying() const { return playing_ && !paused_; }
  // Seconds into the clip (clip time, so pitch 2 moves it twice as fast as the clock).
  float time() const { return static_cast<float>(main_.pos); }
  // volume × master volume (unless ignored), 0 when muted.
  float effectiveVolume() const;

  void OnEnable() override;
  void OnDisable() override;

  // Engine side: advance every playing source by realDelta seconds; push volumes and pause
  // states to the device.
  static void AdvanceAll(double realDelta);
  static void SyncAll();
  // Registers the two frame hooks above with the World (once).
  static void HookFrames();

 private:
  struct Playback {
    AudioClipPtr clip;
    double pos = 0;  // seconds of clip time
    bool loop = false;
    float scale = 1;
    Audio::Voice voice;
  };
  void Advance(double dt);
  void Sync();
  // Master pause holds this source.
  bool held() const;
  void TracePlay(const AudioClip& c, bool looping, float vol) const;

  Playback main_;
  std::vector<Playback> oneShots_;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace eng
