// Class-wide helpers every screen and mini-game reaches for. Two groups share this class:
//  - scene flow, pause, popups and timed calls;
//  - random numbers with memory, pointer picking, camera shakes and zoom, blinking and pulsing,
//    the music cross-fade and destruction.
// The popup, pause, loading-screen and music operations go through the game shell's scene flow
// (PreActionFlow, installed by shell/SceneFlow.cpp), so the toolkit includes nothing of the
// shell.
// All of it runs on the main thread. Every operation ignores an empty object or a missing
// camera or music service instead of failing.
#pragma once

#include "engine/core/Routine.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {
class Camera;
class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
}  // namespace eng

class PreActionFlow;

class PreAction {
 public:
  using Action = std::function<void()>;

  // The scene flow behind the popup, pause, loading-screen and music operations.
  static void SetFlow(PreActionFlow* flow);
  static PreActionFlow* Flow();

  // ---- Scene, pause and timed operations ---------------------------------------------------

  // Shows a popup, raises the pause flag and stops time, unless an Open-popup is already up.
  static void Open(eng::GameObject* popup);
  // Hides the popup, clears the pause and popup flags, time scale 1.
  static void Close(eng::GameObject* popup);
  // The routines below do nothing until the caller starts them on one of its own objects;
  // they end with that object.
  // Waits `time` real seconds, then runs AfterWait.
  static eng::Routine CoroutineInvokeMathod(float time, Action AfterWait);
  // Runs BeforeWait at once, waits `time` scaled seconds, then runs AfterWait.
  static eng::Routine CoroutineNoRealTime(float time, Action BeforeWait, Action AfterWait);
  // As CoroutineNoRealTime with a real-time wait.
  static eng::Routine CoroutineRealTime(float time, Action BeforeWait, Action AfterWait);
  // Waits `time` real seconds, clears the pause flag, records SceneNo as the loading screen's
  // target and loads the loading screen (the scene flow, shell/SceneFlow.h).
  static eng::Routine LoadSceneWithLoading(int SceneNo, float time);
  // Waits `time` real seconds, clears the pause flag and loads SceneNo directly.
  static eng::Routine LoadScenenoLoading(int SceneNo, float time);
  // Loads build index i at once, replacing the current scene.
  static void LoadScene(int i);
  static void Quit();
  static void TimePause();   // time scale 0
  static void TimeResume();  // time scale 1
  static void Pause();       // pause flag up
  static void Resume();      // pause flag down
  static bool GameIsPause();
  // A tap's sound and haptic through the shell (nothing without it).
  static void Feedback(int sound, int haptic);
  // True when the platform reports any network reachability.
  static bool CheckNetWork();

  // ---- Random numbers with memory ---------------------------------------------------------

  // Draws of one sequence without repeats.
  struct RandomNumberHelperUnique {
    std::vector<int32_t> TempNoList;  // drawn so far, in draw order; never cleared
  };
  // Draws of one sequence where no result equals the one before.
  struct RandomNumberHelperNonRepeating {
    int32_t PreviousNumber = -1;  // -1: nothing drawn yet
  };
  // One record per independent sequence, addressed by listNumber; they live for the whole run.
  static std::vector<RandomNumberHelperUnique> HelperUnique;
  static std::vector<RandomNumberHelperNonRepeating> HelperNonRepeating;

  // Appends five fresh records to each list (called once per run at start-up).
  static void SetElementsOfRandomBunbers();
  // A number in [min, max) not yet returned by sequence listNumber; -1 once the sequence has
  // handed out max - 1 numbers, or once no undrawn number of the range is left.
  static int RandomUniquePlusNonRepeating(int min, int max, int listNumber);
  // A number in [min, max) that differs from the previous result of sequence listNumber (a
  // range of one value returns that value).
  static int RandomNonRepeating(int min, int max, int listNumber);
  static int Random(int min, int max);              // [min, max)
  static float RandomFloat(float min, float max);   // both ends included
  static eng::Vector3 FloatToVector3(float value);  // (value, value, value)

  // ---- Pointer and camera -----------------------------------------------------------------

  // The pointer in world coordinates through the main camera (screen depth 0); zero without a
  // main camera.
  static eng::Vector2 CameraPostionVector2();
  static eng::Vector3 CameraPostionVector3();
  // Whether a UI element is under the pointer.
  static bool IsPointerOverUIObject();
  // The sprite drawn on top among the 2D colliders on clickableLayers under the pointer: the
  // highest sorting order wins, equal orders keep the one the query reported first.
  static eng::GameObject* Raycast2DSelectTopElement(int clickableLayers);
  // The object of the first 2D collider on ItemMask under the pointer.
  static eng::GameObject* Raycast2DPickItem(int ItemMask);
  static eng::Camera* GetCamera();
  // Tweens the main camera's orthographic size (game time).
  static void CameraZoom(float zoomvalue, float time);
  // Shakes the main camera's position on unscaled time (it runs while time is stopped); with
  // Allowrest the camera is put at (0, 0, -10) afterwards.
  static void ShakeCameraPostion(float time, float Intensity, bool Allowrest);
  // Shakes a popup's position on unscaled time.
  static void ShakePopupPostion(eng::GameObject* gbj, float time, float Intensity);
  // Shakes the main camera's rotation on unscaled time; with Allowrest it then turns back to
  // (0, 0, 0) over 0.12 s.
  static void ShakeCameraRotation(float time, float Intensity, bool Allowrest);
  // Moves the particle system's object to pos and plays it.
  static void PlayParticlesAt(eng::ParticleSystem* particles, eng::Vector3 pos);

  // ---- Blinking (DealtaTimeScale true: unscaled time) -------------------------------------

  // Alpha to FadeIn (at once with StrongFade, else over Sec), then to FadeOut over Sec, then
  // action.
  static void SingleBlinkSpr(eng::SpriteRenderer* RenSprite, float Sec, float FadeIn, float FadeOut,
                             bool StrongFade, bool DealtaTimeScale, Action action);
  static void SingleBlinkImg(eng::Image* RenImage, float Sec, float FadeIn, float FadeOut,
                             bool StrongFade, bool DealtaTimeScale, Action action);
  // Alpha 0 at once, then 0 -> maxfade -> 0 ... every Sec seconds, until stopped.
  static void BlinkLoopSpr(eng::SpriteRenderer* RenSprite, float Sec, float maxfade,
                           bool DealtaTimeScale);
  static void BlinkLoopImag(eng::Image* RenImag, float Sec, float maxfade, bool DealtaTimeScale);
  // Ends the blink without completing it and sets alpha to fade.
  static void BlinkStopSpr(eng::SpriteRenderer* RenSprite, float fade);
  static void BlinkStopImg(eng::Image* RenImag, float fade);

  // ---- Scaling, music and destruction ------------------------------------------------------

  // Pulses the scale between its current value and 1.05 every 0.25 s, until UnLoopItem.
  static void LoopItem(eng::GameObject* item);
  static void UnLoopItem(eng::GameObject* item);
  // Shrinks to 0 over 1 s, then ac.
  static void ShortScale(eng::GameObject* item, Action ac);
  // Pops in from 0: 1.1, 1, 1.1, 1, 0.2 s each, then ac.
  static void LongScale(eng::GameObject* item, Action ac);
  // Cross-fades the background music to alternative track ClipNo, once per track per run.
  static void SwitchMusic(int ClipNo);
  // Destroys obj at the end of the frame.
  static void DestoryItem(eng::GameObject* obj);
};
