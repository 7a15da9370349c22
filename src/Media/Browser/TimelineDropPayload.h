#pragma once

#include "Media/Browser/ORYNBrowserTemplate.h"

#include <QString>

#include <functional>
#include <optional>

namespace oryn {

/// What a plain-text string dropped on the timeline asks for, read in this order:
/// a template drag identifier, then "effect:" with a preset name, then the id of a
/// media asset of the open project.
///
/// Dropped text comes from anywhere (another program can drop any text), so an
/// asset id is accepted only when the project holds an asset with exactly that
/// id: an unknown id, a file path or a URL is refused, never looked up or opened.
struct TimelineDropPayload {
    enum class Kind { browserTemplate, effectPreset, asset };

    Kind kind = Kind::asset;
    /// Set for `browserTemplate`.
    std::optional<ORYNBrowserTemplate> browserTemplate;
    /// The preset name for `effectPreset`, the asset id for `asset`.
    QString value;

    /// The payload of `text`, or none when it names nothing the timeline accepts.
    /// `isKnownAsset` tells whether the open project has an asset with that id.
    static std::optional<TimelineDropPayload> decode(const QString& text,
                                                     const std::function<bool(const QString&)>& isKnownAsset);

    bool operator==(const TimelineDropPayload&) const = default;
};

} // namespace oryn
