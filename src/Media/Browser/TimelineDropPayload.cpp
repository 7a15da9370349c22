/*
 * Turns dropped text into at most one typed payload, returning the first of three readings that
 * fits.
 */
#include "Media/Browser/TimelineDropPayload.h"

namespace oryn {

std::optional<TimelineDropPayload> TimelineDropPayload::decode(const QString& text,
                                                               const std::function<bool(const QString&)>& isKnownAsset)
{
    if (auto t = ORYNBrowserTemplate::decodeDragID(text))
        return TimelineDropPayload{Kind::browserTemplate, std::move(t), {}};
    static const QString effectPrefix = QStringLiteral("effect:");
    // The size test keeps a bare "effect:" from becoming a preset with an empty name;
    // "effect:Glow" gives "Glow".
    if (text.startsWith(effectPrefix) && text.size() > effectPrefix.size())
        return TimelineDropPayload{Kind::effectPreset, std::nullopt, text.mid(effectPrefix.size())};
    // Calling an empty std::function would throw, so without a checker no asset is accepted.
    if (!text.isEmpty() && isKnownAsset && isKnownAsset(text))
        return TimelineDropPayload{Kind::asset, std::nullopt, text};
    return std::nullopt;
}

} // namespace oryn
