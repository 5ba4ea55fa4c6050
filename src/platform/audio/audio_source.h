// AudioSource: a playback source on a scene object — a clip by name, its volume (kept within
// 0..1), pitch and loop, play from the start, stop and whether it plays. Data plus calls: the
// AudioSystem owns the device voice behind it and keeps it in step with these fields (fields
// set by a level file or a copy are pushed at the end of the frame; Play pushes them at once).
// A source switched off, or on an object switched off or destroyed, stops.
#pragma once

#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace platform {

class AudioSystem;
class SceneObject;

class AudioSource : public Component {
 public:
  /// The clip by name ("punch"); an empty name is none. Changing it stops the source.
  const ClipRef& clip() const { return clip_; }
  void SetClip(ClipRef clip);
  /// Linear volume, kept within 0..1 (a value outside is clamped, here and when read from a file).
  float volume() const;
  void SetVolume(float v);
  /// Playback speed (1 is the clip's own). Below 0 plays as 0: the source holds its place.
  float pitch() const { return pitch_; }
  void SetPitch(float p) { pitch_ = p; }
  bool loop() const { return loop_; }
  void SetLoop(bool on) { loop_ = on; }
  /// Plays when the source is created or switched on.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  /// Plays the clip from the start (restarting it when it plays). Does nothing on a source that
  /// is switched off, or has no clip, or when the engine has no audio system.
  void Play();
  void Stop();
  /// True from Play until Stop, or until the clip has played out (never, when it loops).
  bool isPlaying() const;

  /// The sources of `root` and of its children, depth first, each object's in component order
  /// (what "the i-th source of this object and its children" counts). Objects switched off, and
  /// everything under them, are left out unless `includeInactive`. Appends to `out`.
  static void GetSourcesInChildren(const SceneObject& root, std::vector<AudioSource*>& out,
                                   bool includeInactive = false);

  void Describe(Fields& fields) override;
  void OnCreate() override;

 private:
  friend class AudioSystem;
  /// What was last pushed to the voice, so only changes are sent.
  struct Pushed {
    int clipHandle = -1;
    float gain = -1;
    float pitch = -1;
    bool loop = false;
    bool valid = false;
  };
  ClipRef clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  AudioSystem* system_ = nullptr;  // set while a system has adopted this source
  int voice_ = -1;                 // the backend voice, made on first play
  int slot_ = -1;                  // place in the system's list of voiced sources
  Pushed pushed_;
};

}  // namespace platform
