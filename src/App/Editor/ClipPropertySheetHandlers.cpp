/*
 * Opens the small clip property sheets and applies what was typed into them. Opening copies a
 * clip's id and present value into the window state and raises the sheet's flag; applying lowers
 * the flag, reads the same fields back, checks them and hands the store a command. The window
 * state is the only link between those two halves, so each apply handler fetches the current
 * timeline again instead of relying on the one seen at opening. Duration and retime edit a copy of
 * the timeline and submit it with the original as a snapshot, while custom speed and rename use
 * commands of their own. Retiming needs no sheet and works directly on the selection.
 */
#include "App/Editor/ClipPropertySheetHandlers.h"

#include "Actions/Apply/ClipRangeRules.h"
#include "App/Editor/ClipPropertyDrafts.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellHelpers.h"
#include "App/Editor/WeakSlotBinding.h"
#include "Core/Engine/Timeline/RenameClipCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SourceRangeInvariant.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

namespace {

// The quality a clip without one plays at, stored as "absent".
QString defaultQuality()
{
    return QStringLiteral("frame_blend");
}

/// The first selected id that names a clip, in timeline order.
std::optional<QString> firstSelected(const EditorStore& store)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return std::nullopt;
    return EditorShellHelpers::firstSelectedClipID(*timeline, store.selectedClipIDs());
}

} // namespace

ClipPropertySheetHandlers::ClipPropertySheetHandlers(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

ClipPropertySheetHandlers::~ClipPropertySheetHandlers() = default;

void ClipPropertySheetHandlers::bindSlots(EditorCommandCenter& commands)
{
    bindDeclaredHandlers(commands, this);
}

void ClipPropertySheetHandlers::applySpeed(double speed)
{
    // Passing the default also clears a quality the selected clips already had, because the other
    // overload stores the default as absent.
    applySpeed(speed, defaultQuality());
}

void ClipPropertySheetHandlers::openProjectProperties()
{
    m_session.updateWindowState([](EditorWindowState& w) { w.showProjectProperties = true; });
}

void ClipPropertySheetHandlers::openVoiceoverSheet()
{
    m_session.updateWindowState([](EditorWindowState& w) { w.showVoiceoverSheet = true; });
}

void ClipPropertySheetHandlers::openFor(const QString& clipID, ClipContextAction::Kind kind)
{
    switch (kind) {
    case ClipContextAction::Kind::changeDuration: openChangeDurationFor(clipID); break;
    case ClipContextAction::Kind::customSpeed: openCustomSpeedFor(clipID); break;
    case ClipContextAction::Kind::renameClip: openRenameFor(clipID); break;
    default: break;
    }
}

// ---- change duration

bool ClipPropertySheetHandlers::seedChangeDuration(const QString& clipID)
{
    // This local copy has to stay alive as long as clip is used, since clip points into it.
    const std::optional<Timeline> timeline = m_session.store().currentTimeline();
    const Clip* clip = timeline ? findClip(*timeline, clipID) : nullptr;
    if (!clip)
        return false;
    const QString text = ClipPropertyDrafts::durationText(clip->durationFrames, timeline->frameRate);
    // Id, draft and flag are set in one update, so the sheet is not raised with the id or draft of
    // an earlier clip.
    m_session.updateWindowState([&](EditorWindowState& w) {
        w.changeDurationClipID = clip->id;
        w.changeDurationDraft = text;
        w.showChangeDurationSheet = true;
    });
    return true;
}

void ClipPropertySheetHandlers::openChangeDuration()
{
    const std::optional<QString> id = firstSelected(m_session.store());
    if (!id || !seedChangeDuration(*id))
        m_session.showStatus(QStringLiteral("Select a clip to change its duration."), WorkspaceActionTone::blocked);
}

void ClipPropertySheetHandlers::openChangeDurationFor(const QString& clipID)
{
    // The result is ignored on purpose: when no clip has the id, nothing was seeded and the window
    // state stays as it was.
    seedChangeDuration(clipID);
}

void ClipPropertySheetHandlers::handleChangeDuration()
{
    // Lowering the flag comes first, so the sheet is closed on every early return below, including
    // a refused or unchanged duration.
    m_session.updateWindowState([](EditorWindowState& w) { w.showChangeDurationSheet = false; });
    const EditorWindowState& w = m_session.windowState();
    const QString clipID = w.changeDurationClipID;
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    const Clip* clip = before && !clipID.isEmpty() ? findClip(*before, clipID) : nullptr;
    if (!clip)
        return;
    // This has to run before parsing, because parseDuration() would accept such a label by
    // carrying it over: "0:02:45" at 25 fps would become 2 * 25 + 45 = 95 frames.
    if (const auto why = ClipPropertyDrafts::durationRefusal(w.changeDurationDraft, before->frameRate)) {
        m_session.showStatus(*why, WorkspaceActionTone::blocked);
        return;
    }
    const std::optional<qint64> frames =
        ClipPropertyDrafts::parseDuration(w.changeDurationDraft, before->frameRate, clip->durationFrames);
    // Overflow, zero and negative lengths end without an edit. The comparison with the present
    // length also catches a draft that spells no number, since parseDuration() then returns the
    // value passed as current.
    if (!frames || *frames <= 0 || *frames == clip->durationFrames)
        return;
    const qint64 n = *frames;
    // Only the copy is edited; the original goes into the snapshot command as the state before the
    // step.
    Timeline after = *before;
    // The first clip with the id in each list; neighbours are the store's business.
    // A length whose source end leaves the 64-bit range is refused, not wrapped.
    bool fits = true;
    for (ClipList* list : {&after.primaryStoryline, &after.connectedClips}) {
        if (indexOfClip(*list, clipID) >= 0)
            fits = ClipRangeRules::applyDuration(*list, clipID, n) && fits;
    }
    // The edited copy is simply dropped here, so a failure in one list leaves no partial change in
    // the store.
    if (!fits)
        return;
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Change Duration"), *before, after, false));
    // The lower bound of 1 keeps a zero or negative frame rate from reaching the division. For
    // example, 60 frames at 25 fps are reported as 2.40s.
    const double seconds = double(n) / std::max(before->frameRate, 1.0);
    m_session.showStatus(QStringLiteral("Duration set to ") + QString::asprintf("%.2f", seconds) + QStringLiteral("s."),
                         WorkspaceActionTone::success);
}

// ---- custom speed

bool ClipPropertySheetHandlers::seedCustomSpeed(const QString& clipID)
{
    const std::optional<Timeline> timeline = m_session.store().currentTimeline();
    const Clip* clip = timeline ? findClip(*timeline, clipID) : nullptr;
    if (!clip)
        return false;
    // A clip without a stored speed plays at 1, so it seeds the sheet with 100 percent.
    const double current = clip->details().speed.value_or(1.0);
    m_session.updateWindowState([&](EditorWindowState& w) {
        w.customSpeedClipID = clip->id;
        w.customSpeedCurrent = current;
        // The draft carries only the whole magnitude: a speed of 1.5 seeds "150" and one of -1
        // seeds "100". The signed, unrounded speed is kept in customSpeedCurrent.
        w.customSpeedDraft = ClipPropertyDrafts::wholeMagnitude(current * 100.0);
        w.showCustomSpeedSheet = true;
    });
    return true;
}

void ClipPropertySheetHandlers::openCustomSpeed()
{
    const std::optional<QString> id = firstSelected(m_session.store());
    if (id && seedCustomSpeed(*id))
        return;
    // Without a selected clip the sheet opens with the values of its last use.
    m_session.updateWindowState([](EditorWindowState& w) { w.showCustomSpeedSheet = true; });
}

void ClipPropertySheetHandlers::openCustomSpeedFor(const QString& clipID)
{
    seedCustomSpeed(clipID);
}

void ClipPropertySheetHandlers::handleCustomSpeed()
{
    m_session.updateWindowState([](EditorWindowState& w) { w.showCustomSpeedSheet = false; });
    const EditorWindowState& w = m_session.windowState();
    EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    // The sheet can be opened without a clip, so an empty id is an expected state and ends without
    // an edit.
    if (!timeline || w.customSpeedClipID.isEmpty())
        return;
    const std::optional<double> percent = ClipPropertyDrafts::parsePercent(w.customSpeedDraft);
    // parsePercent() accepts 0 as a number, but a speed of 0 is not applied, so it is turned away
    // here.
    if (!percent || *percent == 0)
        return;
    const double v = *percent;
    // The command takes a factor, not a percentage, and the sign carries the direction: 150
    // becomes 1.5 and -50 becomes -0.5.
    store.execute(std::make_shared<SetClipSpeedCommand>(*timeline, w.customSpeedClipID, v / 100.0, false));
    const QString what = v < 0 ? QString(QStringLiteral("Reverse ") + ClipPropertyDrafts::wholeMagnitude(v) + u'%')
                               : QString(ClipPropertyDrafts::wholeSigned(v) + QStringLiteral("% speed"));
    m_session.showStatus(what + QStringLiteral(" applied."), WorkspaceActionTone::success);
}

// ---- retime and presets

void ClipPropertySheetHandlers::applySpeed(double speed, const QString& retimeQuality)
{
    // Works in stages: edit a copy of the timeline, stop if the copy equals the original, ask the
    // store whether the changed source ranges are acceptable, execute, then compare the store with
    // the original to learn whether the edit took hold. The order matters, as each status message
    // relies on the earlier checks having passed.
    EditorStore& store = m_session.store();
    const QSet<QString> selected = store.selectedClipIDs();
    if (selected.isEmpty()) {
        m_session.showStatus(QStringLiteral("Select a clip to retime."), WorkspaceActionTone::blocked);
        return;
    }
    const std::optional<Timeline> before = store.currentTimeline();
    // A speed that is no number never enters the document.
    if (!before || std::isnan(speed) || std::isinf(speed))
        return;
    const QString name = ClipPropertyDrafts::retimeStepName(speed);
    Timeline after = *before;
    // A clip that would run past the end of its media at the new speed ends where
    // its media ends, and the status says so.
    const SourceRangeInvariant::MediaLengths lengths =
        SourceRangeInvariant::lengthsOf(store.mediaAssets(), before->frameRate);
    qsizetype shortened = 0;
    for (const QString& id : selected) {
        // The id set has no fixed order, which is harmless because each clip's new speed and
        // length depend only on that clip and its media.
        mutateClip(after, id, [&](Clip& clip) {
            // Normal speed is stored as absent, and every negative speed becomes -1, so -0.5 and
            // -2 give the same reverse playback. Other speeds are stored as passed.
            clip.editDetails().speed = speed == 1.0 ? std::nullopt : std::optional<double>(speed < 0 ? -1.0 : speed);
            clip.editDetails().retimeQuality =
                retimeQuality == defaultQuality() ? std::nullopt : std::optional<QString>(retimeQuality);
            // A length of 0 means there is no asset or no known length for it; the check on media
            // below then leaves the duration alone.
            const qint64 media = clip.assetId ? lengths.value(*clip.assetId) : 0;
            // Measured after the new speed was written, because the span has to be the stretch of
            // media the clip covers at that speed.
            const double span = SourceRangeInvariant::playedSpan(clip, before->frameRate);
            if (media > 0 && span > 0 && double(clip.sourceInFrame) + span > double(media)) {
                // Scales the duration by the share of the span that the media can still supply.
                // With 100 frames, a source in of 50, a span of 200 and 200 frames of media, 50 +
                // 200 runs past the end, so the clip keeps 100 * 150 / 200 = 75 frames.
                const double fits = double(clip.durationFrames) * double(media - clip.sourceInFrame) / span;
                // The small addition stops a quotient that rounding left just under a whole number
                // from losing a frame. The minimum of 1 keeps a clip whose source in lies at or
                // past the media's end from getting a zero or negative length.
                clip.durationFrames = std::max<qint64>(1, qint64(std::floor(fits + 1e-9)));
                ++shortened;
            }
        });
    }
    // Clips that already play so are no edit, and no step claims one.
    if (after == *before) {
        m_session.showStatus(selected.size() == 1
                                 ? QStringLiteral("The selected clip already plays at that speed: nothing changed.")
                                 : QStringLiteral("The selected clips already play at that speed: nothing changed."),
                             WorkspaceActionTone::info);
        return;
    }
    // Asked before executing, so a refusal can be shown with its reason and no command is sent.
    if (const auto why = store.sourceRangeRefusal(*before, SourceRangeInvariant::agreedChanged(*before, after))) {
        m_session.showStatus(*why, WorkspaceActionTone::blocked);
        return;
    }
    store.execute(std::make_shared<TimelineSnapshotCommand>(name, *before, after, false));
    // Said from what the store now holds: an edit it refused changed nothing.
    if (store.currentTimeline() == before) {
        m_session.showStatus(name + QStringLiteral(" was not applied: nothing changed."), WorkspaceActionTone::blocked);
        return;
    }
    QString said = name + QStringLiteral(" applied.");
    if (shortened > 0)
        said += QStringLiteral(" ") + CountText::of(shortened, u"clip") + u' '
            + CountText::verb(shortened, u"was", u"were") + QStringLiteral(" shortened to end where its media ends.");
    m_session.showStatus(said, WorkspaceActionTone::success);
}

// ---- rename

void ClipPropertySheetHandlers::openRenameFor(const QString& clipID)
{
    const std::optional<Timeline> timeline = m_session.store().currentTimeline();
    const Clip* clip = timeline ? findClip(*timeline, clipID) : nullptr;
    if (!clip)
        return;
    m_session.updateWindowState([&](EditorWindowState& w) {
        w.renameClipID = clip->id;
        w.renameClipDraft = clip->name;
        w.showRenameClipSheet = true;
    });
}

void ClipPropertySheetHandlers::handleRenameClip()
{
    m_session.updateWindowState([](EditorWindowState& w) { w.showRenameClipSheet = false; });
    const EditorWindowState& w = m_session.windowState();
    // The name is copied and trimmed before the store is touched. A draft of nothing but white
    // space becomes empty and closes the sheet without renaming.
    const QString name = w.renameClipDraft.trimmed();
    const QString clipID = w.renameClipID;
    if (name.isEmpty() || clipID.isEmpty())
        return;
    EditorStore& store = m_session.store();
    if (const std::optional<Timeline> timeline = store.currentTimeline())
        store.execute(std::make_shared<RenameClipCommand>(*timeline, clipID, name));
    m_session.showStatus(QStringLiteral("Clip renamed to \"") + name + QStringLiteral("\"."),
                         WorkspaceActionTone::success);
}

} // namespace oryn
