// MeshCells: the scene's mesh renderers sorted into cells of world space, each cell with the box
// that holds its renderers' bounding spheres, kept up to date from the transform feed (what
// moved) and the component index (what came and went). The draw-list builder tests a cell's box
// once and looks only at the renderers of cells that may show, so a frame pays for what is near
// the camera rather than for everything the level holds: a still renderer far away costs
// nothing. Renderers bigger than a cell (the track) are handed over every frame. A renderer's
// sphere is worked out when it is added and whenever its transform moves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/component_index.h"
#include "platform/core/engine_system.h"

namespace platform {

class MeshRenderer;
class Scene;
class Transform;

class MeshCells final : public EngineSystem, private ComponentListener {
 public:
  /// A cell's edge, in world units.
  static constexpr float kCellSize = 16;

  std::string_view systemName() const override { return "MeshCells"; }
  int order() const override { return SystemOrder::kRender; }
  void OnAttach(Engine& engine) override;
  void OnDetach() override;

  /// Whether it follows a scene (a detached system hands nothing over: the builder walks it).
  bool attached() const { return scene_ != nullptr; }
  /// Brings the cells up to date with what moved, came or went since the last call.
  void Update();
  /// Appends to `out` the renderers of every cell whose box (lowest and highest corner) `shows`
  /// accepts, and every renderer too big for a cell, in the component index's order.
  template <class Shows>
  void Collect(Shows&& shows, std::vector<MeshRenderer*>& out);

  /// Cells holding at least one renderer (for tests).
  size_t cellCount() const;

 private:
  struct Entry {
    MeshRenderer* renderer = nullptr;  // null: a free slot
    Transform* transform = nullptr;
    uint64_t order = 0;  // the index's order: later added, later listed
    glm::vec3 center{0.0f};
    float radius = 0;
    int cell = -1;        // -1: too big for a cell (or not placed yet)
    uint32_t slot = 0;    // its place in its cell's members, or in big_
    int nextOnSame = -1;  // the next entry on the same transform
    bool placed = false;
  };
  struct Cell {
    std::vector<uint32_t> members;
    glm::vec3 lo{0.0f}, hi{0.0f};
    bool stale = false;  // a member came, moved or left: the box is worked out before use
    uint64_t key = 0;    // its packed coordinates, in cellAt_ while it has members
  };

  void OnComponentEvent(Component& component, ComponentEvent event) override;
  void Adopt(MeshRenderer& renderer);
  void Drop(MeshRenderer& renderer);
  void Place(uint32_t id);
  void Leave(uint32_t id);
  void Refit(Cell& cell);

  Scene* scene_ = nullptr;
  int feedReader_ = -1;
  uint64_t nextOrder_ = 0;
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  std::unordered_map<const Transform*, int> onTransform_;  // the first entry on each
  std::unordered_map<const MeshRenderer*, uint32_t> ids_;
  std::vector<Cell> cells_;
  std::unordered_map<uint64_t, int> cellAt_;  // by packed cell coordinates
  // Cells emptied, for the next new one: things falling or flying away would otherwise leave
  // a trail of empty cells that every frame walks.
  std::vector<int> freeCells_;
  std::vector<uint32_t> big_;
  std::vector<Transform*> moved_;                       // kept for its storage
  std::vector<std::pair<uint64_t, uint32_t>> shown_;    // likewise
  std::vector<uint8_t> shownCells_;                     // likewise
  std::vector<std::pair<uint64_t, uint32_t>> byOrder_;  // every entry, in order (some stale)
  size_t live_ = 0;
};

template <class Shows>
void MeshCells::Collect(Shows&& shows, std::vector<MeshRenderer*>& out) {
  shownCells_.resize(cells_.size());
  size_t shown = big_.size();
  for (size_t i = 0; i < cells_.size(); ++i) {
    Cell& cell = cells_[i];
    shownCells_[i] = 0;
    if (cell.members.empty()) continue;
    if (cell.stale) Refit(cell);
    if (!shows(cell.lo, cell.hi)) continue;
    shownCells_[i] = 1;
    shown += cell.members.size();
  }
  // In the index's order: a few shown are sorted, many are picked out of the whole list.
  if (shown * 16 > live_) {
    for (const auto& [order, id] : byOrder_) {
      const Entry& e = entries_[id];
      if (!e.renderer || e.order != order) continue;  // gone, or its slot taken since
      if (e.cell < 0 || shownCells_[static_cast<size_t>(e.cell)]) out.push_back(e.renderer);
    }
    return;
  }
  shown_.clear();
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (!shownCells_[i]) continue;
    for (uint32_t id : cells_[i].members) shown_.emplace_back(entries_[id].order, id);
  }
  for (uint32_t id : big_) shown_.emplace_back(entries_[id].order, id);
  std::sort(shown_.begin(), shown_.end());
  for (const auto& [order, id] : shown_) out.push_back(entries_[id].renderer);
}

}  // namespace platform
