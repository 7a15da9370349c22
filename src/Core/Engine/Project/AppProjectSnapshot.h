#pragma once

#include "Core/Engine/Project/ProjectSetupSnapshot.h"
#include "Core/Engine/Project/TimelineClipSnapshot.h"
#include "Core/Engine/Project/TimelineTranscriptClipProjectSnapshot.h"
#include "Core/Engine/Project/TimelineVersionSnapshot.h"

#include <QList>
#include <QStringList>

namespace oryn {

/// The seconds-based session record stored as a package's `project.json`.
///
/// The system writes it once, empty, when it creates a package, and afterwards
/// only decodes it: a package whose `project.json` decodes is valid. Decoding is
/// strict and all-or-nothing: one bad field at any depth fails the document.
struct AppProjectSnapshot {
    QStringList mediaFileURLs;
    std::optional<QString> selectedMediaFileURL;
    QList<TimelineClipSnapshot> timelineClips;
    std::optional<QUuid> selectedTimelineClipID;
    std::optional<QList<TimelineVersionSnapshot>> timelineVersions;
    std::optional<QList<TimelineTranscriptClipProjectSnapshot>> transcriptClips;
    std::optional<ProjectSetupSnapshot> projectSetup;

    bool operator==(const AppProjectSnapshot&) const = default;
};

Json toJson(const AppProjectSnapshot& value);
JsonStatus fromJson(const Json& j, AppProjectSnapshot& out);

} // namespace oryn
