#include "engine/ui/UI.h"

#include "engine/core/Component.h"
#include "engine/core/Controls.h"
#include "engine/core/Input.h"
#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng {
namespace {

// Every graphic the draw pass draws, in drawing order, with its canvas groups' alpha:
// visit(graphic, alpha). Drawing and reporting the opaque faces walk the same way, so a face's
// step is the place of its drawing.
template <class Visit>
void WalkTree(GameObject* o, float alpha, Visit& visit) {
  if (!o->activeSelf()) return;
  o->ForEachComponentOf<CanvasGroup>([&](CanvasGroup* g) {
    if (g->enabled()) alpha *= g->alpha;
  });
  o->ForEachComponentOf<Graphic>([&](Graphic* g) {
    if (g->enabled() && g->awoken_) visit(g, alpha);
  });
  o->ForEachChild([&](GameObject* child) { WalkTree(child, alpha, visit); });
}

void CollectHits(GameObject* o, Vector2 p, bool blocks, std::vector<Graphic*>& out) {
  if (!o->activeSelf()) return;
  o->ForEachComponentOf<CanvasGroup>([&](CanvasGroup* g) {
    if (g->enabled()) blocks = blocks && g->blocksRaycasts;
  });
  if (blocks)
    o->ForEachComponentOf<Graphic>([&](Graphic* g) {
      if (g->enabled() && g->raycastTarget && g->HitTest(p)) out.push_back(g);
    });
  o->ForEachChild([&](GameObject* child) { CollectHits(child, p, blocks, out); });
}

// The root canvases in drawing order, into a list kept between frames.
const std::vector<Canvas*>& SortCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (const auto& up : World::Get().objects()) {
    GameObject* o = up.get();
    if (o->destroyed() || !o->activeInHierarchy()) continue;
    o->ForEachComponentOf<Canvas>([&](Canvas* c) {
      if (c->enabled() && c->isRootCanvas()) out.push_back(c);
    });
  }
  // Every tie broken by creation order, so no stable buffer is needed.
  std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    if (a->gameObject()->order_ != b->gameObject()->order_)
      return a->gameObject()->order_ < b->gameObject()->order_;
    return a < b;  // two canvases on one object: not in the game, any fixed order will do
  });
  return out;
}

}  // namespace

void UI::Install() {
  World::Get().SetUiPicker([](Vector2 p) -> GameObject* {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front()->gameObject();
  });
  // Exactly one UI overlay, also after a graphics shutdown dropped the overlays.
  static int overlay = -1;
  if (overlay >= 0) Graphics::RemoveOverlay(overlay);
  overlay = Graphics::AddOverlay(
      100, [] { Draw(); }, [] { ReportOccluders(); });
  static bool located = false;
  if (located) return;
  located = true;
  ScreenLocator::Add([](GameObject* o) -> std::optional<Vector2> {
    auto* rt = o ? dynamic_cast<RectTransform*>(o->transform()) : nullptr;
    if (!rt || o->destroyed() || !o->activeInHierarchy() || !Canvas::RootOf(o)) return std::nullopt;
    return rt->ScreenCenter();
  });
}

GameObject* UI::CreateObject(std::string name, GameObject* parent) {
  return GameObject::CreateWith(std::move(name), std::make_unique<RectTransform>(), parent);
}

Canvas* UI::CreateCanvas(std::string name, int sortingOrder) {
  Canvas* c = CreateObject(std::move(name))->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return c;
}

std::vector<Canvas*> UI::SortedCanvases() {
  std::vector<Canvas*> out;
  SortCanvases(out);
  return out;
}

namespace {

template <class Visit>
void WalkCanvases(Visit&& visit) {
  static std::vector<Canvas*> canvases;  // kept between frames: drawing allocates nothing
  for (Canvas* c : SortCanvases(canvases)) {
    Transform* p = c->gameObject()->transform()->parent();
    WalkTree(c->gameObject(), p ? CanvasGroup::AlphaOf(p->gameObject()) : 1.0f, visit);
  }
}

// The graphics the frame's report walked, with their alpha, in drawing order: the frame's draw
// follows them instead of walking the trees again (nothing changes the UI while a frame is
// drawn, and objects are only destroyed at the end of a frame).
struct Walked {
  Graphic* graphic;
  float alpha;
};
std::vector<Walked> gWalked;
bool gWalkedReady = false;  // set by a report, used up by the next draw of the same frame
int64_t gWalkedFrame = 0;
// The report's layout pass: the draw that replays the report's list resumes it, so each
// element's rectangle and screen mapping are computed once a frame.
uint64_t gWalkedPass = 0;
[[maybe_unused]] const bool kWalkedReset = RunState::Register(
    "UI walk",
    [] {
      gWalked.clear();
      gWalkedReady = false;
      gWalkedFrame = 0;
      gWalkedPass = 0;
    },
    RunState::Phase::Engine);

}  // namespace

void UI::Draw() {
  // A report left from an earlier frame (its draw never came) is not replayed: objects may
  // have changed or gone since.
  const bool replay = gWalkedReady && gWalkedFrame == Time::frameCount();
  gWalkedReady = false;
  if (replay) {
    RectTransform::OpenLayoutPass(gWalkedPass);
    for (size_t i = 0; i < gWalked.size(); ++i) {
      Graphics::ReachOccluders(static_cast<int>(i));
      gWalked[i].graphic->DrawUi(gWalked[i].alpha);
    }
  } else {
    RectTransform::OpenLayoutPass();
    WalkCanvases([](Graphic* g, float alpha) { g->DrawUi(alpha); });
  }
  RectTransform::CloseLayoutPass();
}

void UI::ReportOccluders() {
  gWalked.clear();
  gWalkedPass = RectTransform::OpenLayoutPass();
  WalkCanvases([](Graphic* g, float alpha) {
    g->ReportOccluders(alpha, static_cast<int>(gWalked.size()));
    gWalked.push_back({g, alpha});
  });
  RectTransform::CloseLayoutPass();
  gWalkedReady = true;
  gWalkedFrame = Time::frameCount();
}

std::vector<Graphic*> UI::RaycastAll(Vector2 screen) {
  std::vector<Graphic*> hits;
  for (Canvas* c : SortedCanvases()) {
    GameObject* root = c->gameObject();
    // Groups above the canvas object still count.
    Transform* p = root->transform()->parent();
    bool blocks = !p || CanvasGroup::BlocksRaycastsOf(p->gameObject());
    CollectHits(root, screen, blocks, hits);
  }
  std::reverse(hits.begin(), hits.end());
  return hits;
}

bool UI::IsPointerOverUI() { return !RaycastAll(Input::mousePosition()).empty(); }

GameObject* UI::PointerTarget(Vector2 screen) {
  auto hits = RaycastAll(screen);
  if (hits.empty()) return nullptr;
  for (GameObject* g = hits.front()->gameObject(); g;) {
    for (Component* c : g->AllComponents())
      if (c->enabled() && c->TakesPointer()) return g;
    Transform* par = g->transform()->parent();
    g = par ? par->gameObject() : nullptr;
  }
  return nullptr;
}

}  // namespace eng
