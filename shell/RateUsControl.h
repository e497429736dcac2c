// The star rating panel inside the rate-us popup: 1 to 5 stars, then submit. Three stars or
// more send the player to the store page; fewer just close the popup.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIParticleEffect.h"

#include <memory>
#include <vector>

class RateUsControl : public eng::Component {
 public:
  static constexpr int kStoreFrom = 3;

  std::shared_ptr<eng::Texture> WhiteStar, GoldStar;
  std::vector<eng::Ref<eng::Image>> Stars;                       // each carries a button
  std::vector<eng::Ref<eng::UIParticleEffect>> Particles_Stars;  // one per star, same order
  int TotalStarGive = 0;
  eng::Ref<eng::GameObject> SubmitBtn;

  void OnEnable() override;
  void SetStar(int StarCount);
  void ResetStar();
  void OffButtons();
  void Submit();
  void Closseit();

  const eng::OpTable* Ops() const override;
};
