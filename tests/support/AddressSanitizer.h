#pragma once

namespace oryn::test {

/// Whether this program is built with AddressSanitizer. It pads every block and
/// keeps freed memory aside for a while, so bounds on resident memory or on the
/// address space say nothing about the code under test there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

} // namespace oryn::test
