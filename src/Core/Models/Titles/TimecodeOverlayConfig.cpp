/*
 * Supplies a sample text for each timecode display mode and carries the overlay configuration to
 * and from JSON. The samples are fixed strings that use neither the configuration nor a timeline;
 * the JSON functions share one field table.
 */
#include "Core/Models/Titles/TimecodeOverlayConfig.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Nothing is computed here, so settings such as `dropFrame` or `customText` do not alter the
// sample.
QString previewSample(TimecodeDisplayMode mode)
{
    switch (mode) {
    case TimecodeDisplayMode::sequence: return QStringLiteral("01:23:45:12");
    case TimecodeDisplayMode::source: return QStringLiteral("10:00:00:00");
    // This sample sets a dot before its last pair of digits, where the sequence and source samples
    // have a colon.
    case TimecodeDisplayMode::elapsed: return QStringLiteral("00:01:23.12");
    case TimecodeDisplayMode::dateTime: return QStringLiteral("2026-05-25 14:32");
    case TimecodeDisplayMode::clipName: return QStringLiteral("ClipName.mov");
    case TimecodeDisplayMode::custom: return QStringLiteral("DRAFT - DO NOT DISTRIBUTE");
    }
    // Reached only by a value that has no case above; it yields an empty string. Without this line
    // such a value would run off the end of the function, which is undefined behaviour.
    return {};
}

// The return type is deduced, so this definition has to come before code that uses the table.
constexpr auto recordFields(std::type_identity<TimecodeOverlayConfig>)
{
    return std::tuple{field("primaryMode", &TimecodeOverlayConfig::primaryMode),
                      field("secondaryMode", &TimecodeOverlayConfig::secondaryMode),
                      field("showSecondary", &TimecodeOverlayConfig::showSecondary),
                      field("position", &TimecodeOverlayConfig::position),
                      field("fontSize", &TimecodeOverlayConfig::fontSize),
                      field("textColor", &TimecodeOverlayConfig::textColor),
                      field("hasBackground", &TimecodeOverlayConfig::hasBackground),
                      field("backgroundColor", &TimecodeOverlayConfig::backgroundColor),
                      field("backgroundOpacity", &TimecodeOverlayConfig::backgroundOpacity),
                      field("hasOutline", &TimecodeOverlayConfig::hasOutline),
                      field("outlineWidth", &TimecodeOverlayConfig::outlineWidth),
                      field("customText", &TimecodeOverlayConfig::customText),
                      field("frameRateOverride", &TimecodeOverlayConfig::frameRateOverride),
                      field("dropFrame", &TimecodeOverlayConfig::dropFrame)};
}

Json toJson(const TimecodeOverlayConfig& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, TimecodeOverlayConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
