// Cells keyed by their integer coordinates; a renderer's cell is the one its sphere's centre lies
// in, and a cell's box grows to hold every sphere in it, so a box that cannot show means none of
// its renderers can.
#include "platform/render/frame/mesh_cells.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_mesh.h"

namespace platform {
namespace {

// Boxes are kept this much larger than the spheres, against rounding in the tests made of them.
constexpr float kBoxSlack = 0.01f;

uint64_t Key(glm::vec3 p) {
  // 21 bits a coordinate: ±16 million cells each way.
  auto part = [](float v) {
    const auto c = static_cast<int64_t>(std::floor(v / MeshCells::kCellSize));
    return static_cast<uint64_t>(c + (int64_t{1} << 20)) & ((uint64_t{1} << 21) - 1);
  };
  return part(p.x) | part(p.y) << 21 | part(p.z) << 42;
}

}  // namespace

void MeshCells::OnAttach(Engine& engine) {
  scene_ = &engine.scene();
  feedReader_ = scene_->transformFeed().OpenReader();
  ComponentIndex& index = scene_->componentIndex();
  index.Subscribe<MeshRenderer>(*this);
  for (Component* c : index.All<MeshRenderer>()) {
    if (c->alive()) Adopt(*static_cast<MeshRenderer*>(c));
  }
}

void MeshCells::OnDetach() {
  if (!scene_) return;
  scene_->componentIndex().Unsubscribe(*this);
  for (const auto& [transform, first] : onTransform_) {
    scene_->transformFeed().Unwatch(*const_cast<Transform*>(transform), feedReader_);
  }
  scene_->transformFeed().CloseReader(feedReader_);
  entries_.clear();
  free_.clear();
  onTransform_.clear();
  ids_.clear();
  cells_.clear();
  cellAt_.clear();
  freeCells_.clear();
  big_.clear();
  byOrder_.clear();
  live_ = 0;
  scene_ = nullptr;
}

size_t MeshCells::cellCount() const {
  return static_cast<size_t>(std::count_if(cells_.begin(), cells_.end(),
                                           [](const Cell& c) { return !c.members.empty(); }));
}

void MeshCells::OnComponentEvent(Component& component, ComponentEvent event) {
  // Switched off or on, a renderer keeps its place: the builder asks whether it is active.
  if (event == ComponentEvent::Added) Adopt(static_cast<MeshRenderer&>(component));
  if (event == ComponentEvent::Removed) Drop(static_cast<MeshRenderer&>(component));
}

void MeshCells::Adopt(MeshRenderer& renderer) {
  if (ids_.count(&renderer)) return;
  uint32_t id = 0;
  if (free_.empty()) {
    id = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  } else {
    id = free_.back();
    free_.pop_back();
  }
  Entry& e = entries_[id];
  e = Entry{};
  e.renderer = &renderer;
  e.transform = &renderer.transform();
  e.order = nextOrder_++;
  ids_[&renderer] = id;
  byOrder_.emplace_back(e.order, id);
  ++live_;
  auto [it, first] = onTransform_.try_emplace(e.transform, static_cast<int>(id));
  if (!first) {
    e.nextOnSame = it->second;
    it->second = static_cast<int>(id);
  }
  // Placed when the feed hands the transform over: a loaded renderer's fields and pose are set
  // after this notice. Watching queues it.
  scene_->transformFeed().Watch(*e.transform, feedReader_);
  big_.push_back(id);  // until then, handed over every frame
  e.slot = static_cast<uint32_t>(big_.size() - 1);
}

void MeshCells::Drop(MeshRenderer& renderer) {
  const auto found = ids_.find(&renderer);
  if (found == ids_.end()) return;
  const uint32_t id = found->second;
  ids_.erase(found);
  Leave(id);
  Entry& e = entries_[id];
  // Off its transform's chain; the last one off stops the watch.
  auto it = onTransform_.find(e.transform);
  if (it != onTransform_.end()) {
    if (it->second == static_cast<int>(id)) {
      if (e.nextOnSame >= 0) {
        it->second = e.nextOnSame;
      } else {
        scene_->transformFeed().Unwatch(*e.transform, feedReader_);
        onTransform_.erase(it);
      }
    } else {
      for (int k = it->second; k >= 0; k = entries_[static_cast<size_t>(k)].nextOnSame) {
        Entry& before = entries_[static_cast<size_t>(k)];
        if (before.nextOnSame == static_cast<int>(id)) {
          before.nextOnSame = e.nextOnSame;
          break;
        }
      }
    }
  }
  e = Entry{};
  free_.push_back(id);
  --live_;
  // Stale records go once they outnumber the live ones.
  if (byOrder_.size() > 2 * live_ + 64) {
    std::erase_if(byOrder_, [this](const std::pair<uint64_t, uint32_t>& r) {
      const Entry& k = entries_[r.second];
      return !k.renderer || k.order != r.first;
    });
  }
}

void MeshCells::Leave(uint32_t id) {
  Entry& e = entries_[id];
  std::vector<uint32_t>& list = e.cell >= 0 ? cells_[static_cast<size_t>(e.cell)].members : big_;
  // Swapped with the last member, which takes its slot.
  const uint32_t last = list.back();
  list[e.slot] = last;
  entries_[last].slot = e.slot;
  list.pop_back();
  if (e.cell < 0) return;
  Cell& cell = cells_[static_cast<size_t>(e.cell)];
  cell.stale = true;
  if (cell.members.empty()) {
    cellAt_.erase(cell.key);
    freeCells_.push_back(e.cell);
  }
}

void MeshCells::Update() {
  if (!scene_) return;
  moved_.clear();
  scene_->transformFeed().Take(feedReader_, moved_);
  for (Transform* t : moved_) {
    const auto it = onTransform_.find(t);
    if (it == onTransform_.end()) continue;
    for (int k = it->second; k >= 0; k = entries_[static_cast<size_t>(k)].nextOnSame) {
      Place(static_cast<uint32_t>(k));
    }
  }
}

void MeshCells::Place(uint32_t id) {
  Entry& e = entries_[id];
  const glm::mat4 model = e.transform->localToWorld();
  // The same sphere the builder tests a renderer by.
  const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                          glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                          glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
  e.center = glm::vec3(model[3]);
  e.radius = PrimitiveMesh::BoundingRadius(e.renderer->mesh().name) * scale;
  // Not a primitive (nothing to draw, unless its mesh changes) or bigger than a cell: alone.
  const bool fits = e.radius > 0 && e.radius <= kCellSize * 0.5f && std::isfinite(e.radius) &&
                    std::isfinite(e.center.x + e.center.y + e.center.z);
  int cell = -1;
  if (fits) {
    const uint64_t key = Key(e.center);
    const auto [it, added] = cellAt_.try_emplace(key, 0);
    if (added) {
      if (freeCells_.empty()) {
        it->second = static_cast<int>(cells_.size());
        cells_.emplace_back();
      } else {
        it->second = freeCells_.back();
        freeCells_.pop_back();
      }
      cells_[static_cast<size_t>(it->second)].key = key;
    }
    cell = it->second;
  }
  if (cell >= 0) cells_[static_cast<size_t>(cell)].stale = true;  // its box, before next use
  if (e.placed && cell == e.cell) return;
  Leave(id);
  e.cell = cell;
  e.placed = true;
  std::vector<uint32_t>& list = cell >= 0 ? cells_[static_cast<size_t>(cell)].members : big_;
  list.push_back(id);
  e.slot = static_cast<uint32_t>(list.size() - 1);
}

void MeshCells::Refit(Cell& cell) {
  cell.stale = false;
  bool first = true;
  for (uint32_t id : cell.members) {
    const Entry& e = entries_[id];
    const glm::vec3 lo = e.center - glm::vec3(e.radius + kBoxSlack);
    const glm::vec3 hi = e.center + glm::vec3(e.radius + kBoxSlack);
    cell.lo = first ? lo : glm::min(cell.lo, lo);
    cell.hi = first ? hi : glm::max(cell.hi, hi);
    first = false;
  }
}

}  // namespace platform
