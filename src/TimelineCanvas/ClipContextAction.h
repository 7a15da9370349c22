#pragma once

#include "Core/Models/Workspace/DeclaredResult.h"

#include <QString>

#include <optional>

namespace oryn {

/// A request about one clip from the clip context menu (or another editor entry
/// point). Built when chosen, handed on at once, never stored or compared for
/// meaning. Cases with a value keep it in the field named beside them.
struct ClipContextAction {
    enum class Kind {
        // With a value.
        assignRole, // text ("" clears)
        assignSubrole, // text ("" clears)
        setSpeed, // number (negative: reverse)
        jCut, // frames
        lCut, // frames
        slipClip, // frames
        addKeyword, // text
        removeKeyword, // text
        setColorLabel, // label (absent clears)
        setTransitionType, // text (or one of the three alignment values)
        setTransitionDuration, // frames
        switchAngle, // text
        applyTrackerToEffect, // text
        // Without a value.
        bladeAtPlayhead,
        trimEndToPlayhead,
        trimStartToPlayhead,
        deleteRipple,
        deleteLeaveGap,
        toggleLocked,
        detachAudio,
        duplicate,
        aiSmartReframe,
        aiEnhanceColor,
        aiImproveSound,
        createCompoundClip,
        clearSplitEdit,
        addToAudition,
        pickNextAuditionTake,
        pickPrevAuditionTake,
        finalizeAudition,
        clearKeywords,
        relinkMedia,
        copyAttributes,
        pasteAttributes,
        removeTransition,
        liftConnectedClip,
        overwriteToSpine,
        changeDuration,
        customSpeed,
        freezeFrame,
        renameClip,
        revealInBrowser,
        replaceFromBrowser,
        revealInFinder,
        openPrecisionEditor,
        openAngleEditor,
        analyzeObjectTracker,
        synchronizeClips,
        matchFrame,
        detectSceneCuts,
        createStoryline,
        breakApartStoryline,
    };

    Kind kind = Kind::bladeAtPlayhead;
    QString text;
    double number = 0;
    qint64 frames = 0;
    std::optional<QString> label;

    static ClipContextAction plain(Kind kind) { return {kind, {}, 0, 0, std::nullopt}; }
    static ClipContextAction withText(Kind kind, QString text) { return {kind, std::move(text), 0, 0, std::nullopt}; }
    static ClipContextAction withNumber(Kind kind, double number) { return {kind, {}, number, 0, std::nullopt}; }
    static ClipContextAction withFrames(Kind kind, qint64 frames) { return {kind, {}, 0, frames, std::nullopt}; }
    static ClipContextAction withLabel(std::optional<QString> label)
    {
        return {Kind::setColorLabel, {}, 0, 0, std::move(label)};
    }
    bool operator==(const ClipContextAction&) const = default;

    /// What choosing the item gives, declared for every kind (the menu sweep
    /// measures it): an organising edit keeps the exported picture and sound, an
    /// edit changes only the clips it targets, a transition type draws that
    /// transition on the clip's out point.
    DeclaredResult declaredResult() const;
};

} // namespace oryn
