#pragma once
// The one place that decides which block instructions the kernels use:
//   LANGEXPORT_SIMD_SSE2        SSE2, on every x86 processor this program builds for
//   LANGEXPORT_SIMD_SSE2_X64    SSE2 with 64-bit registers (x86-64)
//   LANGEXPORT_SIMD_AVX2        AVX2 kernels compiled beside the others, taken when
//                               cpuHasAvx2() says the processor has it (GCC and clang)
// Building with LANGEXPORT_SIMD_OFF defined (CMake: -DLANGEXPORT_SIMD=OFF) sets none of
// them, so every kernel takes its portable branch.
#if !defined(LANGEXPORT_SIMD_OFF)
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define LANGEXPORT_SIMD_SSE2 1
#include <emmintrin.h>
#endif
#if defined(LANGEXPORT_SIMD_SSE2) && (defined(__x86_64__) || defined(_M_X64))
#define LANGEXPORT_SIMD_SSE2_X64 1
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LANGEXPORT_SIMD_AVX2 1
#include <immintrin.h>
#endif
#endif

namespace langexport {

// Whether the AVX2 kernels may run on this processor.
inline bool cpuHasAvx2() {
#ifdef LANGEXPORT_SIMD_AVX2
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace langexport
