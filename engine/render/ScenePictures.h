// A scene's pictures made ready before the scene is loaded, in runs that draw every frame (a
// window): the screen before it (a loading screen, the start-up screen) asks for it, and while
// that screen goes on, the scene's builder runs once with its objects thrown away unwoken, so
// that the SVG pictures it loads decode on the workers and the texts it draws are made into the
// text cache, a few each frame. When the scene is loaded for real, its build and its first
// frames find them ready instead of waiting for them. Headless runs prepare nothing.
#pragma once

namespace eng {

// A component whose first draw makes a picture (a text label) makes it in MakeAhead instead,
// when its scene is prepared: the object is then thrown away, the picture stays in its cache.
class MadeAhead {
 public:
  virtual ~MadeAhead() = default;
  virtual void MakeAhead() = 0;
};

class ScenePictures {
 public:
  // Prepares the scene at `buildIndex` from the next frame's end on (the frame asking for it
  // may be a scene's build, long enough already). Does nothing headless, or for an index
  // outside the build list.
  static void Prepare(int buildIndex);
  // The same at once: the start scene's pictures decode while the window opens.
  static void PrepareNow(int buildIndex);
  // Whether everything the prepared scene loaded is ready: its builder has run, its texts are
  // made and no picture of it is still decoding on a worker. True when nothing was prepared.
  static bool Ready();
  // The frame loop's part, once a frame after the frame is shown: the prepared scene's build,
  // or else the queued texts, a few milliseconds of them. `frameMs` is how long the frame's own
  // work took: a long one (the first frame, a scene's entry) leaves the step to a later frame.
  static void Step(double frameMs = 0);

 private:
  static void Build();
};

}  // namespace eng
