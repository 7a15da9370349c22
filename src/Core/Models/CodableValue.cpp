/*
 * Hashes a CodableValue and carries it to and from bare JSON. Writing and hashing visit the case
 * the value holds, while reading picks the case from the JSON type; arrays and objects recurse
 * through the same functions for their elements.
 */
#include "Core/Models/CodableValue.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const CodableValue& value, size_t seed)
{
    // The case index goes in first, so int 1 (index 2) and double 1.0 (index 1), which compare
    // unequal, also feed different data.
    seed = hashFields(seed, static_cast<qint64>(value.value.index()));
    return std::visit(
        [seed](const auto& payload) -> size_t {
            using T = std::decay_t<decltype(payload)>;
            // Null has no payload, so the index alone stands for it.
            if constexpr (std::is_same_v<T, CodableValue::Null>)
                return seed;
            else
                return hashFields(seed, payload);
        },
        value.value);
}

Json toJson(const CodableValue& value)
{
    return std::visit(
        [](const auto& payload) -> Json {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, CodableValue::Null>)
                return Json(nullptr);
            else
                return oryn::toJson(payload);
        },
        value.value);
}

JsonStatus fromJson(const Json& j, CodableValue& out)
{
    // The reading order is fixed: null, Boolean, 64-bit integer (any whole number
    // within range, even one written with a fraction), double, string, array, object.
    if (j.is_null()) {
        out = CodableValue();
        return {};
    }
    if (j.is_boolean()) {
        out = CodableValue(j.get<bool>());
        return {};
    }
    if (j.is_number()) {
        qint64 whole = 0;
        // Tried before double: 3 and 3.0 both become the integer 3, while 2.5 or a whole number
        // beyond 64 bits falls through to the double below.
        if (readInt64(j, whole)) {
            out = CodableValue(whole);
            return {};
        }
        double number = 0;
        if (auto status = oryn::fromJson(j, number); !status)
            return status;
        out = CodableValue(number);
        return {};
    }
    if (j.is_string()) {
        QString string;
        if (auto status = oryn::fromJson(j, string); !status)
            return status;
        out = CodableValue(std::move(string));
        return {};
    }
    if (j.is_array()) {
        CodableValue::Array array;
        // Elements are read into a local array, so a failure deep inside leaves `out` unchanged.
        if (auto status = oryn::fromJson(j, array); !status)
            return status;
        out = CodableValue(std::move(array));
        return {};
    }
    // Every other JSON type has returned by now, so the object reader needs no test before it.
    CodableValue::Object object;
    if (auto status = oryn::fromJson(j, object); !status)
        return status;
    out = CodableValue(std::move(object));
    return {};
}

} // namespace oryn
