/*
 * Builds four root objects with one component each and copies the caller's values into the first
 * two.
 */
#include "scenes/AnalyticsObjects.h"

#include "analytics/ByteBrewConnection.h"
#include "analytics/IntByteBrew.h"
#include "analytics/UserPropertySet.h"
#include "engine/core/GameObject.h"

namespace scenes {

void CreateAnalyticsObjects(const AnalyticsObjectValues& values) {
  auto* connection =
      eng::GameObject::Create("ByteBrewConnection")->AddComponent<ByteBrewConnection>();
  // These fields are assigned after AddComponent has returned, so the component's constructor
  // cannot rely on them.
  connection->defaultBannerA = values.defaultBannerA;
  connection->defaultBannerB2 = values.defaultBannerB2;
  connection->defaultCustomBan = values.defaultCustomBan;
  connection->defaultInter = values.defaultInter;
  connection->defaultAppOpen = values.defaultAppOpen;
  connection->defaultNetCheck = values.defaultNetCheck;

  auto* sender = eng::GameObject::Create("ByteBrewAnalytics")->AddComponent<ByteBrewAnalytics>();
  sender->gameType = values.gameType;

  // The last two take nothing from values, so their component pointers are not kept.
  eng::GameObject::Create("IntByteBrew")->AddComponent<IntByteBrew>();
  eng::GameObject::Create("UserPropertySet")->AddComponent<UserPropertySet>();
}

}  // namespace scenes
