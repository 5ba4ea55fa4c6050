// Object storage, destruction and the hook lists. Memory of destroyed objects and components is
// freed only in FlushDestroyed (frame phase 8), so the raw pointers in the hook lists stay valid
// for the whole frame; liveness (Refs) ends at once.
#include "platform/core/scene.h"

#include <algorithm>
#include <bit>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/object_copier.h"
#include "platform/services/log.h"

namespace platform {
namespace {

const char* HookName(Hook hook) {
  switch (hook) {
    case kHookCreate:
      return "OnCreate";
    case kHookFirstFrame:
      return "OnFirstFrame";
    case kHookFrame:
      return "OnFrame";
    case kHookPhysicsStep:
      return "OnPhysicsStep";
    case kHookAfterAnimation:
      return "OnAfterAnimation";
    case kHookDestroy:
      return "OnDestroy";
    case kHookDrawDebug:
      return "OnDrawDebug";
  }
  return "hook";
}

int HookIndex(Hook hook) { return std::countr_zero(static_cast<unsigned>(hook)); }

}  // namespace

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
  // Tear down without running game hooks: the engine is going away.
  for (auto& o : objects_) {
    for (auto& c : o->components_) c->destroyed_ = true;
  }
  objects_.clear();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
  SceneObject& o = *objects_.back();
  if (parent) o.transform().SetParent(parent, false);
  return o;
}

SceneObject& Scene::Instantiate(const SceneObject& original, Transform* parent) {
  return InstantiateAt(original, parent, nullptr, nullptr);
}

SceneObject& Scene::Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                                Transform* parent) {
  return InstantiateAt(original, parent, &position, &rotation);
}

SceneObject& Scene::InstantiateAt(const SceneObject& original, Transform* parent,
                                  const glm::vec3* position, const glm::quat* rotation) {
  BeginBatch();
  SceneObject* copy = nullptr;
  try {
    copy = &ObjectCopier::Copy(*this, original, parent);
  } catch (...) {
    EndBatch();
    throw;
  }
  if (position) copy->transform().SetPosition(*position);
  if (rotation) copy->transform().SetRotation(*rotation);
  EndBatch();
  if (!inBatch()) RunCreate(*copy);  // OnCreate sees the copy in its place
  return *copy;
}

void Scene::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  if (std::find(destroyQueue_.begin(), destroyQueue_.end(), &object) == destroyQueue_.end()) {
    destroyQueue_.push_back(&object);
  }
}

void Scene::Destroy(Component& component) {
  if (component.destroyed_) return;
  if (std::find(destroyComponentQueue_.begin(), destroyComponentQueue_.end(), &component) ==
      destroyComponentQueue_.end()) {
    destroyComponentQueue_.push_back(&component);
  }
}

void Scene::DestroyImmediate(SceneObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  // Children first, so a parent's OnDestroy still finds nothing half gone above it.
  const std::vector<Transform*> children = object.transform().children_;
  for (Transform* child : children) DestroyImmediate(child->object());
  // Index loop: an OnDestroy may add a component (refused, but it may move the list).
  for (size_t i = 0; i < object.components_.size(); ++i) KillComponent(*object.components_[i]);
  object.transform().DetachFromParent();
  KillObject(object);
}

void Scene::DestroyImmediate(Component& component) { KillComponent(component); }

void Scene::KillComponent(Component& c) {
  if (c.destroyed_) return;
  c.destroyed_ = true;
  if (c.routineCount_ > 0) engine_.routines().StopAllOwnedBy(c);
  if (c.created_ && (c.hookMask_ & kHookDestroy)) CallHook(c, kHookDestroy);
  index_.Notify(c, ComponentEvent::Removed);
  c.Kill();
  dirty_ = true;
}

void Scene::KillObject(SceneObject& o) {
  o.Kill();
  dirty_ = true;
}

SceneObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->alive() && !o->transform().parent() && o->name() == name) return o.get();
  }
  return nullptr;
}

size_t Scene::objectCount() const {
  return static_cast<size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->alive(); }));
}

void Scene::GetRootObjects(std::vector<SceneObject*>& out) const {
  for (const auto& o : objects_) {
    if (o->alive() && !o->transform().parent()) out.push_back(o.get());
  }
}

void Scene::OnComponentAttached(Component& c) {
  c.creationOrder_ = nextCreationOrder_++;
  for (Hook h : {kHookFrame, kHookPhysicsStep, kHookAfterAnimation, kHookDrawDebug}) {
    if (c.hookMask_ & h) hookLists_[HookIndex(h)].push_back(&c);
  }
  if (c.hookMask_ & kHookFirstFrame) pendingFirstFrame_.push_back(&c);
  index_.Add(c);
  if (c.destroyed_) return;  // a listener destroyed it
  if (!inBatch() && c.object_->activeInHierarchy()) {
    c.created_ = true;
    if (c.hookMask_ & kHookCreate) CallHook(c, kHookCreate);
  }
}

void Scene::RunCreate(SceneObject& root) {
  if (!root.alive() || !root.activeInHierarchy()) return;
  CreatePending(root);
}

void Scene::CreatePending(SceneObject& o) {
  if (!o.alive() || !o.active_) return;
  // Index loops: an OnCreate may add components or children.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.created_ || c.destroyed_) continue;
    c.created_ = true;
    if (c.hookMask_ & kHookCreate) CallHook(c, kHookCreate);
  }
  // From a copy of the list: an OnCreate may move its object out or destroy a sibling, and no
  // sibling may lose its turn for that. One moved under an inactive parent waits, as any does.
  std::vector<Transform*> children;
  children.reserve(static_cast<size_t>(o.transform().childCount()));
  for (int i = 0; i < o.transform().childCount(); ++i)
    children.push_back(o.transform().GetChild(i));
  for (Transform* child : children) {
    SceneObject& c = child->object();
    if (c.alive() && c.activeInHierarchy()) CreatePending(c);
  }
}

void Scene::StopRoutinesBelow(SceneObject& o) {
  for (auto& c : o.components_) {
    if (c->routineCount_ > 0) engine_.routines().StopAllOwnedBy(*c);
  }
  for (int i = 0; i < o.transform().childCount(); ++i) {
    StopRoutinesBelow(o.transform().GetChild(i)->object());
  }
}

void Scene::OnHierarchyChanged(SceneObject& o, bool wasActive) {
  ++hierarchyChanges_;
  ++SceneObject::anyHierarchyChanges_;
  const bool isActive = o.activeInHierarchy();
  if (wasActive && !isActive) {
    StopRoutinesBelow(o);
    NotifyActivation(o, ComponentEvent::Deactivated);
  }
  if (!wasActive && isActive) {
    NotifyActivation(o, ComponentEvent::Activated);
    if (!inBatch()) CreatePending(o);
  }
}

void Scene::NotifyActivation(SceneObject& o, ComponentEvent e) {
  // A listener may change the tree while it is told: walk copies, skip what died.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.destroyed_) index_.Notify(c, e);
  }
  std::vector<Transform*> children(o.transform().children_.begin(), o.transform().children_.end());
  for (Transform* child : children) {
    SceneObject& co = child->object();
    // A child switched off itself was inactive before and stays so.
    if (co.alive() && co.active_) NotifyActivation(co, e);
  }
}

void Scene::OnEnabledChanged(Component& c) {
  index_.Notify(c, c.enabled_ ? ComponentEvent::Enabled : ComponentEvent::Disabled);
}

void Scene::CallHook(Component& c, Hook hook) {
  try {
    switch (hook) {
      case kHookCreate:
        c.OnCreate();
        break;
      case kHookFirstFrame:
        c.OnFirstFrame();
        break;
      case kHookFrame:
        c.OnFrame();
        break;
      case kHookPhysicsStep:
        c.OnPhysicsStep();
        break;
      case kHookAfterAnimation:
        c.OnAfterAnimation();
        break;
      case kHookDestroy:
        c.OnDestroy();
        break;
      case kHookDrawDebug:
        c.OnDrawDebug();
        break;
    }
  } catch (const std::exception& e) {
    Log::Error(std::string(HookName(hook)) + " of " + std::string(c.typeName()) + " on '" +
               c.name() + "' threw: " + e.what());
  } catch (...) {
    Log::Error(std::string(HookName(hook)) + " of " + std::string(c.typeName()) + " on '" +
               c.name() + "' threw an unknown exception");
  }
}

void Scene::RunFirstFrames() {
  if (pendingFirstFrame_.empty()) return;
  std::vector<Component*> due;
  auto keep = pendingFirstFrame_.begin();
  for (Component* c : pendingFirstFrame_) {
    if (c->destroyed_) continue;
    if (c->created_ && c->isActiveAndEnabled()) {
      due.push_back(c);
    } else {
      *keep++ = c;
    }
  }
  pendingFirstFrame_.erase(keep, pendingFirstFrame_.end());
  for (Component* c : due) {
    if (c->destroyed_ || c->firstFrameDone_) continue;
    if (!c->isActiveAndEnabled()) {  // hidden or disabled by an earlier one of this pass
      pendingFirstFrame_.push_back(c);
      continue;
    }
    c->firstFrameDone_ = true;
    CallHook(*c, kHookFirstFrame);
  }
}

void Scene::RunHook(Hook hook) {
  auto& list = hookLists_[HookIndex(hook)];
  const size_t n = list.size();  // components added during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->destroyed_ || !c->enabled_ || !c->created_) continue;
    if ((c->hookMask_ & kHookFirstFrame) && !c->firstFrameDone_) continue;
    if (!c->objectActive()) continue;
    CallHook(*c, hook);
  }
}

void Scene::FlushDestroyed() {
  // Destruction requested during this flush (from an OnDestroy) is handled in the same flush.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    auto components = std::move(destroyComponentQueue_);
    destroyComponentQueue_.clear();
    for (Component* c : components) KillComponent(*c);
    for (SceneObject* o : objects) DestroyImmediate(*o);
  }
  if (!dirty_) return;
  dirty_ = false;
  feed_.DropDestroyed();
  index_.Compact();
  for (auto& list : hookLists_) {
    list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->destroyed_; }),
               list.end());
  }
  pendingFirstFrame_.erase(std::remove_if(pendingFirstFrame_.begin(), pendingFirstFrame_.end(),
                                          [](Component* c) { return c->destroyed_; }),
                           pendingFirstFrame_.end());
  for (auto& o : objects_) {
    if (!o->destroyed_) o->RemoveDestroyedComponents();
  }
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(),
                     [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; }),
      objects_.end());
}

void Scene::UnloadLevel() {
  // An OnDestroy may make objects (a dropped coin, an effect): they belong to the old level too.
  constexpr int kMaxPasses = 16;
  std::vector<SceneObject*> roots;
  for (int pass = 0;; ++pass) {
    roots.clear();
    GetRootObjects(roots);
    auto kept = std::remove_if(roots.begin(), roots.end(),
                               [](SceneObject* o) { return o->keepAcrossLoads_; });
    roots.erase(kept, roots.end());
    if (roots.empty()) break;
    if (pass == kMaxPasses) {
      Log::Error("UnloadLevel: OnDestroy hooks keep making objects; " +
                 std::to_string(roots.size()) + " stay, starting with '" + roots[0]->name() + "'");
      break;
    }
    for (SceneObject* o : roots) DestroyImmediate(*o);
  }
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                     [](SceneObject* o) { return o->destroyed_; }),
                      destroyQueue_.end());
  FlushDestroyed();
}

}  // namespace platform
