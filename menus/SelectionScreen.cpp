/*
 * Keeps the lock overlays in step with stored preferences and sends the player on to the chosen
 * scene. Start reads one key per overlay and writes "Lock" where none exists. A tap on a locked
 * entry records its number in ClickOnItem, and the rewarded ad later reports to GetReward, which
 * unlocks that entry, or to FailedTogetReward, which shows a short warning. Entries count from 1
 * while the vectors count from 0, so every conversion between them has to keep that offset.
 */
#include "menus/SelectionScreen.h"

#include "ads/MobAdsNetwork.h"
#include "engine/core/Application.h"
#include "engine/core/Permissions.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "menus/ParentalGate.h"
#include "scenes/GameScenes.h"
#include "shell/GameManagers.h"
#include "shell/PreSounds.h"
#include "shell/PreVibration.h"
#include "toolkit/PreAction.h"

#include <filesystem>

namespace {
constexpr const char* kLocked = "Lock";
constexpr const char* kUnlocked = "UnLock";
constexpr float kWarningTime = 2;

// The first number picks the sound and the second the vibration type, which is 1 unless the caller
// says otherwise.
void Feedback(int sound, int haptic = 1) {
  PreSounds::Play(sound);
  PreVibration::VibrationType(haptic);
}
}  // namespace

void SelectionScreen::Start() {
  using P = eng::Permissions;
  // Either permission is enough to show the gallery button.
  const bool pictures = P::HasUserAuthorizedPermission(P::kExternalStorageWrite) ||
                        P::HasUserAuthorizedPermission(P::kReadMediaImages);
  if (gallerybtn) gallerybtn->SetActive(pictures);
  once = false;
  // Without locks the overlays are hidden and the method ends before any key is read or written.
  if (!LockToItems) {
    for (auto& lock : LockItems)
      if (lock) lock->SetActive(false);
    return;
  }
  // The counters start over at each visit because they form the key names. With the prefix "Hub",
  // three overlays use "Hub1", "Hub2" and "Hub3".
  LockActive = 1;
  LockActive2 = 1;
  for (auto& lock : LockItems) {
    const std::string key = SelectionSeceneName + std::to_string(LockActive);
    bool locked = true;
    if (eng::PlayerPrefs::HasKey(key))
      locked = eng::PlayerPrefs::GetString(key) == kLocked;
    else
      eng::PlayerPrefs::SetString(key, kLocked);
    if (lock) lock->SetActive(locked);
    // Advances for an empty slot too, so later overlays keep their own numbers.
    ++LockActive;
  }
  for (size_t i = 0; i < Btns.size(); ++i) {
    // The "cr" between prefix and number keeps these keys apart from the overlay keys: "Hubcr1"
    // beside "Hub1". Existing values are left as they are.
    const std::string key = SelectionSeceneName + "cr" + std::to_string(LockActive2);
    if (!eng::PlayerPrefs::HasKey(key)) eng::PlayerPrefs::SetString(key, kLocked);
    ++LockActive2;
  }
}

void SelectionScreen::Open_WatchPopUP(int i) {
  eng::Debug::Log("click");
  // GetReward relies on this number, so it has to be set before an ad is requested.
  ClickOnItem = i;
  Feedback(0);
  GameManagers::SetPause(true);
  if (WatchADPOpUp) WatchADPOpUp->SetActive(true);
}

void SelectionScreen::Close_WatchPopUp() {
  Feedback(0);
  PreAction::Close(WatchADPOpUp.get());
}

void SelectionScreen::YesWantToWAtchAD() { Feedback(0); }

void SelectionScreen::WatchAdToUnlock() {
  MobAdsNetwork* ads = MobAdsNetwork::instance.get();
  // Having no ad manager takes the same path as a failed ad, so the player sees the warning either
  // way.
  if (!ads) {
    FailedTogetReward();
    return;
  }
  // The ad may answer after the screen has gone: each end checks it is still there.
  eng::Ref<SelectionScreen> self(this);
  ads->ShowRewardedAd(
      [self] {
        if (SelectionScreen* s = self.get()) s->GetReward();
      },
      [self] {
        if (SelectionScreen* s = self.get()) s->FailedTogetReward();
      },
      "unlock");
}

void SelectionScreen::GetReward() {
  PreVibration::VibrationType(2);
  eng::PlayerPrefs::SetString(SelectionSeceneName + std::to_string(ClickOnItem), kUnlocked);
  // Entry 3 is overlay 2. The preference is stored first and the bounds are checked only for the
  // overlay, so an entry without one is still recorded as unlocked.
  const int k = ClickOnItem - 1;
  if (k >= 0 && k < static_cast<int>(LockItems.size()) && LockItems[k])
    LockItems[k]->SetActive(false);
  Close_WatchPopUp();
}

void SelectionScreen::FailedTogetReward() {
  PreAction::Close(WatchADPOpUp.get());
  PreAction::Open(WarrningPop.get());
  // The delayed close, 2 s later, holds its own Ref to the warning instead of reading the member
  // through this screen.
  eng::Ref<eng::GameObject> warning = WarrningPop;
  StartCoroutine(PreAction::CoroutineInvokeMathod(kWarningTime,
                                                  [warning] { PreAction::Close(warning.get()); }));
}

void SelectionScreen::LoadScene(int i) {
  // Further taps are ignored while the requested load is under way; Start clears the flag for the
  // next visit.
  if (once) return;
  GameManagers::SetPause(false);
  eng::Time::setTimeScale(1);
  Feedback(1);
  StartCoroutine(PreAction::LoadSceneWithLoading(i, 0.5f));
  once = true;
}

void SelectionScreen::MaleLoadScene(int i) {
  // Here i is a choice to store, not a scene number as in LoadScene; the destination is fixed. It
  // is stored before the load is started.
  eng::PlayerPrefs::SetInt("males", i);
  Feedback(1);
  StartCoroutine(PreAction::LoadSceneWithLoading(scenes::kSlapDuel, 0.2f));
}

void SelectionScreen::FemaleLoadScene() {
  Feedback(1);
  StartCoroutine(PreAction::LoadSceneWithLoading(scenes::kTicTacToe, 0.2f));
}

void SelectionScreen::LoadCircleScene(int i) {
  // Clears the pause that Open_WatchPopUP may have set, and restores normal time, before leaving.
  GameManagers::SetPause(false);
  eng::Time::setTimeScale(1);
  Feedback(1, 2);
  eng::PlayerPrefs::SetInt("circle", i);
  StartCoroutine(PreAction::LoadSceneWithLoading(scenes::kTicTacToe, 0.5f));
}

void SelectionScreen::SetCharacterNumber(int i) { eng::PlayerPrefs::SetInt("chnumber", i); }
void SelectionScreen::SetLevelNumber(int i) { eng::PlayerPrefs::SetInt("locknumber", i); }

void SelectionScreen::OpenGallery() {
  Feedback(0);
  const std::filesystem::path folder = eng::Application::picturesPath();
  std::error_code ec;
  // The folder may not exist before the first picture is saved, so it is created first. With the
  // error_code overload a failure does not throw; ec is not read and the request goes on.
  std::filesystem::create_directories(folder, ec);
  ParentalGate::OpenURL("file://" + folder.string());
}

// The table is built once, on the first call, and shared by all instances.
const eng::OpTable* SelectionScreen::Ops() const {
  static const eng::OpTable table = [] {
    using S = SelectionScreen;
    eng::OpTable t;
    t.Add("Open_WatchPopUP", &S::Open_WatchPopUP)
        .Add("Close_WatchPopUp", &S::Close_WatchPopUp)
        .Add("YesWantToWAtchAD", &S::YesWantToWAtchAD)
        .Add("WatchAdToUnlock", &S::WatchAdToUnlock)
        .Add("GetReward", &S::GetReward)
        .Add("FailedTogetReward", &S::FailedTogetReward)
        .Add("LoadScene", &S::LoadScene)
        .Add("MaleLoadScene", &S::MaleLoadScene)
        .Add("FemaleLoadScene", &S::FemaleLoadScene)
        .Add("LoadCircleScene", &S::LoadCircleScene)
        .Add("SetCharacterNumber", &S::SetCharacterNumber)
        .Add("SetLevelNumber", &S::SetLevelNumber)
        .Add("OpenGallery", &S::OpenGallery);
    return t;
  }();
  return &table;
}
