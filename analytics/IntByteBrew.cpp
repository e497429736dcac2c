/*
 * Forwards the component's start to the analytics SDK's initialisation call.
 */
#include "analytics/IntByteBrew.h"

#include "sdk/analytics/Analytics.h"

void IntByteBrew::Start() { sdk::Analytics::Initialize(); }
