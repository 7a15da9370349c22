#pragma once

// Internal to the codec: include it in its .cpp files only.

#include "Platform/Foundation/Json.h"

namespace oryn::detail {

/// Empties `value` from its leaves up, freeing as it goes and allocating nothing.
///
/// The JSON library destroys a container by first gathering its elements into a
/// list of their own, which needs memory: a large tree destroyed that way while an
/// allocation has just failed (a reader unwinding from std::bad_alloc) ends the
/// process in the destructor. A tree torn down here first leaves the library's
/// destructor nothing to gather. Recursion follows the tree's depth, which the
/// codec's readers keep within kMaxJsonDepth.
void tearDownJson(Json& value) noexcept;

/// Tears a value down when the scope it guards ends, by return or by exception; a
/// value moved out before then is null and costs nothing.
class JsonTeardown {
public:
    explicit JsonTeardown(Json& value)
        : m_value(value)
    {
    }
    ~JsonTeardown() { tearDownJson(m_value); }
    JsonTeardown(const JsonTeardown&) = delete;
    JsonTeardown& operator=(const JsonTeardown&) = delete;

private:
    Json& m_value;
};

} // namespace oryn::detail
