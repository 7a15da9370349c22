#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// One row of the clip quality panel: a media clip of the primary storyline with
/// the graph's colour and audio scores scaled by the confidence of the first shot
/// under it (1 under none), and the clip's quality report when it has one.
struct ClipQualityRow {
    Clip clip;
    double confidence = 1.0;
    double colourValue = 0;
    double audioValue = 0;
    /// The mean of the colour and audio values.
    double score = 0;
    std::optional<ClipQualityReport> report;

    /// The clips the panel lists: storyline clips, not gaps, with an asset.
    static QList<Clip> listedClips(const Timeline& timeline);
    static QList<ClipQualityRow> rows(const Timeline& timeline, const PerceptionGraph& graph,
                                      const QMap<QString, ClipQualityReport>& reports);
    /// The report's tooltip: "Normal · Sharpness 31% · Stability 100%".
    static QString reportToolTip(const ClipQualityReport& report);
    /// The panel's message while it lists nothing; empty when it lists rows.
    static QString emptyMessage(bool hasGraph, const std::optional<Timeline>& timeline);
};

} // namespace oryn
