#pragma once

// A write-then-read-back check generated from a record's field description: every
// described field is given a value of its own, unlike its default and unlike the
// other fields', the record is written and read back, and what comes back must
// equal what was written; each field must appear under its key. A field whose type
// has no sample here (a map, a variant) keeps its default.

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/RecordJson.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include <concepts>
#include <string>
#include <type_traits>

namespace oryn::test::RecordRoundTrip {

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool kIsList = false;
template <class T>
inline constexpr bool kIsList<QList<T>> = true;

template <class T>
bool fill(T& value, int seed);

/// Gives every described field of `record` a sample; the number of fields left at
/// their default is added to `unfilled`.
template <class R>
void fillRecord(R& record, int seed, int& unfilled)
{
    int index = 0;
    std::apply([&](const auto&... f) { ((unfilled += fill(record.*(f.member), seed * 31 + ++index) ? 0 : 1), ...); },
               RecordJson::detail::fieldsOf<R>());
}

template <class T>
bool fill(T& value, int seed)
{
    if constexpr (std::is_same_v<T, bool>) {
        value = !value;
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (StringEnum<T>) {
            const auto& cases = EnumTraits<T>::cases;
            if (cases.size() < 2)
                return false;
            // A case other than the default, picked by the seed.
            for (std::size_t step = 0; step < cases.size(); ++step) {
                const T candidate = cases[(std::size_t(seed) + step) % cases.size()].value;
                if (candidate != value) {
                    value = candidate;
                    return true;
                }
            }
            return false;
        } else {
            return false;
        }
    } else if constexpr (std::is_integral_v<T>) {
        value = T(seed % 100 + 3);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        // A fraction between 0 and 1, exact in binary: it fits the checks a codec
        // makes of levels and progress as well as of any other number.
        value = T(seed % 97 + 1) / T(128);
        return true;
    } else if constexpr (std::is_same_v<T, QString>) {
        value = QStringLiteral("sample-%1").arg(seed);
        return true;
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        // Whole seconds in UTC: every stored date form keeps them.
        value = QDateTime::fromSecsSinceEpoch(1'700'000'000 + seed, Qt::UTC);
        return true;
    } else if constexpr (kIsOptional<T>) {
        typename T::value_type inner{};
        if (!fill(inner, seed))
            return false;
        value = std::move(inner);
        return true;
    } else if constexpr (kIsList<T>) {
        typename T::value_type element{};
        const bool filled = fill(element, seed);
        value = T{element};
        return filled || !value.isEmpty();
    } else if constexpr (requires(T & wrapper) { wrapper.value; } && !RecordJson::detail::Described<T>) {
        // A value stored in a form of its own (a timestamp as ISO text): its one member.
        return fill(value.value, seed);
    } else if constexpr (RecordJson::detail::Described<T>) {
        int unfilled = 0;
        fillRecord(value, seed, unfilled);
        return true;
    } else {
        return false;
    }
}

/// Checks `R`'s round trip; `name` is the record's name for the messages.
template <class R>
void check(const char* name)
{
    SCOPED_TRACE(name);
    R written{};
    int unfilled = 0;
    fillRecord(written, 1, unfilled);
    const Json json = RecordJson::write(written);
    ASSERT_TRUE(json.is_object());
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    using M = std::remove_cvref_t<decltype(written.*(f.member))>;
                    if constexpr (kIsOptional<M>) {
                        if (!(written.*(f.member)))
                            return;
                    }
                    EXPECT_TRUE(json.contains(f.key)) << "the field " << f.key << " is written under its key";
                }(),
                ...);
        },
        RecordJson::detail::fieldsOf<R>());
    R read{};
    const JsonStatus status = RecordJson::read(json, read);
    ASSERT_TRUE(status) << status.error().message().toStdString() << "\n" << json.dump();
    // A record without equality is compared by what it writes.
    if constexpr (std::equality_comparable<R>) {
        EXPECT_TRUE(read == written) << "what was written reads back as it was: " << json.dump();
    }
    EXPECT_EQ(RecordJson::write(read), json);
    // Read back into a record that is not fresh: every field is read, none kept.
    R again{};
    fillRecord(again, 2, unfilled);
    ASSERT_TRUE(RecordJson::read(json, again));
    EXPECT_EQ(RecordJson::write(again), json) << "every field is read back, none left as it was";

    // A record as made, nothing set: what a store writes before the user fills it
    // in must open again (an unset date, an empty name).
    const R fresh{};
    const Json freshJson = RecordJson::write(fresh);
    // A date left unset in a seconds form is not a number: the writer refuses the
    // whole record and says so, so there is nothing to read back.
    if (!encodeJson(freshJson))
        return;
    R freshRead{};
    fillRecord(freshRead, 3, unfilled);
    const JsonStatus freshStatus = RecordJson::read(freshJson, freshRead);
    ASSERT_TRUE(freshStatus) << "a record left as made reads back: " << freshStatus.error().message().toStdString()
                             << "\n"
                             << freshJson.dump();
    EXPECT_EQ(RecordJson::write(freshRead), freshJson) << "a record left as made reads back as it was";
}

/// A described member of a record whose description the test cannot see (it is
/// kept in the codec's .cpp): its key and where it lives.
template <class R, class M>
struct Member {
    const char* key;
    M R::*member;
};

template <class R, class M>
constexpr Member<R, M> member(const char* key, M R::*where)
{
    return {key, where};
}

template <class R, class... Ms>
void fillMembers(R& record, const std::tuple<Ms...>& members, int seed)
{
    int index = 0;
    std::apply([&](const auto&... m) { ((++index, (void)fill(record.*(m.member), seed * 31 + index)), ...); }, members);
}

/// Checks `R`'s round trip through the toJson and fromJson its header declares,
/// with every listed member given a sample, and (with `unset`) again with none.
template <class R, class... Ms>
void checkCodec(const char* name, const std::tuple<Ms...>& members, bool unset)
{
    SCOPED_TRACE(name);
    R written{};
    fillMembers(written, members, 1);
    const Json json = toJson(written);
    ASSERT_TRUE(json.is_object()) << json.dump();
    std::apply(
        [&](const auto&... m) {
            (
                [&] {
                    using M = std::remove_cvref_t<decltype(written.*(m.member))>;
                    if constexpr (kIsOptional<M>) {
                        if (!(written.*(m.member)))
                            return;
                    }
                    EXPECT_TRUE(json.contains(m.key)) << "the field " << m.key << " is written under its key";
                }(),
                ...);
        },
        members);
    R read{};
    const JsonStatus status = fromJson(json, read);
    ASSERT_TRUE(status) << status.error().message().toStdString() << "\n" << json.dump();
    if constexpr (std::equality_comparable<R>) {
        EXPECT_TRUE(read == written) << "what was written reads back as it was: " << json.dump();
    }
    EXPECT_EQ(toJson(read), json);
    R again{};
    fillMembers(again, members, 2);
    ASSERT_TRUE(fromJson(json, again));
    EXPECT_EQ(toJson(again), json) << "every field is read back, none left as it was";

    if (!unset)
        return;
    const R fresh{};
    const Json freshJson = toJson(fresh);
    if (!encodeJson(freshJson))
        return;
    R freshRead{};
    fillMembers(freshRead, members, 3);
    const JsonStatus freshStatus = fromJson(freshJson, freshRead);
    ASSERT_TRUE(freshStatus) << "a record left as made reads back: " << freshStatus.error().message().toStdString()
                             << "\n"
                             << freshJson.dump();
    EXPECT_EQ(toJson(freshRead), freshJson) << "a record left as made reads back as it was";
}

} // namespace oryn::test::RecordRoundTrip
