/*
 * Converts a recording to and from JSON text, and that text to and from a file. Reading checks the
 * type and range of a value before storing it, and the first bad one ends the load with a
 * LoadError. The frame count is read before the actions and frame times because both are checked
 * against it. Input events keep ScriptedInput's own format; the code here only moves their array
 * in and out of the document.
 */
#include "autoplay/recording.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/core/load_error.h"

namespace autoplay {
namespace {

using Json = nlohmann::ordered_json;

constexpr double kMostFrameSeconds = 60.0;  // a frame longer than a minute is not a recording

// `parent` is the JSON pointer of the enclosing object: "level" read under "/start" is reported as
// "/start/level", while top-level members leave it empty.
long long ReadCount(const Json& j, const char* member, long long lo, long long hi,
                    const std::string& source, const std::string& parent = "") {
  const std::string at = parent + "/" + member;
  if (!j.contains(member))
    throw platform::LoadError(source, at, "a member \"" + std::string(member) + "\"");
  const Json& v = j.at(member);
  // The type is tested first, since get on a string would throw the JSON library's own error
  // instead of a LoadError. A number written as 3.0 parses as floating point and is refused.
  if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
    throw platform::LoadError(
        source, at, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  }
  return v.get<long long>();
}

BotAction ReadAction(const Json& j, const std::string& source, const std::string& at,
                     long long frames) {
  if (!j.is_object()) throw platform::LoadError(source, at, "an action object");
  BotAction a;
  const Json* name = j.contains("action") ? &j.at("action") : nullptr;
  // KindFromName both tests the name and fills in a.kind, so it must come last, after the member
  // is known to be a string.
  if (!name || !name->is_string() || !BotAction::KindFromName(name->get<std::string>(), a.kind)) {
    throw platform::LoadError(source, at + "/action",
                              "one of UpgradeStat, BuyPack, HideLevelEndStats, LoadNextLevel, "
                              "RestartLevel");
  }
  const Json* frame = j.contains("frame") ? &j.at("frame") : nullptr;
  // Frames count from 0: in a recording of 600 frames, 599 is the last one accepted and 600 is
  // refused.
  if (!frame || !frame->is_number_integer() || frame->get<long long>() < 0 ||
      frame->get<long long>() >= frames) {
    throw platform::LoadError(source, at + "/frame",
                              "a frame from 0 to " + std::to_string(frames - 1));
  }
  a.frame = frame->get<long long>();
  // ToJson leaves out a zero argument, so a missing member is no error and a.arg keeps its
  // default.
  if (j.contains("arg")) {
    const Json& arg = j.at("arg");
    if (!arg.is_number_integer() || arg.get<long long>() < 0 ||
        arg.get<long long>() > std::numeric_limits<int>::max()) {
      throw platform::LoadError(source, at + "/arg", "a whole number from 0");
    }
    a.arg = arg.get<int>();
  }
  return a;
}

}  // namespace

std::string Recording::ToJson() const {
  Json j;
  j["seed"] = seed;
  j["scene"] = scene;
  j["frames"] = frames;
  // A list of two numbers becomes a JSON array, whereas the list of name and value pairs for
  // `start` below becomes an object.
  j["screen"] = {screen.x, screen.y};
  if (start)
    j["start"] = {
        {"level", start->level}, {"shownLevel", start->shownLevel}, {"coins", start->coins}};
  // Made an array explicitly so that a run without actions is written as [] and not null, which
  // FromJson would refuse.
  Json actionList = Json::array();
  for (const BotAction& a : actions) {
    Json one;
    one["frame"] = a.frame;
    one["action"] = std::string(BotAction::KindName(a.kind));
    if (a.arg != 0) one["arg"] = a.arg;
    actionList.push_back(one);
  }
  j["actions"] = actionList;
  // A float widened to a double prints and reads back to the same float.
  if (!frameSeconds.empty()) j["frameSeconds"] = frameSeconds;
  // The input's text is parsed again so that its events nest here as JSON, not as one quoted
  // string.
  j["events"] = Json::parse(input.ToJson())["events"];
  return j.dump();
}

Recording Recording::FromJson(std::string_view text, const std::string& source) {
  // The false turns off the parser's exceptions; malformed text comes back as a discarded value
  // and is reported as a LoadError like other bad input.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) throw platform::LoadError(source, "", "JSON text");
  if (!j.is_object()) throw platform::LoadError(source, "", "a recording object");
  Recording r;
  // A missing member becomes a null value, which fails the type test below and so gives the same
  // error as a wrong one.
  const Json& seed = j.contains("seed") ? j.at("seed") : Json();
  // Not read through ReadCount, because a seed may use the full uint64_t range, beyond what a long
  // long can hold.
  if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<long long>() >= 0)) {
    throw platform::LoadError(source, "/seed", "a whole number from 0");
  }
  r.seed = seed.get<uint64_t>();
  r.scene = static_cast<int>(ReadCount(j, "scene", 0, std::numeric_limits<int>::max(), source));
  // At least one frame is required, so the range "0 to frames - 1" used for actions is never
  // empty.
  r.frames = ReadCount(j, "frames", 1, 100'000'000, source);
  const Json& screen = j.contains("screen") ? j.at("screen") : Json();
  // The array and size tests must come first: indexing a const Json array past its end is
  // undefined.
  if (!screen.is_array() || screen.size() != 2 || !screen[0].is_number_integer() ||
      !screen[1].is_number_integer() || screen[0].get<long long>() < 1 ||
      screen[1].get<long long>() < 1 || screen[0].get<long long>() > 100'000 ||
      screen[1].get<long long>() > 100'000) {
    throw platform::LoadError(source, "/screen", "two whole numbers from 1 to 100000");
  }
  r.screen = {screen[0].get<int>(), screen[1].get<int>()};
  if (j.contains("start")) {
    const Json& st = j.at("start");
    if (!st.is_object())
      throw platform::LoadError(source, "/start", "an object of level, shownLevel and coins");
    Start from;
    const std::string at = "/start";
    from.level =
        static_cast<int>(ReadCount(st, "level", 0, std::numeric_limits<int>::max(), source, at));
    from.shownLevel = static_cast<int>(
        ReadCount(st, "shownLevel", 0, std::numeric_limits<int>::max(), source, at));
    from.coins = ReadCount(st, "coins", std::numeric_limits<long long>::min(),
                           std::numeric_limits<long long>::max(), source, at);
    r.start = from;
  }
  const Json& actions = j.contains("actions") ? j.at("actions") : Json();
  if (!actions.is_array()) throw platform::LoadError(source, "/actions", "an array of actions");
  long long last = 0;
  for (size_t i = 0; i < actions.size(); ++i) {
    const std::string at = "/actions/" + std::to_string(i);
    BotAction a = ReadAction(actions[i], source, at, r.frames);
    // Several actions may share a frame: 5, 5, 7 passes, while 5, 4 throws at the second.
    if (a.frame < last) throw platform::LoadError(source, at + "/frame", "frames in rising order");
    last = a.frame;
    r.actions.push_back(a);
  }
  if (j.contains("frameSeconds")) {
    const Json& times = j.at("frameSeconds");
    if (!times.is_array() || static_cast<long long>(times.size()) != r.frames) {
      throw platform::LoadError(source, "/frameSeconds", "an array of one time per frame");
    }
    for (size_t i = 0; i < times.size(); ++i) {
      const Json& t = times[i];
      if (!t.is_number() || !(t.get<double>() >= 0.0) || t.get<double>() > kMostFrameSeconds) {
        throw platform::LoadError(
            source, "/frameSeconds/" + std::to_string(i),
            "seconds from 0 to " + std::to_string(static_cast<int>(kMostFrameSeconds)));
      }
      r.frameSeconds.push_back(static_cast<float>(t.get<double>()));
    }
  }
  if (!j.contains("events")) throw platform::LoadError(source, "/events", "an array of events");
  Json events;
  events["events"] = j.at("events");
  // The events go back into an object with that one member, the shape ToJson took them from; their
  // contents are checked by ScriptedInput.
  r.input = platform::ScriptedInput::FromJson(events.dump(), source);
  return r;
}

void Recording::Save(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << ToJson() << '\n';
  // Closing flushes the buffer, so a late write failure shows in the test below. A failed open
  // also leaves the stream in a failed state, so one test covers both.
  out.close();
  if (!out) throw std::runtime_error("could not write the recording " + file.string());
}

Recording Recording::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw platform::LoadError(file.string(), "", "a readable recording file");
  std::ostringstream text;
  // An empty file yields empty text, which FromJson then rejects as not being JSON.
  text << in.rdbuf();
  return FromJson(text.str(), file.string());
}

}  // namespace autoplay
