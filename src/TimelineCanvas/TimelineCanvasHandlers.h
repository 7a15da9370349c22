#pragma once

#include "Core/Engine/Timeline/TimelineTrimEdge.h"
#include "TimelineCanvas/ClipContextAction.h"

#include <QSet>
#include <QString>

#include <functional>

namespace oryn {

// Made by the media browser's drag; the canvas only passes it on.
struct TimelineDropPayload;

/// What the editor binds to the canvas's results. Every entry is optional.
///
/// - The edit entries replace the canvas's own store command for that gesture
///   (the editor snaps a move, clamps a trim ...). When empty, the canvas runs
///   the plain command through the store as one undo step.
/// - `clipContextAction` receives every context-menu choice. When it is empty
///   the canvas carries out the choices it has a store command for and shows
///   every other menu entry disabled. With it, `canHandleContextAction` says
///   which entries it carries out (the others are shown disabled); without that
///   every entry is offered.
struct TimelineCanvasHandlers {
    std::function<void(const QString& clipID, qint64 toFrame, qint64 layerIndex)> clipDragEnd;
    std::function<void(const QString& clipID, TimelineTrimEdge edge, qint64 toFrame)> trimDragEnd;
    std::function<void(const QString& leftClipID, const QString& rightClipID, qint64 boundaryFrame)> rollTrimDragEnd;
    std::function<void(const QString& clipID, qint64 deltaFrames)> slipDragEnd;
    std::function<void(const QString& clipID, qint64 toFrame)> slideDragEnd;
    /// A blade click: the frame under the pointer, Shift for every lane, and the clip
    /// clicked (cut even when another clip is selected).
    std::function<void(qint64 frame, bool allLanes, const QString& clickedClipID)> bladeAtFrame;
    std::function<void(const QString& clipID, bool isFadeIn, qint64 frames)> fadeDragEnd;
    std::function<void(const QString& clipID, double volume)> volumeChange;
    std::function<void(const QString& clipID, const ClipContextAction& action)> clipContextAction;
    std::function<bool(const ClipContextAction& action)> canHandleContextAction;
    std::function<void(const QString& markerID)> markerTap;
    /// A marker's name and colour edit; without it a double click opens no editor.
    std::function<void(const QString& markerID, const QString& name, const QString& colorName)> markerEdit;
    /// A plain-text drop the canvas accepted: a template, an effect preset or an
    /// asset of the project (anything else is refused; see TimelineDropPayload),
    /// with the frame under the pointer. Without it the canvas takes no drops.
    std::function<void(const TimelineDropPayload& payload, qint64 frame)> itemDrop;
};

} // namespace oryn
