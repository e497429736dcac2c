/*
 * Installs the UI, physics, tweens and audio, then ties picking and object location to the main
 * camera. Two callbacks turn a screen point into a ray or a flat world point, and the locator goes
 * the other way. Each looks the camera up when called, so it follows a change of camera and gives
 * no result while there is none.
 */
#include "engine/harness/Modules.h"

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Controls.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsPicking.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

namespace eng {

void InstallEngineModules() {
  static bool locatorAdded = false;
  UI::Install();
  Physics::Install();
  Tween::Install();
  Audio::Init(Application::isHeadless());
  PhysicsPicking::Install(
      [](Vector2 screen) -> std::optional<Ray> {
        Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        return cam->ScreenPointToRay(screen);
      },
      [](Vector2 screen) -> std::optional<Vector2> {
        Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 10});
        return Vector2{w.x, w.y};
      });
  // Guards the locator alone; the installs above run again on every call.
  if (!locatorAdded) {
    locatorAdded = true;
    // World objects (after the UI's own locator): where the main camera sees them.
    ScreenLocator::Add([](GameObject* o) -> std::optional<Vector2> {
      Camera* cam = Camera::main();
      if (!cam || !o) return std::nullopt;
      Vector3 s = cam->WorldToScreenPoint(o->transform()->position());
      // A negative depth gives no screen point; zero still passes.
      if (s.z < 0) return std::nullopt;
      return Vector2{s.x, s.y};
    });
  }
}

}  // namespace eng
