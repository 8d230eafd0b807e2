// FNV-1a over raw bytes: the keys and checksums of the files kept between runs or made at
// build time (reach answers, icon pictures, the interface atlas). Not for security; only so a
// changed input or a damaged file is noticed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jw {

struct BytesHash {
  uint64_t h = 0xcbf29ce484222325ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 0x100000001b3ull;
    }
  }
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
  template <typename T>
  void Span(const std::vector<T>& v) {
    Value(v.size());
    Bytes(v.data(), v.size() * sizeof(T));
  }
  static uint64_t Of(const void* p, size_t n) {
    BytesHash f;
    f.Bytes(p, n);
    return f.h;
  }
};

}  // namespace jw
