// On a first launch the ad manager's medium-rectangle banner stands at the top middle of the
// main menu (from the start-up until the first loading screen): the acceptance panel and the
// no-internet popup keep everything there is to read or press clear of every banner on the
// screen.
#include "tests/scenes/ShellScenario.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace shelltest {
namespace {

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

eng::Rect ScreenRectOf(eng::GameObject* o) {
  return static_cast<eng::RectTransform*>(o->transform())->ScreenRect();
}

// The banners on the screen now (the drawn test ads).
std::vector<eng::Rect> Banners() {
  std::vector<eng::Rect> out;
  for (eng::Image* image : eng::World::Get().FindObjectsOfType<eng::Image>())
    if (image->gameObject()->name == "TestBannerAd")
      out.push_back(ScreenRectOf(image->gameObject()));
  return out;
}

// The first object of that name under the root, at any depth.
eng::Transform* Within(eng::Transform* root, const std::string& name) {
  for (eng::Transform* child : root->children()) {
    if (child->gameObject()->name == name) return child;
    if (eng::Transform* found = Within(child, name)) return found;
  }
  return nullptr;
}

class FirstLaunchBanner : public ShellScenario {
 protected:
  // Each named part of the card is on the screen and no banner covers any of it.
  static void ExpectClear(const std::string& card, const std::vector<std::string>& parts) {
    const auto banners = Banners();
    ASSERT_TRUE(Shown(card)) << card;
    for (const std::string& name : parts) {
      eng::Transform* part = Within(eng::GameObject::Find(card)->transform(), name);
      ASSERT_TRUE(part && part->gameObject()->activeInHierarchy()) << name;
      eng::GameObject* o = part->gameObject();
      for (const eng::Rect& banner : banners)
        EXPECT_FALSE(Overlap(ScreenRectOf(o), banner)) << "a banner covers " << name;
    }
  }
};

TEST_F(FirstLaunchBanner, LeavesTheAcceptancePanelAndTheNoInternetPopupReadable) {
  Load(scenes::kStartUp);
  ASSERT_GE(play::SecondsUntil(
                [] { return eng::SceneManager::activeSceneIndex() == scenes::kMainMenu; }, 12),
            0);
  Seconds(6);
  ASSERT_TRUE(Shown("AdsConsent"));
  bool rectangle = false;
  for (const eng::Rect& banner : Banners()) rectangle |= banner.height > 200;
  ASSERT_TRUE(rectangle) << "the medium rectangle is up on the main menu";
  ExpectClear("AdsConsent", {"Title", "Text", "VisitPolicy", "Accept"});

  eng::Application::SetReachability(eng::NetworkReachability::NotReachable);
  ASSERT_GE(play::SecondsUntil([] { return Shown("NoInternet_PopUp"); }, 10), 0);
  Seconds(1);
  ExpectClear("NoInternet_PopUp", {"NoWifi", "NoInternetText", "TryAgain", "CloseNoInternet"});
}

}  // namespace
}  // namespace shelltest
