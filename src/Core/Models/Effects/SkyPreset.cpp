/*
 * Keeps the built-in skies in one table and hands them out as a full list or singly by name. The
 * table leaves ids empty and catalogue fills them in on each call. Since equality looks at ids
 * alone, the same sky from two catalogue calls compares unequal, while two results of named
 * compare equal whatever their names.
 */
#include "Core/Models/Effects/SkyPreset.h"

#include <QUuid>

namespace oryn {

namespace {

QList<SkyPreset> rows()
{
    using C = SkyPreset::SkyCategory;
    // Components are fractions from 0 to 1, not 0 to 255.
    const auto colour = [](double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); };
    return {
        {{}, QStringLiteral("Golden Sunset"), C::golden, colour(0.95, 0.6, 0.2), QStringLiteral("sun.horizon.fill")},
        {{}, QStringLiteral("Magic Hour"), C::golden, colour(0.9, 0.45, 0.1), QStringLiteral("sunset.fill")},
        {{}, QStringLiteral("Overcast Drama"), C::dramatic, colour(0.4, 0.45, 0.55), QStringLiteral("cloud.fill")},
        {{}, QStringLiteral("Storm Clouds"), C::storm, colour(0.25, 0.27, 0.32), QStringLiteral("cloud.bolt.fill")},
        {{}, QStringLiteral("Starry Night"), C::night, colour(0.05, 0.05, 0.2), QStringLiteral("moon.stars.fill")},
        {{}, QStringLiteral("Blue Hour"), C::night, colour(0.1, 0.15, 0.45), QStringLiteral("moon.fill")},
        {{}, QStringLiteral("Sunny Day"), C::clear, colour(0.4, 0.65, 0.95), QStringLiteral("sun.max.fill")},
        {{}, QStringLiteral("Partly Cloudy"), C::clear, colour(0.55, 0.72, 0.95), QStringLiteral("cloud.sun.fill")},
    };
}

} // namespace

QList<SkyPreset> SkyPreset::catalogue()
{
    QList<SkyPreset> out = rows();
    // Iterates by reference so that the ids land in the returned list.
    for (SkyPreset& p : out)
        p.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return out;
}

std::optional<SkyPreset> SkyPreset::named(const QString& name)
{
    // The match is exact and case-sensitive: "Sunny Day" is found, "sunny day" is not.
    for (const SkyPreset& p : rows())
        if (p.name == name)
            return p;
    return std::nullopt;
}

} // namespace oryn
