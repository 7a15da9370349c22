/*
 * Turns stored text into effect types and tells known types from foreign ones. Text is first
 * looked up among the named types; anything else is interned in a shared table, so that a type can
 * stay a bare view. Lookups among the named types need no lock, while the table is used under its
 * mutex.
 */
#include "Core/Models/Effects/EffectType.h"

#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <array>

namespace oryn {

namespace {

// Expands the header's list into an array, so a type added there is known here without further
// change.
#define ORYN_EFFECT_TYPE_ENTRY(name, text) EffectTypeName::name,
constexpr std::array kKnownTypes{ORYN_EFFECT_TYPES(ORYN_EFFECT_TYPE_ENTRY)};
#undef ORYN_EFFECT_TYPE_ENTRY

/// The text of every type read from outside that this build does not name. Entries
/// are never removed, so a view onto one stays valid for the program's life; a
/// QString's characters stay where they are when the set grows.
struct StoredTypeTexts {
    QMutex mutex;
    QSet<QString> texts;
};

StoredTypeTexts& storedTypeTexts()
{
    static StoredTypeTexts table;
    return table;
}

} // namespace

std::span<const EffectType> EffectTypeName::all() noexcept
{
    return kKnownTypes;
}

// Unlike fromText, this leaves the table alone: unknown text gives nothing.
std::optional<EffectType> EffectTypeName::named(QStringView text) noexcept
{
    const auto known =
        std::find_if(kKnownTypes.begin(), kKnownTypes.end(), [text](EffectType type) { return type.view() == text; });
    if (known == kKnownTypes.end())
        return std::nullopt;
    return *known;
}

EffectType EffectType::read(const Json& stored)
{
    if (!stored.is_string())
        return {};
    return fromText(QString::fromStdString(stored.get<std::string>()));
}

EffectType EffectType::read(const CodableValue& stored)
{
    const QString* text = stored.asString();
    return text ? fromText(*text) : EffectType();
}

EffectType EffectType::fromText(QStringView text)
{
    if (text.isEmpty())
        return {};
    // Spelling decides, not the constant's name: "color_match" gives `colorMatch`, while
    // "colorMatch" gives `fingerprintMatch`.
    const auto known =
        std::find_if(kKnownTypes.begin(), kKnownTypes.end(), [text](EffectType type) { return type.m_name == text; });
    if (known != kKnownTypes.end())
        return *known;
    auto& table = storedTypeTexts();
    // Held until the return value is built, because an insert from another thread could move the
    // set's entries while `it` is in use.
    const QMutexLocker lock(&table.mutex);
    auto it = table.texts.constFind(text.toString());
    if (it == table.texts.cend())
        it = table.texts.insert(text.toString());
    // The view is onto the table's own string, not onto the caller's `text`, which may be gone
    // soon after.
    return EffectType(QStringView(*it));
}

bool EffectType::isKnown() const noexcept
{
    return std::find(kKnownTypes.begin(), kKnownTypes.end(), *this) != kKnownTypes.end();
}

Json toJson(EffectType type)
{
    return toJson(type.name());
}

JsonStatus fromJson(const Json& j, EffectType& out)
{
    // Decoded only to get an error for a value that is not text; fromStored alone would quietly
    // give the empty type.
    QString text;
    if (auto status = fromJson(j, text); !status)
        return status;
    out = EffectType::fromStored(j);
    return {};
}

} // namespace oryn
