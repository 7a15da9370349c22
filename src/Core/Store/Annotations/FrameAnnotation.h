#pragma once

#include "Core/Store/Annotations/AnnotationElement.h"

#include <QDateTime>

namespace oryn {

/// A review note pinned to one timeline frame: its drawn shapes, a label, the
/// reviewer's initials, when it was made and whether it was dealt with.
struct FrameAnnotation {
    QString id;
    qint64 frameNumber = 0;
    QList<AnnotationElement> elements;
    QString label;
    QString authorInitials;
    QDateTime createdAt;
    bool resolved = false;
    /// The project it was made in; none for notes stored before notes had one,
    /// which show in every project.
    std::optional<QString> projectID;

    bool operator==(const FrameAnnotation&) const = default;
};

/// Keys in the stored order ("createdAt" in seconds since 2001); "projectID" last,
/// left out when absent.
Json toJson(const FrameAnnotation& annotation);
JsonStatus fromJson(const Json& j, FrameAnnotation& out);

} // namespace oryn
