// The UI module: creating UI objects, the UI raycast and the draw pass of every canvas.
// The app calls UI::Install() once at start-up (tests call it too): it gives the World its UI
// picker (so presses reach buttons before the world), registers the canvases' drawing as the
// frame's overlay at priority 100, and lets scripted taps find UI elements on screen.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace eng {

class Canvas;
class Graphic;

class UI {
 public:
  // Safe to call more than once: each call re-registers the UI picker and the one UI overlay.
  static void Install();

  // A new object with a RectTransform, under parent when given.
  static GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A new root object with a RectTransform and a Canvas.
  static Canvas* CreateCanvas(std::string name, int sortingOrder = 0);

  // The raycast-target graphics under a screen point (pixels, top left, y down), topmost first:
  // higher canvas sortingOrder first, then reverse draw order. Only enabled graphics of active
  // objects whose canvas groups all block raycasts count; alpha does not matter.
  static std::vector<Graphic*> RaycastAll(Vector2 screen);
  // Whether the pointer's current position is over a raycast target.
  static bool IsPointerOverUI();
  // The object that takes a press at a screen point: the first hit, or the nearest ancestor of
  // it with a component that takes pointer presses (a button, a slider); nullptr when none.
  static GameObject* PointerTarget(Vector2 screen);

  // Enabled root canvases of active objects, in draw order (sortingOrder, then creation order).
  static std::vector<Canvas*> SortedCanvases();
  // Draws every canvas; the frame's overlay calls it.
  static void Draw();
  // Reports the canvases' opaque faces, in drawing order, before the frame is drawn (the
  // overlay's occluders), so that what they hide is not drawn at all.
  static void ReportOccluders();
};

}  // namespace eng
