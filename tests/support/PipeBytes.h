#pragma once

// Whole reads and writes on the pipes a test shares with the processes it forks:
// a short read or write, or one broken off by a signal, goes on until the bytes
// are all through. False at end of file or on an error.

#include <cerrno>
#include <cstddef>

#include <unistd.h>

namespace oryn::test {

inline bool readAll(int fd, void* into, size_t size)
{
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

inline bool writeAll(int fd, const void* from, size_t size)
{
    const auto* bytes = static_cast<const char*>(from);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace oryn::test
