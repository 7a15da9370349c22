/*
 * Builds project documents from a seed number for the JSON tests. One Draw holds the random engine
 * and is handed by reference from the project to its timelines, clips and effect parameters, so
 * each value depends on all the draws before it. Adding, removing or moving a draw therefore
 * changes the rest of the document for that seed. randomProject gives the drawn part, and
 * projectWithEveryKindOfField takes that result and fills in the media assets and the remaining
 * timeline lists with fixed or default values.
 */
#pragma once

// Random documents drawn with fixed seeds: every optional left out or filled, odd
// strings, extreme integers and doubles of every size.

#include "Core/Models/Project/Project.h"
#include "support/StoredEffectType.h"

#include <limits>
#include <random>

namespace oryn::test {

// Wraps the one engine behind a document. Pass it by reference: a copy would repeat the same
// values from that point on, and the original would not move forward.
class Draw {
public:
    explicit Draw(unsigned seed)
        : m_engine(seed)
    {
    }
    qint64 integer(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(m_engine); }
    bool coin() { return integer(0, 1) == 1; }
    /// Mostly small frames, now and then one at the ends of the 64-bit range.
    qint64 frame()
    {
        // Ten equally likely outcomes: 0 gives the largest value, 1 the smallest, and the other
        // eight a frame from -10 to 100000. Sums of such frames can overflow, so they suit storage
        // tests rather than arithmetic.
        switch (integer(0, 9)) {
        case 0: return std::numeric_limits<qint64>::max();
        case 1: return std::numeric_limits<qint64>::min();
        default: return integer(-10, 100000);
        }
    }
    // Each result is finite, so a drawn document can be written as JSON. The ends are the largest
    // double and the smallest positive one, which need exact printing to read back equal.
    double real()
    {
        switch (integer(0, 5)) {
        case 0: return std::numeric_limits<double>::max();
        case 1: return std::numeric_limits<double>::denorm_min();
        case 2: return -0.5;
        default: return std::uniform_real_distribution<double>(-1e6, 1e6)(m_engine);
        }
    }
    QString text()
    {
        // The number after the piece means the text is never empty: the empty piece with 7 gives
        // just "7".
        static const QList<QString> pieces = {QStringLiteral("clip"),        QStringLiteral("\"quoted\""),
                                              QStringLiteral("line\nbreak"), QStringLiteral("\u00e9t\u00e9"),
                                              QStringLiteral("\U0001F3AC"),  QString(),
                                              QStringLiteral("\\")};
        return pieces.at(integer(0, pieces.size() - 1)) + QString::number(integer(0, 999));
    }
    // The value is drawn by the caller before the coin is tossed, so both outcomes use up the same
    // draws and the later fields do not shift.
    template <class T>
    std::optional<T> maybe(T value)
    {
        return coin() ? std::optional<T>(std::move(value)) : std::nullopt;
    }

private:
    std::mt19937 m_engine;
};

inline CodableValue parameter(Draw& d, int depth = 0)
{
    // Depths 0 and 1 may pick an array or object; from depth 2 on only the plain values 0 to 3 are
    // left. This bounds the recursion: a list in a list can hold only plain values.
    switch (d.integer(0, depth > 1 ? 3 : 5)) {
    case 0: return CodableValue(d.text());
    case 1: return CodableValue(d.integer(-5, 5) + 0.25); // never a whole number: that reads back as an integer
    case 2: return CodableValue(d.frame());
    case 3: return CodableValue(d.coin());
    case 4: return CodableValue(CodableValue::Array{parameter(d, depth + 1), parameter(d, depth + 1)});
    default: return CodableValue(CodableValue::Object{{d.text(), parameter(d, depth + 1)}});
    }
}

inline Clip randomClip(Draw& d, int index)
{
    Clip c;
    c.id = QStringLiteral("clip-%1").arg(index);
    c.assetId = d.maybe(d.text());
    // The cast checks nothing, so the drawn range has to stay within the values the enum declares.
    // The same holds for the other enum draws here.
    c.type = static_cast<NLEClipType>(d.integer(0, 8));
    c.name = d.text();
    c.timelineStartFrame = d.frame();
    c.durationFrames = d.frame();
    c.sourceInFrame = d.frame();
    c.sourceOutFrame = d.frame();
    c.layerIndex = d.integer(-3, 3);
    c.parentClipId = d.maybe(d.text());
    c.connectionFrame = d.maybe(d.frame());
    c.selected = d.coin();
    c.disabled = d.coin();
    for (qint64 e = d.integer(0, 2); e > 0; --e) {
        Effect effect;
        effect.id = d.text();
        effect.type = test::storedEffectType(d.text());
        effect.enabled = d.coin();
        effect.parameters.insert(d.text(), parameter(d));
        if (d.coin()) {
            Keyframe k;
            k.id = d.text();
            k.parameter = d.text();
            k.frame = d.frame();
            k.value = parameter(d);
            effect.keyframes.append(k);
        }
        c.editDetails().effects.append(effect);
    }
    c.editDetails().transform.positionX = d.real();
    c.editDetails().transform.scale = d.real();
    c.editDetails().transform.opacity = d.real();
    c.editDetails().transform.blendMode = d.text();
    c.editDetails().transform.cornerPinEnabled = d.coin();
    c.editDetails().audio.volume = d.real();
    c.editDetails().audio.pan = d.real();
    c.editDetails().audio.fadeInFrames = d.frame();
    c.editDetails().audio.role = d.text();
    if (d.coin())
        c.editDetails().audio.volumeKeyframes.append(VolumeKeyframe{d.text(), d.frame(), d.real()});
    c.editDetails().relationshipType = d.maybe(static_cast<ClipRelationshipType>(d.integer(0, 3)));
    c.editDetails().lanePriority = d.maybe(d.frame());
    c.editDetails().aiGenerated = d.maybe(d.coin());
    c.editDetails().semanticRole = d.maybe(d.text());
    c.editDetails().speed = d.maybe(d.real());
    c.editDetails().reversed = d.maybe(d.coin());
    c.editDetails().keywords = d.maybe(QList<QString>{d.text(), d.text()});
    c.editDetails().notes = d.maybe(d.text());
    c.editDetails().rating = d.maybe(d.frame());
    c.editDetails().compoundTimelineId = d.maybe(d.text());
    c.editDetails().retimerQuality = d.maybe(static_cast<RetimerQuality>(d.integer(0, 2)));
    if (d.coin()) {
        SpeedKeyframe k;
        k.timelineOffset = d.frame();
        k.velocity = d.real();
        c.editDetails().speedKeyframes.append(k);
    }
    return c;
}

inline Timeline randomTimeline(Draw& d, const QString& id)
{
    Timeline t;
    t.id = id;
    t.name = d.text();
    t.frameRate = d.real();
    t.durationFrames = d.frame();
    // Counting down, three clips become clip-3, clip-2, clip-1. Connected clips start at 101, so
    // ids stay distinct within a timeline, though they repeat in the next one.
    for (qint64 i = d.integer(0, 6); i > 0; --i)
        t.primaryStoryline.append(randomClip(d, int(i)));
    for (qint64 i = d.integer(0, 4); i > 0; --i)
        t.connectedClips.append(randomClip(d, int(100 + i)));
    for (qint64 i = d.integer(0, 3); i > 0; --i) {
        Marker m;
        m.id = d.text();
        m.frame = d.frame();
        m.name = d.text();
        m.color = d.text();
        m.targetClipId = d.maybe(d.text());
        m.kind = d.maybe(static_cast<MarkerKind>(d.integer(0, 4)));
        t.markers.append(m);
    }
    t.bpm = d.maybe(d.real());
    return t;
}

/// A project drawn from `seed`: one to three timelines, sometimes a compound one.
inline Project randomProject(unsigned seed)
{
    Draw d(seed);
    Project p;
    p.id = d.text();
    p.name = d.text();
    p.frameRate = d.real();
    p.width = d.frame();
    p.height = d.frame();
    p.colorSpace = d.text();
    // At least one timeline is drawn, which lets tests use timelines[0] and first() without a
    // check.
    for (qint64 i = d.integer(1, 3); i > 0; --i)
        p.timelines.append(randomTimeline(d, QStringLiteral("T%1").arg(i)));
    // The map key is fixed while the timeline's own id is drawn, so the two need not agree.
    if (d.coin())
        p.compoundTimelines = QMap<QString, Timeline>{{QStringLiteral("compound-1"), randomTimeline(d, d.text())}};
    p.notes = d.maybe(d.text());
    p.tags = d.maybe(QList<QString>{d.text()});
    return p;
}

/// A media asset with every field filled, some with text that needs escapes.
inline MediaAsset fullAsset(const QString& id)
{
    MediaAsset a;
    a.id = id;
    a.filePath = QStringLiteral("/media/shoot day/\"take\" 1.mov");
    a.name = QStringLiteral("take\t1 \u00e9");
    a.type = NLEMediaAssetType::audio;
    a.durationFrames = std::numeric_limits<qint64>::max();
    a.frameRate = 29.97;
    a.width = 3840;
    a.height = 2160;
    a.codec = QStringLiteral("h264");
    a.audioChannels = 6;
    a.thumbnailCacheKey = QStringLiteral("thumb/1");
    a.waveformCacheKey = QStringLiteral("wave/1");
    a.hasAudio = true;
    a.proxyFilePath = QStringLiteral("/proxies/take1.mov");
    a.useProxy = false;
    a.keywordRanges = {
        AssetKeywordRange{QStringLiteral("k1"), QStringLiteral("Interview"), 10, 50, QStringLiteral("red")}};
    a.ratingRanges = {AssetFavoriteRange{QStringLiteral("r1"), AssetRangeRating::favorite, 0, 24}};
    a.assetNotes = QStringLiteral("line\nbreak");
    a.assetRating = AssetRangeRating::rejected;
    a.assetKeywords = {QStringLiteral("one"), QStringLiteral("two")};
    // The time is given in UTC, so the stored instant does not depend on the machine's time zone.
    a.importedAt = IsoTimestamp{QDateTime(QDate(2024, 3, 1), QTime(12, 30, 5), Qt::UTC)};
    a.fileSize = 123456789;
    a.contentHash = QStringLiteral("abc123");
    return a;
}

/// The random project of `seed`, with media assets and every other list of its
/// timelines filled: every kind of field a project document holds.
inline Project projectWithEveryKindOfField(unsigned seed)
{
    // The random part is drawn first and nothing is drawn after it, so it equals randomProject for
    // the same seed.
    Project p = randomProject(seed);
    // A full asset beside a default one covers both filled and unset members.
    p.mediaAssets = {fullAsset(QStringLiteral("a1")), MediaAsset{}};
    // Only the main timelines are filled; a compound timeline keeps just what randomTimeline gave
    // it.
    for (Timeline& t : p.timelines) {
        t.syncGroups = {SyncGroup{}};
        t.protectedRanges = {ProtectedRange{}};
        t.transcript = QList<TranscriptWord>{TranscriptWord{}};
        t.auditionGroups = {AuditionGroup{}};
        t.multicamGroups = {MulticamClipGroup{}};
        t.captionLanes = QList<CaptionLane>{CaptionLane{}};
    }
    return p;
}

} // namespace oryn::test
