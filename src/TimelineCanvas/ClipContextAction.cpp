#include "TimelineCanvas/ClipContextAction.h"

namespace oryn {

DeclaredResult ClipContextAction::declaredResult() const
{
    // Every kind is listed, without a default: a new item cannot be added to the
    // clip menu without saying what it gives.
    switch (kind) {
    // Organising: roles, keywords, labels, locks, names, nesting, storylines,
    // blades, and what only shows or analyses.
    case Kind::assignRole:
    case Kind::assignSubrole:
    case Kind::addKeyword:
    case Kind::removeKeyword:
    case Kind::setColorLabel:
    case Kind::bladeAtPlayhead:
    case Kind::toggleLocked:
    case Kind::detachAudio:
    case Kind::createCompoundClip:
    case Kind::addToAudition:
    case Kind::finalizeAudition:
    case Kind::clearKeywords:
    case Kind::copyAttributes:
    case Kind::renameClip:
    case Kind::revealInBrowser:
    case Kind::revealInFinder:
    case Kind::openPrecisionEditor:
    case Kind::openAngleEditor:
    case Kind::analyzeObjectTracker:
    case Kind::matchFrame:
    case Kind::detectSceneCuts:
    case Kind::createStoryline:
    case Kind::breakApartStoryline: return DeclaredResult::organising();
    case Kind::setTransitionType:
        // The alignment items send their value in the same field.
        if (text.startsWith(QLatin1String("__align_")))
            return DeclaredResult::editing();
        return DeclaredResult::transitionOf(text);
    // Edits of the clips chosen (and, for a ripple, of what follows them).
    case Kind::setSpeed:
    case Kind::jCut:
    case Kind::lCut:
    case Kind::slipClip:
    case Kind::setTransitionDuration:
    case Kind::switchAngle:
    case Kind::applyTrackerToEffect:
    case Kind::trimEndToPlayhead:
    case Kind::trimStartToPlayhead:
    case Kind::deleteRipple:
    case Kind::deleteLeaveGap:
    case Kind::duplicate:
    case Kind::aiSmartReframe:
    case Kind::aiEnhanceColor:
    case Kind::aiImproveSound:
    case Kind::clearSplitEdit:
    case Kind::pickNextAuditionTake:
    case Kind::pickPrevAuditionTake:
    case Kind::relinkMedia:
    case Kind::pasteAttributes:
    case Kind::removeTransition:
    case Kind::liftConnectedClip:
    case Kind::overwriteToSpine:
    case Kind::changeDuration:
    case Kind::customSpeed:
    case Kind::freezeFrame:
    case Kind::replaceFromBrowser:
    // Lines the clips up by their sound, so what they play moves to where the sound
    // puts it: the synchronized clip plays them there (held by the nesting tests).
    case Kind::synchronizeClips: return DeclaredResult::editing();
    }
    return DeclaredResult::editing();
}

} // namespace oryn
