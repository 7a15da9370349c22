/*
 * Holds one brand look as a value that can be compared and hashed, so it can serve as a key in
 * Qt's hashed containers. The nested watermark enum gets its labels from the EnumTraits
 * specialisation below.
 */
#pragma once

#include "Core/Models/Generative/TitleMotionTemplate.h"

#include <QColor>
#include <QString>
#include <QUrl>

#include <optional>

namespace oryn {

/// A creator's brand look. Equal when every field is; the hash agrees (a font
/// size of 0 and −0 hash alike).
struct BrandStylePack {
    enum class WatermarkPosition { topLeft, topRight, bottomLeft, bottomRight, center };

    QString id;
    QString name;
    std::optional<QUrl> logoURL;
    QColor primaryColor;
    QColor secondaryColor;
    QColor accentColor;
    QString fontFamilyName;
    double titleFontSize = 0;
    TitleMotionTemplate lowerThirdTemplate = TitleMotionTemplate::fadeIn;
    WatermarkPosition watermarkPosition = WatermarkPosition::bottomRight;
    std::optional<QString> colorGradePresetID;

    // A new field joins this comparison by itself, but qHash names its fields by hand. Equal packs
    // must keep equal hashes there.
    bool operator==(const BrandStylePack&) const = default;
};

size_t qHash(const BrandStylePack& pack, size_t seed = 0);

template <>
struct EnumTraits<BrandStylePack::WatermarkPosition> {
    using W = BrandStylePack::WatermarkPosition;
    static constexpr std::array<EnumCase<W>, 5> cases{{
        {W::topLeft, "Top Left"},
        {W::topRight, "Top Right"},
        {W::bottomLeft, "Bottom Left"},
        {W::bottomRight, "Bottom Right"},
        {W::center, "Center"},
    }};
};

} // namespace oryn
