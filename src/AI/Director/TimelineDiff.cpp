#include "AI/Director/TimelineDiff.h"

#include "AI/Director/DirectorShots.h"

#include "Core/Models/Clip.h"
#include "Core/Models/ClipIdTable.h"

#include <QRandomGenerator>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

/// A fresh random (version 4) identifier. Its bits come from the process's seeded
/// generator rather than one system call each, since a diff of a long timeline
/// makes tens of thousands of them.
QString newId()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    QUuid uuid(words[0], quint16(words[1]), quint16(words[1] >> 16), uchar(words[2]), uchar(words[2] >> 8),
               uchar(words[2] >> 16), uchar(words[2] >> 24), uchar(words[3]), uchar(words[3] >> 8),
               uchar(words[3] >> 16), uchar(words[3] >> 24));
    uuid.data3 = quint16((uuid.data3 & 0x0FFF) | 0x4000);
    uuid.data4[0] = uchar((uuid.data4[0] & 0x3F) | 0x80);
    return uuid.toString(QUuid::WithoutBraces);
}

/// The index of the first entry of each id, and which entries are those first ones.
template <class T>
struct FirstEntries {
    ClipIdTable<qsizetype> index;
    std::vector<char> isFirst;

    FirstEntries(const QList<T>& list, QString T::*id)
        : index(list.size())
        , isFirst(size_t(list.size()), 0)
    {
        for (qsizetype i = 0; i < list.size(); ++i)
            isFirst[size_t(i)] = index.insert(list[i].*id, i) ? 1 : 0;
    }
    qsizetype find(QStringView id) const
    {
        const qsizetype* found = index.find(id);
        return found ? *found : -1;
    }
};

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

/// Ids in the order of their entries' start frames, then by id. `index` is the
/// entry's own index, `partner` that of the same id in the other snapshot.
struct Placed {
    qint64 position;
    QStringView id;
    qsizetype index;
    qsizetype partner = -1;
    bool operator<(const Placed& other) const
    {
        return position != other.position ? position < other.position : id < other.id;
    }
};

void keptClipChanges(const ClipSnapshot& a, const ClipSnapshot& b, QList<ClipChange>& changes)
{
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

/// Where each effect sits on the timeline: the start of the clip that holds it in the
/// same snapshot (the latest frame when that clip is missing). Effects follow their
/// clips in a captured snapshot, so most are placed by walking both lists together.
std::vector<qint64> effectPositions(const TimelineSnapshot& snapshot, const FirstEntries<ClipSnapshot>& clips)
{
    std::vector<qint64> positions(size_t(snapshot.effects.size()), std::numeric_limits<qint64>::max());
    qsizetype clip = 0;
    qint64 leftInClip = snapshot.clips.isEmpty() ? 0 : snapshot.clips[0].effectCount;
    for (qsizetype e = 0; e < snapshot.effects.size(); ++e) {
        while (leftInClip <= 0 && clip + 1 < snapshot.clips.size())
            leftInClip = snapshot.clips[++clip].effectCount;
        const EffectSnapshot& effect = snapshot.effects[e];
        if (clip < snapshot.clips.size() && sameId(snapshot.clips[clip].clipID, effect.clipID)) {
            positions[size_t(e)] = snapshot.clips[clip].startFrame;
        } else if (const qsizetype owner = clips.find(effect.clipID); owner >= 0) {
            positions[size_t(e)] = snapshot.clips[owner].startFrame;
        }
        --leftInClip;
    }
    return positions;
}

} // namespace

TimelineDiff TimelineDiff::between(const TimelineSnapshot& older, const TimelineSnapshot& newer)
{
    TimelineDiff diff;
    diff.id = newId();
    diff.fromVersion = older;
    diff.toVersion = newer;
    TimelineDiffSummary& summary = diff.summary;

    const FirstEntries<ClipSnapshot> olderClips(older.clips, &ClipSnapshot::clipID);
    const FirstEntries<ClipSnapshot> newerClips(newer.clips, &ClipSnapshot::clipID);
    QList<Placed> added;
    QList<Placed> kept;
    kept.reserve(newer.clips.size());
    for (qsizetype i = 0; i < newer.clips.size(); ++i) {
        if (!newerClips.isFirst[size_t(i)])
            continue;
        const ClipSnapshot& clip = newer.clips[i];
        const qsizetype partner = olderClips.find(clip.clipID);
        (partner >= 0 ? kept : added).append({clip.startFrame, clip.clipID, i, partner});
    }
    QList<Placed> removed;
    for (qsizetype i = 0; i < older.clips.size(); ++i)
        if (olderClips.isFirst[size_t(i)] && newerClips.find(older.clips[i].clipID) < 0)
            removed.append({older.clips[i].startFrame, older.clips[i].clipID, i});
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
        keptClipChanges(older.clips[p.partner], newer.clips[p.index], diff.clipChanges);
    summary.clipsAdded = added.size();
    summary.clipsRemoved = removed.size();

    const FirstEntries<EffectSnapshot> olderEffects(older.effects, &EffectSnapshot::effectID);
    const FirstEntries<EffectSnapshot> newerEffects(newer.effects, &EffectSnapshot::effectID);
    const std::vector<qint64> olderPositions = effectPositions(older, olderClips);
    const std::vector<qint64> newerPositions = effectPositions(newer, newerClips);
    QList<Placed> addedEffects;
    QList<Placed> keptEffects;
    keptEffects.reserve(newer.effects.size());
    for (qsizetype i = 0; i < newer.effects.size(); ++i) {
        if (!newerEffects.isFirst[size_t(i)])
            continue;
        const EffectSnapshot& effect = newer.effects[i];
        const qsizetype a = olderEffects.find(effect.effectID);
        if (a >= 0)
            keptEffects.append({olderPositions[size_t(a)], effect.effectID, a, i});
        else
            addedEffects.append({newerPositions[size_t(i)], effect.effectID, i});
    }
    QList<Placed> removedEffects;
    for (qsizetype i = 0; i < older.effects.size(); ++i)
        if (olderEffects.isFirst[size_t(i)] && newerEffects.find(older.effects[i].effectID) < 0)
            removedEffects.append({olderPositions[size_t(i)], older.effects[i].effectID, i});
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
        const EffectSnapshot& b = newer.effects[p.partner];
        if (a.parameters == b.parameters)
            continue;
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
