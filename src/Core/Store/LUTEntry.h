#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>

namespace oryn {

struct ColorLUT;

/// One entry of the LUT browser: a built-in look of its catalogue or a LUT of the
/// user's library (category Imported).
struct LUTEntry {
    enum class LUTCategory { creative, technical, filmEmulation, social, userImported };

    QString id;
    QString name;
    LUTCategory category = LUTCategory::creative;
    QString fileName;
    bool isUserImported = false;

    bool operator==(const LUTEntry&) const = default;

    /// The 23 built-in entries in catalogue order.
    static const QList<LUTEntry>& builtInLUTs();
    /// A library LUT as a browser entry (id and name kept, so applying it draws it).
    static LUTEntry imported(const ColorLUT& lut);
    /// `entries` of `category` whose name contains `search`, ignoring case.
    static QList<LUTEntry> filtered(const QList<LUTEntry>& entries, LUTCategory category, const QString& search);
};

template <>
struct EnumTraits<LUTEntry::LUTCategory> {
    static constexpr std::array<EnumCase<LUTEntry::LUTCategory>, 5> cases{{
        {LUTEntry::LUTCategory::creative, "Creative"},
        {LUTEntry::LUTCategory::technical, "Technical"},
        {LUTEntry::LUTCategory::filmEmulation, "Film Emulation"},
        {LUTEntry::LUTCategory::social, "Social"},
        {LUTEntry::LUTCategory::userImported, "Imported"},
    }};
};

} // namespace oryn
