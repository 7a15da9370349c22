/*
 * Hashes an open JSON value and converts it to and from Json. Hashing and writing visit whichever
 * case the variant holds, while reading tests the kind of the Json and recurses for the elements
 * of arrays and objects, assigning the result only once its case has been read in full.
 */
#include "AI/Learning/AnyCodableValue.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const AnyCodableValue& v, size_t seed)
{
    // The case index goes in first, so integer 1 and double 1.0, which compare unequal, also feed
    // different data to the hash.
    seed = hashFields(seed, static_cast<qint64>(v.value.index()));
    return std::visit([seed](const auto& payload) { return hashFields(seed, payload); }, v.value);
}

Json toJson(const AnyCodableValue& v)
{
    return std::visit([](const auto& payload) { return toJson(payload); }, v.value);
}

JsonStatus fromJson(const Json& j, AnyCodableValue& out)
{
    if (j.is_boolean()) {
        out.value = j.get<bool>();
        return {};
    }
    if (j.is_number()) {
        // Numbers are never refused: what readInt64 declines is kept as a double.
        qint64 whole = 0;
        if (readInt64(j, whole))
            out.value = whole;
        else
            out.value = j.get<double>();
        return {};
    }
    if (j.is_string()) {
        out.value = QString::fromStdString(j.get<std::string>());
        return {};
    }
    if (j.is_array()) {
        AnyCodableValue::Array array;
        if (auto status = fromJson(j, array); !status)
            return status;
        out.value = std::move(array);
        return {};
    }
    if (j.is_object()) {
        AnyCodableValue::Object object;
        if (auto status = fromJson(j, object); !status)
            return status;
        out.value = std::move(object);
        return {};
    }
    return std::unexpected(jsonError(QStringLiteral("Unsupported JSON value")));
}

} // namespace oryn
