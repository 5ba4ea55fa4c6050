// Pass 3: a checked plan made inside a scene batch. Components read in the check are attached as
// they are, references and events resolve again to what was made, and OnCreate runs once all of
// it exists; if anything throws, what was made is destroyed, so a level never half-loads.
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_loader_load.h"
#include "platform/core/scene_object.h"

namespace platform {
using scene_plan::ComponentPlan;
using scene_plan::ObjectPlan;
using scene_plan::PendingEvent;
using scene_plan::PendingRef;

/// Pass 3: makes the plan in the scene.
std::vector<SceneObject*> SceneLoader::Load::Build() {
  if (built_) throw std::logic_error("SceneLoader: a plan is built once");
  built_ = true;
  return Make(plans_);
}

std::vector<SceneObject*> SceneLoader::Load::Make(std::vector<std::unique_ptr<ObjectPlan>>& plans) {
  std::vector<SceneObject*> roots;
  scene_.BeginBatch();
  try {
    for (auto& plan : plans) Create(*plan, nullptr, roots);
    for (const PendingRef& r : refs_) ResolveRef(r);
    for (const PendingEvent& e : events_) ResolveEvent(e);
  } catch (...) {
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) scene_.DestroyImmediate(**it);
    scene_.EndBatch();
    throw;
  }
  scene_.EndBatch();
  // References are set: now every component of the file may see the others.
  for (SceneObject* root : roots) scene_.RunCreate(*root);
  return roots;
}

void SceneLoader::Load::Create(ObjectPlan& plan, Transform* parent,
                               std::vector<SceneObject*>& roots) {
  SceneObject& o = scene_.CreateObject(plan.settings.name, parent);
  if (!parent) roots.push_back(&o);
  plan.made = &o;
  o.SetLayer(plan.settings.layer);
  if (plan.settings.keep) o.KeepAcrossLoads();
  o.transform().SetLocalPosition(plan.settings.position);
  o.transform().SetLocalRotation(plan.settings.rotation);
  o.transform().SetLocalScale(plan.settings.scale);
  for (ComponentPlan& cs : plan.components) {
    if (cs.scratch) {
      // Read in the check already; its references resolve again, to what is made now.
      cs.made = &o.AddMadeComponent(std::move(cs.scratch), *cs.type);
      cs.made->SetEnabled(cs.enabled);
      continue;
    }
    Component* c = o.AddComponentByName(cs.type->name);
    cs.made = c;
    c->SetEnabled(cs.enabled);
    JsonFieldReader reader(cs.sources, *this, cs.type->name);
    c->Describe(reader);
    reader.CheckUnknown();
  }
  for (auto& child : plan.children) Create(*child, &o.transform(), roots);
  if (!plan.settings.active) o.SetActive(false);
}

}  // namespace platform
