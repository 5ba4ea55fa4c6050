// The clip recipes. A clip is a sum of voices written into a buffer: tones with an exponential
// glide, a short attack, an exponential decay and a short fade at their end (so nothing clicks),
// in one of a few band-limited timbres (a handful of harmonics, never a raw square); and
// low-passed noise from a fixed-seed generator. Music voices that ring past the loop's end wrap
// into its start. Each clip is normalised to its own peak level.
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kFadeSeconds = 0.004;         // end of every tone: long enough to leave no click
constexpr double kNoiseAttackSeconds = 0.001;  // still a sharp hit, but not a step
constexpr int kMinSampleRate = 8000;

enum class Timbre { Sine, Soft, Triangle, Saw };

struct Tone {
  double start = 0;     // seconds
  double length = 0;    // seconds, fade included
  double freqFrom = 0;  // Hz
  double freqTo = 0;    // Hz, reached at the end by an exponential glide
  double amp = 1;
  double attack = 0.005;  // seconds
  double decay = 1;       // exponential time constant, seconds
  Timbre timbre = Timbre::Sine;
};

double Harmonics(Timbre timbre, double phase) {
  switch (timbre) {
    case Timbre::Sine:
      return std::sin(phase);
    case Timbre::Soft:  // first odd harmonics of a square, rounded
      return std::sin(phase) + std::sin(3 * phase) / 3.0 * 0.6 + std::sin(5 * phase) / 5.0 * 0.3;
    case Timbre::Triangle:
      return std::sin(phase) - std::sin(3 * phase) / 9.0 + std::sin(5 * phase) / 25.0;
    case Timbre::Saw: {
      double s = 0;
      for (int k = 1; k <= 6; ++k) s += std::sin(k * phase) / k;
      return s * 0.6;
    }
  }
  return 0;
}

class Mix {
 public:
  Mix(double seconds, int rate, bool wrap)
      : rate_(rate), wrap_(wrap), buf_(static_cast<size_t>(std::lround(seconds * rate)), 0.0) {}

  void Add(const Tone& t) {
    const auto first = static_cast<long>(std::lround(t.start * rate_));
    const auto count = static_cast<long>(std::lround(t.length * rate_));
    const double ratio = t.freqTo / t.freqFrom;
    double phase = 0;
    for (long i = 0; i < count; ++i) {
      const double s = static_cast<double>(i) / rate_;
      const double freq = t.freqFrom * std::pow(ratio, s / t.length);
      const double attack = t.attack > 0 ? std::min(1.0, s / t.attack) : 1.0;
      const double fade = std::min(1.0, (t.length - s) / kFadeSeconds);
      const double env = attack * std::exp(-s / t.decay) * std::max(0.0, fade);
      Put(first + i, t.amp * env * Harmonics(t.timbre, phase));
      phase += kTwoPi * freq / rate_;
      if (phase > kTwoPi) phase -= kTwoPi;
    }
  }

  /// Noise through a one-pole low-pass (`smooth` in (0, 1]: 1 is unfiltered).
  void AddNoise(double start, double length, double amp, double decay, double smooth,
                uint32_t seed) {
    const auto first = static_cast<long>(std::lround(start * rate_));
    const auto count = static_cast<long>(std::lround(length * rate_));
    uint32_t x = seed ? seed : 1u;
    double lp = 0;
    for (long i = 0; i < count; ++i) {
      x ^= x << 13;  // xorshift32: the same noise on every machine
      x ^= x >> 17;
      x ^= x << 5;
      const double white = static_cast<double>(x) / 2147483648.0 - 1.0;
      lp += smooth * (white - lp);
      const double s = static_cast<double>(i) / rate_;
      const double attack = std::min(1.0, s / kNoiseAttackSeconds);
      const double fade = std::min(1.0, (length - s) / kFadeSeconds);
      Put(first + i, amp * lp * attack * std::exp(-s / decay) * std::max(0.0, fade));
    }
  }

  std::vector<float> Normalised(double peak) const {
    double most = 0;
    for (double v : buf_) most = std::max(most, std::abs(v));
    const double gain = most > 0 ? peak / most : 0;
    std::vector<float> out(buf_.size());
    for (size_t i = 0; i < buf_.size(); ++i) out[i] = static_cast<float>(buf_[i] * gain);
    return out;
  }

 private:
  void Put(long i, double v) {
    const auto n = static_cast<long>(buf_.size());
    if (wrap_) i %= n;
    if (i >= 0 && i < n) buf_[static_cast<size_t>(i)] += v;
  }

  int rate_;
  bool wrap_;
  std::vector<double> buf_;
};

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// --- Effects -------------------------------------------------------------------------------

constexpr double kPunchSeconds = 0.28;
constexpr double kClickSeconds = 0.08;
constexpr double kPickupSeconds = 0.32;
constexpr double kGrowUpSeconds = 0.7;
constexpr double kLevelCompleteSeconds = 1.5;
constexpr double kWrongDoorSeconds = 0.6;

// A low thump falling from 150 to 45 Hz under a short burst of dull noise.
std::vector<float> Punch(int rate) {
  Mix m(kPunchSeconds, rate, false);
  m.Add({0, kPunchSeconds, 150, 45, 1.0, 0.002, 0.07, Timbre::Sine});
  m.Add({0, 0.12, 300, 90, 0.3, 0.001, 0.03, Timbre::Sine});
  m.AddNoise(0, 0.08, 0.7, 0.015, 0.35, 0x5eed01u);
  return m.Normalised(0.9);
}

// A short, soft 1.5 kHz tick.
std::vector<float> ButtonClick(int rate) {
  Mix m(kClickSeconds, rate, false);
  m.Add({0, kClickSeconds, 1500, 1400, 1.0, 0.001, 0.012, Timbre::Sine});
  m.Add({0, 0.05, 2250, 2200, 0.4, 0.001, 0.008, Timbre::Sine});
  m.AddNoise(0, 0.004, 0.2, 0.002, 0.8, 0x5eed02u);
  return m.Normalised(0.6);
}

// A coin: B5 then E6, bright and quick.
std::vector<float> Pickup(int rate) {
  Mix m(kPickupSeconds, rate, false);
  m.Add({0, 0.08, Midi(83), Midi(83), 0.8, 0.002, 0.05, Timbre::Soft});
  m.Add({0.07, 0.25, Midi(88), Midi(88), 1.0, 0.002, 0.09, Timbre::Soft});
  return m.Normalised(0.7);
}

// A power-up: a two-octave rising glide from C4 with an octave above it.
std::vector<float> GrowUp(int rate) {
  Mix m(kGrowUpSeconds, rate, false);
  m.Add({0, kGrowUpSeconds, Midi(60), Midi(84), 1.0, 0.02, 0.5, Timbre::Soft});
  m.Add({0.05, kGrowUpSeconds - 0.05, Midi(72), Midi(96), 0.35, 0.03, 0.4, Timbre::Triangle});
  return m.Normalised(0.7);
}

// A fanfare: C5 E5 G5 climbing to a held C6 over a C major chord.
std::vector<float> LevelComplete(int rate) {
  Mix m(kLevelCompleteSeconds, rate, false);
  const std::array<int, 3> climb{72, 76, 79};
  for (size_t i = 0; i < climb.size(); ++i) {
    const double at = 0.12 * static_cast<double>(i);
    m.Add({at, 0.2, Midi(climb[i]), Midi(climb[i]), 0.8, 0.004, 0.12, Timbre::Triangle});
  }
  const double hold = 0.36;
  const double rest = kLevelCompleteSeconds - hold;
  m.Add({hold, rest, Midi(84), Midi(84), 1.0, 0.006, 0.45, Timbre::Triangle});
  m.Add({hold, rest, Midi(60), Midi(60), 0.45, 0.01, 0.5, Timbre::Soft});
  m.Add({hold, rest, Midi(67), Midi(67), 0.3, 0.01, 0.5, Timbre::Soft});
  m.Add({hold, rest, Midi(64), Midi(64), 0.3, 0.01, 0.5, Timbre::Soft});
  return m.Normalised(0.8);
}

// "Wrong way": two low buzzy notes, the second falling.
std::vector<float> WrongDoor(int rate) {
  Mix m(kWrongDoorSeconds, rate, false);
  m.Add({0, 0.22, Midi(58), Midi(58), 1.0, 0.006, 0.3, Timbre::Saw});
  m.Add({0.25, 0.35, Midi(55), Midi(54), 1.0, 0.006, 0.35, Timbre::Saw});
  return m.Normalised(0.7);
}

// --- Music loops -----------------------------------------------------------------------------

struct Note {
  double beat;   // from the loop start
  double beats;  // how long it sounds
  int midi;
};

constexpr double kMusic1Beat = 0.5;  // 120 beats a minute, four bars of 4/4
constexpr double kMusic1Seconds = 16 * kMusic1Beat;
constexpr double kMusic2Beat = 0.6;  // 100 beats a minute, four bars of 4/4
constexpr double kMusic2Seconds = 16 * kMusic2Beat;

// C G Am F: a pentatonic eighth-note tune over a bass on every beat and a quiet off-beat hat.
std::vector<float> Music1(int rate) {
  Mix m(kMusic1Seconds, rate, true);
  const std::array<int, 32> tune{76, 79, 81, 79, 76, 74, 72, 74, 74, 79, 81, 79, 74, 76, 74, 67,
                                 76, 81, 84, 81, 76, 79, 76, 72, 81, 79, 76, 74, 72, 74, 76, -1};
  for (size_t i = 0; i < tune.size(); ++i) {
    if (tune[i] < 0) continue;
    const double at = 0.5 * static_cast<double>(i) * kMusic1Beat;
    m.Add({at, 0.48 * kMusic1Beat, Midi(tune[i]), Midi(tune[i]), 0.5, 0.005, 0.15, Timbre::Soft});
  }
  const std::array<int, 4> roots{48, 43, 45, 41};  // C3 G2 A2 F2
  for (int beat = 0; beat < 16; ++beat) {
    const int root = roots[static_cast<size_t>(beat / 4)];
    const int note = beat % 4 == 2 ? root + 7 : root;  // the fifth on beat three
    m.Add({beat * kMusic1Beat, 0.9 * kMusic1Beat, Midi(note), Midi(note), 0.8, 0.008, 0.25,
           Timbre::Triangle});
    m.AddNoise((beat + 0.5) * kMusic1Beat, 0.05, 0.08, 0.012, 0.9,
               0x5eed10u + static_cast<uint32_t>(beat));
  }
  return m.Normalised(0.5);
}

// Am F C G: a slower quarter-note tune, half-note bass with its fifth, a soft kick on one and
// three. Its last bass note rings into the loop's start.
std::vector<float> Music2(int rate) {
  Mix m(kMusic2Seconds, rate, true);
  const std::array<int, 16> tune{69, 72, 76, 72, 69, 72, 77, 76, 67, 72, 76, 79, 74, 71, 67, 71};
  for (size_t i = 0; i < tune.size(); ++i) {
    const double at = static_cast<double>(i) * kMusic2Beat;
    m.Add(
        {at, 0.95 * kMusic2Beat, Midi(tune[i]), Midi(tune[i]), 0.55, 0.01, 0.35, Timbre::Triangle});
    m.Add({at, 0.95 * kMusic2Beat, Midi(tune[i] + 12), Midi(tune[i] + 12), 0.12, 0.01, 0.2,
           Timbre::Sine});
  }
  const std::array<int, 4> roots{45, 41, 48, 43};  // A2 F2 C3 G2
  for (int half = 0; half < 8; ++half) {
    const int root = roots[static_cast<size_t>(half / 2)];
    const int note = half % 2 ? root + 7 : root;
    m.Add({half * 2 * kMusic2Beat, 2.2 * kMusic2Beat, Midi(note), Midi(note), 0.8, 0.01, 0.6,
           Timbre::Soft});
    m.Add({half * 2 * kMusic2Beat, 0.15, 110, 45, 0.5, 0.002, 0.05, Timbre::Sine});
  }
  return m.Normalised(0.5);
}

struct Recipe {
  std::string_view name;
  double seconds;
  std::vector<float> (*render)(int rate);
};

constexpr std::array<Recipe, 8> kRecipes{{
    {"punch", kPunchSeconds, Punch},
    {"buttonClick", kClickSeconds, ButtonClick},
    {"backgroundMusic1", kMusic1Seconds, Music1},
    {"backgroundMusic2", kMusic2Seconds, Music2},
    {"growUp", kGrowUpSeconds, GrowUp},
    {"levelComplete", kLevelCompleteSeconds, LevelComplete},
    {"pickup", kPickupSeconds, Pickup},
    {"wrongDoor", kWrongDoorSeconds, WrongDoor},
}};

constexpr std::array<std::string_view, kRecipes.size()> kNames = [] {
  std::array<std::string_view, kRecipes.size()> names{};
  for (size_t i = 0; i < kRecipes.size(); ++i) names[i] = kRecipes[i].name;
  return names;
}();

const Recipe* Find(std::string_view name) {
  for (const Recipe& r : kRecipes) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

}  // namespace

std::span<const std::string_view> ClipSynth::Names() { return kNames; }

bool ClipSynth::Knows(std::string_view name) { return Find(name) != nullptr; }

double ClipSynth::LengthSeconds(std::string_view name) {
  const Recipe* r = Find(name);
  return r ? r->seconds : 0.0;
}

std::vector<float> ClipSynth::Render(std::string_view name, int sampleRate) {
  const Recipe* r = Find(name);
  if (!r) throw std::invalid_argument("no clip is named \"" + std::string(name) + "\"");
  if (sampleRate < kMinSampleRate) {
    throw std::invalid_argument("clip sample rate " + std::to_string(sampleRate) + " is below " +
                                std::to_string(kMinSampleRate));
  }
  return r->render(sampleRate);
}

}  // namespace platform
