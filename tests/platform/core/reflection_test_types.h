// Components, records and a data asset with one field of every kind, for the reflection tests
// (loading, Instantiate, dump, authored events). RegisterReflectionTestTypes() registers them.
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/data_assets.h"
#include "platform/core/fields.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/core/type_registry.h"
#include "support/scratch_dir.h"

namespace reflection_test {

// Supplies the types the reflection tests load, copy and call. Each one passes its members to a
// Fields object in Describe, under the name that data files use; members missing there, such as
// counters and logs, stay invisible to reflection. RegisterReflectionTestTypes must run before
// Gadget, Target or Probe is added to an object. TempAssets gives a test its own folder to write
// the JSON files that an Engine then reads.
enum class Mood { Calm = 0, Angry = 3 };

}  // namespace reflection_test

// Sits at global scope with fully qualified names. Angry is the second entry but has the value 3,
// so position and value can't be confused unnoticed.
PL_ENUM(reflection_test::Mood, {"Calm", reflection_test::Mood::Calm},
        {"Angry", reflection_test::Mood::Angry})

namespace reflection_test {

using namespace platform;

// An aggregate: tests build it as Step{3, 4, {5}}, so the order of the members matters.
struct Step {
  float at = 0;
  int32_t count = 0;
  std::vector<float> weights;
  void Describe(Fields& f) {
    f.Field("at", at);
    f.Field("count", count);
    f.Field("weights", weights);
  }
};

struct Row {
  std::string key;
  int32_t value = 0;
  void Describe(Fields& f) {
    f.Field("key", key);
    f.Field("value", value);
  }
};

class Table : public DataAsset {
 public:
  std::vector<Row> rows;
  // Refers to its own type, so tables can be chained.
  DataRef<Table> next;
  SpriteRef icon;
  void Describe(Fields& f) override {
    f.Field("rows", rows);
    f.Field("next", next);
    f.Field("icon", icon);
  }
};

class OtherTable : public DataAsset {
 public:
  int32_t size = 0;
  void Describe(Fields& f) override { f.Field("size", size); }
};

// Declared early because Gadget holds a Ref<Target> and Target is defined after it.
class Target;

// An interface a component field may point at, as targets are reached through IDamagable.
class IHittable {
 public:
  virtual ~IHittable() = default;
  virtual void Hit() = 0;
};

// One field of every kind the reflection knows.
class Gadget : public Component {
 public:
  bool flag = false;
  // Several defaults are not zero (7, 1.5, "default"), so a field that was left alone can be told
  // from one that was zeroed.
  int32_t count = 7;
  int64_t big = 0;
  float speed = 1.5f;
  std::string label = "default";
  Mood mood = Mood::Calm;
  glm::vec2 size{0.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 box{0.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  Color tint = Color::white();
  EasingCurve curve;
  Ref<SceneObject> other;
  Ref<Transform> anchor;
  Ref<Gadget> peer;
  Ref<Target> target;
  Ref<IHittable> hittable;
  SpriteRef sprite;
  DataRef<Table> table;
  AuthoredEvent onFire;
  Step step;
  std::vector<int32_t> numbers;
  std::vector<Step> steps;
  std::vector<Ref<Transform>> points;
  // std::vector<bool> packs its elements and hands out proxies, not bool references, which sets it
  // apart from the other lists.
  std::vector<bool> bits;
  std::vector<Mood> moods;
  PrefabRef spawn;
  LayerMask mask;

  // Not named in Describe: it only counts calls to Fire.
  int fired = 0;
  void Fire() { ++fired; }
  /// Makes one `spawn` during play, as spawners do.
  void Spawn() { SceneLoader(object().scene()).Instantiate(spawn); }

  // A new member needs a line here, or data files can't set it. The names are part of the file
  // format, and Method entries are what authored calls can reach.
  void Describe(Fields& f) override {
    f.Field("flag", flag);
    f.Field("count", count);
    f.Field("big", big);
    f.Field("speed", speed);
    f.Field("label", label);
    f.Field("mood", mood);
    f.Field("size", size);
    f.Field("offset", offset);
    f.Field("box", box);
    f.Field("turn", turn);
    f.Field("tint", tint);
    f.Field("curve", curve);
    f.Field("other", other);
    f.Field("anchor", anchor);
    f.Field("peer", peer);
    f.Field("target", target);
    f.Field("hittable", hittable);
    f.Field("sprite", sprite);
    f.Field("table", table);
    f.Field("onFire", onFire);
    f.Field("step", step);
    f.Field("numbers", numbers);
    f.Field("steps", steps);
    f.Field("points", points);
    f.Field("bits", bits);
    f.Field("moods", moods);
    f.Field("spawn", spawn);
    f.Field("mask", mask);
    f.Method("Fire", &Gadget::Fire);
    f.Method("Spawn", &Gadget::Spawn);
  }
};

// The receiving end of authored events: records every call.
class Target : public Component, public IHittable {
 public:
  std::vector<std::string> log;
  void Hit() override { log.push_back("Hit"); }
  void Boom() { throw std::runtime_error("boom"); }
  void Add(int n, float k, bool b, std::string s, Object* o) {
    // std::to_string prints a float with six decimals, so Add(1, 2.0f, true, "s", object) logs
    // "Add 1 2.000000 true s object".
    log.push_back("Add " + std::to_string(n) + " " + std::to_string(k) + " " +
                  (b ? "true" : "false") + " " + s + " " + (o ? "object" : "null"));
  }
  void Aim(Transform* t) { log.push_back("Aim " + (t ? t->object().name() : std::string("null"))); }
  void Describe(Fields& f) override {
    f.Method("Hit", &Target::Hit);
    f.Method("Boom", &Target::Boom);
    f.Method("Add", &Target::Add);
    f.Method("Aim", &Target::Aim);
  }
};

// Notes in OnCreate whether its reference was already set, and counts OnCreate calls.
class Probe : public Component {
 public:
  // Shared by all Probes and kept between tests, so fixtures that count reset it.
  static inline int created = 0;
  Ref<Transform> watch;
  bool watchSetAtCreate = false;
  void OnCreate() override {
    ++created;
    // Taken at this moment on purpose: reading watch later could not show whether it was set in
    // time.
    watchSetAtCreate = static_cast<bool>(watch);
  }
  void Describe(Fields& f) override { f.Field("watch", watch); }
};

// Fixture constructors call this for each of their tests, so registering the same type again under
// the same name has to be accepted.
inline void RegisterReflectionTestTypes() {
  auto& r = TypeRegistry::Get();
  r.RegisterComponent<Gadget>("Gadget");
  r.RegisterComponent<Target>("Target");
  r.RegisterComponent<Probe>("Probe");
}

/// A scratch assets folder with scenes/, prefabs/ and data/, removed at the end of the test.
class TempAssets {
 public:
  TempAssets() {
    for (const char* d : {"scenes", "prefabs", "data"})
      std::filesystem::create_directories(root_ / d);
  }
  const std::filesystem::path& root() const { return root_; }
  // Replaces an existing file. The stream is a temporary that closes at the end of the statement,
  // so an Engine built next reads the full text.
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }

 private:
  // Must stay above root_, which is initialised from it.
  testing_support::ScratchDir scratch_{"reflection"};
  std::filesystem::path root_ = scratch_.path();
};

}  // namespace reflection_test
