#include "shell/UIController.h"

#include "ads/MobAdsNetwork.h"
#include "analytics/ByteBrewAnalytics.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "menus/ParentalGate.h"
#include "scenes/GameScenes.h"
#include "shell/BackGroundMusic.h"
#include "shell/GameManagers.h"
#include "shell/LoadingController.h"
#include "shell/PreVibration.h"
#include "toolkit/Echo.h"
#include "toolkit/PreAction.h"

#include <cmath>
#include <limits>
#include <string_view>

eng::Ref<UIController> UIController::instace;
int UIController::counts = 0;
[[maybe_unused]] static const bool kinstaceKept =
    eng::RunState::Keep(UIController::instace, "UIController::instace");
[[maybe_unused]] static const bool kcountsKept =
    eng::RunState::Keep(UIController::counts, "UIController::counts");

namespace {
constexpr float kMusicOnVolume = 0.3f;

eng::AudioSource* MakeClickSource(const char* name, const eng::AudioClipPtr& clip) {
  auto* source = eng::GameObject::Create(name)->AddComponent<eng::AudioSource>();
  source->playOnAwake = false;
  source->loop = false;
  if (clip) source->clip = clip;
  return source;
}

eng::AudioSource* MusicSource() {
  BackGroundMusic* music = BackGroundMusic::instance.get();
  return music ? music->Music.get() : nullptr;
}

void StoreSetting(const char* key, const std::string& value) {
  eng::PlayerPrefs::SetString(key, value);
  eng::Trace::Emit("setting", {{"key", key}, {"value", value}});
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The menus keep the sound and music settings as the texts "on" / "off", the games as volumes
// from 0 to 1, under the same keys. Each mode reads the other's form, so a setting made on one
// screen holds on the next: sound switched off in the menus stays off in a game, and a volume
// turned down to 0 in a game reads as off in the menus. "on" is the menus' loudness: the full
// master volume, the music at kMusicOnVolume.
float OnVolume(const char* key) {
  return std::string_view(key) == "MusicVoul" ? kMusicOnVolume : 1.f;
}
float StoredVolume(const char* key) {
  const float v = eng::PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
  if (!std::isnan(v)) return v;
  return eng::PlayerPrefs::GetString(key, "on") == "off" ? 0.f : OnVolume(key);
}
bool StoredOn(const char* key) {
  const float v = eng::PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
  if (!std::isnan(v)) return v > 0;
  return eng::PlayerPrefs::GetString(key) == "on";
}
}  // namespace

void UIController::Awake() {
  instace = this;
  NormalSound = MakeClickSource("NormalSound", NormalSoundClip);
  PlaySound = MakeClickSource("PlaySound", PlaySoundClip);
}

void UIController::Start() {
  GetCurrentSceneIndex = eng::SceneManager::activeSceneIndex();

  if (++counts >= kRateUsEvery) {
    counts = 0;
    if (RateUs_PopUp) Open_RateUs();
  }

  if (UseSlider) {
    for (const char* key : {"SoundVoul", "MusicVoul"})
      if (!eng::PlayerPrefs::HasKey(key)) eng::PlayerPrefs::SetFloat(key, 1);
    // Slider mode has no vibration control; the setting's default is on, as in button mode,
    // so a first visit that starts in a game still vibrates.
    if (!eng::PlayerPrefs::HasKey("VibratVoul")) eng::PlayerPrefs::SetString("VibratVoul", "on");
    if (SoundSlider) {
      SoundSlider->SetValueWithoutNotify(StoredVolume("SoundVoul"));
      SoundSlider->AddListener([this](float) { OnValueChange(); });
    }
    if (MusicSlider) {
      MusicSlider->SetValueWithoutNotify(StoredVolume("MusicVoul"));
      MusicSlider->AddListener([this](float) { OnValueChange(); });
    }
    onetime = false;
    ApplyVolumes();
  }

  if (UseButtons) {
    auto readOn = [](const char* key) {
      if (!eng::PlayerPrefs::HasKey(key)) eng::PlayerPrefs::SetString(key, "on");
      return StoredOn(key);
    };
    const bool sound = readOn("SoundVoul");
    i1 = sound ? 1 : 2;
    ShowToggle(BtnSound.get(), sound, VolumeOn, VolumeOff);
    eng::AudioListener::setVolume(sound ? 1.f : 0.f);
    eng::AudioSource* music = MusicSource();
    if (music) music->ignoreListenerVolume = true;

    const bool musicOn = readOn("MusicVoul");
    i2 = musicOn ? 1 : 2;
    ShowToggle(BtnMusic.get(), musicOn, MusicOn, MusicOff);
    if (music) music->volume = musicOn ? kMusicOnVolume : 0.f;

    const bool vibration = readOn("VibratVoul");
    i3 = vibration ? 1 : 2;
    ShowToggle(BtnVibration.get(), vibration, VibrationOn, VibrationOff);
  }

  if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
    if (ShowBanner)
      ads->ShowBanner();
    else
      ads->HideBanner();
  }
}

void UIController::Update() {
  if (!BackKeyOpensExit || !eng::Input::GetKeyDown(eng::KeyCode::Escape)) return;
  // The grown-ups' gate sits above every popup: the back key closes it, as its close button
  // does, rather than opening the exit popup underneath where nothing could reach it.
  if (ParentalGate* gate = ParentalGate::instance.get(); gate && gate->isOpen()) {
    gate->Close();
    return;
  }
  GameManagers* gm = GameManagers::instacne.get();
  if (GameManagers::Pause || (gm && gm->Is_any_Popup_Open)) return;
  Open_Exit();
}

// ---- popups ----

void UIController::OpenPopup(eng::AnimatedPanel* popup, const char* which) {
  // A missing popup changes nothing: a raised pause with nothing on screen to lower it would
  // leave the back key and the game dead.
  if (!popup) {
    eng::Debug::LogWarning(std::string("UIController: no ") + which + " in this scene");
    return;
  }
  PreVibration::VibrationType(1, false);
  PlayClick();
  GameManagers::SetPause(true);
  popup->gameObject()->SetActive(true);
}

void UIController::ClosePopup(eng::AnimatedPanel* popup, const char* which) {
  eng::Time::setTimeScale(1);
  PreVibration::VibrationType(1, false);
  PlayClick();
  GameManagers::SetPause(false);
  if (!popup) {
    eng::Debug::LogWarning(std::string("UIController: no ") + which + " in this scene");
    return;
  }
  ClosePopupAnimation(popup, true);
}

void UIController::Open_LevelComplete() {
  OpenPopup(LeveComplete_PopUp.get(), "LeveComplete_PopUp");
}
void UIController::Open_LevelFailed() { OpenPopup(LevelFailed_PopUp.get(), "LevelFailed_PopUp"); }
void UIController::Open_PrivayPopup() { OpenPopup(Privacy_PopUp.get(), "Privacy_PopUp"); }
void UIController::Open_Setting() { OpenPopup(Setting_PopUp.get(), "Setting_PopUp"); }
void UIController::Open_Exit() { OpenPopup(Exit_PopUp.get(), "Exit_PopUp"); }
void UIController::Open_RateUs() { OpenPopup(RateUs_PopUp.get(), "RateUs_PopUp"); }
void UIController::Close_Privacy() { ClosePopup(Privacy_PopUp.get(), "Privacy_PopUp"); }
void UIController::Close_Setting() { ClosePopup(Setting_PopUp.get(), "Setting_PopUp"); }
void UIController::Close_Exiit() { ClosePopup(Exit_PopUp.get(), "Exit_PopUp"); }
void UIController::Close_RateUs() { ClosePopup(RateUs_PopUp.get(), "RateUs_PopUp"); }

void UIController::OpenPopupAnimation(eng::AnimatedPanel* Popup, std::function<void()> after) {
  if (!Popup) return;
  Popup->PlayIntro([after = std::move(after)] {
    if (after) after();
  });
}

void UIController::ClosePopupAnimation(eng::AnimatedPanel* Popup, bool WanttoOff,
                                       std::function<void()> after) {
  if (!Popup) return;
  eng::Ref<eng::AnimatedPanel> ref(Popup);
  Popup->PlayOutro([ref, WanttoOff, after = std::move(after)] {
    if (WanttoOff && ref) ref->gameObject()->SetActive(false);
    if (after) after();
  });
}

// ---- delayed actions ----

namespace {
eng::Routine HubWaitThen(float times, std::function<void()> after) {
  co_await eng::WaitForSeconds{times};
  if (after) after();
}
}  // namespace

void UIController::StartDelay(float times, std::function<void()> after) {
  StartCoroutine(HubWaitThen(times, std::move(after)));
}

void UIController::StartDelay(float times, std::function<void()> before,
                              std::function<void()> after) {
  if (before) before();
  StartCoroutine(HubWaitThen(times, std::move(after)));
}

void UIController::DelayOpen(std::function<void()> newAction, float times) {
  action = std::move(newAction);
  Invoke("Delay", times);
}

void UIController::Delay() {
  if (action) action();
}

// ---- other buttons ----

void UIController::VisitUs() {
  PreVibration::VibrationType(1, false);
  PlayClick();
  ParentalGate::OpenURL(PrivacyURL);
}

void UIController::AcceptUs() {
  PreVibration::VibrationType(1, false);
  PlayClick();
  eng::Time::setTimeScale(1);
  GameManagers::SetPause(false);
  Close_Privacy();
}

void UIController::Quit() {
  PreVibration::VibrationType(1, false);
  eng::Time::setTimeScale(1);
  GameManagers::SetPause(false);
  PreAction::Quit();
}

void UIController::RateNow() {
  PreVibration::VibrationType(1, false);
  PlayClick();
  GameManagers::SetPause(false);
  eng::Time::setTimeScale(1);
  // The store page is a way out of the game: a grown-up opens it.
  ParentalGate::Ask([] {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->RateUs();
  });
  Close_RateUs();
}

void UIController::PauseAudioListner() {
  eng::AudioListener::setPause(true);
  ClickFollowsSoundSetting();
}

void UIController::UnPauseAudioListner() {
  eng::AudioListener::setPause(false);
  const bool on = eng::PlayerPrefs::GetString("SoundVoul") == "on";
  if (on) eng::AudioListener::setVolume(1);
  if (NormalSound) NormalSound->ignoreListenerVolume = on;
}

// ---- navigation ----

void UIController::Request(int target, float wait, const char* op) {
  eng::Trace::Emit("nav", {{"op", op}, {"target", target}, {"wait", wait}});
  StartCoroutine(PreAction::LoadSceneWithLoading(target, wait));
}

void UIController::Home_Btn() {
  const std::string scene = eng::SceneManager::activeSceneName();
  ByteBrewAnalytics::With(
      [&](ByteBrewAnalytics& a) { a.ExtraCustomEvent("HomeBtnPress_" + scene); });
  GameManagers::SetPause(false);
  eng::Time::setTimeScale(1);
  PlayClick();
  Request(scenes::kMainMenu, 0.1f, "Home_Btn");
}

void UIController::Selection_Btn() {
  GameManagers::SetPause(false);
  eng::Time::setTimeScale(1);
  PlayClick();
  Request(scenes::kSelection, 0.1f, "Selection_Btn");
}

void UIController::Replay_Btn(int) {
  GameManagers::SetPause(false);
  eng::Time::setTimeScale(1);
  PlayClick();
  Request(GetCurrentSceneIndex, 0.1f, "Replay_Btn");
}

void UIController::LevelSelection(int level) {
  // An index outside the build is logged and not requested: the loading screen would have
  // nothing to load.
  const bool valid = !LoadingController::GetSceneNameByIndex(level).empty();
  GameManagers::SetPause(false);
  eng::Time::setTimeScale(1);
  PlayClick();
  if (valid) Request(level, 0.13f, "LevelSelection");
}

void UIController::Play_Btn() {
  if (onetime) return;
  ByteBrewAnalytics::With([](ByteBrewAnalytics& a) { a.PlayBtnPress(); });
  PreVibration::VibrationType(1, false);
  GameManagers::SetPause(false);
  eng::Time::setTimeScale(1);
  if (PlaySound) PlaySound->Play();
  Request(scenes::kSelection, 0.5f, "Play_Btn");
  onetime = true;
}

void UIController::Next_Btn() {
  if (onetime) return;
  PreVibration::VibrationType(1, false);
  GameManagers::SetPause(false);
  eng::Time::setTimeScale(1);
  if (PlaySound) PlaySound->Play();
  // The games store their next level before the popup opens, so the same scene again is the
  // next level; the start-up scene would leave the player with no way out.
  Request(GetCurrentSceneIndex, 0.5f, "Next_Btn");
  onetime = true;
}

// ---- settings, slider mode ----

void UIController::ApplyVolumes() {
  eng::AudioListener::setVolume(StoredVolume("SoundVoul"));
  if (eng::AudioSource* music = MusicSource()) {
    music->ignoreListenerVolume = true;
    SetMusicVolume(music, StoredVolume("MusicVoul"));
  }
}

void UIController::SetMusicVolume(eng::AudioSource* music, float volume) {
  if (!music || music->volume == volume) return;
  music->volume = volume;
  eng::Trace::Emit("music", {{"state", "volume"}, {"volume", volume}});
}

void UIController::StepVolume(const char* key, eng::Slider* slider, bool plus) {
  PlayClick();
  float v = StoredVolume(key);
  if (plus ? v < 1 : v > 0) {
    v += plus ? 0.1f : -0.1f;
    eng::PlayerPrefs::SetFloat(key, v);
    eng::Trace::Emit("setting", {{"key", key}, {"value", v}});
    if (slider) slider->SetValueWithoutNotify(v);
    ApplyVolumes();
  }
}

void UIController::ClickSoundPlus() { StepVolume("SoundVoul", SoundSlider.get(), true); }
void UIController::ClickSoundNeg() { StepVolume("SoundVoul", SoundSlider.get(), false); }
void UIController::ClickMusicPlus() { StepVolume("MusicVoul", MusicSlider.get(), true); }
void UIController::ClickMusicNeg() { StepVolume("MusicVoul", MusicSlider.get(), false); }

void UIController::OnValueChange() {
  if (SoundSlider) eng::PlayerPrefs::SetFloat("SoundVoul", SoundSlider->value());
  if (MusicSlider) eng::PlayerPrefs::SetFloat("MusicVoul", MusicSlider->value());
  ApplyVolumes();
}

// ---- settings, button mode ----

void UIController::Sound_ClickBtn() {
  if (i1 == 2 && NormalSound) {
    // Heard although the master volume is still 0.
    NormalSound->ignoreListenerVolume = true;
    NormalSound->ignoreListenerPause = true;
    NormalSound->Play();
  }
  bool on;
  const char* text;
  if (i1 == 2) {
    on = true;
    text = "2";
  } else if (i1 == 1) {
    on = false;
    text = "1";
  } else {
    return;
  }
  PreVibration::VibrationType(1, false);
  Echo::EchoGreen(text);
  StoreSetting("SoundVoul", on ? "on" : "off");
  eng::Debug::Log(std::string("Brfore ") + TrueFalse(eng::AudioListener::pause()));
  eng::AudioListener::setVolume(on ? 1.f : 0.f);
  eng::Debug::Log(std::string("After ") + TrueFalse(eng::AudioListener::pause()));
  ShowToggle(BtnSound.get(), on, VolumeOn, VolumeOff);
  i1 = on ? 1 : 2;
}

void UIController::Music_ClickBtn() {
  ClickFollowsSoundSetting();
  PlayClick();
  eng::AudioSource* music = MusicSource();
  if (i2 == 2) {
    PreVibration::VibrationType(1, false);
    StoreSetting("MusicVoul", "on");
    SetMusicVolume(music, kMusicOnVolume);
    ShowToggle(BtnMusic.get(), true, MusicOn, MusicOff);
    i2 = 1;
  } else if (i2 == 1) {
    PreVibration::VibrationType(1, false);
    StoreSetting("MusicVoul", "off");
    SetMusicVolume(music, 0);
    ShowToggle(BtnMusic.get(), false, MusicOn, MusicOff);
    i2 = 2;
  }
}

void UIController::Vibration_ClickBtn() {
  ClickFollowsSoundSetting();
  PlayClick();
  if (i3 == 2) {
    StoreSetting("VibratVoul", "on");
    PreVibration::VibrationType(1, false);  // passes the setting just stored
    ShowToggle(BtnVibration.get(), true, VibrationOn, VibrationOff);
    i3 = 1;
  } else if (i3 == 1) {
    StoreSetting("VibratVoul", "off");
    ShowToggle(BtnVibration.get(), false, VibrationOn, VibrationOff);
    i3 = 2;
  }
}

// ---- helpers ----

void UIController::PlayClick() {
  if (NormalSound) NormalSound->Play();
}

void UIController::ClickFollowsSoundSetting() {
  if (!NormalSound) return;
  const bool on = eng::PlayerPrefs::GetString("SoundVoul") == "on";
  NormalSound->ignoreListenerVolume = on;
  NormalSound->ignoreListenerPause = on;
}

void UIController::ShowToggle(eng::Button* btn, bool on,
                              const std::shared_ptr<eng::Texture>& onSprite,
                              const std::shared_ptr<eng::Texture>& offSprite) {
  if (!btn) return;
  const auto& chosen = on ? (onSprite ? onSprite : VolumeOn) : (offSprite ? offSprite : VolumeOff);
  if (chosen) btn->SetSprite(chosen);
}

const eng::OpTable* UIController::Ops() const {
  static const eng::OpTable table = [] {
    using U = UIController;
    eng::OpTable t;
    t.Add("Open_LevelComplete", &U::Open_LevelComplete)
        .Add("Open_LevelFailed", &U::Open_LevelFailed)
        .Add("Open_PrivayPopup", &U::Open_PrivayPopup)
        .Add("Open_Setting", &U::Open_Setting)
        .Add("Open_Exit", &U::Open_Exit)
        .Add("Open_RateUs", &U::Open_RateUs)
        .Add("Close_Privacy", &U::Close_Privacy)
        .Add("Close_Setting", &U::Close_Setting)
        .Add("Close_Exiit", &U::Close_Exiit)
        .Add("Close_RateUs", &U::Close_RateUs)
        .Add("Delay", &U::Delay)
        .Add("VisitUs", &U::VisitUs)
        .Add("AcceptUs", &U::AcceptUs)
        .Add("Quit", &U::Quit)
        .Add("RateNow", &U::RateNow)
        .Add("PauseAudioListner", &U::PauseAudioListner)
        .Add("UnPauseAudioListner", &U::UnPauseAudioListner)
        .Add("Home_Btn", &U::Home_Btn)
        .Add("Selection_Btn", &U::Selection_Btn)
        .Add("Replay_Btn", &U::Replay_Btn)
        .Add("LevelSelection", &U::LevelSelection)
        .Add("Play_Btn", &U::Play_Btn)
        .Add("Next_Btn", &U::Next_Btn)
        .Add("ClickSoundPlus", &U::ClickSoundPlus)
        .Add("ClickSoundNeg", &U::ClickSoundNeg)
        .Add("ClickMusicPlus", &U::ClickMusicPlus)
        .Add("ClickMusicNeg", &U::ClickMusicNeg)
        .Add("OnValueChange", &U::OnValueChange)
        .Add("Sound_ClickBtn", &U::Sound_ClickBtn)
        .Add("Music_ClickBtn", &U::Music_ClickBtn)
        .Add("Vibration_ClickBtn", &U::Vibration_ClickBtn);
    return t;
  }();
  return &table;
}
