#include "App/Editor/PrecisionEditHandlers.h"

#include "App/Editor/EditorSession.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/RollTrimCommand.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <memory>

namespace oryn {

namespace {

const QString kSubclipRefusal = QStringLiteral("Set an I/O range within a clip to create a subclip.");

} // namespace

PrecisionEditHandlers::PrecisionEditHandlers(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

void PrecisionEditHandlers::createSubclip()
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const auto markIn = store.inPoint();
    const auto markOut = store.outPoint();
    if (!markIn || !markOut || *markIn >= *markOut || !timeline) {
        m_session.showStatus(kSubclipRefusal, WorkspaceActionTone::blocked);
        return;
    }
    const qint64 in = *markIn;
    const qint64 out = *markOut;
    const auto spans = [&](const Clip& c) {
        return c.timelineStartFrame <= in && c.timelineStartFrame + c.durationFrames >= out;
    };
    std::optional<Clip> source;
    bool primary = false;
    for (const Clip& c : timeline->primaryStoryline) {
        if (spans(c)) {
            source = c;
            primary = true;
            break;
        }
    }
    if (!source) {
        for (const Clip& c : timeline->connectedClips) {
            if (spans(c)) {
                source = c;
                break;
            }
        }
    }
    if (!source) {
        m_session.showStatus(kSubclipRefusal, WorkspaceActionTone::blocked);
        return;
    }
    Clip subclip = *source;
    subclip.id = newUuidString();
    subclip.name = source->name + QStringLiteral(" (subclip)");
    subclip.sourceInFrame = source->sourceInFrame + (in - source->timelineStartFrame);
    subclip.durationFrames = out - in;
    subclip.sourceOutFrame = subclip.sourceInFrame + subclip.durationFrames;
    subclip.timelineStartFrame = out + 10;
    store.execute(std::make_shared<AddClipCommand>(*timeline, subclip, primary));
    store.clearInPoint();
    store.clearOutPoint();
    m_session.showStatus(QStringLiteral("Subclip '%1' created.").arg(subclip.name), WorkspaceActionTone::success);
}

void PrecisionEditHandlers::playInToOut()
{
    const auto in = m_session.store().inPoint();
    const auto out = m_session.store().outPoint();
    if (!in || !out || *in >= *out) {
        m_session.showStatus(QStringLiteral("Set an In point (I) and Out point (O) first."),
                             WorkspaceActionTone::blocked);
        return;
    }
    m_session.playbackEngine().playOnce(*in, *out);
}

void PrecisionEditHandlers::openPrecisionEditor(const Clip& clip)
{
    const std::optional<Timeline> timeline = m_session.store().currentTimeline();
    if (!timeline)
        return;
    const qint64 editFrame = clip.timelineStartFrame + clip.durationFrames;
    std::optional<QString> incoming;
    const auto consider = [&](const QList<Clip>& clips) {
        for (const Clip& c : clips) {
            if (!incoming && c.timelineStartFrame == editFrame && c.layerIndex == clip.layerIndex)
                incoming = c.id;
        }
    };
    consider(timeline->primaryStoryline);
    consider(timeline->connectedClips);
    if (!incoming)
        return;
    m_session.updateWindowState([&](EditorWindowState& w) {
        w.precisionEditorOutID = clip.id;
        w.precisionEditorInID = incoming;
        w.precisionEditorEditFrame = editFrame;
        w.showPrecisionEditor = true;
    });
}

void PrecisionEditHandlers::rollPrecisionEdit(qint64 delta)
{
    EditorStore& store = m_session.store();
    const EditorWindowState& w = m_session.windowState();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!w.precisionEditorOutID || !w.precisionEditorInID || !timeline)
        return;
    const qint64 frame = w.precisionEditorEditFrame + delta;
    const QString outgoing = *w.precisionEditorOutID;
    store.execute(std::make_shared<RollTrimCommand>(*timeline, outgoing, *w.precisionEditorInID, frame));
    // The panel shows where the cut is now: a roll the clips' media cannot give
    // stops short, and the next roll must start from the real cut, not the asked frame.
    qint64 cut = frame;
    if (const std::optional<Timeline> after = store.currentTimeline()) {
        for (const Clip& c : after->primaryStoryline)
            if (c.id == outgoing)
                cut = c.timelineStartFrame + c.durationFrames;
        for (const Clip& c : after->connectedClips)
            if (c.id == outgoing)
                cut = c.timelineStartFrame + c.durationFrames;
    }
    m_session.updateWindowState([cut](EditorWindowState& state) { state.precisionEditorEditFrame = cut; });
}

void PrecisionEditHandlers::closePrecisionEditor()
{
    m_session.updateWindowState([](EditorWindowState& w) { w.showPrecisionEditor = false; });
}

} // namespace oryn
