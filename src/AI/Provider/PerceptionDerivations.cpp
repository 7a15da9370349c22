// The builder's derivations over values already measured: pacing, scenes and
// their summaries, beats, speakers and subject tracks. No media access.

#include "AI/Provider/PerceptionGraphBuilder.h"

#include "Core/Engine/Analysis/SceneMoodInference.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"

#include <algorithm>
#include <cmath>

namespace oryn::PerceptionGraphBuilder {

namespace {

// Keeps the storyline's own order. scorePacing does not care about order, and extractBeats sorts
// the result itself.
QList<Clip> nonGapClips(const Timeline& timeline)
{
    QList<Clip> clips;
    for (const Clip& clip : timeline.primaryStoryline)
        if (!ClipKind::isGap(clip.type))
            clips.append(clip);
    return clips;
}

// Mean of what `value` reads from each item. An empty list gives 0, so callers need no division
// guard of their own.
template <class T, class Value>
double meanOf(const QList<T>& items, Value value)
{
    if (items.isEmpty())
        return 0.0;
    double sum = 0;
    for (const T& item : items)
        sum += value(item);
    return sum / double(items.size());
}

} // namespace

// Scores how even the clip lengths are, through their coefficient of variation (standard deviation
// over mean). Lengths of 30 and 90 frames have mean 60 and deviation 30, so cv is 0.5 and the
// score is 1 − 0.2 / 1.2, about 0.83. Fewer than two clips have nothing to vary and score 1.
double scorePacing(const Timeline& timeline)
{
    const QList<Clip> clips = nonGapClips(timeline);
    if (clips.size() < 2)
        return 1.0;
    const double mean = meanOf(clips, [](const Clip& c) { return double(c.durationFrames); });
    // The mean is the divisor below, so clips without length get a middling score instead of a
    // division by zero.
    if (mean <= 0)
        return 0.5;
    const double variance = meanOf(clips, [&](const Clip& c) {
        const double d = double(c.durationFrames) - mean;
        return d * d;
    });
    const double cv = std::sqrt(variance) / mean;
    // A cv up to 0.3 keeps the full score, and 1.5 or more gives 0.
    return std::clamp(1.0 - (cv - 0.3) / 1.2, 0.0, 1.0);
}

// Builds one line of phrases in a fixed order: light, tone, subjects, motion, sound, with the mood
// in front. Middle values of tone, subjects and motion add no phrase, while light always adds one.
// `index` is used only to name a scene without shots, counted from 1.
QString sceneSummary(const QList<PerceptionShot>& shots, qsizetype index, SceneMood mood)
{
    if (shots.isEmpty())
        return QStringLiteral("Scene %1").arg(index + 1);
    const double n = double(shots.size());
    // Share of shots passing a test. The comparisons with 0.6 are strict: three dark shots of five
    // are not enough, four are.
    const auto share = [&](auto test) { return double(std::count_if(shots.begin(), shots.end(), test)) / n; };
    QStringList phrases;
    if (share([](const PerceptionShot& s) { return s.luminanceBand == LuminanceBand::dark; }) > 0.6)
        phrases << QStringLiteral("Low-light");
    else if (share([](const PerceptionShot& s) {
                 return s.luminanceBand == LuminanceBand::highmid || s.luminanceBand == LuminanceBand::bright;
             })
             > 0.6)
        phrases << QStringLiteral("Bright");
    else
        phrases << QStringLiteral("Mixed lighting");

    // Warmth runs from −1 (cool) to 1 (warm); the tone thresholds are on 0…1.
    const double warmth = (meanOf(shots, [](const PerceptionShot& s) { return s.dominantWarmth; }) + 1.0) / 2.0;
    // In the shots' own −1…1 scale these limits are a mean above 0.3 for warm and below −0.3 for
    // cool.
    if (warmth > 0.65)
        phrases << QStringLiteral("warm tones");
    else if (warmth < 0.35)
        phrases << QStringLiteral("cool tones");

    const double density = meanOf(shots, [](const PerceptionShot& s) { return s.subjectDensity; });
    if (density > 0.25)
        phrases << QStringLiteral("close subjects");
    else if (density > 0.08)
        phrases << QStringLiteral("subjects in frame");

    const double motion = meanOf(shots, [](const PerceptionShot& s) { return s.motionLevel; });
    if (motion > 0.5)
        phrases << QStringLiteral("high motion");
    else if (motion < 0.1)
        phrases << QStringLiteral("static");

    // One shot with sound is enough to add a sound phrase, but the level is averaged over all
    // shots of the scene. Shots at −18 and −60 average −39 and read as ambient audio.
    if (std::any_of(shots.begin(), shots.end(), [](const PerceptionShot& s) { return s.audioPresent; })) {
        const double level = meanOf(shots, [](const PerceptionShot& s) { return s.audioRMS; });
        phrases << (level > -20 ? QStringLiteral("dialogue") : QStringLiteral("ambient audio"));
    }

    QString prefix;
    // Calm and neutral scenes leave the prefix empty, so their summary starts with the light
    // phrase.
    switch (mood) {
    case SceneMood::melancholic: prefix = QStringLiteral("Melancholic — "); break;
    case SceneMood::tense: prefix = QStringLiteral("Tense — "); break;
    case SceneMood::energetic: prefix = QStringLiteral("Energetic scene — "); break;
    case SceneMood::calm:
    case SceneMood::neutral: break;
    }
    return prefix + phrases.join(QStringLiteral(", "));
}

// Cuts the shot list into consecutive runs, so every shot lands in exactly one scene. Shots must
// come in start order, because each is compared only with the one before it.
QList<PerceptionScene> groupScenes(const QList<PerceptionShot>& shots, const QList<Clip>& /*clips*/)
{
    QList<PerceptionScene> scenes;
    if (shots.isEmpty())
        return scenes;
    qsizetype first = 0;
    // Closes the run from `first` to `last`, both included. The mood is inferred first because the
    // summary needs it, and the number is read before the append so that ids count from 0. The
    // caller moves `first` on afterwards.
    auto finish = [&](qsizetype last) {
        const QList<PerceptionShot> group = shots.mid(first, last - first + 1);
        const SceneMood mood = SceneMoodInference::infer(group);
        const qsizetype k = scenes.size();
        scenes.append(PerceptionScene{QStringLiteral("scene_%1").arg(k), group.first().startFrame,
                                      group.last().endFrame, sceneSummary(group, k, mood), rawValue(mood)});
    };
    for (qsizetype n = 1; n < shots.size(); ++n) {
        // The tag describes the change at the shot's own start, so the tagged shot opens the new
        // scene and the one before it ends the old.
        const bool cut = shots[n].tags.contains(QStringLiteral("hard_cut"));
        // A hole of 30 frames stays within the scene and 31 splits it: after an end at 100, a
        // start at 130 continues and one at 131 does not.
        const bool gap = shots[n].startFrame - shots[n - 1].endFrame >= 31;
        if (cut || gap) {
            finish(n - 1);
            first = n;
        }
    }
    // The loop closes a run only when the next one begins, so the last is closed here. The early
    // return for no shots keeps this index valid.
    finish(shots.size() - 1);
    return scenes;
}

// Collects a beat for each clip start, for the middle of each long clip and for each timeline
// marker, then merges them by frame. Strengths rank cuts (1.0) over markers (0.8) over midpoints
// (0.5).
QList<PerceptionBeat> extractBeats(const Timeline& timeline, double fps)
{
    QList<Clip> clips = nonGapClips(timeline);
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    // In frames: 72 at 24 fps. A clip of exactly that length gets no midpoint, since the test
    // below is strict. Rates under 1 count as 1.
    const qint64 threeSeconds = qint64(std::max(fps, 1.0) * 3.0);
    QList<PerceptionBeat> beats;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips[i];
        beats.append({QStringLiteral("beat_cut_%1").arg(i), clip.timelineStartFrame, QStringLiteral("cut"), 1.0});
        if (clip.durationFrames > threeSeconds)
            beats.append({QStringLiteral("beat_mid_%1").arg(i), clip.timelineStartFrame + clip.durationFrames / 2,
                          QStringLiteral("midpoint"), 0.5});
    }
    for (const Marker& marker : timeline.markers)
        beats.append({QStringLiteral("beat_marker_") + marker.id, marker.frame, QStringLiteral("marker"), 0.8});
    // Stable, so on a shared frame the beats made from clips stay ahead of markers.
    std::stable_sort(beats.begin(), beats.end(),
                     [](const PerceptionBeat& a, const PerceptionBeat& b) { return a.frame < b.frame; });
    return beats;
}

// Estimates speakers from pauses alone, not from voices: words are joined into turns, the number
// of turns sets the number of speakers, and the turns are dealt out in rotation. Words must be in
// time order. The fixed 0.55 is the confidence given to speakers and segments alike.
QList<PerceptionSpeaker> deriveSpeakers(const QList<TranscriptWord>& words, const QList<Clip>& clips, double fps)
{
    QList<PerceptionSpeaker> speakers;
    if (words.isEmpty())
        return speakers;
    // The longest silence within a turn, 36 frames at 30 fps; a gap of 37 starts a new turn.
    const qint64 pause = qint64(std::max(fps, 1.0) * 1.2);
    struct Turn {
        qint64 start = 0;
        qint64 end = 0;
    };
    // Seeded with the first word, so `turns.last()` in the loop always exists.
    QList<Turn> turns{{words.first().startFrame, words.first().endFrame}};
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (words[i].startFrame - words[i - 1].endFrame > pause)
            turns.append({words[i].startFrame, words[i].endFrame});
        else
            turns.last().end = words[i].endFrame;
    }
    const qsizetype t = turns.size();
    // Up to 4 turns make one speaker, 5 to 8 two, and 9 or more three, which stays within the
    // letters below.
    const int count = t <= 4 ? 1 : (t <= 8 ? 2 : 3);
    static constexpr const char* kLetters[] = {"A", "B", "C", "D"};
    for (int s = 0; s < count; ++s) {
        const QString letter = QString::fromLatin1(kLetters[s]);
        speakers.append(PerceptionSpeaker{QStringLiteral("speaker-") + letter.toLower(),
                                          QStringLiteral("Speaker ") + letter,
                                          0.55,
                                          {},
                                          std::nullopt,
                                          std::nullopt});
    }
    for (qsizetype j = 0; j < t; ++j) {
        const Turn& turn = turns[j];
        std::optional<QString> clipID;
        for (const Clip& clip : clips) {
            // The end is exclusive, so a turn starting on the border of two adjoining clips
            // belongs to the later one. A turn that starts outside every clip keeps an empty clip
            // id.
            if (clip.timelineStartFrame <= turn.start && turn.start < clip.timelineStartFrame + clip.durationFrames) {
                clipID = clip.id;
                break;
            }
        }
        // With 5 turns and 2 speakers, A gets turns 0, 2 and 4 and B gets 1 and 3.
        speakers[j % count].segments.append(
            SpeakerSegment{QStringLiteral("seg-%1").arg(j), turn.start, turn.end, 0.55, clipID});
    }
    return speakers;
}

// Links subjects into tracks greedily: the earliest untracked subject seeds a track, then later
// ones of the same kind join if they are near its latest position. Works on a sorted copy, so the
// returned order can differ from the input's.
std::pair<QList<PerceptionSubject>, QList<PerceptionSubjectTrack>>
buildSubjectTracks(const QList<PerceptionSubject>& input)
{
    QList<PerceptionSubject> subjects = input;
    std::stable_sort(subjects.begin(), subjects.end(), [](const PerceptionSubject& a, const PerceptionSubject& b) {
        return a.startFrame < b.startFrame;
    });
    using Kind = PerceptionTrackKind;
    // The kind is read from the id's prefix, so renaming ids where subjects are made changes how
    // they are tracked.
    const auto kindOf = [](const PerceptionSubject& s) {
        if (s.id.startsWith(QStringLiteral("face")))
            return Kind::face;
        if (s.id.startsWith(QStringLiteral("human")))
            return Kind::body;
        return Kind::object;
    };
    QList<PerceptionSubjectTrack> tracks;
    int c = 0;
    for (qsizetype i = 0; i < subjects.size(); ++i) {
        // Taken by an earlier seed, or already tracked in the input; either way it neither seeds
        // nor joins a track here.
        if (subjects[i].trackID)
            continue;
        const QString trackID = QStringLiteral("track-%1").arg(c, 3, 10, QLatin1Char('0'));
        // This reference and `other` below stay valid because the list is not resized while tracks
        // are built.
        PerceptionSubject& seed = subjects[i];
        const Kind kind = kindOf(seed);
        seed.trackID = trackID;
        QList<QString> ids{seed.id};
        double anchorX = seed.normalizedCenterX, anchorY = seed.normalizedCenterY;
        qint64 lastSeen = seed.endFrame;
        double confidence = seed.confidence;
        for (qsizetype j = i + 1; j < subjects.size(); ++j) {
            PerceptionSubject& other = subjects[j];
            if (other.trackID || kindOf(other) != kind)
                continue;
            // The distance is to the last member joined, not to the seed, so a track can follow
            // movement. Centres at x 0.30, 0.45 and 0.60 on one height form one track, though the
            // ends are 0.30 apart.
            if (std::hypot(other.normalizedCenterX - anchorX, other.normalizedCenterY - anchorY) <= 0.18) {
                other.trackID = trackID;
                ids.append(other.id);
                anchorX = other.normalizedCenterX;
                anchorY = other.normalizedCenterY;
                // The list is sorted by start only, so a later member may end before an earlier
                // one.
                lastSeen = std::max(lastSeen, other.endFrame);
                confidence += other.confidence;
            }
        }
        const QString label = kind == Kind::face ? QStringLiteral("Person")
            : kind == Kind::body                 ? QStringLiteral("Subject")
                                                 : QStringLiteral("Object");
        // The seed has the earliest start of its track thanks to the sort. Ids count from 0 and
        // labels from 1 across all kinds: if track-000 is "Person 1", an object seeded next is
        // "Object 2".
        tracks.append(PerceptionSubjectTrack{trackID, label + QStringLiteral(" %1").arg(c + 1), kind,
                                             subjects[i].startFrame, lastSeen, ids, confidence / double(ids.size())});
        ++c;
    }
    return {subjects, tracks};
}

} // namespace oryn::PerceptionGraphBuilder
