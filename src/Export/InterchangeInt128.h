#pragma once

// Exact whole-number arithmetic of the interchange readers' rational times: the
// parts of a time such as "108108000/30000s" and their products stay exact in 128 bits.

namespace oryn::InterchangeInt128 {

using Int128 = __int128;

inline Int128 abs(Int128 v)
{
    return v < 0 ? -v : v;
}

/// The greatest common divisor of `a` and `b` (1 when both are 0).
inline Int128 gcd(Int128 a, Int128 b)
{
    a = abs(a);
    b = abs(b);
    while (b != 0) {
        const Int128 t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? 1 : a;
}

} // namespace oryn::InterchangeInt128
