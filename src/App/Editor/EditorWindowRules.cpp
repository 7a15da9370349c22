/*
 * Works out the editor window's zone sizes and carries out its toolbar and viewer buttons, keeping
 * no state of its own. The size rules are plain arithmetic, while most button answers change the
 * window state or the engine and then post a status text. Two playheads are involved, the store's
 * and the playback engine's: seeking by frame or timecode moves the first, stepping moves the
 * second, and going to the start sets both. A typed timecode is first checked for refusal, then
 * read as a frame, then limited to the timeline.
 */
#include "App/Editor/EditorWindowRules.h"

#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Checked.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace oryn {

namespace {

void showSuccess(EditorSession& session, const QString& text)
{
    session.showStatus(text, WorkspaceActionTone::success);
}

// A piece of the viewer's timecode: a decimal integer with an optional sign;
// anything else, or a value beyond 64 bits, counts as 0.
qint64 pieceValue(const QString& piece)
{
    bool ok = false;
    const qint64 value = piece.toLongLong(&ok, 10);
    return ok ? value : 0;
}

} // namespace

double EditorWindowRules::timelinePanelWidth(double totalWidth, const EditorWindowState& state)
{
    // With a 260 px sidebar, a 1400 px window leaves 1139 for the timeline; a 500 px window would
    // leave 239 and gets the minimum of 320 instead.
    const double available = state.showSidebar ? totalWidth - (state.sidebarWidth + kSidebarDividerWidth) : totalWidth;
    return std::max(kMinimumTimelineWidth, available);
}

double EditorWindowRules::openingTimelineHeight(double current, double mainHeight)
{
    // Without a usable main area there is nothing to take a share of, so the height stays as it
    // is.
    if (!std::isfinite(mainHeight) || mainHeight <= 0)
        return current;
    const double opening = std::max(kOpeningTimelineHeight, std::round(mainHeight * kOpeningTimelineShare));
    // A main area of 1000 opens at 400, its 40 percent. One of 500 would open at 356, but the
    // upper zones keep 240, so 260 is offered. The outer max means a larger current height is
    // never reduced here.
    return std::max(current, std::min(opening, std::max(kMinimumTimelineHeight, mainHeight - kMinimumUpperHeight)));
}

double EditorWindowRules::draggedTimelineHeight(double startHeight, double dragDown, double mainHeight)
{
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires. In a main area under 400 px both limits are 160 and the drag has no effect.
    const double highest = std::max(kMinimumTimelineHeight, mainHeight - kMinimumUpperHeight);
    // Dragging down shrinks the zone: from 400, a drag of 50 gives 350 and a drag of -50 gives
    // 450.
    const double wanted = std::isfinite(dragDown) ? startHeight - dragDown : startHeight;
    return std::round(std::clamp(wanted, kMinimumTimelineHeight, highest));
}

double EditorWindowRules::fittedTimelineHeight(double height, double room, double upperMinimum)
{
    if (!std::isfinite(room) || room <= 0)
        return height;
    const double upper =
        std::isfinite(upperMinimum) ? std::max(kMinimumUpperHeight, upperMinimum) : kMinimumUpperHeight;
    // Only ever shrinks the height. With 600 px of room and 300 wanted above, a 400 px timeline
    // becomes 300; with 380 px of room it stops at 160, and the zones above get less than they
    // asked for.
    return std::min(height, std::max(kMinimumTimelineHeight, std::round(room - upper)));
}

void EditorWindowRules::toggleFocusedViewer(EditorSession& session)
{
    bool focused = false;
    session.updateWindowState([&focused](EditorWindowState& w) {
        // Both side zones are set from the new mode, not from what they were, so leaving the mode
        // shows both even if one was hidden before. The new mode is copied out for the status text
        // below.
        w.isViewerFocused = !w.isViewerFocused;
        w.showSidebar = !w.isViewerFocused;
        w.showInspector = !w.isViewerFocused;
        focused = w.isViewerFocused;
    });
    showSuccess(session, focused ? QStringLiteral("Viewer focused.") : QStringLiteral("Workspace restored."));
}

bool EditorWindowRules::showsEmptyStateOverlay(const EditorSession& session)
{
    const EditorStore& store = session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline || !timeline->primaryStoryline.isEmpty())
        return false;
    // With no project loaded the media test is passed over, and the timeline alone decides. Clips
    // outside the primary storyline are not looked at.
    if (store.project() && !store.project()->mediaAssets.isEmpty())
        return false;
    return !session.isProjectLoading() && !session.windowState().emptyStateOverlayDismissed;
}

ChromeVariant EditorWindowRules::chromeVariant(const QString& raw)
{
    if (raw == QLatin1String("pro"))
        return ChromeVariant::pro;
    if (raw == QLatin1String("aurora"))
        return ChromeVariant::aurora;
    return ChromeVariant::studio;
}

void EditorWindowRules::openKeywords(EditorSession& session)
{
    session.updateWindowState([](EditorWindowState& w) {
        // The tab is chosen in the same update that shows the index, so one state change carries
        // both.
        w.timelineIndexTab = QStringLiteral("tags");
        w.showTimelineIndex = true;
    });
    showSuccess(session, QStringLiteral("Tags opened in Timeline Index."));
}

void EditorWindowRules::toggleFavoriteSelection(EditorSession& session)
{
    const auto target = SessionReadouts::activeFavoriteID(session);
    if (!target) {
        session.showStatus(QStringLiteral("Select media or a clip first."), WorkspaceActionTone::blocked);
        return;
    }
    // Read before the update, so that the change and the status text agree on the direction.
    const bool removing = session.windowState().favoriteIDs.contains(*target);
    session.updateWindowState([&](EditorWindowState& w) {
        if (removing)
            w.favoriteIDs.remove(*target);
        else
            w.favoriteIDs.insert(*target);
    });
    showSuccess(session, removing ? QStringLiteral("Favorite removed.") : QStringLiteral("Marked favorite."));
}

void EditorWindowRules::clearLoop(EditorSession& session)
{
    PlaybackEngine& engine = session.playbackEngine();
    engine.setLoopRange(std::nullopt);
    engine.setLoopEnabled(false);
    showSuccess(session, QStringLiteral("Loop cleared."));
}

void EditorWindowRules::seek(EditorSession& session, qint64 frame)
{
    session.store().seek(std::max<qint64>(frame, 0));
}

void EditorWindowRules::signOut(AccountStore& accounts)
{
    // The empty session has to be in place before persist, or the old account would be what gets
    // saved.
    accounts.setSession(MacAccountSession::empty());
    accounts.persist();
}

void EditorWindowRules::toggleViewerMode(EditorSession& session)
{
    ORYNViewerMode mode = ORYNViewerMode::program;
    session.updateWindowState([&mode](EditorWindowState& w) {
        // Any mode other than program goes back to program, so the button always has a way home.
        w.viewerMode =
            w.viewerMode == ORYNViewerMode::program ? ORYNViewerMode::sourceProgram : ORYNViewerMode::program;
        mode = w.viewerMode;
    });
    showSuccess(session,
                (mode == ORYNViewerMode::sourceProgram ? QStringLiteral("Source / Program") : QStringLiteral("Program"))
                    + QStringLiteral(" viewer."));
}

void EditorWindowRules::openTransformControls(EditorSession& session)
{
    session.updateWindowState([](EditorWindowState& w) {
        w.showInspector = true;
        w.inspectorTab = ORYNInspectorTab::video;
    });
    showSuccess(session, QStringLiteral("Transform controls opened."));
}

// Opens the same inspector tab as the transform button; only the status text differs.
void EditorWindowRules::openCropControls(EditorSession& session)
{
    session.updateWindowState([](EditorWindowState& w) {
        w.showInspector = true;
        w.inspectorTab = ORYNInspectorTab::video;
    });
    showSuccess(session, QStringLiteral("Crop controls opened."));
}

void EditorWindowRules::cancelAIWork(EditorSession& session)
{
    session.progress().endAnalysis();
    showSuccess(session, QStringLiteral("AI stopped."));
}

std::optional<QString> EditorWindowRules::timecodeJumpRefusal(const QString& text, double frameRate)
{
    // "2:45" is minutes and seconds when 45 is past the frames of a second: only
    // the forms with frames in the last field are clock labels.
    const QString trimmed = text.trimmed();
    // Two separators mean three fields, the shortest form that ends in frames and is checked as a
    // label. Plain frame counts and two-field texts are never refused here.
    if (trimmed.count(u':') + trimmed.count(u';') < 2)
        return std::nullopt;
    return Timecode::entryRefusal(trimmed, Timecode::editorRate(frameRate));
}

std::optional<qint64> EditorWindowRules::timecodeJumpFrame(const QString& text, double frameRate)
{
    // A second holds as many frames as the toolbar counts (30 at 29.97).
    const RationalFrameRate rate = Timecode::editorRate(frameRate);
    const qint64 fps = rate.timecodeBase();
    const QString trimmed = text.trimmed();
    // Handled before the split, which knows only colons: a field still holding a semicolon would
    // not parse as a number and would count as 0.
    if (trimmed.contains(u';'))
        return Timecode::parseTypedDropFrame(trimmed, rate);
    const QStringList parts = trimmed.split(u':', Qt::KeepEmptyParts);
    QList<qint64> p;
    for (const QString& part : parts)
        p.append(pieceValue(part));
    // Saturating arithmetic: an absurd text lands at the timeline's end, never wraps.
    auto hms = [fps](qint64 seconds, qint64 frames) { return saturatingAdd(saturatingMul(seconds, fps), frames); };
    switch (parts.size()) {
    // A lone number is a frame count. Empty text also arrives here as one empty field and gives 0,
    // as do a signed number and digits beyond 64 bits.
    case 1: {
        const bool digitsOnly = !trimmed.isEmpty() && std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) {
            return c.unicode() >= u'0' && c.unicode() <= u'9';
        });
        bool ok = false;
        const qint64 value = trimmed.toLongLong(&ok, 10);
        return digitsOnly && ok ? value : 0;
    }
    // At 30 frames a second "2:10" is 2 seconds and 10 frames, frame 70. In "2:45" the 45 cannot
    // be a frame number, so it reads as 2 minutes 45 seconds: 165 seconds, frame 4950.
    case 2: return p[1] < fps ? hms(p[0], p[1]) : hms(saturatingAdd(saturatingMul(p[0], 60), p[1]), 0);
    // At 30 frames a second "1:02:10" is 62 seconds and 10 frames, frame 1870.
    case 3: return hms(saturatingAdd(saturatingMul(p[0], 60), p[1]), p[2]);
    case 4:
        // When the conversion gives no value, the sign of the hours picks an extreme, which the
        // caller's limits turn into the timeline's start or end.
        return Timecode::clockFrames(p[0], p[1], p[2], p[3], rate)
            .value_or(p[0] < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max());
    default: return std::nullopt;
    }
}

void EditorWindowRules::seekToTimecode(EditorSession& session, const QString& text)
{
    const auto timeline = session.store().currentTimeline();
    if (!timeline)
        return;
    // The refusal comes before the text is read as a frame, so a refused label reports its reason
    // and moves nothing.
    if (const std::optional<QString> why = timecodeJumpRefusal(text, timeline->frameRate)) {
        session.showStatus(*why, WorkspaceActionTone::blocked);
        return;
    }
    const std::optional<qint64> frame = timecodeJumpFrame(text, timeline->frameRate);
    // Texts with no reading, such as five or more colon fields, end here without a status.
    if (!frame)
        return;
    // The end itself is a valid target: on a 4500-frame timeline 5000 lands on 4500. Zero is
    // applied last and so wins over every other limit.
    const qint64 target = std::max<qint64>(std::min(*frame, timeline->durationFrames), 0);
    session.store().seek(target);
    showSuccess(session,
                QStringLiteral("Jumped to ") + SessionReadouts::formatTimecode(target, timeline->frameRate)
                    + QLatin1Char('.'));
}

void EditorWindowRules::goToStart(EditorSession& session)
{
    PlaybackEngine& engine = session.playbackEngine();
    // Paused first, so that playback does not run on from the new position.
    engine.pause();
    engine.setPlayheadFrame(std::min<qint64>(0, engine.timelineDurationFrames()));
    session.store().seek(0);
}

void EditorWindowRules::stepFrames(EditorSession& session, qint64 delta)
{
    PlaybackEngine& engine = session.playbackEngine();
    // The saturating sum keeps a huge delta from wrapping round to the wrong end before the clamp.
    // From frame 10, a step of -25 gives -15 and lands on 0.
    engine.setPlayheadFrame(
        std::clamp<qint64>(saturatingAdd(engine.playheadFrame(), delta), 0, engine.timelineDurationFrames()));
}

} // namespace oryn
