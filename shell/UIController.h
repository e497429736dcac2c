// The UI hub of a scene: its standard popups, the sound / music / vibration settings and their
// stored values, the navigation buttons, click sounds, delayed actions for the games, the
// rate-us offer and the back key. Games reach it through `instace`.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphics.h"
#include "engine/ui/AnimatedPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

#include <functional>
#include <memory>
#include <string>

class UIController : public eng::Component {
 public:
  static eng::Ref<UIController> instace;
  // Scenes with a hub started since the rate-us popup was last offered.
  static int counts;
  static constexpr int kRateUsEvery = 7;

  bool UseSlider = false;
  bool UseButtons = false;
  eng::Ref<eng::Slider> SoundSlider, MusicSlider;
  eng::Ref<eng::Button> BtnSound, BtnMusic, BtnVibration;
  // The two looks of a toggle. The music and vibration buttons may have their own pictures;
  // without them they use these too.
  std::shared_ptr<eng::Texture> VolumeOn, VolumeOff;
  std::shared_ptr<eng::Texture> MusicOn, MusicOff, VibrationOn, VibrationOff;
  int i1 = 1, i2 = 1, i3 = 1;    // sound, music, vibration: 1 on, 2 off
  std::function<void()> action;  // the one pending action of DelayOpen

  eng::Ref<eng::AnimatedPanel> Setting_PopUp, Exit_PopUp, RateUs_PopUp, Privacy_PopUp,
      LeveComplete_PopUp, LevelFailed_PopUp;
  eng::AudioClipPtr NormalSoundClip, PlaySoundClip;
  eng::Ref<eng::AudioSource> NormalSound, PlaySound;
  bool ShowBanner = true;
  // False on a screen whose own exit dialog owns the back key (the main menu).
  bool BackKeyOpensExit = true;
  bool onetime = false;
  int GetCurrentSceneIndex = 0;
  std::string PrivacyURL;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Popup openers: light vibration, click, Pause raised, popup shown (time keeps running).
  void Open_LevelComplete();
  void Open_LevelFailed();
  void Open_PrivayPopup();
  void Open_Setting();
  void Open_Exit();
  void Open_RateUs();
  // Popup closers: time scale 1, light vibration, click, Pause cleared, outro then hidden.
  void Close_Privacy();
  void Close_Setting();
  void Close_Exiit();
  void Close_RateUs();

  void OpenPopupAnimation(eng::AnimatedPanel* Popup, std::function<void()> action = {});
  void ClosePopupAnimation(eng::AnimatedPanel* Popup, bool WanttoOff,
                           std::function<void()> action = {});

  // Delayed actions on game time, for the games.
  void StartDelay(float times, std::function<void()> action);
  void StartDelay(float times, std::function<void()> before, std::function<void()> after);
  void DelayOpen(std::function<void()> action, float times);
  void Delay();

  void VisitUs();
  void AcceptUs();
  void Quit();
  void RateNow();
  void PauseAudioListner();
  void UnPauseAudioListner();

  // Navigation through the loading screen.
  void Home_Btn();
  void Selection_Btn();
  void Replay_Btn(int i);
  void LevelSelection(int level);
  void Play_Btn();
  void Next_Btn();

  // Settings, slider mode.
  void ClickSoundPlus();
  void ClickSoundNeg();
  void ClickMusicPlus();
  void ClickMusicNeg();
  void OnValueChange();
  // Settings, button mode.
  void Sound_ClickBtn();
  void Music_ClickBtn();
  void Vibration_ClickBtn();

  const eng::OpTable* Ops() const override;

 private:
  void OpenPopup(eng::AnimatedPanel* popup, const char* which);
  void ClosePopup(eng::AnimatedPanel* popup, const char* which);
  void Request(int target, float wait, const char* op);
  void PlayClick();
  // NormalSound heard through a master volume of 0 and a paused listener when sound is "on".
  void ClickFollowsSoundSetting();
  void ApplyVolumes();
  // Sets the music's volume; a change is traced as kind "music", state "volume".
  static void SetMusicVolume(eng::AudioSource* music, float volume);
  void StepVolume(const char* key, eng::Slider* slider, bool plus);
  void ShowToggle(eng::Button* btn, bool on, const std::shared_ptr<eng::Texture>& onSprite,
                  const std::shared_ptr<eng::Texture>& offSprite);
};
