// Copies of object templates made once at set-up and handed out in rotation, so spawning during
// play only moves, shows and re-queues an object that already exists. The copy handed out is
// always the one spawned longest ago, whether or not it is still in use.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "toolkit/Singleton.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ObjectPooler : public Singleton<ObjectPooler> {
 public:
  // An object template: builds one new copy and returns its root object.
  using ObjectTemplate = eng::ObjectTemplate;

  // Editor-set description of one pool.
  struct Pool {
    std::string tag;  // the key callers ask for ("ShufleSound", "Papers")
    ObjectTemplate prefab;
    int32_t size = 0;  // copies made at set-up
  };

  std::vector<Pool> pools;
  std::map<std::string, std::deque<eng::Ref<eng::GameObject>>> poolDictionary;

  // Builds the queues before the first frame: per pool a holder object named by its tag with
  // `size` hidden copies under it.
  void Start() override;

  // Shows the oldest copy of the pool at position and rotation and puts it at the back of the
  // queue; nullptr (and a warning) when no pool has that tag.
  eng::GameObject* SpawnFromPool(const std::string& tag, eng::Vector3 position,
                                 eng::Quaternion rotation);

 private:
  void Build();
  bool built_ = false;
};
