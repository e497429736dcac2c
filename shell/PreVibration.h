// Haptic feedback that obeys the player's vibration setting ("VibratVoul").
#pragma once

class PreVibration {
 public:
  // 1 light, 2 medium, 3 heavy impact; other values do nothing. With active false nothing
  // plays unless the stored "VibratVoul" is "on" (every caller passes false).
  static void VibrationType(int i, bool active = false);
};
