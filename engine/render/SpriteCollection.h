// A set of named frames (each a Sprite) that collection sprites and animations pick by name,
// e.g. "left-rock", "left-papper", "left-secor". Built from separate pictures or from
// rectangles of one atlas picture.
#pragma once

#include "engine/render/Sprite.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class SpriteCollection {
 public:
  struct AtlasFrame {
    std::string name;
    SDL_Rect rect;  // in the atlas's pixels, y down
    Vector2 pivot{0.5f, 0.5f};
  };

  std::string name;

  // One frame per picture, named after its file without folder and extension
  // ("handgame/left-rock.svg" -> "left-rock").
  static std::shared_ptr<SpriteCollection> FromFiles(const std::vector<std::string>& assetPaths,
                                                     float pixelsPerUnit = 100);
  // One frame per (name, picture) pair.
  static std::shared_ptr<SpriteCollection> FromNamedFiles(
      const std::vector<std::pair<std::string, std::string>>& namedPaths,
      float pixelsPerUnit = 100);
  // Frames cut from one atlas picture.
  static std::shared_ptr<SpriteCollection> FromAtlas(const std::string& atlasPath,
                                                     const std::vector<AtlasFrame>& frames,
                                                     float pixelsPerUnit = 100);

  // Adds a frame, or replaces the one of that name.
  void Add(std::string frameName, std::shared_ptr<Sprite> sprite);
  // The frame of that name, or nullptr.
  std::shared_ptr<Sprite> Get(std::string_view frameName) const;
  bool Has(std::string_view frameName) const { return IndexOf(frameName) >= 0; }
  // Position in the collection, or -1.
  int IndexOf(std::string_view frameName) const;
  int count() const { return static_cast<int>(frames_.size()); }
  const std::string& NameAt(int index) const {
    return frames_.at(static_cast<size_t>(index)).first;
  }

 private:
  std::vector<std::pair<std::string, std::shared_ptr<Sprite>>> frames_;
};

}  // namespace eng
