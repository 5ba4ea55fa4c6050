// TransformFeed: tells a reader (the physics sync, later others) which of the transforms it
// watches changed their world pose since it last asked, so it pushes only what moved. Up to
// kMaxReaders readers at once; each watched transform is handed over once per change, with its
// world values already brought up to date. One feed per scene.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Transform;

class TransformFeed {
 public:
  static constexpr int kMaxReaders = 8;

  /// A new reader id (0 to kMaxReaders − 1); throws std::logic_error when all are taken.
  int OpenReader();
  /// Ends a reader: its watches and its queue go.
  void CloseReader(int reader);

  /// Watches `t` for `reader`. A newly watched transform counts as changed.
  void Watch(Transform& t, int reader);
  void Unwatch(Transform& t, int reader);

  /// Appends the watched transforms that changed since the last call (live ones, each once) to
  /// `out` and empties the reader's queue.
  void Take(int reader, std::vector<Transform*>& out);

  // Used by Transform and Scene.
  void Queue(Transform& t, uint8_t readers);
  /// Drops destroyed transforms from every queue, before their memory goes.
  void DropDestroyed();

 private:
  std::vector<Transform*> queues_[kMaxReaders];
  uint8_t open_ = 0;
};

}  // namespace platform
