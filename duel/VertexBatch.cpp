#include "duel/VertexBatch.h"

#include <algorithm>

#include "engine/core/RunState.h"
#include "engine/core/World.h"

namespace {

struct Entry {
  const eng::Mesh* mesh;
  std::weak_ptr<VertexBatch> batch;
};

// Never freed: batches may go after static destruction has begun (the world clears its
// objects last).
std::vector<Entry>& Registry() {
  static auto* all = new std::vector<Entry>;
  return *all;
}

// Registered before main() runs, so our flush comes ahead of the frame's drawing, which the
// game loop adds to the same phase when it starts.
const bool kInstalledEarly = (VertexBatch::Install(), true);

}  // namespace

bool VertexBatch::writeThrough = false;
[[maybe_unused]] static const bool kwriteThroughKept =
    eng::RunState::Keep(VertexBatch::writeThrough, "VertexBatch::writeThrough");

void VertexBatch::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  eng::World::Get().AddSystem(eng::World::Phase::Draw, [] { VertexBatch::FlushAll(); });
}

VertexBatch::VertexBatch(std::shared_ptr<eng::Mesh> mesh) : mesh_(std::move(mesh)) {
  (void)kInstalledEarly;
  Install();
}

VertexBatch::~VertexBatch() {
  auto& all = Registry();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [this](const Entry& e) {
                             auto b = e.batch.lock();
                             return !b || b.get() == this;
                           }),
            all.end());
}

std::shared_ptr<VertexBatch> VertexBatch::Of(const std::shared_ptr<eng::Mesh>& mesh) {
  if (!mesh) return nullptr;
  auto& all = Registry();
  for (const Entry& e : all)
    if (e.mesh == mesh.get())
      if (auto b = e.batch.lock(); b && b->mesh_ == mesh) return b;
  auto made = std::make_shared<VertexBatch>(mesh);
  // Forget entries whose batch has gone (a mesh address may be reused).
  all.erase(
      std::remove_if(all.begin(), all.end(),
                     [&](const Entry& e) { return e.batch.expired() || e.mesh == mesh.get(); }),
      all.end());
  all.push_back({mesh.get(), made});
  return made;
}

void VertexBatch::Write(const std::shared_ptr<const Vertices>& source) {
  if (!source) return;
  ++writes_;
  if (writeThrough) {
    source_.reset();
    Apply(*source);
    return;
  }
  source_ = source;
}

void VertexBatch::Flush() {
  if (!source_) return;
  std::shared_ptr<const Vertices> s = std::move(source_);
  source_.reset();
  Apply(*s);
}

void VertexBatch::Apply(const Vertices& v) {
  ++flushes_;
  if (!mesh_ || v.size() != mesh_->vertices.size()) return;
  mesh_->vertices = v;
  mesh_->RecalculateNormals();
  mesh_->RecalculateBounds();
}

// By index, without a copy of the registry (a flush never adds or removes batches), so a
// frame's flush allocates nothing.
void VertexBatch::FlushAll() {
  auto& all = Registry();
  for (size_t i = 0; i < all.size(); ++i)
    if (auto b = all[i].batch.lock()) b->Flush();
}

void VertexBatch::FlushMesh(const eng::Mesh* mesh) {
  if (!mesh) return;
  auto& all = Registry();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].mesh == mesh)
      if (auto b = all[i].batch.lock()) b->Flush();
}
