// The maker's logo intro on the main menu: the words "Wumble", "Zorpel" and "Plonkett" pop in
// one after the other, the hat "HatAnim" plays its animation once, the "MainMenu" group slides to
// the centre and the menu's entrance ("MenuObj"'s MainMenu) starts. Each step starts the next
// when its tween completes; a missing object ends the chain there. StartLogo is the entry; the
// logo does nothing on its own.
#pragma once

#include "engine/core/Component.h"

#include <string>

class Logo : public eng::Component {
 public:
  void StartLogo();
  void ScaleZorpel();
  void ScalePlonkett();
  void AnimHat();
  // The hat's clip-completed handler (the clip's name is not used).
  void LoadNextObject(const std::string& clip);
  void StartMenu();

  const eng::OpTable* Ops() const override;

 private:
  void Pop(const char* word, const char* next);
};
