// The analytics objects of the start-up scene (kStartUp) with their editor-set values.
// Call from inside the scene's builder (between World::BeginBuild and EndBuild). Each object is
// a root object and keeps itself alive; on a second visit of the scene the new connection and
// sender destroy themselves and the first ones stay.
#pragma once

#include "analytics/ByteBrewAnalytics.h"

namespace scenes {

struct AnalyticsObjectValues {
  bool defaultBannerA = true;
  bool defaultBannerB2 = true;
  bool defaultCustomBan = true;
  bool defaultInter = true;
  bool defaultAppOpen = true;
  bool defaultNetCheck = true;
  GameType gameType = GameType::Game2D;
};

// Creates "ByteBrewConnection", "ByteBrewAnalytics", "IntByteBrew" and "UserPropertySet".
void CreateAnalyticsObjects(const AnalyticsObjectValues& values = {});

}  // namespace scenes
