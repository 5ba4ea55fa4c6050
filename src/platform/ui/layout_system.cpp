// The layout pass: queued elements are placed from their own values; an element whose rectangle
// changed queues its children, so a new screen size runs down every screen canvas once.
#include "platform/ui/layout_system.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void LayoutSystem::OnAttach(Engine& engine) {
  engine_ = &engine;
  scene_ = &engine.scene();
  feedReader_ = scene_->transformFeed().OpenReader();
  ComponentIndex& index = scene_->componentIndex();
  index.Subscribe<RectTransform>(*this);
  index.Subscribe<Canvas>(*this);
  // Elements made before the system came.
  for (Component* c : index.All<RectTransform>()) {
    if (c->alive()) Adopt(*static_cast<RectTransform*>(c));
  }
}

void LayoutSystem::OnDetach() {
  if (!scene_) return;
  ComponentIndex& index = scene_->componentIndex();
  index.Unsubscribe(*this);
  for (Component* c : index.All<RectTransform>()) {
    auto* rt = static_cast<RectTransform*>(c);
    if (rt->layout_ == this) rt->layout_ = nullptr;
  }
  scene_->transformFeed().CloseReader(feedReader_);
  queue_.clear();
  scene_ = nullptr;
  engine_ = nullptr;
}

void LayoutSystem::Adopt(RectTransform& rt) {
  rt.layout_ = this;
  scene_->transformFeed().Watch(rt.transform(), feedReader_);
  rt.layoutDirty_ = true;
  Queue(rt);
}

void LayoutSystem::Queue(RectTransform& rt) { queue_.emplace_back(&rt); }

void LayoutSystem::OnComponentEvent(Component& component, ComponentEvent event) {
  if (auto* rt = dynamic_cast<RectTransform*>(&component)) {
    if (event == ComponentEvent::Added) {
      Adopt(*rt);
    } else if (event == ComponentEvent::Removed) {
      scene_->transformFeed().Unwatch(rt->transform(), feedReader_);
      rt->layout_ = nullptr;
    }
    return;
  }
  // A canvas came, went or was switched: its rectangle may follow the screen now, or not.
  if (auto* rt = component.GetComponent<RectTransform>()) rt->SetLayoutDirty();
}

void LayoutSystem::QueueScreenCanvases() {
  for (Component* c : scene_->componentIndex().All<Canvas>()) {
    if (!c->alive()) continue;
    auto* canvas = static_cast<Canvas*>(c);
    if (!canvas->isScreenSpace()) continue;
    if (RectTransform* rt = canvas->rectTransform()) rt->SetLayoutDirty();
  }
}

void LayoutSystem::LayOutNow() {
  if (!scene_ || laying_) return;
  laying_ = true;
  const glm::ivec2 screen{engine_->screenWidth(), engine_->screenHeight()};
  if (screen != screen_) {
    screen_ = screen;
    QueueScreenCanvases();
  }
  grids_.clear();
  scene_->componentIndex().Collect(grids_);
  for (GridLayout* g : grids_) g->Arrange();
  // Moved transforms: one that changed parent is placed in its new parent. The rest moved
  // themselves (or were placed by this pass) and keep their place.
  moved_.clear();
  scene_->transformFeed().Take(feedReader_, moved_);
  for (Transform* t : moved_) {
    auto* rt = t->object().GetComponent<RectTransform>();
    if (rt && rt->placedParent_ != t->parent()) rt->SetLayoutDirty();
  }
  // By index: placing an element queues its children.
  for (size_t i = 0; i < queue_.size(); ++i) {
    RectTransform* rt = queue_[i].get();
    if (rt && rt->layoutDirty_) Place(*rt);
  }
  queue_.clear();
  laying_ = false;
}

void LayoutSystem::Place(RectTransform& rt) {
  rt.layoutDirty_ = false;
  ++placedCount_;
  Transform& t = rt.transform();
  rt.placedParent_ = t.parent();
  const Canvas* canvas = rt.GetComponent<Canvas>();
  if (canvas && canvas->isScreenSpace()) rt.sizeDelta_ = canvas->size();
  if (rt.ParentRect()) {
    const glm::vec2 xy = rt.placedPosition();
    const glm::vec3 local = t.localPosition();
    if (xy.x != local.x || xy.y != local.y) t.SetLocalPosition({xy.x, xy.y, local.z});
  }
  const RectTransform::Rect r = rt.rect();
  if (r == rt.placedRect_) return;
  rt.placedRect_ = r;
  for (int i = 0; i < t.childCount(); ++i) {
    if (auto* child = t.GetChild(i)->object().GetComponent<RectTransform>()) {
      child->SetLayoutDirty();
    }
  }
}

}  // namespace platform
