// Four floats processed together: the one place the BVH touches SIMD. SSE2 on x86-64 (always
// there), plain loops elsewhere (the web build, other CPUs), with the same results bit for bit:
// every operation is a single IEEE float operation, and Min/Max keep SSE's rule (the second
// operand when either is NaN), which the box test relies on.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define JW_FLOAT4_SSE 1
#else
#define JW_FLOAT4_SSE 0
#endif

namespace jw::simd {

#if JW_FLOAT4_SSE

struct Mask4 {
  __m128 v;
  friend Mask4 operator&(Mask4 a, Mask4 b) { return {_mm_and_ps(a.v, b.v)}; }
  friend Mask4 operator|(Mask4 a, Mask4 b) { return {_mm_or_ps(a.v, b.v)}; }
  // Lane i is bit i.
  int Bits() const { return _mm_movemask_ps(v); }
};

struct Float4 {
  __m128 v;
  static Float4 Load(const float* p) { return {_mm_load_ps(p)}; }  // 16-byte aligned
  static Float4 Splat(float x) { return {_mm_set1_ps(x)}; }
  void Store(float* p) const { _mm_store_ps(p, v); }
  friend Float4 operator+(Float4 a, Float4 b) { return {_mm_add_ps(a.v, b.v)}; }
  friend Float4 operator-(Float4 a, Float4 b) { return {_mm_sub_ps(a.v, b.v)}; }
  friend Float4 operator*(Float4 a, Float4 b) { return {_mm_mul_ps(a.v, b.v)}; }
  friend Float4 operator/(Float4 a, Float4 b) { return {_mm_div_ps(a.v, b.v)}; }
  friend Mask4 operator<(Float4 a, Float4 b) { return {_mm_cmplt_ps(a.v, b.v)}; }
  friend Mask4 operator<=(Float4 a, Float4 b) { return {_mm_cmple_ps(a.v, b.v)}; }
  friend Mask4 operator>=(Float4 a, Float4 b) { return {_mm_cmpge_ps(a.v, b.v)}; }
  friend Mask4 operator==(Float4 a, Float4 b) { return {_mm_cmpeq_ps(a.v, b.v)}; }
  friend Mask4 operator!=(Float4 a, Float4 b) { return {_mm_cmpneq_ps(a.v, b.v)}; }
};

// Lanes rounded toward zero (they must be in int range).
inline void Truncate(Float4 f, int32_t* out) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_cvttps_epi32(f.v)); }

// a < b ? a : b, lane by lane (b when either is NaN).
inline Float4 Min(Float4 a, Float4 b) { return {_mm_min_ps(a.v, b.v)}; }
// a > b ? a : b, lane by lane (b when either is NaN).
inline Float4 Max(Float4 a, Float4 b) { return {_mm_max_ps(a.v, b.v)}; }
// Lanes of a where the mask is set, else of b.
inline Float4 Select(Mask4 m, Float4 a, Float4 b) { return {_mm_or_ps(_mm_and_ps(m.v, a.v), _mm_andnot_ps(m.v, b.v))}; }

#else

struct Mask4 {
  bool v[4];
  friend Mask4 operator&(Mask4 a, Mask4 b) { return {{a.v[0] && b.v[0], a.v[1] && b.v[1], a.v[2] && b.v[2], a.v[3] && b.v[3]}}; }
  friend Mask4 operator|(Mask4 a, Mask4 b) { return {{a.v[0] || b.v[0], a.v[1] || b.v[1], a.v[2] || b.v[2], a.v[3] || b.v[3]}}; }
  int Bits() const { return (v[0] ? 1 : 0) | (v[1] ? 2 : 0) | (v[2] ? 4 : 0) | (v[3] ? 8 : 0); }
};

struct Float4 {
  float v[4];
  static Float4 Load(const float* p) {
    Float4 r;
    std::memcpy(r.v, p, sizeof r.v);
    return r;
  }
  static Float4 Splat(float x) { return {{x, x, x, x}}; }
  void Store(float* p) const { std::memcpy(p, v, sizeof v); }
#define JW_FLOAT4_OP(op)                                                                    \
  friend Float4 operator op(Float4 a, Float4 b) {                                           \
    return {{a.v[0] op b.v[0], a.v[1] op b.v[1], a.v[2] op b.v[2], a.v[3] op b.v[3]}};      \
  }
  JW_FLOAT4_OP(+)
  JW_FLOAT4_OP(-)
  JW_FLOAT4_OP(*)
  JW_FLOAT4_OP(/)
#undef JW_FLOAT4_OP
#define JW_FLOAT4_CMP(op)                                                                   \
  friend Mask4 operator op(Float4 a, Float4 b) {                                            \
    return {{a.v[0] op b.v[0], a.v[1] op b.v[1], a.v[2] op b.v[2], a.v[3] op b.v[3]}};      \
  }
  JW_FLOAT4_CMP(<)
  JW_FLOAT4_CMP(<=)
  JW_FLOAT4_CMP(>=)
  JW_FLOAT4_CMP(==)
  JW_FLOAT4_CMP(!=)
#undef JW_FLOAT4_CMP
};

inline void Truncate(Float4 f, int32_t* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<int32_t>(f.v[i]);
}
inline Float4 Min(Float4 a, Float4 b) {
  Float4 r;
  for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] < b.v[i] ? a.v[i] : b.v[i];
  return r;
}
inline Float4 Max(Float4 a, Float4 b) {
  Float4 r;
  for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] > b.v[i] ? a.v[i] : b.v[i];
  return r;
}
inline Float4 Select(Mask4 m, Float4 a, Float4 b) {
  Float4 r;
  for (int i = 0; i < 4; ++i) r.v[i] = m.v[i] ? a.v[i] : b.v[i];
  return r;
}

#endif

// A hint to start loading a cache line; nothing where the compiler has no such builtin.
inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

}  // namespace jw::simd
