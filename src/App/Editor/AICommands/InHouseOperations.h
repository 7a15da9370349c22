#pragma once

#include <QList>
#include <QString>

namespace oryn {

class InHouseWorkflowRouter;
struct AICommandText;

/// The actions of the in-house workflow's rows. Each reads what it needs when the
/// command arrives, makes at most one undo step and reports in the status banner
/// (or the AI result toast where its run says so). A missing timeline ends most of
/// them silently.
namespace InHouseOperations {

using Action = void(InHouseWorkflowRouter& router, const AICommandText& text);

// Markers, chapters and splitting at markers.
Action chapterMarkers, flagLongTakes, cutPointSuggestions, brollMarkers, smartTrims, namedMarker, splitAtMarkers;
// Title card, captions, transitions and effect stamps.
Action titleCard, exportCaptions, addTransitions, upscaleStamp, tapeRestoreStamp;
/// The Video tab's treatments of the selected clips: "stabilize off" removes the
/// stabilization; "reduce noise strength:N", "reduce noise sharpness:N" and
/// "sharpen edges:N" (N from 0 to 100) set the denoise and sharpen effects, a
/// slider's run of texts folding into one step; "reduce noise off" and "sharpen
/// off" remove them.
Action stabilizeOff, reduceNoiseStamp, sharpenStamp;
// Audio.
Action duckMusic, voiceoverReview, removeFillers, normalizeLevels, syncOffset;
// Timing and pacing.
Action freezeFrame, speedUpLowMotion, closeAllGaps, snapToBeats;
// Colour, creator style and panels.
Action openThumbnailExporter, openSettings, clearCreatorStyle, openCreatorLibrary, finishingStyle, inspiredEdit,
    colorCodeClips, copyGrade;
// Transcript rename and trim to the marks.
Action smartRename, trimToMarks;
// Background analyses.
Action qualityScan, retentionRisks;
// In-house runs and the proposed draft.
Action readinessCheck, quickFix, nextStep, draft, applyProposedDraft, rejectAIDraft;

/// Moves `targets` by `offset` frames as the one step "A/V Sync Offset" and says so.
void applySyncOffset(InHouseWorkflowRouter& router, const QList<QString>& targets, qint64 offset);

/// The rows that hand one intent to the agent (each knows its intent from its text).
Action agentIntent;

} // namespace InHouseOperations

} // namespace oryn
