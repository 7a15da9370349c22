#include "Core/Store/TimelineTools/MultipleSelectionStore.h"

#include "Core/Engine/DetachAudioCommand.h"
#include "Core/Engine/FrameTimecode.h"
#include "Core/Engine/RenameClipCommand.h"
#include "Core/Engine/TimelineAccess.h"
#include "Core/Engine/TrimClipCommand.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

double rateOf(const Timeline& timeline)
{
    return std::isfinite(timeline.frameRate) && timeline.frameRate > 0 ? timeline.frameRate : 30.0;
}

// "HH:MM:SS" or "HH:MM:SS:FF" (frames below the whole rate) as a frame count;
// none for anything else or a length of zero.
std::optional<qint64> parseDuration(const QString& text, double rate)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    qint64 fields[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const qint64 v = parts[i].toLongLong(&ok);
        if (!ok || v < 0 || parts[i].size() > 6)
            return std::nullopt;
        fields[i] = v;
    }
    const qint64 fps = std::max<qint64>(1, qint64(rate));
    if (fields[1] > 59 || fields[2] > 59 || (parts.size() == 4 && fields[3] >= fps))
        return std::nullopt;
    const double seconds = double(fields[0] * 3600 + fields[1] * 60 + fields[2]);
    const qint64 frames = qint64(std::llround(seconds * rate)) + fields[3];
    if (frames <= 0)
        return std::nullopt;
    return frames;
}

} // namespace

MultipleSelectionStore::MultipleSelectionStore(EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    connect(&m_store, &EditorStore::selectedClipIDsChanged, this, &MultipleSelectionStore::rebuild);
    connect(&m_store, &EditorStore::mutationCountChanged, this, &MultipleSelectionStore::rebuild);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &MultipleSelectionStore::rebuild);
    rebuild();
}

void MultipleSelectionStore::rebuild()
{
    QList<SelectedClipInfo> clips;
    const auto timeline = m_store.currentTimeline();
    const QSet<QString>& selected = m_store.selectedClipIDs();
    if (timeline && !selected.isEmpty()) {
        QList<const Clip*> picked;
        for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
            for (const Clip& clip : *list) {
                if (clip.type != NLEClipType::gap && selected.contains(clip.id))
                    picked.append(&clip);
            }
        }
        std::stable_sort(picked.begin(), picked.end(),
                         [](const Clip* a, const Clip* b) { return a->timelineStartFrame < b->timelineStartFrame; });
        const double rate = rateOf(*timeline);
        for (const Clip* clip : picked) {
            QString kind = rawValue(clip->type);
            if (!kind.isEmpty())
                kind[0] = kind[0].toUpper();
            clips.append({clip->id, clip->name, framesToWholeSeconds(clip->durationFrames, rate), kind});
        }
    }
    if (clips == m_clips)
        return;
    m_clips = std::move(clips);
    Q_EMIT changed();
}

void MultipleSelectionStore::remove(const QString& clipID)
{
    QSet<QString> selected = m_store.selectedClipIDs();
    if (selected.remove(clipID))
        m_store.setSelectedClipIDs(std::move(selected));
}

void MultipleSelectionStore::setPendingAction(std::optional<SelectionAction> action)
{
    if (action == m_pending)
        return;
    m_pending = action;
    Q_EMIT changed();
}

void MultipleSelectionStore::setRenameStartNum(qint64 number)
{
    number = std::clamp(number, kMinStartNumber, kMaxStartNumber);
    if (number == m_startNumber)
        return;
    m_startNumber = number;
    Q_EMIT changed();
}

QString MultipleSelectionStore::unavailableReason(SelectionAction action)
{
    switch (action) {
    case SelectionAction::applyEffect:
        return QStringLiteral("Effects are added to one clip at a time from the inspector.");
    case SelectionAction::applyColorGrade:
        return QStringLiteral("Copy a grade with the Video inspector and paste it onto each clip.");
    case SelectionAction::setLabel: return QStringLiteral("Labels are set from the clip's context menu.");
    case SelectionAction::exportAll: return QStringLiteral("Clips are exported one at a time from the export queue.");
    case SelectionAction::setDuration:
    case SelectionAction::addMarker:
    case SelectionAction::detachAudio:
    case SelectionAction::batchRename: return {};
    }
    return {};
}

QString MultipleSelectionStore::renamedAt(qsizetype index) const
{
    return renamePrefix + QString::asprintf("%03lld", static_cast<long long>(m_startNumber + index)) + renameSuffix;
}

void MultipleSelectionStore::report(const QString& status)
{
    m_status = status;
    m_pending.reset();
    Q_EMIT changed();
}

void MultipleSelectionStore::executeAction(SelectionAction action)
{
    if (const QString reason = unavailableReason(action); !reason.isEmpty()) {
        report(reason);
        return;
    }
    const auto timeline = m_store.currentTimeline();
    if (!timeline || m_clips.isEmpty()) {
        report(QStringLiteral("Select clips in the timeline first."));
        return;
    }
    QList<QString> ids;
    for (const SelectedClipInfo& clip : std::as_const(m_clips))
        ids.append(clip.id);
    const qsizetype n = m_clips.size();
    const QString label = rawValue(action);
    switch (action) {
    case SelectionAction::setDuration: {
        const auto frames = parseDuration(newDuration, rateOf(*timeline));
        if (!frames) {
            report(QStringLiteral("\u201C%1\u201D is not a duration.").arg(newDuration));
            return;
        }
        m_store.editClips(
            ids,
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                const Clip* clip = findClip(t, id);
                if (!clip || clip->durationFrames == *frames)
                    return nullptr;
                return std::make_shared<const TrimClipCommand>(t, id, TimelineTrimEdge::end,
                                                               clip->timelineStartFrame + *frames, true);
            },
            label);
        report(label + QStringLiteral(" applied to %1 clips").arg(n));
        return;
    }
    case SelectionAction::addMarker: {
        Timeline after = *timeline;
        for (const SelectedClipInfo& info : std::as_const(m_clips)) {
            const Clip* clip = findClip(after, info.id);
            if (!clip)
                continue;
            Marker marker;
            marker.id = newUuidString();
            marker.frame = clip->timelineStartFrame;
            marker.targetClipId = clip->id;
            marker.name = clip->name;
            marker.color = QStringLiteral("yellow");
            after.markers.append(marker);
        }
        std::stable_sort(after.markers.begin(), after.markers.end(),
                         [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
        m_store.execute(std::make_shared<const TimelineSnapshotCommand>(label, *timeline, after, false));
        report(label + QStringLiteral(" applied to %1 clips").arg(n));
        return;
    }
    case SelectionAction::detachAudio: {
        QList<QString> videos;
        for (const SelectedClipInfo& clip : std::as_const(m_clips))
            if (clip.mediaType == QLatin1String("Video"))
                videos.append(clip.id);
        if (!videos.isEmpty())
            m_store.editClips(
                videos,
                [](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                    return std::make_shared<const DetachAudioCommand>(t, id);
                },
                label);
        report(QStringLiteral("Detached audio from %1 clips").arg(videos.size()));
        return;
    }
    case SelectionAction::batchRename: {
        QHash<QString, QString> names;
        for (qsizetype i = 0; i < n; ++i)
            names.insert(m_clips[i].id, renamedAt(i));
        m_store.editClips(
            ids,
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                return std::make_shared<const RenameClipCommand>(t, id, names.value(id));
            },
            label);
        report(QStringLiteral("Renamed %1 clips: %2…").arg(n).arg(renamedAt(0)));
        return;
    }
    case SelectionAction::applyEffect:
    case SelectionAction::applyColorGrade:
    case SelectionAction::setLabel:
    case SelectionAction::exportAll: return;
    }
}

} // namespace oryn
