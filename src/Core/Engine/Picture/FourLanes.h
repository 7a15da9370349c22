#pragma once

#include <cstring>

/// Four values side by side for the colour kernels' row loops (gcc's vector
/// extensions: each build target, and each `target_clones` copy of a loop, lowers
/// them to its own instructions), with the loads, stores and byte packing the
/// loops share.
namespace oryn::FourLanes {

typedef float Floats __attribute__((vector_size(16)));
typedef int Ints __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Floats loaded(const float* p)
{
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V, class T>
[[gnu::always_inline]] inline void stored(T* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

/// Each value held to 0…1; NaN gives 0.
[[gnu::always_inline]] inline Floats clamped01(Floats v)
{
    const Floats none{};
    const Floats one = none + 1.0f;
    const Floats c = v > 0.0f ? v : none;
    return one < c ? one : c;
}

/// 0…1 to 8-bit codes, rounded: NaN and below 0 give 0, above 1 gives 255.
[[gnu::always_inline]] inline Ints bytesOf(Floats v)
{
    return __builtin_convertvector(clamped01(v) * 255.0f + 0.5f, Ints) & 0xff;
}

} // namespace oryn::FourLanes
