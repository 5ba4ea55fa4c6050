// BulletWorld's bookkeeping of the scene's colliders and bodies: the component index's notices
// enlist an entry for each (its Bullet objects come at the next sync), drop it when it goes, and
// queue it when it is switched; the watcher lists find the entries on a transform the feed names.
#include <algorithm>
#include <memory>

#include "platform/bullet/bullet_world_impl.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform_feed.h"

namespace platform {
using bullet::kNoSlot;
using bullet::SetSurface;

BulletWorld::Impl::~Impl() { ReleaseAll(); }

void BulletWorld::Impl::ReleaseAll() {
  // Take everything out of both worlds before the objects go; leave the components unbound.
  for (auto& b : bodies) {
    if (b->inWorld) sim.removeRigidBody(b->body.get());
    BulletWorld::Bind(*b->rb, nullptr, nullptr);
  }
  for (auto& e : colliders) {
    if (e->staticInWorld) sim.removeCollisionObject(e->staticObject);
    if (e->staticObject) staticPool.Release(e->staticObject);
    if (e->inQueryWorld) queries.Remove(*e->queryObject);
    if (e->queryObject) queryPool.Release(e->queryObject);
    BulletWorld::Bind(*e->collider, nullptr, nullptr);
  }
  bodies.clear();  // before the colliders: the compounds point at their shapes
  colliders.clear();
  retired.clear();
  watchers.clear();
  pendingColliders.clear();
  pendingBodies.clear();
}

void BulletWorld::Impl::Attach(Engine& engine) {
  scene = &engine.scene();
  ComponentIndex& index = scene->componentIndex();
  index.Subscribe<Collider>(*this);
  index.Subscribe<Rigidbody>(*this);
  feedReader = scene->transformFeed().OpenReader();
  seenHierarchy = scene->hierarchyChangeCount();
  // Components made before the world was added join as if they had just been.
  for (Component* c : index.All<Rigidbody>()) {
    if (c->alive() && c->object().activeInHierarchy()) Enlist(static_cast<Rigidbody&>(*c));
  }
  for (Component* c : index.All<Collider>()) {
    if (c->alive() && c->object().activeInHierarchy()) Enlist(static_cast<Collider&>(*c));
  }
}

void BulletWorld::Impl::Detach() {
  if (!scene) return;
  scene->componentIndex().Unsubscribe(*this);
  scene->transformFeed().CloseReader(feedReader);
  feedReader = -1;
  ReleaseAll();
  scene = nullptr;
}

void BulletWorld::Impl::OnComponentEvent(Component& component, ComponentEvent event) {
  if (auto* c = dynamic_cast<Collider*>(&component)) {
    OnColliderEvent(*c, event);
  } else if (auto* rb = dynamic_cast<Rigidbody*>(&component)) {
    OnBodyEvent(*rb, event);
  }
}

void BulletWorld::Impl::OnColliderEvent(Collider& c, ComponentEvent event) {
  auto* e = static_cast<ColliderEntry*>(EntryOf(c));
  switch (event) {
    case ComponentEvent::Added:
      // Like OnCreate: a collider on an inactive object waits for its first activation.
      if (c.object().activeInHierarchy()) Enlist(c);
      break;
    case ComponentEvent::Activated:
      if (e) {
        Queue(*e, true, false);
      } else {
        Enlist(c);
      }
      break;
    case ComponentEvent::Removed:
      Drop(c);
      break;
    case ComponentEvent::Enabled:
    case ComponentEvent::Disabled:
    case ComponentEvent::Deactivated:
      if (e) Queue(*e, true, false);
      break;
  }
}

void BulletWorld::Impl::OnBodyEvent(Rigidbody& rb, ComponentEvent event) {
  auto* b = static_cast<BodyEntry*>(EntryOf(rb));
  switch (event) {
    case ComponentEvent::Added:
      if (rb.object().activeInHierarchy()) Enlist(rb);
      break;
    case ComponentEvent::Activated:
      if (b) {
        Queue(*b);
      } else {
        Enlist(rb);
      }
      break;
    case ComponentEvent::Removed:
      Drop(rb);
      break;
    case ComponentEvent::Enabled:
    case ComponentEvent::Disabled:
    case ComponentEvent::Deactivated:
      if (b) Queue(*b);
      break;
  }
}

void BulletWorld::Impl::Enlist(Collider& c) {
  if (EntryOf(c)) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->index = colliders.size();
  e->target.collider = &c;
  ColliderEntry& ref = *e;
  Bind(c, &self, &ref);
  colliders.push_back(std::move(e));
  Watch(c.transform(), &ref, nullptr);
  Queue(ref, true, true);  // its Bullet objects are made then, with its fields set
}

void BulletWorld::Impl::Enlist(Rigidbody& rb) {
  if (EntryOf(rb)) return;
  auto b = std::make_unique<BodyEntry>();
  b->rb = &rb;
  b->index = bodies.size();
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &b->compound);
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(&rb);
  SetSurface(*b->body);
  BodyEntry& ref = *b;
  Bind(rb, &self, &ref);
  bodies.push_back(std::move(b));
  Watch(rb.transform(), nullptr, &ref);
  Queue(ref);
  ResolveBelow(rb.transform());
}

void BulletWorld::Impl::Drop(Collider& c) {
  auto* e = static_cast<ColliderEntry*>(EntryOf(c));
  if (!e) return;
  if (e->pendingSlot != kNoSlot) pendingColliders[e->pendingSlot] = nullptr;
  Unwatch(c.transform(), e, nullptr);
  if (e->inQueryWorld) queries.Remove(*e->queryObject);
  if (e->queryObject) queryPool.Release(e->queryObject);
  if (e->staticInWorld) RemoveStatic(*e);
  if (e->staticObject) staticPool.Release(e->staticObject);
  if (BodyEntry* body = e->body) {
    Attach(*e, nullptr);
    // The body's compound must not keep the shape that goes with this entry.
    if (std::find(body->children.begin(), body->children.end(), e) != body->children.end()) {
      Rebuild(*body);
    }
  }
  Bind(c, nullptr, nullptr);
  const size_t index = e->index;
  if (index + 1 != colliders.size()) {
    colliders[index] = std::move(colliders.back());
    colliders[index]->index = index;
  }
  colliders.pop_back();
}

void BulletWorld::Impl::Drop(Rigidbody& rb) {
  auto* b = static_cast<BodyEntry*>(EntryOf(rb));
  if (!b) return;
  if (b->pendingSlot != kNoSlot) pendingBodies[b->pendingSlot] = nullptr;
  Unwatch(rb.transform(), nullptr, b);
  if (b->inWorld) RemoveFromWorld(*b);
  for (ColliderEntry* e : b->members) {
    // Static from the next sync, or on a body further up.
    e->body = nullptr;
    e->target.body = nullptr;
    Queue(*e, true, true);
  }
  Bind(rb, nullptr, nullptr);
  const size_t index = b->index;
  if (index + 1 != bodies.size()) {
    bodies[index] = std::move(bodies.back());
    bodies[index]->index = index;
  }
  bodies.pop_back();
}

void BulletWorld::Impl::Watch(Transform& t, ColliderEntry* e, BodyEntry* b) {
  Watchers& w = watchers[&t];
  if (e) {
    e->nextOnTransform = w.colliders;
    w.colliders = e;
  }
  if (b) {
    b->nextOnTransform = w.bodies;
    w.bodies = b;
  }
  if (scene) scene->transformFeed().Watch(t, feedReader);
}

// The feed keeps watching a transform nobody here needs any more (unwatching walks its queue):
// what it hands over is looked up and skipped.
void BulletWorld::Impl::Unwatch(const Transform& t, const ColliderEntry* e, const BodyEntry* b) {
  auto it = watchers.find(&t);
  if (it == watchers.end()) return;
  Watchers& w = it->second;
  for (ColliderEntry** link = &w.colliders; *link; link = &(*link)->nextOnTransform) {
    if (*link == e) {
      *link = e->nextOnTransform;
      break;
    }
  }
  for (BodyEntry** link = &w.bodies; *link; link = &(*link)->nextOnTransform) {
    if (*link == b) {
      *link = b->nextOnTransform;
      break;
    }
  }
  if (!w.colliders && !w.bodies) watchers.erase(it);
}

void BulletWorld::Impl::ResolveBelow(const Transform& t) {
  if (auto it = watchers.find(&t); it != watchers.end()) {
    for (ColliderEntry* e = it->second.colliders; e; e = e->nextOnTransform) Queue(*e, true, true);
  }
  for (int i = 0; i < t.childCount(); ++i) ResolveBelow(*t.GetChild(i));
}

}  // namespace platform
