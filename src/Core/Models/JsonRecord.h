#pragma once

// For .cpp files only (pulls in the JSON library through the codec).

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

/// Reads a record all or nothing: `read` fills a fresh value through the reader's
/// chain, and `out` is replaced only when every member read.
template <class T, class Read>
JsonStatus readRecord(const Json& j, T& out, Read read)
{
    T value{};
    JsonObjectReader r(j);
    read(r, value);
    if (!r.ok())
        return r.status();
    out = std::move(value);
    return {};
}

} // namespace oryn
