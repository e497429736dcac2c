/*
 * Carries out popup, pause, feedback, music and scene requests for PreAction, and moves between
 * scenes. One ShellFlow object is handed to PreAction during static initialisation. A load through
 * the loading screen stores its target in LoadingController::SceneInde, which the loading scene
 * reads to choose what to load next.
 */
#include "shell/SceneFlow.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/tween/Tween.h"
#include "scenes/GameScenes.h"
#include "shell/BackGroundMusic.h"
#include "shell/GameManagers.h"
#include "shell/LoadingController.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "toolkit/PreAction.h"
#include "toolkit/PreActionFlow.h"

#include <string>

namespace {

// The shell's side of PreAction's popup, pause, loading-screen and music operations.
class ShellFlow final : public PreActionFlow {
 public:
  void Open(eng::GameObject* popup) override {
    GameManagers* gm = GameManagers::instacne.get();
    // Only one popup may be open at a time, so a second request leaves the first as it is.
    if (gm && gm->Is_any_Popup_Open) return;
    if (!gm) eng::Debug::LogWarning("PreAction.Open: no GameManagers in this scene");
    if (popup) popup->SetActive(true);
    GameManagers::SetPause(true);
    if (gm) gm->Is_any_Popup_Open = true;
    eng::Time::setTimeScale(0);
  }

  void Close(eng::GameObject* popup) override {
    if (popup) popup->SetActive(false);
    GameManagers::SetPause(false);
    if (GameManagers* gm = GameManagers::instacne.get()) gm->Is_any_Popup_Open = false;
    eng::Time::setTimeScale(1);
  }

  void SetPause(bool on) override { GameManagers::SetPause(on); }
  bool Paused() const override { return GameManagers::Pause; }
  void Feedback(int sound, int haptic) override {
    PreSounds::Play(sound);
    PreVibration::VibrationType(haptic);
  }

  void LoadThroughLoading(int target) override { SceneFlow::LoadThroughLoading(target); }

  void SwitchMusic(int ClipNo) override {
    BackGroundMusic* bgm = BackGroundMusic::instance.get();
    if (!bgm || !bgm->Music) return;  // no music in this run: nothing to switch
    // The number indexes both lists, so it must fit the shorter one.
    if (ClipNo < 0 || static_cast<size_t>(ClipNo) >= bgm->CheckMusicPlaying.size() ||
        static_cast<size_t>(ClipNo) >= bgm->OtherMusic.size()) {
      eng::Debug::LogWarning("SwitchMusic: no music track " + std::to_string(ClipNo));
      return;
    }
    if (bgm->CheckMusicPlaying[static_cast<size_t>(ClipNo)]) return;
    // Marked before the fade begins, so a repeated request for this track returns above instead of
    // starting a second fade.
    bgm->CheckMusicPlaying[static_cast<size_t>(ClipNo)] = true;
    eng::Ref<eng::AudioSource> music = bgm->Music;
    eng::AudioClipPtr clip = bgm->OtherMusic[static_cast<size_t>(ClipNo)];
    // Starts a 0.2 s tween from the current volume to the given one. The lambdas hold the Ref, not
    // a bare pointer, so they can test the source each time they run.
    auto volume = [music](float to) {
      eng::AudioSource* src = music.get();
      return eng::Tween::To(
          src, [music] { return music ? music->volume : 0.0f; },
          [music](float v) {
            if (music) music->volume = v;
          },
          to, 0.2f);
    };
    // The clip is swapped only once the volume has reached 0, so the cut is not heard. The new
    // track then rises to 1, whatever the volume was before; both fades together take 0.4 s.
    volume(0).OnComplete([music, clip, volume] {
      if (!music) return;
      music->Stop();
      music->clip = clip;
      music->Play();
      volume(1);
    });
  }
};

ShellFlow& TheFlow() {
  // A function-local static exists as soon as it is first asked for, so the initialiser below can
  // take its address.
  static ShellFlow flow;
  return flow;
}

// Before main() runs, so every scene's first frame finds it.
[[maybe_unused]] const bool kSceneFlowInstalled = (PreAction::SetFlow(&TheFlow()), true);

}  // namespace

void SceneFlow::LoadThroughLoading(int target) {
  LoadingController::SceneInde = target;
  eng::SceneManager::LoadScene(scenes::kLoading);
}

void SceneFlow::LoadDirect(int target) { eng::SceneManager::LoadScene(target); }
