/*
 * Checks the stored vibration setting, then maps a number to a haptic preset.
 */
#include "shell/PreVibration.h"

#include "engine/core/Prefs.h"
#include "engine/haptics/Haptics.h"

void PreVibration::VibrationType(int i, bool active) {
  // Passing active as true skips the setting; otherwise anything but "on" stays silent.
  if (!active && eng::PlayerPrefs::GetString("VibratVoul") != "on") return;
  switch (i) {
    case 1:
      eng::Haptics::Play(eng::HapticPreset::Light);
      break;
    case 2:
      eng::Haptics::Play(eng::HapticPreset::Medium);
      break;
    case 3:
      eng::Haptics::Play(eng::HapticPreset::Heavy);
      break;
    default:
      break;
  }
}
