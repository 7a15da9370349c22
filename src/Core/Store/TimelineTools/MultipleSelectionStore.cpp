#include "Core/Store/TimelineTools/MultipleSelectionStore.h"

#include "Core/Engine/Timeline/AddEffectCommand.h"
#include "Core/Engine/Timeline/DetachAudioCommand.h"
#include "Core/Engine/Timeline/RenameClipCommand.h"
#include "Core/Engine/Timeline/SetClipColorLabelCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/Color/ClipColorLabel.h"
#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/GradePresetEdits.h"
#include "Core/Store/Inspector/VideoGradeValues.h"
#include "Platform/Foundation/CountText.h"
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

// "1 clip", "3 clips".
QString clipCount(qsizetype n)
{
    return CountText::of(n, u"clip");
}

// Whether the clip shows a picture an effect or a grade can change.
bool hasPicture(const Clip& clip)
{
    return !ClipKind::isAudio(clip.type) && !ClipKind::isGap(clip.type);
}

// Whether the clip is heard through the mix.
bool hasSound(const Clip& clip)
{
    return ClipKind::isVideo(clip.type) || ClipKind::isAudio(clip.type) || ClipKind::isCompound(clip.type)
        || ClipKind::isMulticam(clip.type);
}

} // namespace

std::optional<qint64> MultipleSelectionStore::parseDuration(const QString& text, double rate)
{
    const QString trimmed = text.trimmed();
    const qsizetype colons = trimmed.count(u':');
    if (colons != 2 && colons != 3)
        return std::nullopt;
    const QString full = colons == 2 ? trimmed + QStringLiteral(":00") : trimmed;
    const auto frames = Timecode::parse(full, TimecodeFormat::hmsf, Timecode::editorRate(rate));
    if (!frames || *frames <= 0 || full.contains(u';') || full.contains(u'.'))
        return std::nullopt;
    return frames;
}

std::optional<QString> MultipleSelectionStore::durationRefusal(const QString& text, double rate)
{
    const QString trimmed = text.trimmed();
    const QStringList fields = trimmed.split(u':');
    // "HH:MM:SS" has no frames: its last two fields are minutes and seconds.
    if (fields.size() == 3) {
        for (const QString& field : {fields[1], fields[2]}) {
            bool ok = false;
            if (field.toLongLong(&ok) > 59 && ok)
                return QStringLiteral("%1 is not a duration: minutes and seconds run 00 to 59.").arg(trimmed);
        }
        return std::nullopt;
    }
    if (fields.size() != 4)
        return std::nullopt;
    return Timecode::entryRefusal(trimmed, Timecode::editorRate(rate));
}

MultipleSelectionStore::MultipleSelectionStore(EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_presets(ColorGradePresetStore::forDefaults(store.defaults()))
{
    if (!effectChoices().isEmpty())
        effectID = effectChoices().first().id;
    connect(&m_store, &EditorStore::selectedClipIDsChanged, this, &MultipleSelectionStore::rebuild);
    connect(&m_store, &EditorStore::mutationCountChanged, this, &MultipleSelectionStore::rebuild);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &MultipleSelectionStore::rebuild);
    rebuild();
}

MultipleSelectionStore::~MultipleSelectionStore() = default;

void MultipleSelectionStore::setClipExports(ClipExports exports)
{
    m_exports = std::move(exports);
    Q_EMIT changed();
}

const QList<SelectionChoice>& MultipleSelectionStore::effectChoices()
{
    static const QList<SelectionChoice> choices = [] {
        QList<SelectionChoice> out;
        for (const EffectEntry& entry : EffectsBrowserCatalogue::catalog()) {
            const auto action = EffectsBrowserCatalogue::action(entry.id);
            if (action
                && (action->kind == EffectBrowserAction::Kind::videoEffect
                    || action->kind == EffectBrowserAction::Kind::audioEffect))
                out.append({entry.id, entry.name});
        }
        return out;
    }();
    return choices;
}

QList<SelectionChoice> MultipleSelectionStore::gradeChoices() const
{
    QList<SelectionChoice> out;
    for (const ColorGradePreset& preset : m_presets->presets())
        out.append({preset.id, preset.name.isEmpty() ? QStringLiteral("Untitled Grade") : preset.name});
    return out;
}

const QList<SelectionChoice>& MultipleSelectionStore::labelChoices()
{
    static const QList<SelectionChoice> choices = [] {
        QList<SelectionChoice> out;
        for (const ClipColorLabel label : kAllClipColorLabels)
            out.append({clipColorLabelName(label), clipColorLabelName(label)});
        return out;
    }();
    return choices;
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
                if (!ClipKind::isGap(clip.type) && selected.contains(clip.id))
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
            clips.append({clip->id, clip->name, Timecode::readout(clip->durationFrames, rate, u"hh:mm:ss"), kind});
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

QString MultipleSelectionStore::unavailableReason(SelectionAction action) const
{
    if (action == SelectionAction::exportAll && !m_exports)
        return QStringLiteral("Export All needs the render queue, which this window has not been given.");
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
        if (const auto why = durationRefusal(newDuration, rateOf(*timeline))) {
            report(*why);
            return;
        }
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
        report(label + QStringLiteral(" applied to ") + CountText::of(n, u"clip"));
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
        report(label + QStringLiteral(" applied to ") + CountText::of(n, u"clip"));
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
        report(QStringLiteral("Detached audio from ") + CountText::of(videos.size(), u"clip"));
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
        report(QStringLiteral("Renamed %1: %2…").arg(CountText::of(n, u"clip")).arg(renamedAt(0)));
        return;
    }
    case SelectionAction::applyEffect: applyEffect(ids); return;
    case SelectionAction::applyColorGrade: applyColorGrade(ids); return;
    case SelectionAction::setLabel: setLabel(ids); return;
    case SelectionAction::exportAll: exportAll(ids); return;
    }
}

void MultipleSelectionStore::applyEffect(const QList<QString>& ids)
{
    const auto entry = EffectsBrowserCatalogue::entry(effectID);
    const auto action = EffectsBrowserCatalogue::action(effectID);
    if (!entry || !action
        || (action->kind != EffectBrowserAction::Kind::videoEffect
            && action->kind != EffectBrowserAction::Kind::audioEffect)) {
        report(QStringLiteral("Choose an effect to apply."));
        return;
    }
    const bool picture = action->kind == EffectBrowserAction::Kind::videoEffect;
    const auto timeline = m_store.currentTimeline();
    QList<QString> targets;
    for (const QString& id : ids)
        if (const Clip* clip = findClip(*timeline, id); clip && (picture ? hasPicture(*clip) : hasSound(*clip)))
            targets.append(id);
    const qsizetype left = ids.size() - targets.size();
    const QString kindLeft = picture ? QStringLiteral("no picture") : QStringLiteral("no sound");
    if (targets.isEmpty()) {
        report(QStringLiteral("%1 was not applied: the selected clips have %2.").arg(entry->name, kindLeft));
        return;
    }
    const QString name = QStringLiteral("Apply ") + entry->name;
    qsizetype applied = 0;
    m_store.editClips(
        targets,
        [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
            Effect effect;
            effect.id = newUuidString();
            effect.type = action->effectType;
            effect.parameters = action->parameters;
            ++applied;
            return std::make_shared<const AddEffectCommand>(t, id, effect);
        },
        name);
    QString text = QStringLiteral("Applied %1 to %2").arg(entry->name, clipCount(applied));
    if (left > 0)
        text += QStringLiteral("; %1 with %2 left as %3")
                    .arg(clipCount(left), kindLeft, CountText::verb(left, u"it was", u"they were"));
    report(text);
}

void MultipleSelectionStore::applyColorGrade(const QList<QString>& ids)
{
    const QList<ColorGradePreset>& presets = m_presets->presets();
    if (presets.isEmpty()) {
        report(QStringLiteral("No saved grades: save a grade preset from the Video inspector first."));
        return;
    }
    const ColorGradePreset* preset = &presets.first();
    for (const ColorGradePreset& p : presets)
        if (p.id == gradeID)
            preset = &p;
    const GradeParams& g = preset->grade;
    if (!GradePresetEdits::isFinite(g)) {
        report(QStringLiteral("That grade holds a value that is not a number; nothing was changed."));
        return;
    }
    const QString presetName = preset->name.isEmpty() ? QStringLiteral("Untitled Grade") : preset->name;
    const QString name = QStringLiteral("Apply Grade ") + presetName;
    qsizetype changedCount = 0;
    qsizetype noPicture = 0;
    m_store.editClips(
        ids,
        [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
            const Clip* clip = findClip(t, id);
            if (!clip || !hasPicture(*clip)) {
                ++noPicture;
                return nullptr;
            }
            const VideoGradeValues v = GradePresetEdits::withGrade(VideoGradeValues::stored(*clip), g);
            Timeline after = t;
            mutateClip(after, id, [&](Clip& c) { v.writeInto(c); });
            if (after == t)
                return nullptr;
            ++changedCount;
            return std::make_shared<const TimelineSnapshotCommand>(name, t, after, false);
        },
        name);
    if (changedCount == 0) {
        report(noPicture == ids.size()
                   ? QStringLiteral("Grade \u201C%1\u201D was not applied: the selected clips have no picture.")
                         .arg(presetName)
                   : QStringLiteral("The selected clips already have the grade \u201C%1\u201D.").arg(presetName));
        return;
    }
    report(QStringLiteral("Applied grade \u201C%1\u201D to %2").arg(presetName, clipCount(changedCount)));
}

void MultipleSelectionStore::setLabel(const QList<QString>& ids)
{
    const auto label = clipColorLabelFromName(labelName);
    if (!label) {
        report(QStringLiteral("Choose a label to set."));
        return;
    }
    const std::optional<QString> stored = storedClipColorLabel(*label);
    const auto timeline = m_store.currentTimeline();
    qsizetype changedCount = 0;
    for (const QString& id : ids)
        if (const Clip* clip = findClip(*timeline, id); clip && clip->details().colorLabel != stored)
            ++changedCount;
    const QString name =
        *label == ClipColorLabel::none ? QStringLiteral("Clear Label") : QStringLiteral("Set Label ") + labelName;
    if (changedCount == 0) {
        report(*label == ClipColorLabel::none
                   ? QStringLiteral("The selected clips have no label.")
                   : QStringLiteral("The selected clips are already labelled %1.").arg(labelName));
        return;
    }
    m_store.editClips(
        ids,
        [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
            const Clip* clip = findClip(t, id);
            if (!clip || clip->details().colorLabel == stored)
                return nullptr;
            return std::make_shared<const SetClipColorLabelCommand>(t, id, stored);
        },
        name);
    report(*label == ClipColorLabel::none ? QStringLiteral("Cleared the label of %1").arg(clipCount(changedCount))
                                          : QStringLiteral("Labelled %1 %2").arg(clipCount(changedCount), labelName));
}

void MultipleSelectionStore::exportAll(const QList<QString>& ids)
{
    const auto queued = m_exports(ids);
    if (!queued) {
        report(queued.error());
        return;
    }
    report(QStringLiteral("Queued %1 for export").arg(clipCount(*queued)));
}

} // namespace oryn
