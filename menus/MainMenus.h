// The main menu's UI controller: the menu's click sound, the storage permissions asked again,
// and the privacy popup, which pauses the game and the audio while it is up (the click stays
// audible when the sound setting is "on").
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

class MainMenus : public eng::Component {
 public:
  // The privacy popup: an Image (the dimming backdrop) whose first child is the sliding panel.
  eng::Ref<eng::GameObject> Privacy_POpUp;
  eng::AudioClipPtr NormalSoundClip;
  eng::Ref<eng::AudioSource> NormalSound;  // made at set-up
  std::string PrivacyURL;

  // Creates "NormalSound", a source that neither plays on its own nor loops.
  void Awake() override;
  // The "Tut" key, then the storage permissions.
  void Start() override;

  // Opens PrivacyURL, through the grown-ups' gate.
  void VisitUs();
  void OpenPrivacy();
  void AcceptUs();
  // Click and haptic, then the store page through the grown-ups' gate.
  void RateUS();

  const eng::OpTable* Ops() const override;

 private:
  void Click();
};
