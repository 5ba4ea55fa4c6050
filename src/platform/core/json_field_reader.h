// The Fields visitor that reads authored JSON into a component, record or data asset. Values come
// from one or more sources (a prefab's own fields, then the overrides of each instance around it);
// the last source naming a field wins, records merge field by field. References, events and data
// assets are handed to a Sink, which resolves them. Used by SceneLoader and DataAssets.
// Value forms: bool true/false; int and int64 whole numbers in range (3.0 counts, 2.5 does not);
// float any number; enum its name ("Rate") or declared number; vectors [x, y(, z(, w))];
// rotation [x, y, z, w] or {"euler": [x, y, z]}; colour [r, g, b(, a)] or "#RRGGBB(AA)"; curve
// [{"time", "value", "inSlope", "outSlope"}...]; asset (sprite, clip, font, material, mesh,
// prefab) and data asset a name or null, the asset resolved to its catalogue handle; layer mask a
// list of layer names or an int; record an object of its fields; array a JSON array of elements.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/fields.h"

namespace platform {

class AssetCatalogue;
class DataAssets;
class LayerNames;

/// Where a value sits: file, JSON pointer, and the id scope its references resolve in.
struct JsonPlace {
  std::string file;
  std::string pointer;
  int scope = 0;
  JsonPlace Child(std::string_view key) const;
  JsonPlace Child(size_t index) const;
};

/// A JSON object of field values and where it sits.
struct JsonSource {
  const nlohmann::json* object;
  JsonPlace place;
};

class JsonFieldReader final : public Fields {
 public:
  class Sink {
   public:
    virtual ~Sink() = default;
    /// `value` is a string or null (the reader checked).
    virtual void OnReference(RefBase& ref, const RefTarget& target, const nlohmann::json& value,
                             const JsonPlace& place) = 0;
    /// `value` is an array or null.
    virtual void OnEvent(AuthoredEvent& event, const nlohmann::json& value,
                         const JsonPlace& place) = 0;
    virtual DataAsset* OnData(const std::string& name, const DataTarget& target,
                              const JsonPlace& place) = 0;
    /// The catalogue handle of a non-empty asset name; LoadError when no such asset exists.
    virtual int OnAsset(AssetKind kind, const std::string& name, const JsonPlace& place) = 0;
    /// The layer names masks are written with.
    virtual const LayerNames& Layers() = 0;
  };

  /// A sink for data assets and object settings: no references or events; data assets come
  /// from `data` (none when null), asset names from `assets` (unchecked when null).
  class PlainSink final : public Sink {
   public:
    explicit PlainSink(DataAssets* data, AssetCatalogue* assets = nullptr)
        : data_(data), assets_(assets) {}
    void OnReference(RefBase& ref, const RefTarget& target, const nlohmann::json& value,
                     const JsonPlace& place) override;
    void OnEvent(AuthoredEvent& event, const nlohmann::json& value,
                 const JsonPlace& place) override;
    DataAsset* OnData(const std::string& name, const DataTarget& target,
                      const JsonPlace& place) override;
    int OnAsset(AssetKind kind, const std::string& name, const JsonPlace& place) override;
    const LayerNames& Layers() override;

   private:
    DataAssets* data_;
    AssetCatalogue* assets_;
  };

  /// Reads the fields of a type named `typeName` (for messages) from `sources`, in order.
  JsonFieldReader(std::vector<JsonSource> sources, Sink& sink, std::string typeName);
  /// Throws a LoadError for a key no Describe call named. Call after Describe.
  void CheckUnknown() const;
  /// Reads one free-standing value (an event argument) as a field of type T would be read.
  template <class T>
  static void ReadValue(const nlohmann::json& value, const JsonPlace& place, Sink& sink, T& out) {
    JsonFieldReader reader(value, place, sink);
    reader.Field("", out);
  }

  /// A readable C++ type name from typeid(...).name(), for messages.
  static std::string ReadableTypeName(std::string_view mangled);
  /// The value as short JSON text, for messages.
  static std::string Shown(const nlohmann::json& value);

  void Bool(std::string_view name, bool& v) override;
  void Int(std::string_view name, int32_t& v) override;
  void Int64(std::string_view name, int64_t& v) override;
  void Float(std::string_view name, float& v) override;
  void String(std::string_view name, std::string& v) override;
  void Enum(std::string_view name, int& v, const EnumInfo& info) override;
  void Vec2(std::string_view name, glm::vec2& v) override;
  void Vec3(std::string_view name, glm::vec3& v) override;
  void Vec4(std::string_view name, glm::vec4& v) override;
  void Quat(std::string_view name, glm::quat& v) override;
  void Colour(std::string_view name, Color& v) override;
  void Curve(std::string_view name, EasingCurve& v) override;
  void Reference(std::string_view name, RefBase& v, const RefTarget& target) override;
  void Asset(std::string_view name, AssetKind kind, AssetRefBase& asset) override;
  void Mask(std::string_view name, LayerMask& mask) override;
  void Data(std::string_view name, DataRefBase& ref, const DataTarget& target) override;
  void Event(std::string_view name, AuthoredEvent& v) override;
  void Record(std::string_view name, RecordAccess& record) override;
  void Array(std::string_view name, ArrayAccess& array) override;

 private:
  struct Found {
    const nlohmann::json* value;
    JsonPlace place;
  };
  // An array element: every call reads this one value.
  JsonFieldReader(const nlohmann::json& element, JsonPlace place, Sink& sink);
  bool Take(std::string_view name, Found& out);

  std::vector<JsonSource> sources_;
  const nlohmann::json* element_ = nullptr;
  JsonPlace elementPlace_;
  Sink& sink_;
  std::string typeName_;
  std::vector<std::string> known_;
};

}  // namespace platform
