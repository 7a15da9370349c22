/*
 * Maps each chrome variant to its label, seam strength, AI visibility and playhead colour, and
 * defines the fixed colours declared in the header. A macro writes one accessor per colour, each
 * with its own static QColor built on first use.
 */
#include "Core/Style/ORYNConstants.h"

#include "Core/Style/ZODColor.h"

namespace oryn {

QString displayName(ORYNChrome chrome)
{
    // With no default case, compilers can warn when a new variant is not handled. The return after
    // the switch covers values outside the enumerators.
    switch (chrome) {
    case ORYNChrome::pro: return QStringLiteral("Pro");
    case ORYNChrome::studio: return QStringLiteral("Studio");
    case ORYNChrome::aurora: return QStringLiteral("Aurora");
    }
    return {};
}

double seamAlpha(ORYNChrome chrome)
{
    switch (chrome) {
    case ORYNChrome::pro: return 0.0;
    case ORYNChrome::studio: return 0.3;
    case ORYNChrome::aurora: return 1.0;
    }
    return 0.0;
}

bool showsAITab(ORYNChrome chrome)
{
    // Written as an exclusion, so a newly added variant would show the tab unless it is excluded
    // here too.
    return chrome != ORYNChrome::pro;
}
bool auroraGlow(ORYNChrome chrome)
{
    return chrome == ORYNChrome::aurora;
}

QColor playheadColor(ORYNChrome chrome)
{
    return chrome == ORYNChrome::pro ? ZODColor::textPrimary() : ZODColor::aiPurple();
}

QStringList ORYNLayout::laneOrder()
{
    return {QStringLiteral("+2 Titles"), QStringLiteral("+1 B-roll"), QStringLiteral("0 Primary"),
            QStringLiteral("-1 SFX"), QStringLiteral("-2 Music")};
}

// This QColor constructor ignores the alpha byte, so the colours are opaque whatever the top two
// digits say. 0xFF6BA0E0 gives red 107, green 160 and blue 224.
#define ORYN_HEX(scope, name, hex)                                                                                     \
    const QColor& scope::name()                                                                                        \
    {                                                                                                                  \
        static const QColor c(static_cast<QRgb>(hex));                                                                 \
        return c;                                                                                                      \
    }

// The clip colours reappear as chart colours 1 to 4, and the pacing colours reuse chart colours 6,
// 2, 4 and 5. The literals are repeated, not linked, so a change to a shared colour must be made
// in each place.
ORYN_HEX(ORYNClipColor, video, 0xFF6BA0E0)
ORYN_HEX(ORYNClipColor, audio, 0xFF7DC998)
ORYN_HEX(ORYNClipColor, title, 0xFFB07AD8)
ORYN_HEX(ORYNClipColor, generator, 0xFFE2A96B)

ORYN_HEX(ORYNChartPalette, color1, 0xFF6BA0E0)
ORYN_HEX(ORYNChartPalette, color2, 0xFF7DC998)
ORYN_HEX(ORYNChartPalette, color3, 0xFFB07AD8)
ORYN_HEX(ORYNChartPalette, color4, 0xFFE2A96B)
ORYN_HEX(ORYNChartPalette, color5, 0xFFDC7A6D)
ORYN_HEX(ORYNChartPalette, color6, 0xFF85BBD2)
ORYN_HEX(ORYNChartPalette, color7, 0xFFD6C071)
ORYN_HEX(ORYNChartPalette, color8, 0xFFDF85A7)

ORYN_HEX(ORYNPacing, slow, 0xFF85BBD2)
ORYN_HEX(ORYNPacing, good, 0xFF7DC998)
ORYN_HEX(ORYNPacing, fast, 0xFFE2A96B)
ORYN_HEX(ORYNPacing, jarring, 0xFFDC7A6D)

#undef ORYN_HEX

const QList<QColor>& ORYNChartPalette::all()
{
    // Index 0 holds color1. The list has its own copies, and a new chart colour must be added here
    // as well as declared.
    static const QList<QColor> list{color1(), color2(), color3(), color4(), color5(), color6(), color7(), color8()};
    return list;
}

} // namespace oryn
