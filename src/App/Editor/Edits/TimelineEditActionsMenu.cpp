// The clip context menu's dispatcher and its cases (TimelineEditActions).

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellHelpers.h"
#include "App/Editor/Edits/EditStatusText.h"
#include "App/Editor/Edits/TimelineEditActions.h"

#include "Actions/Apply/PanelApply.h"
#include "App/Editor/Edits/NewCompoundClip.h"
#include "Core/Engine/Audio/SplitEditReach.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/ClipMenuEdits.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/DetachAudioCommand.h"
#include "Core/Engine/Timeline/SetClipColorLabelCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SlipClipCommand.h"
#include "Core/Engine/Timeline/StorylineStructureEdits.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/ToggleClipLockedCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Engine/Timeline/UpdateClipSemanticRoleCommand.h"
#include "Core/Store/AttributeClipboard.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>
#include <memory>

namespace oryn {

namespace {

using K = ClipContextAction::Kind;

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

/// ⌊value × 100⌋ toward zero as text; values whose hundredfold is not a finite
/// 64-bit number read as 0 rather than overflowing.
QString percentOf(double value)
{
    // The product is tested before the cast because converting NaN, an infinity or a double beyond
    // 64 bits to qint64 is undefined. The bound 9e18 lies just under the largest qint64, about
    // 9.22e18. A speed of 1.25 gives "125", and 0.3333 gives "33" because the fraction is dropped,
    // not rounded.
    const double hundredfold = value * 100.0;
    if (!std::isfinite(hundredfold) || std::abs(hundredfold) > 9e18)
        return QStringLiteral("0");
    return QString::number(qint64(std::trunc(hundredfold)));
}

/// First letter of every word upper case, the rest lower case.
QString capitalisedWords(const QString& text)
{
    // Lowering the whole text first means that just the word starts need touching afterwards:
    // "LIGHT blue" becomes "Light Blue". A word starts at the beginning or after white space, so a
    // hyphen does not start one and "blue-green" becomes "Blue-green".
    QString result = text.toLower();
    bool atWordStart = true;
    for (QChar& c : result) {
        if (c.isSpace()) {
            atWordStart = true;
        } else if (atWordStart) {
            c = c.toUpper();
            atWordStart = false;
        }
    }
    return result;
}

} // namespace

// Tells whether this class carries out a choice at all. handleClipContextAction asks it first and
// returns without a step or a message when the answer is false, so a kind listed here needs
// another handler to be noticed by the user.
bool TimelineEditActions::handles(const ClipContextAction& action)
{
    switch (action.kind) {
    // Waiting for their subsystems (AI fixes), or carried out by other handler
    // groups that the window puts in front of these (tracking, sync, scene cuts,
    // relink, the file manager, the precision and angle editors, match frame).
    case K::aiSmartReframe:
    case K::aiEnhanceColor:
    case K::aiImproveSound:
    case K::analyzeObjectTracker:
    case K::synchronizeClips:
    case K::detectSceneCuts:
    case K::relinkMedia:
    case K::revealInFinder:
    case K::openPrecisionEditor:
    case K::openAngleEditor:
    case K::matchFrame: return false;
    // A kind that is not listed above counts as handled. If runClipContextAction has no case for
    // it either, it ends in handleAttributeAction, which ignores it, and the user is told that the
    // clip "is already so". A new kind therefore needs a case in both switches.
    default: return true;
    }
}

// Runs a clip menu choice for callers that have a selection but no clicked clip. It picks one clip
// id and goes through handleClipContextAction, so the step and status rules are the same as for
// the menu.
void TimelineEditActions::handleAuditionAction(ClipContextAction::Kind kind)
{
    const EditorStore& store = m_session.store();
    const QSet<QString>& selected = store.selectedClipIDs();
    if (selected.isEmpty()) {
        blocked(QStringLiteral("Select a clip first."));
        return;
    }
    // The first selected clip in timeline order, so the choice never depends on
    // the set's order; a selection naming no clip acts on one of its ids (and
    // the action then finds no clip).
    const auto timeline = store.currentTimeline();
    const auto first = timeline ? EditorShellHelpers::firstSelectedClipID(*timeline, selected) : std::nullopt;
    // value_or evaluates its argument even when a first clip was found, so cbegin is dereferenced
    // on every call that gets here. The empty check at the top is what makes that valid.
    handleClipContextAction(first.value_or(*selected.cbegin()), ClipContextAction::plain(kind));
}

namespace {

/// Whether `command` changes `timeline` at all; one that does not is no step.
bool changes(const TimelineCommand& command, const Timeline& timeline)
{
    // The command is tried out on a copy and the result compared as a whole, so the test needs no
    // knowledge of what the command edits. The price is a copy of the timeline and a second
    // execution for each command that does change something.
    Timeline probe = timeline;
    command.execute(probe);
    return probe != timeline;
}

/// Choices that change something besides the clip (the clipboard, the browser) or
/// ask for their value in a sheet; every other choice edits the clip.
bool editsTheClip(K kind)
{
    // handleClipContextAction uses the answer to decide whether a missing undo step needs an
    // explanation. A kind that rightly records no step must be listed as false, or its own message
    // would be replaced by a claim that nothing changed.
    switch (kind) {
    case K::copyAttributes:
    case K::revealInBrowser:
    case K::changeDuration:
    case K::customSpeed:
    case K::renameClip: return false;
    default: return true;
    }
}

/// Why the clip's speed cannot be set: a title, generator or adjustment layer has
/// no media frames to play faster, slower or held. Empty when it can.
QString whyNotRetimable(const Timeline& timeline, const QString& clipID)
{
    // A missing clip gives the same empty answer as a clip that can be retimed, so callers go on
    // and find no clip to edit. The explanation for that case comes later, from unchangedReason.
    const Clip* clip = findClip(timeline, clipID);
    if (!clip)
        return {};
    // The types are listed without a default, so a compiler that checks enum switches can point
    // out a newly added type that has not been sorted into either group.
    switch (clip->type) {
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::generated:
    case NLEClipType::generator:
        return quoted(clip->name)
            + QStringLiteral(" has no media to retime: only video and sound play at another speed.");
    case NLEClipType::video:
    case NLEClipType::audio:
    case NLEClipType::compound:
    case NLEClipType::multicam: return {};
    }
    return {};
}

/// Why a choice that edits the clip left the timeline as it was.
QString unchangedReason(const Timeline& timeline, const QString& clipID, const ClipContextAction& action)
{
    // The timeline passed in is the one from before the choice. It still describes the clip
    // correctly, because this is called after the caller has found the current timeline equal to
    // it or found none.
    const Clip* clip = findClip(timeline, clipID);
    if (!clip)
        return QStringLiteral("the clip is no longer on the timeline");
    // Most cases below fill in the tail of a sentence that starts with this quoted name, which is
    // why their texts begin with a space or with 's. A clip named Intro and the role music give:
    // "Intro" already has the role "music". Cases whose reason does not start with the clip return
    // their whole text directly.
    const QString name = quoted(clip->name);
    QString why;
    switch (action.kind) {
    case K::assignRole:
        why = action.text.isEmpty() ? QStringLiteral(" has no role")
                                    : QString(QStringLiteral(" already has the role ") + quoted(action.text));
        break;
    case K::assignSubrole:
        why = action.text.isEmpty() ? QStringLiteral(" has no subrole")
                                    : QString(QStringLiteral(" already has the subrole ") + quoted(action.text));
        break;
    case K::setColorLabel:
        // This is the same test that handleAttributeAction uses to tell a label from a request to
        // clear it. The two must agree, or the reason would speak of a label when the choice was
        // to remove one.
        why = action.label && !action.label->trimmed().isEmpty()
            ? QString(QStringLiteral(" already has the ") + capitalisedWords(*action.label) + QStringLiteral(" label"))
            : QStringLiteral(" has no color label");
        break;
    case K::setSpeed:
    case K::freezeFrame: why = QStringLiteral(" already plays at that speed"); break;
    case K::bladeAtPlayhead:
    case K::trimEndToPlayhead:
    case K::trimStartToPlayhead:
        return QStringLiteral("the playhead is not inside ") + name + QStringLiteral(" (it is at an edge or outside)");
    case K::slipClip: why = QStringLiteral("'s media has no more frames that way"); break;
    case K::jCut:
    case K::lCut: why = QStringLiteral(" already has that split edit"); break;
    case K::clearSplitEdit: why = QStringLiteral(" has no split edit"); break;
    case K::setTransitionType:
    case K::setTransitionDuration:
    case K::removeTransition:
        why = clip->details().transitionOut ? QStringLiteral("'s transition is already so")
                                            : QStringLiteral(" has no transition");
        break;
    case K::addKeyword:
        // The text is trimmed as handleKeywordAction does, so input made of spaces is reported as
        // nothing typed and not as a keyword that the clip already has.
        if (action.text.trimmed().isEmpty())
            return QStringLiteral("no keyword was typed");
        why = QStringLiteral(" already has that keyword");
        break;
    case K::removeKeyword: why = QStringLiteral(" has no such keyword"); break;
    case K::clearKeywords: why = QStringLiteral(" has no keywords"); break;
    case K::pasteAttributes: return QStringLiteral("no attributes are copied yet: copy a clip's attributes first");
    case K::pickNextAuditionTake:
    case K::pickPrevAuditionTake:
    case K::finalizeAudition:
    case K::switchAngle: why = QStringLiteral(" is not in an audition"); break;
    default: why = QStringLiteral(" is already so"); break;
    }
    return name + why;
}

} // namespace

// Entry point for a choice made on one clip. It remembers the timeline, the last undo step and the
// current status, lets runClipContextAction do the work, then compares. A new undo step leaves the
// handler's message standing; without one, the reason from unchangedReason is shown unless a
// handler has already explained itself.
void TimelineEditActions::handleClipContextAction(const QString& clipID, const ClipContextAction& action)
{
    const auto entry = m_session.store().currentTimeline();
    if (!entry || !handles(action))
        return;
    // What the choice says is computed from what it did: a choice that left the
    // clip as it was says why, whatever its handler would have claimed.
    const auto lastStep = [this] {
        // Steps are told apart by id and not by the length of the stack. An empty stack gives a
        // null id, so the first step recorded on it also shows up as a difference.
        const auto& steps = m_session.store().undoStack();
        return steps.isEmpty() ? QUuid() : steps.last()->id();
    };
    const QUuid stepBefore = lastStep();
    // Kept by value, because the handler may replace the session's status before the comparison
    // further down.
    const std::optional<WorkspaceActionStatus> saidBefore = m_session.workspaceStatus();
    runClipContextAction(*entry, clipID, action);
    // If the last step was A and a blade recorded B, the ids differ and the handler's success
    // message is right. Choices that do not edit the clip leave here too, since the absence of a
    // step says nothing about them.
    if (!editsTheClip(action.kind) || lastStep() != stepBefore)
        return;
    const auto& said = m_session.workspaceStatus();
    // A new message with a tone other than success is the handler's own explanation, such as the
    // refusal to retime a title, and is more exact than the general reason. A success message does
    // not stop here, because no step backs it up.
    if (said && said != saidBefore && said->tone != WorkspaceActionTone::success)
        return;
    const auto now = m_session.store().currentTimeline();
    if (now && *now != *entry)
        return; // changed inside a larger step
    m_session.showStatus(PanelApply::nothingChanged(unchangedReason(*entry, clipID, action)),
                         WorkspaceActionTone::info);
}

// Runs a command if it would alter the timeline as it is now, and returns false without a message
// otherwise. The command may have been built from an earlier timeline, so the test is made against
// the current one.
bool TimelineEditActions::executeChange(const std::shared_ptr<const TimelineCommand>& command)
{
    const auto current = m_session.store().currentTimeline();
    if (!current || !changes(*command, *current))
        return false;
    return executeRecorded(command);
}

// Sends the choice to the handler for its group. Nothing is returned: handleClipContextAction
// learns the outcome from the undo stack and the status, so a handler may simply return when there
// is nothing to do.
void TimelineEditActions::runClipContextAction(const Timeline& timeline, const QString& clipID,
                                               const ClipContextAction& action)
{
    // This is the timeline as it was when the choice was made. Handlers that receive it look the
    // clip up in it and build commands from it, while those that get just the id read the current
    // timeline themselves.
    const std::optional<Timeline> entry = timeline;
    switch (action.kind) {
    case K::bladeAtPlayhead:
    case K::trimEndToPlayhead:
    case K::trimStartToPlayhead:
    case K::deleteRipple:
    case K::deleteLeaveGap:
    case K::toggleLocked:
    case K::detachAudio:
    case K::duplicate:
    case K::slipClip:
    case K::jCut:
    case K::lCut:
    case K::clearSplitEdit: handleBasicAction(*entry, clipID, action); return;
    case K::liftConnectedClip:
    case K::overwriteToSpine:
    case K::createCompoundClip:
    case K::createStoryline:
    case K::breakApartStoryline: handleStructureAction(clipID, action); return;
    case K::setTransitionType:
    case K::setTransitionDuration:
    case K::removeTransition: handleTransitionAction(clipID, action); return;
    case K::addToAudition:
    case K::pickNextAuditionTake:
    case K::pickPrevAuditionTake:
    case K::finalizeAudition:
    case K::switchAngle: handleAuditionCase(*entry, clipID, action); return;
    case K::revealInBrowser:
    case K::replaceFromBrowser:
    case K::applyTrackerToEffect: handleMediaAction(*entry, clipID, action); return;
    case K::changeDuration:
    case K::customSpeed:
    case K::renameClip:
        // The sheet opener is a callback that may be unset, and calling an empty std::function
        // would throw. The choice then does nothing and says nothing, since editsTheClip is false
        // for all three kinds.
        if (m_openClipSheet)
            m_openClipSheet(clipID, action.kind);
        return;
    default: handleAttributeAction(*entry, clipID, action); return;
    }
}

// Edits one clip through a function and records the timelines before and after as one named step.
// It returns false when there is no timeline, when the id names no clip or when the edit leaves
// everything equal. Callers rely on that result to decide whether to report success.
bool TimelineEditActions::snapshotStep(const QString& clipID, const QString& name,
                                       const std::function<void(Clip&)>& change)
{
    const auto fresh = m_session.store().currentTimeline();
    if (!fresh)
        return false;
    Timeline after = *fresh;
    // An id that names no clip (a stale selection, an AI command) changes
    // nothing; recording an empty step and reporting success would claim an
    // edit that never happened.
    if (!mutateClip(after, clipID, change) || after == *fresh)
        return false;
    return executeSnapshot(name, *fresh, after);
}

void TimelineEditActions::handleBasicAction(const Timeline& entry, const QString& clipID,
                                            const ClipContextAction& action)
{
    EditorStore& store = m_session.store();
    const qint64 playhead = store.playheadFrame();
    switch (action.kind) {
    case K::bladeAtPlayhead:
        // The command gets a set holding just the clicked clip, so other selected clips are not
        // cut. The delete choices below do the same.
        executeChange(std::make_shared<const BladeClipCommand>(entry, QSet{clipID}, playhead));
        break;
    case K::trimEndToPlayhead:
    case K::trimStartToPlayhead: {
        const auto edge = action.kind == K::trimEndToPlayhead ? TimelineTrimEdge::end : TimelineTrimEdge::start;
        executeChange(std::make_shared<const TrimClipCommand>(entry, clipID, edge, playhead, true));
        break;
    }
    case K::deleteRipple:
    case K::deleteLeaveGap: {
        // The two delete choices share one command and differ in the edit mode: constrained for
        // the ripple delete, position for the one that leaves a gap.
        const auto mode = action.kind == K::deleteRipple ? TimelineEditMode::constrained : TimelineEditMode::position;
        executeChange(std::make_shared<const DeleteClipCommand>(entry, QSet{clipID}, mode));
        break;
    }
    case K::toggleLocked: executeChange(std::make_shared<const ToggleClipLockedCommand>(entry, clipID)); break;
    case K::detachAudio: executeChange(std::make_shared<const DetachAudioCommand>(entry, clipID)); break;
    case K::duplicate: {
        const Clip* clip = findClip(entry, clipID);
        if (!clip)
            return;
        // The copy takes over everything from the original except its id and its start. The new id
        // is needed because clips are looked up by id, and two clips with the same one could not
        // be told apart.
        Clip copy = *clip;
        copy.id = newUuidString();
        // The copy starts where the original ends: a clip at frame 100 that lasts 50 frames gets
        // its duplicate at frame 150.
        copy.timelineStartFrame = frames::plus(clip->timelineStartFrame, clip->durationFrames);
        // Records which list holds the original, so that a duplicate of a connected clip is not
        // added to the primary storyline.
        const bool primary = indexOfClip(entry.primaryStoryline, clipID) >= 0;
        executeChange(std::make_shared<const AddClipCommand>(entry, copy, primary));
        // This is said without checking the result of executeChange. If no step was recorded and
        // the timeline is unchanged, handleClipContextAction puts its reason in place of this
        // message. The slip below depends on the same correction.
        success(QStringLiteral("Clip duplicated."));
        break;
    }
    case K::slipClip: {
        const qint64 d = action.frames;
        executeChange(std::make_shared<const SlipClipCommand>(entry, clipID, d));
        // The absolute value of the smallest qint64 does not fit in a qint64 and std::abs on it is
        // undefined, so that one value is replaced by the largest. The sign is put into words
        // below: -48 frames are reported as a count of 48 and "back".
        const qint64 magnitude =
            d == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : std::abs(d);
        success(QStringLiteral("Slip ") + EditStatusText::counted(magnitude, QStringLiteral("frame")) + QLatin1Char(' ')
                + (d < 1 ? QStringLiteral("back") : QStringLiteral("forward")) + QLatin1Char('.'));
        break;
    }
    case K::jCut:
    case K::lCut: {
        const qint64 n = action.frames;
        // The direction comes from the kind of cut and not from the sign of the number, so 12 and
        // -12 store the same offset. The smallest qint64 is replaced by the largest for the same
        // reason as in the slip.
        const qint64 magnitude =
            n == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : std::abs(n);
        const bool jCut = action.kind == K::jCut;
        const QString label = jCut ? QStringLiteral("J-Cut") : QStringLiteral("L-Cut");
        // The mix plays a J-cut's lead from the media before the in point and no
        // further: a lead it cannot play is refused rather than stored unheard.
        if (const Clip* clip = jCut ? findClip(entry, clipID) : nullptr) {
            // A non-empty answer is the reason for refusing, and it is shown before anything is
            // stored. An L-cut skips this test because its pointer is null, and so does a clip
            // that is not found, which snapshotStep then turns down.
            if (const QString why = SplitEditReach::whyJCutNotHeard(*clip, magnitude); !why.isEmpty()) {
                blocked(why);
                return;
            }
        }
        // The sign of the stored offset tells the two cuts apart: with 12 frames a J-cut stores
        // -12 and an L-cut stores 12. Repeating a cut that is already stored changes nothing, so
        // this returns and the caller gives the reason.
        if (!snapshotStep(clipID, label + QStringLiteral(" (") + QString::number(n) + QStringLiteral("f)"),
                          [&](Clip& c) { c.editDetails().audioEditOffset = jCut ? -magnitude : magnitude; }))
            return;
        success(label
                + (jCut ? QStringLiteral(" applied — audio leads video by ")
                        : QStringLiteral(" applied — audio trails video by "))
                + EditStatusText::counted(n, QStringLiteral("frame")) + QLatin1Char('.'));
        break;
    }
    case K::clearSplitEdit:
        if (snapshotStep(clipID, QStringLiteral("Clear Split Edit"),
                         [](Clip& c) { c.editDetails().audioEditOffset.reset(); }))
            success(QStringLiteral("Split edit cleared — audio and video aligned."));
        break;
    default: break;
    }
}

// Handles the choices that move clips between storylines or group them. It works on the current
// timeline and on the store's selection, because the grouping commands take their clips from the
// selection and not from an argument.
void TimelineEditActions::handleStructureAction(const QString& clipID, const ClipContextAction& action)
{
    EditorStore& store = m_session.store();
    switch (action.kind) {
    case K::liftConnectedClip:
    case K::overwriteToSpine: {
        const auto fresh = store.currentTimeline();
        if (!fresh)
            return;
        const bool lift = action.kind == K::liftConnectedClip;
        const auto after = lift ? StorylineStructureEdits::liftConnectedClip(*fresh, clipID)
                                : StorylineStructureEdits::overwriteToSpine(*fresh, clipID);
        // Both edits return no timeline when they cannot be applied to this clip. Testing that
        // first keeps *after from being read empty.
        if (!after) {
            blocked(QStringLiteral("Clip is not a connected clip."));
            return;
        }
        executeSnapshot(lift ? QStringLiteral("Lift Connected Clip") : QStringLiteral("Overwrite to Primary Storyline"),
                        *fresh, *after);
        success(lift ? QStringLiteral("Clip lifted from storyline connection.")
                     : QStringLiteral("Clip promoted to primary storyline."));
        return;
    }
    case K::createCompoundClip: {
        // What the Clip menu's command does, on the selection with the clicked clip in it.
        QSet<QString> selected = store.selectedClipIDs();
        selected.insert(clipID);
        // The widened selection is written to the store before the command runs, since the command
        // reads it there. It stays in place even if the compound clip cannot be made.
        store.setSelectedClipIDs(selected);
        const NewCompoundClip::CompoundMade outcome = NewCompoundClip::run(store);
        if (outcome.made)
            success(outcome.message);
        else
            blocked(outcome.message);
        return;
    }
    case K::createStoryline: {
        QSet<QString> selected = store.selectedClipIDs();
        selected.insert(clipID);
        // createSecondaryStoryline takes no arguments, so the selection has to include the clicked
        // clip before the call.
        store.setSelectedClipIDs(selected);
        createSecondaryStoryline();
        return;
    }
    case K::breakApartStoryline:
        // Unlike the two cases above, the selection is replaced and not extended, so the command
        // acts on the clicked clip alone.
        store.setSelectedClipIDs({clipID});
        breakApartSecondaryStoryline();
        return;
    default: return;
    }
}

void TimelineEditActions::handleAttributeAction(const Timeline& entry, const QString& clipID,
                                                const ClipContextAction& action)
{
    EditorStore& store = m_session.store();
    switch (action.kind) {
    case K::assignRole: {
        // An empty role clears it, as the menu's "None" does.
        const std::optional<QString> role = action.text.isEmpty() ? std::nullopt : std::optional(action.text);
        executeChange(std::make_shared<const UpdateClipSemanticRoleCommand>(entry, clipID, role));
        return;
    }
    case K::assignSubrole: {
        const QString s = action.text;
        // The subrole is stored in full, and a dot in it also sets the role to the part in front:
        // "dialogue.interview" sets the role to "dialogue". A subrole without a dot leaves the
        // role as it is, and so does clearing the subrole.
        if (!snapshotStep(clipID, QStringLiteral("Assign Subrole"), [&](Clip& c) {
                if (s.isEmpty()) {
                    c.editDetails().subrole.reset();
                    return;
                }
                c.editDetails().subrole = s;
                if (const qsizetype dot = s.indexOf(QLatin1Char('.')); dot >= 0)
                    c.editDetails().semanticRole = s.left(dot);
            }))
            return;
        success(s.isEmpty() ? QStringLiteral("Subrole cleared.")
                            : QStringLiteral("Subrole set to ") + quoted(s) + QLatin1Char('.'));
        return;
    }
    case K::addKeyword:
    case K::removeKeyword:
    case K::clearKeywords: handleKeywordAction(clipID, action); return;
    case K::setColorLabel: {
        // A label without a name clears it, as an empty role does.
        const std::optional<QString> label =
            action.label && !action.label->trimmed().isEmpty() ? action.label : std::nullopt;
        executeChange(std::make_shared<const SetClipColorLabelCommand>(entry, clipID, label));
        success(label ? capitalisedWords(*label) + QStringLiteral(" label applied.")
                      : QStringLiteral("Color label cleared."));
        return;
    }
    case K::setSpeed: {
        const double v = action.number;
        // The type is checked before any command is built. The refusal does not have the success
        // tone, so handleClipContextAction normally lets it stand.
        if (const QString why = whyNotRetimable(entry, clipID); !why.isEmpty()) {
            blocked(why);
            return;
        }
        // Normal speed on a clip that plays at normal speed, forwards, is no edit
        // (whether its speed is stored as 1 or not at all).
        if (const Clip* clip = findClip(entry, clipID);
            clip && v == 1.0 && clip->details().speed.value_or(1.0) == 1.0 && !clip->details().reversed.value_or(false))
            return;
        executeChange(std::make_shared<const SetClipSpeedCommand>(entry, clipID, v, false));
        // The order of the tests matters: a negative speed is called "Reversed" whatever its size,
        // then exactly 1 is called normal, and the rest is given in percent, so 0.5 reads "50%
        // speed".
        const QString text = v < 0 ? QStringLiteral("Reversed")
            : v == 1.0             ? QStringLiteral("Normal speed")
                                   : percentOf(v) + QStringLiteral("% speed");
        success(text + QStringLiteral(" applied."));
        return;
    }
    case K::freezeFrame:
        if (const QString why = whyNotRetimable(entry, clipID); !why.isEmpty()) {
            blocked(why);
            return;
        }
        // A freeze is stored as speed 0, not as a separate flag. On a clip whose speed is already
        // 0 no step is recorded and nothing is said here.
        if (snapshotStep(clipID, QStringLiteral("Freeze Frame"), [](Clip& c) { c.editDetails().speed = 0.0; }))
            success(QStringLiteral("Clip frozen — hold frame applied."));
        return;
    case K::copyAttributes: {
        const Clip* clip = findClip(entry, clipID);
        if (!clip)
            return;
        // The copy goes to the clipboard and the timeline is left alone, so there is no undo step.
        // That is why editsTheClip answers false for this choice.
        AttributeClipboard::of(store).set(ClipAttributesCopy::of(*clip));
        success(QStringLiteral("Attributes copied from ") + quoted(clip->name) + QLatin1Char('.'));
        return;
    }
    case K::pasteAttributes: {
        pasteAttributes(entry, clipID);
        return;
    }
    default: return;
    }
}

void TimelineEditActions::handleKeywordAction(const QString& clipID, const ClipContextAction& action)
{
    switch (action.kind) {
    case K::addKeyword: {
        // Spaces around the keyword are dropped before it is compared or stored, so " beach " and
        // "beach" are the same keyword. The comparison still tells upper case from lower case.
        const QString t = action.text.trimmed();
        if (t.isEmpty())
            return;
        if (snapshotStep(clipID, QStringLiteral("Add Keyword: ") + t, [&](Clip& c) {
                QList<QString> keywords = c.details().keywords.value_or(QList<QString>{});
                // A keyword the clip already has is not added twice. The list then stays equal,
                // snapshotStep records nothing and the caller says that the keyword is already
                // there.
                if (!keywords.contains(t))
                    keywords.append(t);
                c.editDetails().keywords = keywords;
            }))
            success(QStringLiteral("Keyword ") + quoted(t) + QStringLiteral(" added."));
        return;
    }
    case K::removeKeyword: {
        // The text is not trimmed here, unlike when adding, so it must match the stored keyword
        // exactly.
        const QString k = action.text;
        if (snapshotStep(clipID, QStringLiteral("Remove Keyword: ") + k, [&](Clip& c) {
                QList<QString> keywords = c.details().keywords.value_or(QList<QString>{});
                keywords.removeAll(k);
                // Removing the last keyword stores no list at all instead of an empty one. The
                // clip then holds the same value as after clearing its keywords, and the two
                // states compare equal.
                c.editDetails().keywords = keywords.isEmpty() ? std::nullopt : std::optional(keywords);
            }))
            success(QStringLiteral("Keyword ") + quoted(k) + QStringLiteral(" removed."));
        return;
    }
    case K::clearKeywords:
        if (snapshotStep(clipID, QStringLiteral("Clear Keywords"), [](Clip& c) { c.editDetails().keywords.reset(); }))
            success(QStringLiteral("Keywords cleared."));
        return;
    default: return;
    }
}

// Pastes the copied attributes onto the selection, or onto the clicked clip when nothing is
// selected, as one undo step. With a selection, the clicked clip is included just when it belongs
// to it.
void TimelineEditActions::pasteAttributes(const Timeline& entry, const QString& clipID)
{
    EditorStore& store = m_session.store();
    if (!copiedAttributes())
        return;
    const ClipAttributesCopy copied = *copiedAttributes();
    QList<QString> targets;
    const QSet<QString>& selected = store.selectedClipIDs();
    if (selected.isEmpty())
        targets.append(clipID);
    else
        targets = selected.values();
    // Only clips that are there count: ids that name none are not pasted to.
    targets.removeIf([&](const QString& id) { return !findClip(entry, id); });
    // Leaving before the transaction opens means that a selection made up of stale ids does not
    // commit an empty step.
    if (targets.isEmpty())
        return;
    // Every clip gets its own snapshot, and the transaction gathers them so that one undo takes
    // back the whole paste.
    store.beginTransaction();
    for (const QString& id : std::as_const(targets)) {
        // The timeline is read again for each clip because the previous round changed it. Building
        // on the first timeline would undo the attributes pasted so far.
        const auto current = store.currentTimeline();
        if (!current)
            continue;
        // The source clip comes from the timeline at the start, which still holds because each
        // round replaces a different clip. The lookup cannot be null, since ids missing from that
        // timeline were removed from the targets.
        const Clip pasted =
            ClipMenuEdits::withPastedAttributes(*findClip(entry, id), copied.effects, copied.audio, copied.speed);
        Timeline after = *current;
        mutateClip(after, id, [&](Clip& c) { c = pasted; });
        executeSnapshot(QStringLiteral("Paste Attributes"), *current, after);
    }
    const QString counted = EditStatusText::counted(targets.size(), QStringLiteral("clip"));
    store.commitTransaction(QStringLiteral("Paste Attributes to ") + counted, false);
    success(QStringLiteral("Attributes pasted to ") + counted + QLatin1Char('.'));
}

void TimelineEditActions::handleTransitionAction(const QString& clipID, const ClipContextAction& action)
{
    const auto fresh = m_session.store().currentTimeline();
    if (!fresh)
        return;
    const Clip* clip = findClip(*fresh, clipID);
    // Aligning, timing or removing a transition the clip does not have would be
    // an empty step reported as done: nothing happens instead.
    const bool hasTransition = clip && clip->details().transitionOut;
    switch (action.kind) {
    case K::setTransitionType: {
        const QString p = action.text;
        // One choice carries two meanings in its text: it names either an alignment or a
        // transition type. The alignment is tried first, and a text that is not one is taken as a
        // type.
        if (const auto alignment = ClipMenuEdits::alignmentForToken(p)) {
            if (!hasTransition)
                return;
            // The function dereferences transitionOut, so the check above must come first. The
            // duration case below needs the same check.
            snapshotStep(clipID, QStringLiteral("Transition Alignment"),
                         [&](Clip& c) { c.editDetails().transitionOut->alignment = *alignment; });
            // The replacement works on a copy, because QString::replace edits the string in place.
            // Underscores become spaces, so an alignment stored as x_y is shown as "x y".
            success(QStringLiteral("Transition aligned: ")
                    + QString(*alignment).replace(QLatin1Char('_'), QLatin1Char(' ')) + QLatin1Char('.'));
            return;
        }
        if (!clip)
            return;
        // Transitions are drawn and crossed between neighbours of the primary
        // storyline only: on any other clip one would be stored and never seen.
        if (indexOfClip(fresh->primaryStoryline, clipID) < 0) {
            blocked(QStringLiteral("Transitions play between clips of the primary storyline: ") + quoted(clip->name)
                    + QStringLiteral(" is connected to it, so nothing was added."));
            return;
        }
        // The clip's present transition is passed in along with the new type, so the result is
        // derived from both. It is built before the step because its display name is used in the
        // step name and the message.
        const TransitionEffect transition = ClipMenuEdits::transitionOfType(clip->details().transitionOut, p);
        const QString name = transition.displayName();
        snapshotStep(clipID, QStringLiteral("Set Transition: ") + name,
                     [&](Clip& c) { c.editDetails().transitionOut = transition; });
        success(name + QStringLiteral(" transition applied."));
        return;
    }
    case K::setTransitionDuration: {
        if (!hasTransition)
            return;
        const qint64 n = action.frames;
        snapshotStep(clipID, QStringLiteral("Transition Duration: ") + QString::number(n) + QLatin1Char('f'),
                     [&](Clip& c) { c.editDetails().transitionOut->durationFrames = n; });
        success(QStringLiteral("Transition duration set to ") + CountText::of(n, u"frame") + QStringLiteral("."));
        return;
    }
    case K::removeTransition:
        if (!hasTransition)
            return;
        snapshotStep(clipID, QStringLiteral("Remove Transition"),
                     [](Clip& c) { c.editDetails().transitionOut.reset(); });
        success(QStringLiteral("Transition removed."));
        return;
    default: return;
    }
}

} // namespace oryn
