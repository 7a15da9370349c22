#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// The edited document: frame format, colour space, timelines, the media pool and
/// the nested timelines of compound clips, each stored under its own timeline id.
struct Project {
    QString id;
    QString name;
    double frameRate = 30.0;
    qint64 width = 0;
    qint64 height = 0;
    /// Free text; the program itself writes "Rec.709", "Display P3" or "Rec.2020".
    QString colorSpace;
    QList<Timeline> timelines;
    QList<MediaAsset> mediaAssets;
    /// An absent map differs from an empty one.
    std::optional<QMap<QString, Timeline>> compoundTimelines;
    std::optional<QString> notes;
    std::optional<QList<QString>> tags;

    bool operator==(const Project&) const = default;
};

size_t qHash(const Project& project, size_t seed = 0);

Json toJson(const Project& project);
/// Strict: every non-optional key is required, and one unreadable timeline or
/// asset fails the whole project.
JsonStatus fromJson(const Json& j, Project& out);

} // namespace oryn
