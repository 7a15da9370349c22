#pragma once

#include "Platform/Foundation/Json.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <cstddef>

namespace oryn {

struct AudioChainKindName;
struct CodableValue;
struct EffectTypeName;

/// What kind of effect an `Effect` is: which node draws it, which treatment sounds
/// it, which panel owns it. The types this build knows are the named values of
/// `EffectTypeName`; code names them from there, so a misspelt name does not
/// compile, and no string converts into one by accident.
///
/// Documents, interchange files, plugin manifests and the assistant's tool
/// arguments may carry types this build does not know (a newer build's, a
/// plugin's, another tool's): `fromStored` is the one way from stored text to a
/// type, and it keeps the text exactly, so such an effect is written back as it was
/// read. It takes only what a reader holds, a JSON value or a stored parameter
/// value, never a string: text the code makes (a literal, a family's prefix joined
/// to a kind) does not compile into a type. Code that has a registry's text in hand
/// looks it up with `EffectTypeName::named`, which gives only the named types.
/// A caller that takes a type from the user or the assistant asks `isKnown` and
/// refuses what it does not know rather than putting another type in its place.
///
/// A type is a view onto text that lives as long as the program: the named values'
/// spellings are in the binary, and a stored type's text is kept once in a table
/// that is never emptied (a document names a handful of types, however many
/// effects it has), so copies are as cheap as a pointer and never dangle.
class EffectType {
public:
    /// No type: what a default `Effect` holds before it is read or made.
    constexpr EffectType() noexcept = default;

    /// The type a stored document, outside file or tool argument names, exactly as
    /// written: `stored` is the JSON value or the stored parameter value that holds
    /// it (anything but text gives no type). Code that means a type this build knows
    /// names it from `EffectTypeName` instead.
    template <class Stored>
    requires std::same_as<Stored, Json> || std::same_as<Stored, CodableValue>
    static EffectType fromStored(const Stored& stored) { return read(stored); }

    /// The type's text, for writers and display.
    QString name() const { return m_name.toString(); }
    QStringView view() const noexcept { return m_name; }
    constexpr bool isEmpty() const noexcept { return m_name.isEmpty(); }
    /// One of `EffectTypeName`'s values.
    bool isKnown() const noexcept;

    friend bool operator==(EffectType a, EffectType b) noexcept { return a.m_name == b.m_name; }
    friend std::strong_ordering operator<=>(EffectType a, EffectType b) noexcept
    {
        return a.m_name.compare(b.m_name) <=> 0;
    }
    friend size_t qHash(EffectType type, size_t seed = 0) noexcept { return qHash(type.m_name, seed); }

private:
    friend struct EffectTypeName;
    friend struct AudioChainKindName;
    static EffectType read(const Json& stored);
    static EffectType read(const CodableValue& stored);
    static EffectType fromText(QStringView text);

    constexpr explicit EffectType(QStringView name) noexcept
        : m_name(name)
    {
    }

    QStringView m_name;
};

/// A type is stored as its text; any text reads, known or not, so a document keeps
/// the effects of newer builds and plugins.
Json toJson(EffectType type);
JsonStatus fromJson(const Json& j, EffectType& out);

} // namespace oryn
