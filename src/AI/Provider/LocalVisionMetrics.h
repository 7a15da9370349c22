#pragma once

#include "Core/Models/LocalVision/LocalAIDraftSnapshot.h"
#include "Core/Models/LocalVision/LocalAnalysisSnapshot.h"
#include "Core/Models/LocalVision/LocalVisionTeacherOutputs.h"

#include <QList>

/// The comparisons shared by the driver and the trainer: agreement of two rankings,
/// distance of a proposal from the human's timeline, and the teacher's outputs seen
/// as a proposal. Pure functions.
namespace oryn::LocalVisionMetrics {

/// Shared distinct files among the first `k` of each list, divided by `k`; 0 for
/// k < 1, 1 when both prefixes are empty.
double topKAgreement(const QList<LocalVisionTeacherRankingItem>& inHouse,
                     const QList<LocalVisionTeacherRankingItem>& teacher, qint64 k);

/// The median per-clip distance (0 = identical, at most 2), the upper middle value
/// for an even count.
double editDelta(const QList<LocalAnalysisTimelineClip>& referenceTimeline, const QList<LocalAIDraftClip>& proposal);

/// One clip per full-draft clip, else per trim suggestion, else per ranked file.
QList<LocalAIDraftClip> proposalFromTeacherOutputs(const LocalVisionTeacherOutputs& outputs);

/// The last path component of a URL's text, or the text itself when it is no URL.
QString mediaNameFromURLText(const QString& urlText);

} // namespace oryn::LocalVisionMetrics
