// The Fields visitors behind PlainRecordJson: a writer building ordered JSON and a reader
// walking parsed JSON, both driven by the record's Describe.
#include "progression/stored_state/plain_record_json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

using platform::Fields;
using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// Every field lands in the node that node_ points at. A record or array is first built as a local
// node and only then put into its parent, so members come out in the order Describe visits them.
class Writer final : public Fields {
 public:
  explicit Writer(OrderedJson& root) : node_(&root) {}

  // The scalars are passed on as lvalues, so Put copies them and the record keeps its contents.
  // SerializedList::Save counts on this when it casts away const.
  void Bool(std::string_view n, bool& v) override { Put(n, v); }
  void Int(std::string_view n, int32_t& v) override { Put(n, v); }
  void Int64(std::string_view n, int64_t& v) override { Put(n, v); }
  void Float(std::string_view n, float& v) override { Put(n, v); }
  void String(std::string_view n, std::string& v) override { Put(n, v); }
  // A listed value is written by name, so CurrencyTypes::Coins becomes "Coins" rather than 0; a
  // value the table does not list falls back to its bare number.
  void Enum(std::string_view n, int& v, const platform::EnumInfo& info) override {
    if (const auto* named = info.FindByValue(v)) {
      Put(n, std::string(named->first));
    } else {
      Put(n, v);
    }
  }
  void Record(std::string_view n, platform::RecordAccess& record) override {
    // Starting from an explicit object makes a record with no fields come out as {} and not null.
    OrderedJson object = OrderedJson::object();
    Nested(object, [&] { record.Describe(*this); });
    // Nested has put node_ back to the parent by now, so the finished object goes into the parent
    // and not into itself.
    Put(n, std::move(object));
  }
  void Array(std::string_view n, platform::ArrayAccess& array) override {
    // It must be an array from the start: Put tests is_array() to choose between appending and
    // naming, and an empty list has to be written as [].
    OrderedJson list = OrderedJson::array();
    Nested(list, [&] {
      for (size_t i = 0; i < array.size(); ++i) array.VisitElement(*this, i, {});
    });
    Put(n, std::move(list));
  }

  void Vec2(std::string_view n, glm::vec2&) override { NotPlain(n); }
  void Vec3(std::string_view n, glm::vec3&) override { NotPlain(n); }
  void Vec4(std::string_view n, glm::vec4&) override { NotPlain(n); }
  void Quat(std::string_view n, glm::quat&) override { NotPlain(n); }
  void Colour(std::string_view n, platform::Color&) override { NotPlain(n); }
  void Curve(std::string_view n, platform::EasingCurve&) override { NotPlain(n); }
  void Reference(std::string_view n, platform::RefBase&, const platform::RefTarget&) override {
    NotPlain(n);
  }
  void Asset(std::string_view n, platform::AssetKind, platform::AssetRefBase&) override {
    NotPlain(n);
  }
  void Data(std::string_view n, platform::DataRefBase&, const platform::DataTarget&) override {
    NotPlain(n);
  }
  void Event(std::string_view n, platform::AuthoredEvent&) override { NotPlain(n); }

 private:
  template <class V>
  void Put(std::string_view name, V&& value) {
    // Array elements have no name, so the name is ignored here and the order of the calls alone
    // decides each element's position.
    if (node_->is_array()) {
      node_->push_back(std::forward<V>(value));
    } else {
      (*node_)[std::string(name)] = std::forward<V>(value);
    }
  }
  template <class F>
  void Nested(OrderedJson& node, F&& body) {
    // If body throws, node_ is left pointing at the inner node. That is harmless only because the
    // writer is local to Write and goes away with the exception.
    OrderedJson* outer = node_;
    node_ = &node;
    body();
    node_ = outer;
  }
  // Thrown while describe runs, before the try block in Write, so it leaves Write as a
  // std::logic_error.
  [[noreturn]] static void NotPlain(std::string_view name) {
    throw std::logic_error("PlainRecordJson: field \"" + std::string(name) +
                           "\" is not plain data");
  }

  // Not owned: the root in Write, or a local of a Record or Array call still on the stack.
  OrderedJson* node_;
};

// Raised inside the reader to leave the walk at the first bad value.
struct BadValue {
  std::string message;
};

// Walks the parsed tree in step with Describe. A lookup that finds nothing leaves the field alone,
// while a value of the wrong kind throws BadValue and ends the walk, keeping the fields already
// set.
class Reader final : public Fields {
 public:
  explicit Reader(const Json& root) : node_(&root) {}

  void Bool(std::string_view n, bool& v) override {
    if (const Json* j = Member(n)) {
      // There is no conversion between kinds: 1 and "true" are both refused.
      if (!j->is_boolean()) Fail(n, "true or false");
      v = j->get<bool>();
    }
  }
  void Int(std::string_view n, int32_t& v) override {
    if (const Json* j = Member(n)) {
      // WholeNumber has already held the value to the int32_t limits, so the cast cannot change
      // it.
      v = static_cast<int32_t>(WholeNumber(n, *j, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
    }
  }
  void Int64(std::string_view n, int64_t& v) override {
    if (const Json* j = Member(n)) {
      v = WholeNumber(n, *j, std::numeric_limits<int64_t>::min(),
                      std::numeric_limits<int64_t>::max());
    }
  }
  void Float(std::string_view n, float& v) override {
    if (const Json* j = Member(n)) {
      if (!j->is_number()) Fail(n, "a number");
      // Narrowing a double no float can hold is undefined; an edited store may give one.
      const auto d = j->get<double>();
      // The largest float is about 3.4e38, so 1e39 is refused, while 0.1 passes and is rounded to
      // the nearest float.
      if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(n, "a number in range");
      }
      v = static_cast<float>(d);
    }
  }
  void String(std::string_view n, std::string& v) override {
    if (const Json* j = Member(n)) {
      if (!j->is_string()) Fail(n, "a string");
      v = j->get<std::string>();
    }
  }
  void Enum(std::string_view n, int& v, const platform::EnumInfo& info) override {
    const Json* j = Member(n);
    if (!j) return;
    if (j->is_string()) {
      // An unknown name drops through to the Fail at the end, as does a value that is neither text
      // nor a whole number.
      if (const auto* named = info.FindByName(j->get<std::string>())) {
        v = named->second;
        return;
      }
    } else if (j->is_number_integer()) {
      const int64_t raw =
          WholeNumber(n, *j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      // A number counts only if the enum lists it, so a field never receives a value outside its
      // table.
      if (info.FindByValue(static_cast<int>(raw))) {
        v = static_cast<int>(raw);
        return;
      }
    }
    Fail(n, std::string("a name of ") + std::string(info.typeName));
  }
  void Record(std::string_view n, platform::RecordAccess& record) override {
    const Json* j = Member(n);
    if (!j) return;
    if (!j->is_object()) Fail(n, "an object");
    Nested(*j, n, [&] { record.Describe(*this); });
  }
  void Array(std::string_view n, platform::ArrayAccess& array) override {
    const Json* j = Member(n);
    if (!j) return;
    if (!j->is_array()) Fail(n, "an array");
    // Sized before the walk so that the loop visits one element for each JSON entry.
    array.resize(j->size());
    Nested(*j, n, [&] {
      for (size_t i = 0; i < array.size(); ++i) {
        // Member and Step both read index_, so it must be set before the element is visited.
        index_ = i;
        array.VisitElement(*this, i, {});
      }
    });
  }

  void Vec2(std::string_view n, glm::vec2&) override { Fail(n, "plain data"); }
  void Vec3(std::string_view n, glm::vec3&) override { Fail(n, "plain data"); }
  void Vec4(std::string_view n, glm::vec4&) override { Fail(n, "plain data"); }
  void Quat(std::string_view n, glm::quat&) override { Fail(n, "plain data"); }
  void Colour(std::string_view n, platform::Color&) override { Fail(n, "plain data"); }
  void Curve(std::string_view n, platform::EasingCurve&) override { Fail(n, "plain data"); }
  void Reference(std::string_view n, platform::RefBase&, const platform::RefTarget&) override {
    Fail(n, "plain data");
  }
  void Asset(std::string_view n, platform::AssetKind, platform::AssetRefBase&) override {
    Fail(n, "plain data");
  }
  void Data(std::string_view n, platform::DataRefBase&, const platform::DataTarget&) override {
    Fail(n, "plain data");
  }
  void Event(std::string_view n, platform::AuthoredEvent&) override { Fail(n, "plain data"); }

 private:
  // Inside an array the element at index_ is the member; in an object, the named one (or none).
  const Json* Member(std::string_view name) const {
    // This indexing is unchecked and relies on the loop in Array to keep index_ below the size.
    if (node_->is_array()) return &(*node_)[index_];
    auto it = node_->find(name);
    // A member holding null is still found and then fails its kind check; only an absent one is
    // skipped.
    return it == node_->end() ? nullptr : &*it;
  }
  int64_t WholeNumber(std::string_view n, const Json& j, int64_t lo, int64_t hi) const {
    // The parser keeps non-negative integers as unsigned. Comparing before the cast stops
    // 18446744073709551615 from turning into -1. Only hi is tested, since callers pass a negative
    // lo.
    if (j.is_number_unsigned()) {
      const auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(hi)) Fail(n, "a whole number in range");
      return static_cast<int64_t>(u);
    }
    // A number written with a fraction or exponent, such as 2.0, is a float to the parser and is
    // refused.
    if (!j.is_number_integer()) Fail(n, "a whole number");
    const auto s = j.get<int64_t>();
    if (s < lo || s > hi) Fail(n, "a whole number in range");
    return s;
  }
  template <class F>
  void Nested(const Json& node, std::string_view name, F&& body) {
    const Json* outerNode = node_;
    const size_t outerIndex = index_;
    const size_t outerPath = path_.size();
    // Step asks whether the current node is an array, so the path must grow before node_ moves.
    // For a bad "id" in the third record of "list", the path goes from "/list" to "/list/2", and
    // Fail reports "/list/2/id".
    path_ += "/" + Step(name);
    node_ = &node;
    body();
    node_ = outerNode;
    // An inner array has moved index_, so the outer element's position is put back for later
    // lookups and messages.
    index_ = outerIndex;
    path_.resize(outerPath);
  }
  std::string Step(std::string_view name) const {
    return node_->is_array() ? std::to_string(index_) : std::string(name);
  }
  [[noreturn]] void Fail(std::string_view name, std::string_view expected) const {
    throw BadValue{path_ + "/" + Step(name) + ": expected " + std::string(expected)};
  }

  const Json* node_;
  // Has meaning only while node_ is an array.
  size_t index_ = 0;
  // Path of the container being walked, empty at the root; Fail adds the last step.
  std::string path_;
};

}  // namespace

std::string PlainRecordJson::Write(const Describer& describe, bool* replaced) {
  OrderedJson root = OrderedJson::object();
  Writer writer(root);
  describe(writer);
  if (replaced) *replaced = false;
  try {
    // The usual case is a strict dump. The tree is not changed by a failed attempt, so the second
    // dump can reuse it without running describe again.
    return root.dump();
  } catch (const nlohmann::json::type_error&) {
    // Only text that is not UTF-8 fails to dump; keep the rest of the record rather than lose it.
    if (replaced) *replaced = true;
    return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

bool PlainRecordJson::Read(std::string_view text, const Describer& describe, std::string& error) {
  // With exceptions off, a syntax error comes back as a discarded value, which is tested next.
  const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    error = "not JSON";
    return false;
  }
  // Member looks names up in the root, which needs an object; an array root would be indexed
  // instead.
  if (!root.is_object()) {
    error = "/: expected an object";
    return false;
  }
  try {
    Reader reader(root);
    describe(reader);
  } catch (const BadValue& bad) {
    error = bad.message;
    return false;
  }
  return true;
}
