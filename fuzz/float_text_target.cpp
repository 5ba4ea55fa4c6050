// Fuzz target: invariant float text. The input is read as text by every parser, and its first
// bytes as a float's and a double's bits; whatever a value is, its formatted text must read back
// as exactly that value.
#include <cmath>
#include <cstring>
#include <string>

#include "fuzz_entry.h"
#include "fuzz_world.h"
#include "platform/services/float_text.h"

namespace {

using platform::FloatText;

template <class T>
bool SameValue(T a, T b) {
  if (std::isnan(a)) return std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

void FloatRoundTrip(float value) {
  const auto back = FloatText::ParseFloat(FloatText::Format(value));
  FuzzWorld::Check(back && SameValue(*back, value), "a float's text read back differently");
}

void DoubleRoundTrip(double value) {
  const auto back = FloatText::ParseDouble(FloatText::Format(value));
  FuzzWorld::Check(back && SameValue(*back, value), "a double's text read back differently");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = InputText(data, size);
  if (const auto f = FloatText::ParseFloat(text)) FloatRoundTrip(*f);
  if (const auto d = FloatText::ParseDouble(text)) DoubleRoundTrip(*d);
  const auto wide = FloatText::ParseInt64(text);
  if (wide) {
    FuzzWorld::Check(FloatText::ParseInt64(std::to_string(*wide)) == wide,
                     "a whole number's text read back differently");
  }
  if (const auto narrow = FloatText::ParseInt32(text)) {
    FuzzWorld::Check(wide && *wide == *narrow, "the 32-bit and 64-bit readings differ");
  }

  if (size >= sizeof(float)) {
    float f;
    std::memcpy(&f, data, sizeof f);
    FloatRoundTrip(f);
  }
  if (size >= sizeof(double)) {
    double d;
    std::memcpy(&d, data, sizeof d);
    DoubleRoundTrip(d);
  }
  return 0;
}
