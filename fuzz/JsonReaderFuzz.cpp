// Differential check of the fast JSON reader: whatever it accepts, the JSON
// library must accept too and read into the same tree; whatever it declines is
// left to the library, so declining is always allowed.

#include "Platform/Foundation/JsonFastReader.h"

#include <nlohmann/json.hpp>

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Same value and the same kind of number (the library keeps signed, unsigned and
// floating values apart, and callers read them by kind).
bool same(const oryn::Json& a, const oryn::Json& b)
{
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        auto ia = a.begin();
        auto ib = b.begin();
        for (; ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key() || !same(ia.value(), ib.value()))
                return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!same(a[i], b[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The reader recurses per level; its caller bounds the depth first, so do the same.
    int depth = 0;
    for (const char c : text) {
        if (c == '[' || c == '{')
            ++depth;
        if (depth > 512)
            return 0;
    }
    const auto fast = oryn::detail::readJsonFast(text);
    if (!fast)
        return 0;
    oryn::Json reference;
    try {
        reference = oryn::Json::parse(text.begin(), text.end());
    } catch (const oryn::Json::exception&) {
        check(false); // accepted what the library rejects
    }
    check(same(*fast, reference));
    return 0;
}
