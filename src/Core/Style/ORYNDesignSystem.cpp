/*
 * Builds the four built-in design systems and looks them up by id. Each accessor passes raw
 * 0xRRGGBB numbers and three corner radii through `make` the first time it is called, and keeps
 * the result in a function-local static, so later calls return the same object. `all` gathers the
 * four definitions into a hash, and `system` searches that hash, falling back to `one`. Nothing is
 * modified after construction, so the returned references stay valid while the program runs
 * normally.
 */
#include "Core/Style/ORYNDesignSystem.h"

namespace oryn {

namespace {

// Sets the top byte, which holds alpha in a QRgb, so the tables can list plain RGB: 0x6BA0E0
// becomes the opaque 0xFF6BA0E0.
QColor hex(QRgb v)
{
    return QColor(static_cast<QRgb>(0xFF000000u | v));
}

// The colours are matched to the palette by position alone, so swapping two entries compiles and
// silently swaps two roles. A list shorter than 17 also compiles: the missing values are zero and
// come out as opaque black.
ORYNDesignSystemDef make(ORYNDesignSystemId id, const char* name, const char* description, std::array<QRgb, 17> c,
                         double sm, double md, double lg)
{
    ORYNDesignSystemDef d;
    d.id = id;
    d.name = QString::fromUtf8(name);
    d.description = QString::fromUtf8(description);
    // Aggregate initialisation follows the declaration order of the members of
    // ORYNDesignSystemPalette; reordering them there means reordering every colour list here.
    d.palette = {hex(c[0]),  hex(c[1]),  hex(c[2]),  hex(c[3]),  hex(c[4]),  hex(c[5]),
                 hex(c[6]),  hex(c[7]),  hex(c[8]),  hex(c[9]),  hex(c[10]), hex(c[11]),
                 hex(c[12]), hex(c[13]), hex(c[14]), hex(c[15]), hex(c[16])};
    d.radiusSm = sm;
    d.radiusMd = md;
    d.radiusLg = lg;
    return d;
}

} // namespace

// Palette order: bgDeep, bgPanel, bgLift, bgHi, border, borderSoft, textPrimary, textSecond,
// textTertiary, accent, aiPurple, aiMag, green, red, orange, teal, yellow.
const ORYNDesignSystemDef& ORYNDesignSystems::one()
{
    static const ORYNDesignSystemDef d =
        make(ORYNDesignSystemId::one, "VAV", "Professional dark. The original ORYN identity.",
             {0x1C1C1E, 0x2C2C2E, 0x3A3A3C, 0x48484A, 0x3A3A3C, 0x2A2A2C, 0xE5E5EA, 0x8E8E93, 0x949496, 0x6BA0E0,
              0xB07AD8, 0xDF85A7, 0x7DC998, 0xDC7A6D, 0xE2A96B, 0x85BBD2, 0xD6C071},
             4, 6, 10);
    return d;
}

const ORYNDesignSystemDef& ORYNDesignSystems::cinema()
{
    // Accent and orange share 0xD4A057 in this system, so the two roles cannot be told apart by
    // colour.
    static const ORYNDesignSystemDef d =
        make(ORYNDesignSystemId::cinema, "Cinema", "Cinematic warmth. Deep blacks, amber highlights.",
             {0x121214, 0x1A1A1E, 0x252528, 0x2E2E32, 0x2A2A2E, 0x1E1E22, 0xD8D5D0, 0x8A8580, 0x5E5A55, 0xD4A057,
              0xB07AD8, 0xDF85A7, 0x6AAD7E, 0xC4604E, 0xD4A057, 0x5EA8B8, 0xC9A84E},
             3, 5, 8);
    return d;
}

const ORYNDesignSystemDef& ORYNDesignSystems::mineral()
{
    static const ORYNDesignSystemDef d =
        make(ORYNDesignSystemId::mineral, "Mineral", "Cool precision. Slate grays, steel-blue accents.",
             {0x191C20, 0x22262B, 0x2C3038, 0x353A42, 0x2C3038, 0x1E2228, 0xCDD1D8, 0x7A8290, 0x545C68, 0x5B8FB8,
              0x9B7CC4, 0xC47A9A, 0x5C9E70, 0xB85C50, 0xC09050, 0x5098AA, 0xB89A48},
             3, 4, 8);
    return d;
}

const ORYNDesignSystemDef& ORYNDesignSystems::daylight()
{
    // Here bgHi (0xE6E6EA) is darker than bgLift (0xFFFFFF), whereas in the other three systems
    // the four backgrounds grow steadily lighter from bgDeep to bgHi.
    static const ORYNDesignSystemDef d =
        make(ORYNDesignSystemId::daylight, "Daylight", "Bright clarity. Light panels, deep contrast.",
             {0xEEEEF0, 0xF8F8FA, 0xFFFFFF, 0xE6E6EA, 0xD8D8DC, 0xE4E4E8, 0x1C1C1E, 0x5A5A5E, 0x8E8E93, 0x3674B5,
              0x8150B8, 0xB5547A, 0x3A8A55, 0xB74C3E, 0xA87A30, 0x3A8A9C, 0x9E8530},
             5, 8, 12);
    return d;
}

const QHash<ORYNDesignSystemId, ORYNDesignSystemDef>& ORYNDesignSystems::all()
{
    // The hash holds copies, so `&all()[id]` is not the address the matching accessor returns;
    // compare definitions by value. Iteration order is unspecified.
    static const QHash<ORYNDesignSystemId, ORYNDesignSystemDef> map{{ORYNDesignSystemId::one, one()},
                                                                    {ORYNDesignSystemId::cinema, cinema()},
                                                                    {ORYNDesignSystemId::mineral, mineral()},
                                                                    {ORYNDesignSystemId::daylight, daylight()}};
    return map;
}

const ORYNDesignSystemDef& ORYNDesignSystems::system(ORYNDesignSystemId id)
{
    // An id that is in the enum but was not added to `all` ends up here as `one`, without any
    // error.
    const auto it = all().constFind(id);
    return it == all().constEnd() ? one() : *it;
}

} // namespace oryn
