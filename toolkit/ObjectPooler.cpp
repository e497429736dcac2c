#include "toolkit/ObjectPooler.h"

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void ObjectPooler::Start() {
  if (!built_) Build();
}

void ObjectPooler::Build() {
  built_ = true;
  poolDictionary.clear();
  for (const Pool& pool : pools) {
    // A second pool under a tag already taken is a set-up slip; the first one keeps the tag.
    if (poolDictionary.count(pool.tag)) {
      eng::Debug::LogWarning("Pool with tag " + pool.tag + " is defined twice; the first is used.");
      continue;
    }
    std::deque<eng::Ref<eng::GameObject>> objectPool;
    eng::GameObject* holder = eng::GameObject::Create(pool.tag);
    for (int32_t i = 0; i < pool.size && pool.prefab; ++i) {
      eng::GameObject* copy = eng::Instantiate(pool.prefab);
      if (!copy) continue;
      copy->SetActive(false);
      copy->transform()->SetParent(holder->transform());
      objectPool.push_back(copy);
    }
    poolDictionary.emplace(pool.tag, std::move(objectPool));
  }
}

eng::GameObject* ObjectPooler::SpawnFromPool(const std::string& tag, eng::Vector3 position,
                                             eng::Quaternion rotation) {
  // A caller whose own start runs before ours still finds the pools.
  if (!built_) Build();
  auto it = poolDictionary.find(tag);
  if (it == poolDictionary.end()) {
    eng::Debug::LogWarning("Pool with tag " + tag + " doesn't exist.");
    return nullptr;
  }
  auto& queue = it->second;
  // Copies destroyed by someone else drop out of the rotation.
  while (!queue.empty() && !queue.front()) queue.pop_front();
  if (queue.empty()) {
    eng::Debug::LogWarning("Pool with tag " + tag + " has no objects.");
    return nullptr;
  }
  eng::GameObject* objectToSpawn = queue.front().get();
  queue.pop_front();
  objectToSpawn->SetActive(true);
  objectToSpawn->transform()->setPosition(position);
  objectToSpawn->transform()->setRotation(rotation);
  queue.push_back(objectToSpawn);
  return objectToSpawn;
}
