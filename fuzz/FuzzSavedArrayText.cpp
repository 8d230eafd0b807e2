// The stored array and list texts: for every element type a text either converts or raises
// the format error; what converts writes back to a text that converts to the same values.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/model/save/KTSaveSequence.h"

namespace {

template <class T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
  if constexpr (std::is_floating_point_v<T>) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::isnan(a[i]) != std::isnan(b[i])) return false;
      if (!std::isnan(a[i]) && std::memcmp(&a[i], &b[i], sizeof(T)) != 0) return false;
    }
    return true;
  } else {
    return a == b;
  }
}

template <class T>
void RoundTrip(const std::string& text) {
  std::vector<T> values;
  try {
    values = KTSaveSequence::Parse<T>("fuzz", text);
  } catch (const KTSaveFormatError&) {
    return;
  }
  std::string builder;
  KTSaveSequence::Join(values, builder);
  const std::vector<T> again = KTSaveSequence::Parse<T>("fuzz", builder);  // must not throw
  if (!Same(values, again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RoundTrip<int32_t>(text);
  RoundTrip<int64_t>(text);
  RoundTrip<float>(text);
  RoundTrip<double>(text);
  RoundTrip<bool>(text);
  // Texts always convert; an empty element comes back as one space.
  const auto strings = KTSaveSequence::Parse<std::string>("fuzz", text);
  std::string builder;
  KTSaveSequence::Join(strings, builder);
  const auto again = KTSaveSequence::Parse<std::string>("fuzz", builder);
  if (again.size() != strings.size()) std::abort();
  for (size_t i = 0; i < strings.size(); ++i) {
    if (again[i] != (strings[i].empty() ? " " : strings[i])) std::abort();
  }
  return 0;
}
