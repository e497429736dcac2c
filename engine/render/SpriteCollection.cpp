/*
 * Builds ordered lists of named sprites and finds them by a linear search. The factories all fill
 * the list through Add, so a repeated name replaces the sprite but keeps its first position.
 * Frames are never removed, which keeps an index valid for the life of the collection.
 */
#include "engine/render/SpriteCollection.h"

#include <filesystem>

namespace eng {

std::shared_ptr<SpriteCollection> SpriteCollection::FromFiles(
    const std::vector<std::string>& assetPaths, float pixelsPerUnit) {
  // Files with the same stem in different folders get the same frame name, so the later one
  // replaces the earlier.
  std::vector<std::pair<std::string, std::string>> named;
  for (const std::string& p : assetPaths)
    named.emplace_back(std::filesystem::path(p).stem().string(), p);
  return FromNamedFiles(named, pixelsPerUnit);
}

std::shared_ptr<SpriteCollection> SpriteCollection::FromNamedFiles(
    const std::vector<std::pair<std::string, std::string>>& namedPaths, float pixelsPerUnit) {
  auto c = std::make_shared<SpriteCollection>();
  for (const auto& [frameName, path] : namedPaths) {
    auto s = Sprite::Load(path, pixelsPerUnit);
    // Load named the sprite after its path; this makes it agree with the key it is stored under.
    s->name = frameName;
    c->Add(frameName, std::move(s));
  }
  return c;
}

std::shared_ptr<SpriteCollection> SpriteCollection::FromAtlas(const std::string& atlasPath,
                                                              const std::vector<AtlasFrame>& frames,
                                                              float pixelsPerUnit) {
  auto c = std::make_shared<SpriteCollection>();
  c->name = atlasPath;
  auto tex = Graphics::LoadTexture(atlasPath);
  for (const AtlasFrame& f : frames) {
    // A missing atlas is one placeholder square: show it whole rather than a sliver of it.
    std::optional<SDL_Rect> r = tex->placeholder ? std::nullopt : std::optional<SDL_Rect>(f.rect);
    // The texture pointer is copied, not moved, because the following frames share the same atlas.
    auto s = Sprite::Create(tex, r, f.pivot, pixelsPerUnit);
    s->name = f.name;
    c->Add(f.name, std::move(s));
  }
  return c;
}

void SpriteCollection::Add(std::string frameName, std::shared_ptr<Sprite> sprite) {
  // The search comes first because the name is moved away when a new frame is appended.
  int i = IndexOf(frameName);
  if (i >= 0)
    frames_[static_cast<size_t>(i)].second = std::move(sprite);
  else
    frames_.emplace_back(std::move(frameName), std::move(sprite));
}

std::shared_ptr<Sprite> SpriteCollection::Get(std::string_view frameName) const {
  int i = IndexOf(frameName);
  // A frame stored with a null sprite also gives nullptr; Has tells the two cases apart.
  return i >= 0 ? frames_[static_cast<size_t>(i)].second : nullptr;
}

int SpriteCollection::IndexOf(std::string_view frameName) const {
  for (size_t i = 0; i < frames_.size(); ++i)
    if (frames_[i].first == frameName) return static_cast<int>(i);
  return -1;
}

}  // namespace eng
