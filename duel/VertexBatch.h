// Whole-mesh vertex writes, applied once per frame. The deformers of a fighter's head rewrite
// every vertex many times a frame (one hit starts a restore routine for each pushed vertex, and
// each of them "updates the mesh"); only the last of those writes can ever be seen, so the batch
// keeps the array written last and copies it into the mesh, with a single normal recalculation,
// when the frame's updates, routines and late updates have run and before it is drawn. Readers
// that need the mesh earlier (the collider baking the pose) flush first, so every reader sees
// exactly the values the writes left.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

class VertexBatch {
 public:
  using Vertices = std::vector<eng::Vector3>;

  explicit VertexBatch(std::shared_ptr<eng::Mesh> mesh);
  ~VertexBatch();
  VertexBatch(const VertexBatch&) = delete;
  VertexBatch& operator=(const VertexBatch&) = delete;

  // The batch of this mesh, made on first use; every writer of the mesh shares it.
  static std::shared_ptr<VertexBatch> Of(const std::shared_ptr<eng::Mesh>& mesh);

  // The mesh's vertices become *source (it must hold one position per vertex). Deferred: the
  // array is read when the batch flushes, so the writer must not change it afterwards without
  // writing again (every deformer writes after each change).
  void Write(const std::shared_ptr<const Vertices>& source);
  // Applies the pending write now: vertices copied, normals and bounds recalculated.
  void Flush();
  bool pending() const { return static_cast<bool>(source_); }
  const std::shared_ptr<eng::Mesh>& mesh() const { return mesh_; }

  // Flushes every batch with a pending write. Runs in the frame's draw phase, ahead of the
  // drawing itself (installed before the game's frame loop starts).
  static void FlushAll();
  // Flushes the batch of this mesh if it has one with a pending write.
  static void FlushMesh(const eng::Mesh* mesh);
  // Registers FlushAll with the world, once.
  static void Install();

  // Every write straight into the mesh with its own normal recalculation, the way the effect
  // was first written; kept so the benchmark and the tests can compare both ways.
  static bool writeThrough;

  // Bookkeeping, for the benchmark and the tests.
  int64_t writes() const { return writes_; }
  int64_t flushes() const { return flushes_; }

 private:
  void Apply(const Vertices& v);

  std::shared_ptr<eng::Mesh> mesh_;
  std::shared_ptr<const Vertices> source_;
  int64_t writes_ = 0, flushes_ = 0;
};
