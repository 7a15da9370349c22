#pragma once

#include "Platform/Foundation/Json.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace oryn {

/// The facts of a project document that a listing of projects shows: its name,
/// picture format, longest timeline and the files its media assets name. Read
/// straight from the text (`read`), so a project of tens of thousands of clips
/// is listed without building its document tree or its clips.
///
/// The text must be well-formed JSON whose top-level object holds every member a
/// project requires, each of its kind, with a `durationFrames` in every timeline
/// and a `filePath` in every media asset. The clips themselves are only checked to
/// be well-formed: a project whose clips do not load still lists, and is refused
/// when it is opened.
struct ProjectPackageSummary {
    QString name;
    double frameRate = 0;
    qint64 width = 0;
    qint64 height = 0;
    QString colorSpace;
    /// The longest timeline's `durationFrames`; 0 without timelines.
    qint64 longestTimelineFrames = 0;
    /// Each media asset's `filePath`, in document order.
    QStringList mediaFilePaths;
    /// The document's `formatVersion`; 0 without one (the form before versions).
    int formatVersion = 0;

    bool operator==(const ProjectPackageSummary&) const = default;

    static JsonResult<ProjectPackageSummary> read(QByteArrayView text);
};

} // namespace oryn
