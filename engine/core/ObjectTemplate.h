// Object templates: a stored object that can be copied into the running scene. A template is a
// builder, like a scene's, that makes the object (and its children) and sets their values;
// Instantiate places the copy and only then runs its set-up calls, as a scene load does.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

#include <functional>
#include <optional>

namespace eng {

using ObjectTemplate = std::function<GameObject*()>;

// Builds a copy of the template at `position` and `rotation` (world; kept as built when not
// given), under `parent` when given. Returns nullptr for an empty template.
GameObject* Instantiate(const ObjectTemplate& objectTemplate,
                        std::optional<Vector3> position = std::nullopt,
                        std::optional<Quaternion> rotation = std::nullopt,
                        GameObject* parent = nullptr);

}  // namespace eng
