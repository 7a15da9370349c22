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
        value = T(seed % 100) + T(0.25);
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
}

} // namespace oryn::test::RecordRoundTrip
