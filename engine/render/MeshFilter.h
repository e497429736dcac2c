// Holds the mesh a MeshRenderer draws. sharedMesh may be shared between objects; mesh()
// gives this object its own copy (made on first use), so changing it changes only this one.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace eng {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  // This object's own mesh: copies sharedMesh the first time (and after sharedMesh was
  // replaced), then sharedMesh is that copy. Never null (an empty mesh without one).
  Mesh* mesh();

 private:
  std::shared_ptr<Mesh> instance_;
};

}  // namespace eng
