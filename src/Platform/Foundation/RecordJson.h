#pragma once

// The JSON writer, reader and hash of a record, generated from its field
// description (RecordField.h). Include in .cpp files only: it pulls in the codec.
//
// The writer puts the fields in described order (an absent optional is left out);
// the reader needs an object, fails on the first field that does not read (naming
// its key) and leaves `out` untouched on failure; unknown keys are ignored. The hash
// combines the fields in described order, as qHashMulti does.
//
// A record's description is its static `fields()` (RecordField.h) or, where it
// is kept beside the codec in the .cpp, a function found by argument-dependent
// lookup in the record's namespace:
//
//     constexpr auto recordFields(std::type_identity<Preset>) { return std::tuple{...}; }
//
// A member is written and read with its type's own toJson/fromJson; a described
// record without them (a record only ever stored inside another) and lists of
// such records are written from their description.

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/RuledRecordField.h"

#include <QHashFunctions>

#include <concepts>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

namespace oryn::RecordJson {

template <class R>
Json write(const R& record);
template <class R>
JsonStatus read(const Json& j, R& out);

namespace detail {

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class T>
inline constexpr bool kIsList = false;
template <class T>
inline constexpr bool kIsList<QList<T>> = true;

template <class T>
concept HasStaticFields = requires
{
    T::fields();
};
template <class T>
concept HasFieldsBeside = requires
{
    recordFields(std::type_identity<T>{});
};
template <class T>
concept Described = HasStaticFields<T> || HasFieldsBeside<T>;

template <class R>
constexpr auto fieldsOf()
{
    if constexpr (HasStaticFields<R>)
        return R::fields();
    else
        return recordFields(std::type_identity<R>{});
}
template <class T>
concept HasToJson = requires(const T& v)
{
    toJson(v);
};
template <class T>
concept HasFromJson = requires(const Json& j, T& v)
{
    fromJson(j, v);
};

template <class T>
Json encode(const T& value)
{
    if constexpr (kIsList<T>) {
        Json array = Json::array();
        array.get_ref<Json::array_t&>().reserve(static_cast<std::size_t>(value.size()));
        for (const auto& element : value)
            array.push_back(encode(element));
        return array;
    } else if constexpr (Described<T> && !HasToJson<T>)
        return RecordJson::write(value);
    else
        return toJson(value);
}

template <class T>
JsonStatus decode(const Json& j, T& out)
{
    if constexpr (kIsList<T>) {
        using E = typename T::value_type;
        if (!j.is_array())
            return std::unexpected(jsonTypeMismatch("array", j));
        T result;
        result.reserve(static_cast<qsizetype>(j.size()));
        qsizetype index = 0;
        for (const auto& element : j) {
            E value{};
            if (auto status = decode(element, value); !status)
                return std::unexpected(status.error().within(index));
            result.append(std::move(value));
            ++index;
        }
        out = std::move(result);
        return {};
    } else if constexpr (Described<T> && !HasFromJson<T>)
        return RecordJson::read(j, out);
    else
        return fromJson(j, out);
}

template <class R, class M>
const M& defaultOf(M R::*member)
{
    static const R fresh{};
    return fresh.*member;
}

template <class R, class M>
void writeMember(std::vector<JsonMember>& members, const R& record, const char* key, M R::*member, FieldWrite writing)
{
    const M& value = record.*member;
    if constexpr (kIsOptional<M>) {
        if (value)
            members.emplace_back(key, encode(*value));
    } else {
        if constexpr (std::equality_comparable<M>)
            if (writing == FieldWrite::unlessDefault && value == defaultOf(member))
                return;
        members.emplace_back(key, encode(value));
    }
}

template <class R, class M>
void writeField(std::vector<JsonMember>& members, const R& record, const RecordField<R, M>& f)
{
    writeMember(members, record, f.key, f.member, FieldWrite::always);
}

template <class R, class M>
void writeField(std::vector<JsonMember>& members, const R& record, const RuledRecordField<R, M>& f)
{
    writeMember(members, record, f.key, f.member, f.writing);
}

/// Whether adapter A stores an optional member's value (so the member is left
/// out when absent) rather than the member as a whole.
template <class A, class M>
concept AdaptsOptionalValue = kIsOptional<M> && !requires(const M& m)
{
    A::write(m);
};

template <class R, class M, class A>
void writeField(std::vector<JsonMember>& members, const R& record, const AdaptedRecordField<R, M, A>& f)
{
    const M& value = record.*(f.member);
    if constexpr (AdaptsOptionalValue<A, M>) {
        if (value)
            members.emplace_back(f.key, toJson(A::write(*value)));
    } else {
        const auto stored = A::write(value);
        if constexpr (kIsOptional<std::remove_cvref_t<decltype(stored)>>) {
            if (stored)
                members.emplace_back(f.key, toJson(*stored));
        } else
            members.emplace_back(f.key, toJson(stored));
    }
}

/// `rule` is null for a plain field: a missing key or null fails, unless the
/// member is optional (then it is none).
template <class R, class M>
void readMember(JsonObjectReader& reader, R& record, const char* key, M R::*member, const FieldRead* rule)
{
    if (!reader.ok())
        return;
    M& out = record.*member;
    const Json* stored = reader.find(key);
    const bool tolerant = rule && *rule == FieldRead::tolerant;
    if (!stored || stored->is_null()) {
        if constexpr (kIsOptional<M>)
            out.reset();
        else if (!rule)
            reader.fail(
                key,
                jsonError(stored ? QStringLiteral("null where a value is required") : QStringLiteral("missing key")));
        return;
    }
    if constexpr (kIsOptional<M>) {
        typename M::value_type value{};
        if (auto status = decode(*stored, value); !status) {
            if (!tolerant)
                reader.fail(key, status.error());
            return;
        }
        out = std::move(value);
    } else {
        M value{};
        if (auto status = decode(*stored, value); !status) {
            if (!tolerant)
                reader.fail(key, status.error());
            return;
        }
        out = std::move(value);
    }
}

template <class R, class M>
void readField(JsonObjectReader& reader, R& record, const RecordField<R, M>& f)
{
    readMember(reader, record, f.key, f.member, nullptr);
}

template <class R, class M>
void readField(JsonObjectReader& reader, R& record, const RuledRecordField<R, M>& f)
{
    readMember(reader, record, f.key, f.member, &f.reading);
}

template <class R, class M, class A>
void readField(JsonObjectReader& reader, R& record, const AdaptedRecordField<R, M, A>& f)
{
    if (!reader.ok())
        return;
    const Json* member = reader.find(f.key);
    if constexpr (AdaptsOptionalValue<A, M>) {
        if (!member || member->is_null()) {
            (record.*(f.member)).reset();
            return;
        }
        typename M::value_type value{};
        if (auto status = A::read(*member, value); !status) {
            reader.fail(f.key, status.error());
            return;
        }
        record.*(f.member) = std::move(value);
    } else {
        if (!member) {
            reader.fail(f.key, jsonError(QStringLiteral("missing key")));
            return;
        }
        if (auto status = A::read(*member, record.*(f.member)); !status)
            reader.fail(f.key, status.error());
    }
}

template <class R, class M>
size_t hashField(size_t seed, const R& record, const RecordField<R, M>& f)
{
    return QtPrivate::QHashCombine{}(seed, record.*(f.member));
}

template <class R, class M>
size_t hashField(size_t seed, const R& record, const RuledRecordField<R, M>& f)
{
    return QtPrivate::QHashCombine{}(seed, record.*(f.member));
}

template <class R, class M, class A>
size_t hashField(size_t seed, const R& record, const AdaptedRecordField<R, M, A>& f)
{
    const M& value = record.*(f.member);
    if constexpr (AdaptsOptionalValue<A, M>) {
        seed = QtPrivate::QHashCombine{}(seed, value.has_value());
        return value ? QtPrivate::QHashCombine{}(seed, A::hashKey(*value)) : seed;
    } else
        return QtPrivate::QHashCombine{}(seed, A::hashKey(value));
}

template <class R>
void writeFields(std::vector<JsonMember>& members, const R& record)
{
    std::apply([&](const auto&... f) { (writeField(members, record, f), ...); }, fieldsOf<R>());
}

} // namespace detail

template <class R>
Json write(const R& record)
{
    std::vector<JsonMember> members;
    members.reserve(std::tuple_size_v<decltype(detail::fieldsOf<R>())>);
    std::apply([&](const auto&... f) { (detail::writeField(members, record, f), ...); }, detail::fieldsOf<R>());
    return jsonObjectFrom(std::move(members));
}

/// One object with the members of records kept in parts (a value and the details
/// it shares with others, say), each part's fields in described order, the parts
/// in turn. Their keys must differ.
template <class... R>
Json writeTogether(const R&... parts)
{
    std::vector<JsonMember> members;
    members.reserve((std::tuple_size_v<decltype(detail::fieldsOf<R>())> + ...));
    (detail::writeFields(members, parts), ...);
    return jsonObjectFrom(std::move(members));
}

template <class R>
JsonStatus read(const Json& j, R& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    R record{};
    JsonObjectReader reader(j);
    std::apply([&](const auto&... f) { (detail::readField(reader, record, f), ...); }, detail::fieldsOf<R>());
    if (!reader.ok())
        return reader.status();
    out = std::move(record);
    return {};
}

template <class R>
size_t hash(const R& record, size_t seed = 0)
{
    std::apply([&](const auto&... f) { ((seed = detail::hashField(seed, record, f)), ...); }, detail::fieldsOf<R>());
    return seed;
}

} // namespace oryn::RecordJson
