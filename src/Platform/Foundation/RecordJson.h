#pragma once

// The JSON writer, reader and hash of a record, generated from its field
// description (RecordField.h). Include in .cpp files only: it pulls in the codec.
//
// The writer puts the fields in described order (an absent optional is left out);
// the reader needs an object, fails on the first field that does not read (naming
// its key) and leaves `out` untouched on failure; unknown keys are ignored. The hash
// combines the fields in described order, as qHashMulti does.

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordField.h"

#include <QHashFunctions>

#include <optional>
#include <tuple>
#include <type_traits>

namespace oryn::RecordJson {

namespace detail {

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class R, class M>
void writeField(JsonObjectWriter& writer, const R& record, const RecordField<R, M>& f)
{
    writer.put(f.key, record.*(f.member));
}

template <class R, class M, class A>
void writeField(JsonObjectWriter& writer, const R& record, const AdaptedRecordField<R, M, A>& f)
{
    writer.put(f.key, A::write(record.*(f.member)));
}

template <class R, class M>
void readField(JsonObjectReader& reader, R& record, const RecordField<R, M>& f)
{
    if constexpr (kIsOptional<M>)
        reader.optional(f.key, record.*(f.member));
    else
        reader.required(f.key, record.*(f.member));
}

template <class R, class M, class A>
void readField(JsonObjectReader& reader, R& record, const AdaptedRecordField<R, M, A>& f)
{
    if (!reader.ok())
        return;
    const Json* member = reader.find(f.key);
    if (!member) {
        reader.fail(f.key, jsonError(QStringLiteral("missing key")));
        return;
    }
    if (auto status = A::read(*member, record.*(f.member)); !status)
        reader.fail(f.key, status.error());
}

template <class R, class M>
size_t hashField(size_t seed, const R& record, const RecordField<R, M>& f)
{
    return QtPrivate::QHashCombine{}(seed, record.*(f.member));
}

template <class R, class M, class A>
size_t hashField(size_t seed, const R& record, const AdaptedRecordField<R, M, A>& f)
{
    return QtPrivate::QHashCombine{}(seed, A::hashKey(record.*(f.member)));
}

} // namespace detail

template <class R>
Json write(const R& record)
{
    JsonObjectWriter writer;
    std::apply([&](const auto&... f) { (detail::writeField(writer, record, f), ...); }, R::fields());
    return writer.take();
}

template <class R>
JsonStatus read(const Json& j, R& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    R record{};
    JsonObjectReader reader(j);
    std::apply([&](const auto&... f) { (detail::readField(reader, record, f), ...); }, R::fields());
    if (!reader.ok())
        return reader.status();
    out = std::move(record);
    return {};
}

template <class R>
size_t hash(const R& record, size_t seed = 0)
{
    std::apply([&](const auto&... f) { ((seed = detail::hashField(seed, record, f)), ...); }, R::fields());
    return seed;
}

} // namespace oryn::RecordJson
