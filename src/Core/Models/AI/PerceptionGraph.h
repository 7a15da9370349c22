#pragma once

#include "Core/Models/AI/PerceptionRecords.h"
#include "Core/Models/AI/PerceptionScene.h"
#include "Core/Models/AI/PerceptionShot.h"
#include "Core/Models/Captions/TranscriptWord.h"

#include <QList>

namespace oryn {

/// What a local analysis of one timeline found, all in timeline frames: the words,
/// the speakers, one shot per analysed clip in start order, the scenes grouping the
/// shots, the subjects and their tracks, the beats, a quality summary and a tension
/// curve. A plain value: copying a graph copies all of it.
///
/// JSON: all twelve members are required (a stored graph without `tensionCurve`
/// does not read, although one built in memory holds the empty curve), and any
/// failure at any depth fails the whole graph.
struct PerceptionGraph {
    QString projectID;
    QString timelineID;
    /// "2026-05-20T00:00:00Z": UTC, whole seconds.
    QString generatedAtISO8601;
    QList<TranscriptWord> transcriptWords;
    QList<PerceptionSpeaker> speakers;
    QList<PerceptionShot> shots;
    QList<PerceptionScene> scenes;
    QList<PerceptionSubject> subjects;
    QList<PerceptionBeat> beats;
    PerceptionQualitySummary quality;
    QList<PerceptionSubjectTrack> subjectTracks;
    PerceptionTensionCurve tensionCurve;

    bool operator==(const PerceptionGraph&) const = default;
};

size_t qHash(const PerceptionGraph& graph, size_t seed = 0);

Json toJson(const PerceptionGraph& graph);
JsonStatus fromJson(const Json& j, PerceptionGraph& out);

} // namespace oryn
