/*
 * Uses a flag that outlives the scene to choose between playing the intro and placing the menu
 * group where Logo's slide would have ended.
 */
#include "menus/LogoIntro.h"

#include "engine/core/RunState.h"
#include "engine/core/Transform.h"
#include "menus/Logo.h"

bool LogoIntro::played = false;
[[maybe_unused]] static const bool kLogoIntroKept =
    eng::RunState::Keep(LogoIntro::played, "LogoIntro::played");

void LogoIntro::Start() {
  if (!played) {
    // Set before the lookup, so a visit without a logo counts too.
    played = true;
    if (Logo* l = logo ? logo->GetComponent<Logo>() : nullptr) l->StartLogo();
    return;
  }
  if (eng::GameObject* group = eng::GameObject::Find("MainMenu"))
    group->transform()->setPosition({0, 0, 0});
}
