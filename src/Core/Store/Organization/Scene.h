#pragma once

#include "Core/Store/Organization/SceneCategory.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// One card of the scene organizer: a numbered stretch of the timeline in seconds
/// with its kind and review marks. JSON: every field by name, all required.
struct Scene {
    QString id;
    qint64 sceneNumber = 0;
    QString title;
    SceneCategory category = SceneCategory::dialogue;
    double startTime = 0;
    double endTime = 0;
    qint64 clipCount = 1;
    QString location;
    QString notes;
    qint64 rating = 0;
    bool isFlagged = false;
    bool isApproved = false;
    QList<QString> tags;

    bool operator==(const Scene&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &Scene::id),
                          field("sceneNumber", &Scene::sceneNumber),
                          field("title", &Scene::title),
                          field("category", &Scene::category),
                          field("startTime", &Scene::startTime),
                          field("endTime", &Scene::endTime),
                          field("clipCount", &Scene::clipCount),
                          field("location", &Scene::location),
                          field("notes", &Scene::notes),
                          field("rating", &Scene::rating),
                          field("isFlagged", &Scene::isFlagged),
                          field("isApproved", &Scene::isApproved),
                          field("tags", &Scene::tags)};
    }

    /// The card's length: "45s" below a minute, else "12m 5s"; "—" when it is not a
    /// finite number of seconds.
    QString durationFormatted() const;
};

Json toJson(const Scene& scene);
JsonStatus fromJson(const Json& j, Scene& out);

} // namespace oryn
