/*
 * Gives an object a private mesh copy, detecting a replaced sharedMesh by comparing the two
 * pointers.
 */
#include "engine/render/MeshFilter.h"

namespace eng {

Mesh* MeshFilter::mesh() {
  if (!instance_ || sharedMesh != instance_) {
    instance_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    sharedMesh = instance_;
  }
  return instance_.get();
}

}  // namespace eng
