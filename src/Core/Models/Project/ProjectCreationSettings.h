#pragma once

#include "Core/Models/Project/ProjectFrameRate.h"

#include <QString>
#include <QUrl>

namespace oryn {

/// The choices for a new project, filled by the new-project sheet and handed to
/// the catalog store. The defaults are the standard set every builder starts
/// from: 1920 x 1080, 30 fps, "Rec.709", first timeline "Timeline 1". It has no
/// JSON form.
struct ProjectCreationSettings {
    QString name;
    /// Folder in which the project package is created.
    QUrl saveLocation;
    qint64 width = 1920;
    qint64 height = 1080;
    ProjectFrameRate frameRate = ProjectFrameRate::fps30;
    QString colorSpace = QStringLiteral("Rec.709");
    QString startingTimelineName = QStringLiteral("Timeline 1");

    bool operator==(const ProjectCreationSettings&) const = default;
};

size_t qHash(const ProjectCreationSettings& settings, size_t seed = 0);

} // namespace oryn
