#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// How tall the timeline draws its lanes. The panel scales the canvas and the
/// lane gutter vertically by its factor.
enum class ORYNClipHeightMode { compact, standard, tall };

template <>
struct EnumTraits<ORYNClipHeightMode> {
    static constexpr std::array<EnumCase<ORYNClipHeightMode>, 3> cases{{
        {ORYNClipHeightMode::compact, "compact"},
        {ORYNClipHeightMode::standard, "standard"},
        {ORYNClipHeightMode::tall, "tall"},
    }};
};

/// 0.78, 1.0 or 1.28.
constexpr double clipHeightFactor(ORYNClipHeightMode mode)
{
    switch (mode) {
    case ORYNClipHeightMode::compact: return 0.78;
    case ORYNClipHeightMode::tall: return 1.28;
    case ORYNClipHeightMode::standard: break;
    }
    return 1.0;
}

/// "Compact", "Standard" or "Tall": the word the header's tooltip and the status line use.
inline QString clipHeightTitle(ORYNClipHeightMode mode)
{
    switch (mode) {
    case ORYNClipHeightMode::compact: return QStringLiteral("Compact");
    case ORYNClipHeightMode::tall: return QStringLiteral("Tall");
    case ORYNClipHeightMode::standard: break;
    }
    return QStringLiteral("Standard");
}

} // namespace oryn
