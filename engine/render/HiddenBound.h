// Whether a mesh can be left out before it is posed and projected: its rest positions, carried
// by one affine placement and a camera, land wholly under an opaque face drawn later in this
// frame (Graphics::Hidden), with room for every rounding the rasteriser makes on its way from a
// rest position to a pixel.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/FrameBuffer.h"

#include <vector>

namespace eng {

// True only when drawing into fb, through the rasteriser's DrawMesh with the identity as model
// matrix and this mvp, the positions toWorld.MultiplyPoint(p) of the rest points (however their
// triangles join them) could write no pixel that an occluder still to come leaves visible.
// mvp must be the very matrix the draw uses (proj * view * Identity). False whenever that is
// not certain: toWorld not affine, a point behind or too near the camera, a coordinate not
// finite, roundings too large to bound, no occluder over all of it.
bool PointsHidden(const FrameBuffer& fb, const std::vector<Vector3>& points,
                  const Matrix4x4& toWorld, const Matrix4x4& mvp);

}  // namespace eng
