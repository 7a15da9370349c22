#include "Core/Store/TimelineTools/FocusClipModel.h"

#include "Core/Engine/Timeline/DemoteClipFromStorylineCommand.h"
#include "Core/Engine/Timeline/PromoteClipToStorylineCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// What outlives one panel: the focus marks and the last status.
struct FocusState {
    QSet<QString> focused;
    QString status;
};

FocusState& shared()
{
    static FocusState state;
    return state;
}

QColor colourOf(NLEClipType type)
{
    switch (type) {
    case NLEClipType::audio: return QColor(48, 209, 88);
    case NLEClipType::title: return QColor(191, 90, 242);
    case NLEClipType::video: return QColor(10, 132, 255);
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::multicam:
    case NLEClipType::generated:
    case NLEClipType::generator: break;
    }
    return QColor(255, 159, 10);
}

QString roleOf(const Clip& clip)
{
    QString role = clip.details().audio.role;
    if (role.isEmpty())
        role = rawValue(clip.type);
    if (!role.isEmpty())
        role[0] = role[0].toUpper();
    return role;
}

} // namespace

FocusClipModel::FocusClipModel(EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &EditorStore::selectedClipIDsChanged, this, &FocusClipModel::rebuild);
    connect(&m_store, &EditorStore::mutationCountChanged, this, &FocusClipModel::rebuild);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &FocusClipModel::rebuild);
    rebuild();
}

void FocusClipModel::rebuild()
{
    QList<FocusClip> clips;
    const auto timeline = m_store.currentTimeline();
    const QSet<QString>& selected = m_store.selectedClipIDs();
    if (timeline && !selected.isEmpty()) {
        for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
            const bool connected = list == &timeline->connectedClips;
            for (const Clip& clip : *list) {
                if (ClipKind::isGap(clip.type) || !selected.contains(clip.id))
                    continue;
                FocusClip entry;
                entry.id = clip.id;
                entry.name = clip.name;
                entry.startFrame = clip.timelineStartFrame;
                entry.durationFrames = clip.durationFrames;
                entry.role = roleOf(clip);
                entry.isFocused = shared().focused.contains(clip.id);
                entry.color = colourOf(clip.type);
                entry.isConnected = connected;
                if (connected && clip.parentClipId) {
                    if (const Clip* parent = findClip(*timeline, *clip.parentClipId))
                        entry.connectionOffset = clip.timelineStartFrame - parent->timelineStartFrame;
                }
                clips.append(entry);
            }
        }
        std::stable_sort(clips.begin(), clips.end(),
                         [](const FocusClip& a, const FocusClip& b) { return a.startFrame < b.startFrame; });
    }
    if (clips == m_clips)
        return;
    m_clips = std::move(clips);
    Q_EMIT changed();
}

qsizetype FocusClipModel::focusedCount() const
{
    return std::count_if(m_clips.cbegin(), m_clips.cend(), [](const FocusClip& c) { return c.isFocused; });
}

QString FocusClipModel::status() const
{
    return shared().status;
}

QString FocusClipModel::footerText() const
{
    return shared().status.isEmpty() ? CountText::of(m_clips.size(), u"clip") : shared().status;
}

void FocusClipModel::setStatus(const QString& status)
{
    shared().status = status;
    Q_EMIT changed();
}

QString FocusClipModel::nameOf(const QString& id) const
{
    for (const FocusClip& clip : m_clips)
        if (clip.id == id)
            return clip.name;
    return id;
}

void FocusClipModel::toggleFocus(const QString& id)
{
    for (FocusClip& clip : m_clips) {
        if (clip.id != id)
            continue;
        clip.isFocused = !clip.isFocused;
        if (clip.isFocused)
            shared().focused.insert(id);
        else
            shared().focused.remove(id);
        setStatus((clip.isFocused ? QStringLiteral("Focusing: ") : QStringLiteral("Unfocused: ")) + clip.name);
        return;
    }
}

void FocusClipModel::promoteToStoryline(const QString& id)
{
    move(id, true);
}

void FocusClipModel::demoteFromStoryline(const QString& id)
{
    move(id, false);
}

void FocusClipModel::move(const QString& id, bool promote)
{
    const auto timeline = m_store.currentTimeline();
    if (!timeline) {
        setStatus(QStringLiteral("Open a timeline first."));
        return;
    }
    const auto isHere = [&](const ClipList& list) {
        return std::any_of(list.cbegin(), list.cend(), [&](const Clip& c) { return c.id == id; });
    };
    const ClipList& from = promote ? timeline->connectedClips : timeline->primaryStoryline;
    const ClipList& to = promote ? timeline->primaryStoryline : timeline->connectedClips;
    const QString label = nameOf(id);
    if (!isHere(from)) {
        setStatus(!isHere(to)   ? QStringLiteral("\u201C%1\u201D is not in this timeline.").arg(label)
                      : promote ? QStringLiteral("\u201C%1\u201D is already in the primary storyline.").arg(label)
                                : QStringLiteral("\u201C%1\u201D is already a connected clip.").arg(label));
        return;
    }
    if (promote) {
        m_store.execute(std::make_shared<const PromoteClipToStorylineCommand>(*timeline, id));
        setStatus(QStringLiteral("Promoted ") + label + QStringLiteral(" to primary storyline"));
    } else {
        m_store.execute(std::make_shared<const DemoteClipFromStorylineCommand>(*timeline, id));
        setStatus(QStringLiteral("Demoted ") + label + QStringLiteral(" to connected clip"));
    }
}

QString FocusClipModel::framesToTC(qint64 frames) const
{
    const auto timeline = m_store.currentTimeline();
    return timecode(frames, timeline ? timeline->frameRate : 0);
}

QString FocusClipModel::timecode(qint64 frames, double fps)
{
    return Timecode::readout(frames, fps);
}

QString FocusClipModel::offsetLabel(qint64 offset)
{
    if (offset == 0)
        return {};
    return QStringLiteral("offset ") + (offset > 0 ? QStringLiteral("+") : QString()) + QString::number(offset);
}

} // namespace oryn
