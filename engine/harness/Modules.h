// Brings up the engine's modules in the running app: the UI's press routing and drawing, the
// world pointer picking through the main camera, the sound device and the tween layers.
#pragma once

namespace eng {

// Safe to call more than once. The runner calls it before the start scene loads.
void InstallEngineModules();

}  // namespace eng
