// One selectable look of a fighter: the material its body parts and head wear.
#pragma once

#include <memory>

#include "engine/render/Material.h"

struct Skins {
  std::shared_ptr<eng::Material> body_Mat;
};
