#pragma once

#include "Core/Models/Effects/WatermarkPosition.h"
#include "Core/Models/Effects/WatermarkType.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <optional>

namespace oryn {

/// The review watermark: a mark for review material, edited in the watermark
/// panel and kept in the user defaults. It reaches neither playback nor export.
/// A different type from the exporter's watermark settings.
struct WatermarkSettings {
    bool enabled = false;
    WatermarkType type = WatermarkType::text;
    QString text = QStringLiteral("CONFIDENTIAL PREVIEW");
    WatermarkPosition position = WatermarkPosition::center;
    double opacity = 0.3;
    double fontSize = 32;
    QString color = QStringLiteral("white");
    bool showTimecode = true;
    bool showDate = true;
    std::optional<QString> logoPath;
    double rotationDegrees = -30; ///< kept and saved; nothing draws with it

    bool operator==(const WatermarkSettings&) const = default;

    static constexpr auto fields()
    {
        using W = WatermarkSettings;
        return std::tuple{field("enabled", &W::enabled),
                          field("type", &W::type),
                          field("text", &W::text),
                          field("position", &W::position),
                          field("opacity", &W::opacity),
                          field("fontSize", &W::fontSize),
                          field("color", &W::color),
                          field("showTimecode", &W::showTimecode),
                          field("showDate", &W::showDate),
                          field("logoPath", &W::logoPath),
                          field("rotationDegrees", &W::rotationDegrees)};
    }
};

/// Every member but `logoPath` required; a number that is not finite fails the read.
Json toJson(const WatermarkSettings& settings);
JsonStatus fromJson(const Json& json, WatermarkSettings& out);

} // namespace oryn
