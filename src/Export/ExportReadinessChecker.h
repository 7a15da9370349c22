#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace oryn {

struct PerceptionGraph;

/// Lists what may spoil an export of a timeline: gaps, very short clips, missing
/// captions, weak audio, overlays, an empty or too short timeline, soft or badly
/// exposed footage, missing media, low-rated clips, silence and impossible in/out
/// points, in that order; or one "Ready to export" when nothing fires. The fix
/// labels are compared character for character by the editor. Every number in a
/// text is written with a full stop, whatever the user's locale.
namespace ExportReadinessChecker {

enum class Severity { ok, warning, error };

struct Issue {
    QUuid id = QUuid::createUuid();
    Severity severity = Severity::ok;
    QString title;
    QString detail;
    std::optional<QString> fixLabel;
};

/// What the check reads of a timeline's analysis.
struct Perception {
    bool hasTranscript = false;
    /// 0…1; absent while the analysis has not scored the sound.
    std::optional<double> audioScore;
};

/// The perception of an analysis graph.
Perception perceptionOf(const PerceptionGraph& graph);

/// `fontInstalled`, when given, is asked about the font of every subtitle and
/// caption clip: a family it does not have is a finding, since the picture would
/// show a substitute.
QList<Issue> check(const Timeline& timeline, const std::optional<Perception>& perception,
                   const QMap<QString, ClipQualityReport>& clipQualityReports, const QList<MediaAsset>& mediaAssets,
                   const std::function<bool(const QString& family)>& fontInstalled = {});

} // namespace ExportReadinessChecker

} // namespace oryn
