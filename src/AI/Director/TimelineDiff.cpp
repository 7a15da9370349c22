#include "AI/Director/TimelineDiff.h"

#include "AI/Director/DirectorShots.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

/// The index of the first entry of each id.
template <class T, class Id>
QHash<QString, qsizetype> firstIndex(const QList<T>& list, Id id)
{
    QHash<QString, qsizetype> index;
    index.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!index.contains(list[i].*id))
            index.insert(list[i].*id, i);
    return index;
}

qint64 difference(qint64 a, qint64 b)
{
    qint64 d = 0;
    if (__builtin_sub_overflow(a, b, &d))
        return a > b ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return d;
}

qint64 lengthOf(const ClipSnapshot& clip)
{
    return difference(clip.endFrame, clip.startFrame);
}

QString n(qint64 value)
{
    return QString::number(value);
}

QString arrowed(qint64 older, qint64 newer)
{
    return n(older) + QStringLiteral(" → ") + n(newer);
}

/// Ids in the order of their entries' start frames, then by id.
struct Placed {
    qint64 position;
    QString id;
    qsizetype index;
    bool operator<(const Placed& other) const
    {
        return position != other.position ? position < other.position : id < other.id;
    }
};

QList<ClipChange> keptClipChanges(const ClipSnapshot& a, const ClipSnapshot& b)
{
    QList<ClipChange> changes;
    const auto change = [&](ClipChangeType type, QString details) {
        changes.append({newId(), b.clipID, type, std::move(details), a, b});
    };
    if (b.startFrame != a.startFrame) {
        const qint64 d = difference(b.startFrame, a.startFrame);
        change(ClipChangeType::moved,
               QStringLiteral("Moved %1 by %2 frames")
                   .arg(d > 0 ? QStringLiteral("forward") : QStringLiteral("backward"),
                        QString::number(d < 0 ? -static_cast<quint64>(d) : quint64(d))));
    }
    if (!(a.inPoint == b.inPoint && a.outPoint == b.outPoint && lengthOf(a) == lengthOf(b))) {
        const qint64 d = difference(lengthOf(b), lengthOf(a));
        change(ClipChangeType::trimmed,
               QStringLiteral("Duration %1 by %2 frames")
                   .arg(d > 0 ? QStringLiteral("extended") : QStringLiteral("shortened"),
                        QString::number(d < 0 ? -static_cast<quint64>(d) : quint64(d))));
    }
    if (std::abs(a.speed - b.speed) > 0.01)
        change(ClipChangeType::retimed,
               QStringLiteral("Speed changed from %1% to %2%")
                   .arg(DirectorShots::fixed(a.speed * 100, 1), DirectorShots::fixed(b.speed * 100, 1)));
    if (b.layer != a.layer)
        change(ClipChangeType::relayered,
               QStringLiteral("Moved from layer %1 to layer %2").arg(n(a.layer), n(b.layer)));
    return changes;
}

qint64 averageLength(const QList<ClipSnapshot>& clips)
{
    if (clips.isEmpty())
        return 0;
    __int128 sum = 0;
    for (const ClipSnapshot& clip : clips)
        sum += static_cast<__int128>(clip.endFrame) - static_cast<__int128>(clip.startFrame);
    return static_cast<qint64>(sum / clips.size());
}

QSet<qint64> layersOf(const QList<ClipSnapshot>& clips)
{
    QSet<qint64> layers;
    for (const ClipSnapshot& clip : clips)
        layers.insert(clip.layer);
    return layers;
}

qint64 audioClips(const QList<ClipSnapshot>& clips)
{
    return std::count_if(clips.cbegin(), clips.cend(), [](const ClipSnapshot& c) { return c.layer < 0; });
}

qint64 colorEffects(const QList<EffectSnapshot>& effects)
{
    return std::count_if(effects.cbegin(), effects.cend(), [](const EffectSnapshot& e) {
        return e.effectType.contains(QLatin1String("color")) || e.effectType.contains(QLatin1String("grade"))
            || e.effectType.contains(QLatin1String("lut"));
    });
}

QList<StructuralChange> structuralChangesOf(const TimelineSnapshot& older, const TimelineSnapshot& newer,
                                            double percent)
{
    QList<StructuralChange> changes;
    const auto add = [&](StructuralChangeType type, QString description, double magnitude) {
        changes.append({newId(), type, std::move(description), std::isfinite(magnitude) ? magnitude : 1.0});
    };
    const qint64 d = difference(newer.totalDurationFrames, older.totalDurationFrames);
    if (d != 0)
        add(StructuralChangeType::durationChange,
            QStringLiteral("Timeline duration %1 by %2 frames (%3%)")
                .arg(d > 0 ? QStringLiteral("increased") : QStringLiteral("decreased"),
                     QString::number(d < 0 ? -static_cast<quint64>(d) : quint64(d)),
                     DirectorShots::fixed(std::abs(percent), 1)),
            std::min(std::abs(percent) / 50, 1.0));

    const qint64 a = averageLength(older.clips);
    const qint64 b = averageLength(newer.clips);
    if (a >= 1) {
        const double c = (static_cast<double>(b) - static_cast<double>(a)) / static_cast<double>(a);
        if (std::abs(c) > 0.1)
            add(StructuralChangeType::pacingShift,
                c > 0 ? QStringLiteral("Average clip duration increased — pacing is slower")
                      : QStringLiteral("Average clip duration decreased — pacing is faster"),
                std::min(std::abs(c), 1.0));
    }

    const QSet<qint64> olderLayers = layersOf(older.clips);
    const QSet<qint64> newerLayers = layersOf(newer.clips);
    if (olderLayers != newerLayers)
        add(StructuralChangeType::layerReorganize,
            QStringLiteral("Layer structure changed: %1 active layers")
                .arg(arrowed(olderLayers.size(), newerLayers.size())),
            0.5);

    const qint64 olderAudio = audioClips(older.clips);
    const qint64 newerAudio = audioClips(newer.clips);
    if (olderAudio != newerAudio)
        add(StructuralChangeType::audioRemix,
            QStringLiteral("Audio tracks changed: %1 audio clips").arg(arrowed(olderAudio, newerAudio)),
            std::min(std::abs(static_cast<double>(newerAudio - olderAudio)) / 5, 1.0));

    const qint64 olderColor = colorEffects(older.effects);
    const qint64 newerColor = colorEffects(newer.effects);
    if (olderColor != newerColor)
        add(StructuralChangeType::colorRegrade,
            QStringLiteral("Color grading changed: %1 color effects").arg(arrowed(olderColor, newerColor)),
            std::min(std::abs(static_cast<double>(newerColor - olderColor)) / 3, 1.0));
    return changes;
}

/// Where an effect sits on the timeline: the start of the clip that holds it in the
/// same snapshot, or the latest frame when that clip is missing.
qint64 effectPosition(const EffectSnapshot& effect, const QList<ClipSnapshot>& clips,
                      const QHash<QString, qsizetype>& clipIndex)
{
    const auto it = clipIndex.constFind(effect.clipID);
    return it == clipIndex.cend() ? std::numeric_limits<qint64>::max() : clips[*it].startFrame;
}

} // namespace

TimelineDiff TimelineDiff::between(const TimelineSnapshot& older, const TimelineSnapshot& newer)
{
    TimelineDiff diff;
    diff.id = newId();
    diff.fromVersion = older;
    diff.toVersion = newer;
    TimelineDiffSummary& summary = diff.summary;

    const auto olderClips = firstIndex(older.clips, &ClipSnapshot::clipID);
    const auto newerClips = firstIndex(newer.clips, &ClipSnapshot::clipID);
    QList<Placed> added;
    QList<Placed> kept;
    for (auto it = newerClips.cbegin(); it != newerClips.cend(); ++it) {
        const Placed placed{newer.clips[it.value()].startFrame, it.key(), it.value()};
        (olderClips.contains(it.key()) ? kept : added).append(placed);
    }
    QList<Placed> removed;
    for (auto it = olderClips.cbegin(); it != olderClips.cend(); ++it)
        if (!newerClips.contains(it.key()))
            removed.append({older.clips[it.value()].startFrame, it.key(), it.value()});
    std::sort(added.begin(), added.end());
    std::sort(removed.begin(), removed.end());
    std::sort(kept.begin(), kept.end());

    for (const Placed& p : std::as_const(added)) {
        const ClipSnapshot& clip = newer.clips[p.index];
        diff.clipChanges.append(
            {newId(), clip.clipID, ClipChangeType::added,
             QStringLiteral("New clip on layer %1 at frame %2").arg(n(clip.layer), n(clip.startFrame)), std::nullopt,
             clip});
    }
    for (const Placed& p : std::as_const(removed)) {
        const ClipSnapshot& clip = older.clips[p.index];
        diff.clipChanges.append(
            {newId(), clip.clipID, ClipChangeType::removed,
             QStringLiteral("Removed from layer %1 (was at frame %2)").arg(n(clip.layer), n(clip.startFrame)), clip,
             std::nullopt});
    }
    for (const Placed& p : std::as_const(kept))
        diff.clipChanges.append(keptClipChanges(older.clips[olderClips.value(p.id)], newer.clips[p.index]));
    summary.clipsAdded = added.size();
    summary.clipsRemoved = removed.size();

    const auto olderEffects = firstIndex(older.effects, &EffectSnapshot::effectID);
    const auto newerEffects = firstIndex(newer.effects, &EffectSnapshot::effectID);
    QList<Placed> addedEffects;
    QList<Placed> keptEffects;
    for (auto it = newerEffects.cbegin(); it != newerEffects.cend(); ++it) {
        if (olderEffects.contains(it.key())) {
            const qsizetype a = olderEffects.value(it.key());
            keptEffects.append({effectPosition(older.effects[a], older.clips, olderClips), it.key(), a});
        } else {
            addedEffects.append(
                {effectPosition(newer.effects[it.value()], newer.clips, newerClips), it.key(), it.value()});
        }
    }
    QList<Placed> removedEffects;
    for (auto it = olderEffects.cbegin(); it != olderEffects.cend(); ++it)
        if (!newerEffects.contains(it.key()))
            removedEffects.append(
                {effectPosition(older.effects[it.value()], older.clips, olderClips), it.key(), it.value()});
    std::sort(addedEffects.begin(), addedEffects.end());
    std::sort(removedEffects.begin(), removedEffects.end());
    std::sort(keptEffects.begin(), keptEffects.end());

    const auto whole = [&diff](const EffectSnapshot& e, EffectChangeType type) {
        diff.effectChanges.append({newId(), e.effectID, e.clipID, type, e.effectType, {}});
    };
    for (const Placed& p : std::as_const(addedEffects))
        whole(newer.effects[p.index], EffectChangeType::added);
    for (const Placed& p : std::as_const(removedEffects))
        whole(older.effects[p.index], EffectChangeType::removed);
    for (const Placed& p : std::as_const(keptEffects)) {
        const EffectSnapshot& a = older.effects[p.index];
        const EffectSnapshot& b = newer.effects[newerEffects.value(p.id)];
        QList<EffectParameterChange> parameters;
        // Both maps are sorted by key: walk them together.
        auto ia = a.parameters.cbegin();
        auto ib = b.parameters.cbegin();
        while (ia != a.parameters.cend() || ib != b.parameters.cend()) {
            if (ib == b.parameters.cend() || (ia != a.parameters.cend() && ia.key() < ib.key())) {
                parameters.append({newId(), ia.key(), ia.value(), std::nullopt});
                ++ia;
            } else if (ia == a.parameters.cend() || ib.key() < ia.key()) {
                parameters.append({newId(), ib.key(), std::nullopt, ib.value()});
                ++ib;
            } else {
                if (ia.value() != ib.value())
                    parameters.append({newId(), ia.key(), ia.value(), ib.value()});
                ++ia;
                ++ib;
            }
        }
        if (!parameters.isEmpty())
            diff.effectChanges.append(
                {newId(), a.effectID, a.clipID, EffectChangeType::modified, a.effectType, std::move(parameters)});
    }

    for (const ClipChange& change : std::as_const(diff.clipChanges)) {
        summary.clipsMoved += change.changeType == ClipChangeType::moved ? 1 : 0;
        summary.clipsTrimmed += change.changeType == ClipChangeType::trimmed ? 1 : 0;
    }
    for (const EffectChange& change : std::as_const(diff.effectChanges)) {
        summary.effectsAdded += change.changeType == EffectChangeType::added ? 1 : 0;
        summary.effectsRemoved += change.changeType == EffectChangeType::removed ? 1 : 0;
        summary.effectsModified += change.changeType == EffectChangeType::modified ? 1 : 0;
    }
    summary.durationDelta = difference(newer.totalDurationFrames, older.totalDurationFrames);
    summary.durationDeltaPercent = older.totalDurationFrames < 1
        ? 0.0
        : static_cast<double>(summary.durationDelta) / static_cast<double>(older.totalDurationFrames) * 100;
    const qsizetype size = older.clips.size() + older.effects.size();
    const double changes = static_cast<double>(diff.clipChanges.size() + diff.effectChanges.size());
    summary.overallChangeMagnitude = std::min(changes / static_cast<double>(size < 2 ? 1 : size), 1.0);
    diff.structuralChanges = structuralChangesOf(older, newer, summary.durationDeltaPercent);
    return diff;
}

} // namespace oryn
