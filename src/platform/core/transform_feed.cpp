/*
 * Keeps one queue of changed transforms per reader, with membership mirrored as one bit per reader
 * in masks. open_ holds the readers in use, while trackedBy_ and queuedFor_ on each transform say
 * who watches it and whose queue it waits in. Watch and Queue fill the queues and Take drains
 * them, clearing the bit so that a later change can queue the transform again.
 */
#include "platform/core/transform_feed.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/core/transform.h"

namespace platform {
namespace {

// Reader 3 gives 0b1000; eight readers fill the uint8_t masks exactly.
uint8_t Bit(int reader) { return static_cast<uint8_t>(1u << reader); }

void CheckReader(int reader, uint8_t open) {
  // The range is tested before Bit() shifts by the id.
  if (reader < 0 || reader >= TransformFeed::kMaxReaders || !(open & Bit(reader))) {
    throw std::logic_error("TransformFeed: reader " + std::to_string(reader) + " is not open");
  }
}

}  // namespace

int TransformFeed::OpenReader() {
  for (int r = 0; r < kMaxReaders; ++r) {
    if (!(open_ & Bit(r))) {
      open_ |= Bit(r);
      queues_[r].clear();
      return r;
    }
  }
  throw std::logic_error("TransformFeed: every reader is taken");
}

void TransformFeed::CloseReader(int reader) {
  CheckReader(reader, open_);
  // Watches left on transforms are harmless: a closed reader's bit is never queued again.
  for (Transform* t : queues_[reader]) t->queuedFor_ &= static_cast<uint8_t>(~Bit(reader));
  queues_[reader].clear();
  open_ &= static_cast<uint8_t>(~Bit(reader));
}

void TransformFeed::Watch(Transform& t, int reader) {
  CheckReader(reader, open_);
  t.trackedBy_ |= Bit(reader);
  if (!(t.queuedFor_ & Bit(reader))) Queue(t, Bit(reader));
}

void TransformFeed::Unwatch(Transform& t, int reader) {
  CheckReader(reader, open_);
  t.trackedBy_ &= static_cast<uint8_t>(~Bit(reader));
  if (t.queuedFor_ & Bit(reader)) {
    auto& q = queues_[reader];
    q.erase(std::remove(q.begin(), q.end(), &t), q.end());
    t.queuedFor_ &= static_cast<uint8_t>(~Bit(reader));
  }
}

void TransformFeed::Queue(Transform& t, uint8_t readers) {
  // Masks out closed readers: with open_ 0b0101, a request for 0b0111 queues for 0b0101.
  // Duplicates are not looked for here, so callers test queuedFor_ first, as Watch does.
  readers &= open_;
  for (int r = 0; r < kMaxReaders; ++r) {
    if (readers & Bit(r)) queues_[r].push_back(&t);
  }
  t.queuedFor_ |= readers;
}

void TransformFeed::Take(int reader, std::vector<Transform*>& out) {
  CheckReader(reader, open_);
  for (Transform* t : queues_[reader]) {
    t->queuedFor_ &= static_cast<uint8_t>(~Bit(reader));
    if (!t->alive()) continue;
    // Up to date now, so the next change is seen as one (a dirty transform is not queued again).
    t->Refresh();
    out.push_back(t);
  }
  queues_[reader].clear();
}

void TransformFeed::DropDestroyed() {
  for (auto& q : queues_) {
    q.erase(std::remove_if(q.begin(), q.end(), [](Transform* t) { return !t->alive(); }), q.end());
  }
}

}  // namespace platform
