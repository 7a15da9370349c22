// A clip that nests a timeline (a compound clip, a synchronized clip) sounds as
// the mix of its clips through its own sound settings, as an ordinary clip sounds
// its file through them. Every setting a user can give a clip (each sound effect
// the mix treats and each audio row of the effects browser, each speed of the clip
// menu including Reverse Clip, fades, pan, volume and its keyframes, channels,
// polarity) on a compound of one clip sounds, sample for sample, as that clip
// un-nested with the same setting; on a compound of two overlapping clips a fade
// and a limiter treat the two clips' mix as one sound (as a clip whose file is that
// mix), not each clip on its own. Nested in nested, down to the deepest nesting the
// picture path draws, the settings of every level apply. Read backwards or on a
// speed ramp, the nested clips' own effects run on as they do forwards. Real
// generated files, read through the mix's own file sources, in playback's blocks.

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/SpeedKeyframe.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"
#include "MixTestTimeline.h"
#include "TimelineCanvas/ClipContextMenu.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

namespace oryn {
namespace {

using test::MediaFixtures;

/// Both sounds pass the same treatment on the same samples; only soxr's and the
/// effects' float rounding of one identical input could differ, and does not.
constexpr float kNestedTolerance = 1e-6f;
constexpr qint64 kClipIn = 15; ///< where the clips start in their files (frames)
constexpr qint64 kClipFrames = 75; ///< to the files' end: no media read past the clip on either side
constexpr qint64 kBlock = 1024; ///< samples rendered at a time

MediaFixtures& nestedSoundFixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// Three seconds whose level swells and falls on each side, so dynamics act on it.
QString swellingTones()
{
    return nestedSoundFixtures().expressionWav(
        QStringLiteral("nested_sound_swell"),
        QStringLiteral(
            "0.6*sin(2*PI*440*t)*(0.55+0.45*sin(2*PI*1.3*t))|0.4*sin(2*PI*660*t)*(0.55-0.45*sin(2*PI*0.9*t))"),
        3);
}

/// Another three seconds: a lower tone with a beat, for the second clip of a mix.
QString beatingTones()
{
    return nestedSoundFixtures().expressionWav(
        QStringLiteral("nested_sound_beat"),
        QStringLiteral("0.5*sin(2*PI*220*t)*abs(sin(2*PI*2*t))|0.5*sin(2*PI*330*t)*abs(cos(2*PI*3*t))"), 3);
}

using Setting = std::function<void(Clip&)>;

struct SettingRow {
    QString name;
    Setting apply;
};

Effect effectOf(const EffectType& type, const QMap<QString, CodableValue>& parameters = {})
{
    Effect e;
    e.id = QStringLiteral("fx-") + type.name();
    e.type = type;
    e.parameters = parameters;
    return e;
}

/// Values that make a treatment act where its defaults leave the sound as it is.
QMap<QString, CodableValue> actingParameters(const EffectType& type)
{
    const auto number = [](const char* key, double v) {
        return QMap<QString, CodableValue>{{QString::fromLatin1(key), CodableValue(v)}};
    };
    if (type == EffectTypeName::audioGain || type == EffectTypeName::audioNormalize)
        return number("gainDB", -7.5);
    if (type == EffectTypeName::gainStaging)
        return number("gainAdjustDB", 4.0);
    if (type == EffectTypeName::audioLimiter)
        return number("ceiling", -12.0);
    if (type == EffectTypeName::audioDuck)
        return number("duckDB", -9.0);
    if (type == EffectTypeName::compressor)
        return {{QStringLiteral("enabled"), CodableValue(true)},
                {QStringLiteral("threshold"), CodableValue(-30.0)},
                {QStringLiteral("ratio"), CodableValue(6.0)}};
    if (type == EffectTypeName::pitchShift)
        return number("semitones", 3.0);
    return {};
}

void addEffect(Clip& clip, const Effect& effect)
{
    clip.editDetails().effects.append(effect);
}

/// Every sound setting of a clip the user reaches, generated from where they are
/// reached: the mix's sound treatments and the browser's audio rows, the clip
/// menu's speeds, and the audio inspector's level, pan, fade and channel controls.
QList<SettingRow> clipSoundSettings()
{
    QList<SettingRow> rows;
    for (const EffectType& type : AudioEffectRegistry::shared().types())
        rows.append({QStringLiteral("effect ") + type.name(),
                     [type](Clip& c) { addEffect(c, effectOf(type, actingParameters(type))); }});
    for (const EffectEntry& entry : EffectsBrowserCatalogue::catalog()) {
        if (entry.tab != EffectBrowserTab::audio)
            continue;
        if (const auto action = EffectsBrowserCatalogue::action(entry.id);
            action && action->kind == EffectBrowserAction::Kind::audioEffect) {
            const Effect effect = effectOf(action->effectType, action->parameters);
            rows.append({QStringLiteral("browser row ") + entry.name, [effect](Clip& c) { addEffect(c, effect); }});
        }
    }
    Clip probe = test::soundClip(QStringLiteral("probe"), NLEClipType::audio, 0, 60, QStringLiteral("a"));
    std::function<void(const QList<ClipMenuEntry>&)> walk = [&](const QList<ClipMenuEntry>& entries) {
        for (const ClipMenuEntry& e : entries) {
            walk(e.children);
            if (!e.action || e.action->kind != ClipContextAction::Kind::setSpeed)
                continue;
            const double speed = e.action->number;
            rows.append({QStringLiteral("speed ") + e.title,
                         [speed](Clip& c) { SetClipSpeedCommand::applyTo(c, speed, false); }});
        }
    };
    walk(ClipContextMenu::build(probe, ClipMenuContext{}));
    const auto audio = [](const char* name, std::function<void(AudioSettings&)> set) {
        return SettingRow{QString::fromLatin1(name), [set](Clip& c) { set(c.editDetails().audio); }};
    };
    rows.append(audio("volume 0.4", [](AudioSettings& a) { a.volume = 0.4; }));
    rows.append(audio("volume 1.8", [](AudioSettings& a) { a.volume = 1.8; }));
    rows.append(audio("pan left", [](AudioSettings& a) { a.pan = -0.6; }));
    rows.append(audio("pan right", [](AudioSettings& a) { a.pan = 0.7; }));
    rows.append(audio("fade in", [](AudioSettings& a) { a.fadeInFrames = 20; }));
    rows.append(audio("fade out", [](AudioSettings& a) { a.fadeOutFrames = 25; }));
    rows.append(audio("volume keyframes", [](AudioSettings& a) {
        a.volumeKeyframes = {{QStringLiteral("k1"), 5, 1.0, VolumeKeyframe::KeyframeCurve::linear},
                             {QStringLiteral("k2"), 40, 0.2, VolumeKeyframe::KeyframeCurve::smooth},
                             {QStringLiteral("k3"), 60, 0.9, VolumeKeyframe::KeyframeCurve::linear}};
    }));
    for (const char* config : {"mono", "left", "right", "swap", "left_only", "right_only"}) {
        const QString c = QString::fromLatin1(config);
        rows.append({QStringLiteral("channels ") + c, [c](Clip& clip) { clip.editDetails().audio.channelConfig = c; }});
    }
    rows.append(audio("polarity inverted", [](AudioSettings& a) { a.phaseInverted = true; }));
    return rows;
}

Clip fileClip(const QString& id, const QString& asset, qint64 start, qint64 frames, qint64 in = kClipIn)
{
    Clip c = test::soundClip(id, NLEClipType::audio, start, frames, asset);
    c.sourceInFrame = in;
    c.sourceOutFrame = in + frames;
    return c;
}

/// A compound clip over [0, frames) of the nested timeline `nestedID`, as New
/// Compound Clip makes it.
Clip compoundClip(const QString& id, const QString& nestedID, qint64 frames)
{
    Clip c;
    c.id = id;
    c.name = id;
    c.type = NLEClipType::compound;
    c.durationFrames = frames;
    c.sourceInFrame = 0;
    c.sourceOutFrame = frames;
    c.editDetails().compoundTimelineId = nestedID;
    return c;
}

Timeline timelineOf(const QString& id, QList<Clip> storyline, QList<Clip> connectedClips = {})
{
    Timeline t;
    t.id = id;
    t.name = id;
    t.frameRate = 30;
    for (Clip& c : storyline)
        t.primaryStoryline.append(c);
    for (Clip& c : connectedClips)
        t.connectedClips.append(test::connected(c));
    return t;
}

struct Heard {
    QList<float> sound;
    QStringList notProcessed;
};

/// The timeline's whole mix from its files (`sources` given: from memory).
Heard heardOf(const Timeline& timeline, const QMap<QString, Timeline>& nested = {},
              const TimelineAudioMix::SourceFactory& sources = {})
{
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.assetPaths = {{QStringLiteral("a"), swellingTones()}, {QStringLiteral("b"), beatingTones()}};
    input.nested = nested;
    if (sources) {
        input.sources = sources;
        input.assetPaths = {{QStringLiteral("mixed"), QStringLiteral("mixed")}};
    }
    auto mix = TimelineAudioMix::make(std::move(input));
    if (!mix)
        return {};
    const qint64 frames = (*mix)->frameCount();
    // In blocks as playback and the export render, not in one read.
    QList<float> sound;
    for (qint64 at = 0; at < frames; at += kBlock)
        sound += test::renderMix(**mix, at, std::min<qint64>(kBlock, frames - at));
    return {sound, (*mix)->report().notProcessedEffects};
}

/// The largest difference of two sounds, the shorter one heard as silence past its end.
float largestDifference(const QList<float>& a, const QList<float>& b)
{
    float most = 0;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        most = std::max(most, std::abs((i < a.size() ? a[i] : 0.0f) - (i < b.size() ? b[i] : 0.0f)));
    return most;
}

double energyOf(const QList<float>& s)
{
    double e = 0;
    for (const float v : s)
        e += double(v) * double(v);
    return e;
}

TEST(NestedClipSound, EverySettingOnACompoundOfOneClipSoundsAsOnTheClipUnNested)
{
    const QList<SettingRow> rows = clipSoundSettings();
    // Every source of settings gave rows: effects, browser rows, the menu's speeds.
    ASSERT_GE(std::count_if(rows.begin(), rows.end(),
                            [](const SettingRow& r) { return r.name.startsWith(QLatin1String("effect ")); }),
              10);
    ASSERT_GE(std::count_if(rows.begin(), rows.end(),
                            [](const SettingRow& r) { return r.name.startsWith(QLatin1String("browser")); }),
              5);
    ASSERT_GE(std::count_if(rows.begin(), rows.end(),
                            [](const SettingRow& r) { return r.name.startsWith(QLatin1String("speed")); }),
              6);
    for (const SettingRow& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        Clip plain = fileClip(QStringLiteral("c"), QStringLiteral("a"), 0, kClipFrames);
        const QMap<QString, Timeline> nested{{QStringLiteral("N"), timelineOf(QStringLiteral("N"), {plain})}};
        Clip compound = compoundClip(QStringLiteral("k"), QStringLiteral("N"), kClipFrames);
        row.apply(plain);
        row.apply(compound);
        const Heard unNested = heardOf(timelineOf(QStringLiteral("T"), {plain}));
        const Heard asCompound = heardOf(timelineOf(QStringLiteral("T"), {compound}), nested);
        ASSERT_FALSE(unNested.sound.isEmpty());
        EXPECT_EQ(asCompound.sound.size(), unNested.sound.size());
        EXPECT_LE(largestDifference(asCompound.sound, unNested.sound), kNestedTolerance);
        // An effect the mix passes through is reported for the compound as for the clip.
        EXPECT_EQ(asCompound.notProcessed.size(), unNested.notProcessed.size());
    }
}

/// Two clips that overlap inside a compound clip: one on the storyline, a second
/// file connected over its middle.
QMap<QString, Timeline> twoClipCompound()
{
    return {{QStringLiteral("N"),
             timelineOf(QStringLiteral("N"), {fileClip(QStringLiteral("c1"), QStringLiteral("a"), 0, 60)},
                        {fileClip(QStringLiteral("c2"), QStringLiteral("b"), 20, 30, 40)})}};
}

/// The compound "k" of the nested timeline "N" with a setting, heard; and a clip
/// whose file is the mix of N's clips (`fromMix`) with the same setting, heard,
/// which it must sound as.
template <typename Source>
std::pair<Heard, Heard> compoundAndItsMix(const SettingRow& row, const QMap<QString, Timeline>& nested,
                                          const Source& fromMix)
{
    Clip compound = compoundClip(QStringLiteral("k"), QStringLiteral("N"), 60);
    Clip ofTheMix = test::soundClip(QStringLiteral("m"), NLEClipType::audio, 0, 60, QStringLiteral("mixed"));
    row.apply(compound);
    row.apply(ofTheMix);
    return {heardOf(timelineOf(QStringLiteral("T"), {compound}), nested),
            heardOf(timelineOf(QStringLiteral("T"), {ofTheMix}), {}, fromMix)};
}

// A compound read backwards (reversed) or in jumps (a speed ramp), rendered in the
// blocks playback renders, hears its clips' own stateful effects (a reverb) run on
// as they run forwards: as a clip whose file is the mix of its clips.
TEST(NestedClipSound, ACompoundReadBackwardsOrOnARampKeepsItsClipsEffectsRunningOn)
{
    QMap<QString, Timeline> nested = twoClipCompound();
    addEffect(nested[QStringLiteral("N")].primaryStoryline[0], effectOf(EffectTypeName::audioReverb));
    const QList<float> inner = heardOf(nested.value(QStringLiteral("N"))).sound;
    const auto fromMix = [inner](const QString&) {
        return std::unique_ptr<AudioClipSource>(std::make_unique<MemoryAudioClipSource>(inner));
    };
    const QList<SettingRow> rows{
        {QStringLiteral("reversed"), [](Clip& c) { SetClipSpeedCommand::applyTo(c, -1.0, false); }},
        {QStringLiteral("a speed ramp"), [](Clip& c) {
             SpeedKeyframe slow, fast;
             slow.timelineOffset = 0;
             slow.velocity = 0.5;
             fast.timelineOffset = 30;
             fast.velocity = 1.5;
             fast.ease = true;
             c.editDetails().speedKeyframes = {slow, fast};
         }}};
    for (const SettingRow& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const auto [asCompound, expected] = compoundAndItsMix(row, nested, fromMix);
        ASSERT_FALSE(expected.sound.isEmpty());
        EXPECT_LE(largestDifference(asCompound.sound, expected.sound), 1e-5f);
    }
}

TEST(NestedClipSound, ACompoundsSettingTreatsTheMixOfItsClipsAsOneSound)
{
    const QMap<QString, Timeline> nested = twoClipCompound();
    // The mix of the two clips, as the file of one clip.
    const QList<float> inner = heardOf(nested.value(QStringLiteral("N"))).sound;
    ASSERT_FALSE(inner.isEmpty());
    const auto fromMix = [inner](const QString&) {
        return std::unique_ptr<AudioClipSource>(std::make_unique<MemoryAudioClipSource>(inner));
    };
    const QList<SettingRow> rows{
        {QStringLiteral("a fade in and out each longer than a clip"),
         [](Clip& c) {
             c.editDetails().audio.fadeInFrames = 35;
             c.editDetails().audio.fadeOutFrames = 45;
         }},
        {QStringLiteral("a limiter well below the peaks"),
         [](Clip& c) {
             addEffect(c, effectOf(EffectTypeName::audioLimiter, {{QStringLiteral("ceiling"), CodableValue(-14.0)}}));
         }},
        {QStringLiteral("a compressor from the browser, then twice the speed"), [](Clip& c) {
             const auto action = EffectsBrowserCatalogue::action(EffectTypeName::compressor.name());
             ASSERT_TRUE(action);
             addEffect(c, effectOf(action->effectType, action->parameters));
             SetClipSpeedCommand::applyTo(c, 2.0, false);
         }}};
    for (const SettingRow& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const auto [asCompound, expected] = compoundAndItsMix(row, nested, fromMix);
        ASSERT_FALSE(expected.sound.isEmpty());
        EXPECT_LE(largestDifference(asCompound.sound, expected.sound), 1e-5f);
        // Each clip treated on its own sounds otherwise: the fixture tells the two apart.
        Timeline each = nested.value(QStringLiteral("N"));
        row.apply(each.primaryStoryline[0]);
        row.apply(each.connectedClips[0]);
        if (!row.name.contains(QStringLiteral("speed"))) {
            EXPECT_GT(largestDifference(heardOf(each).sound, expected.sound), 0.01f);
        }
    }
}

TEST(NestedClipSound, NestedInNestedEveryLevelsSettingsApplyDownToTheDeepestNestingDrawn)
{
    // Level 0 of the chain is the compound in the timeline; level `depth` holds the clip.
    const auto chain = [](int depth, const std::function<void(Clip&, int)>& atLevel) {
        QMap<QString, Timeline> nested;
        Clip inner = fileClip(QStringLiteral("c"), QStringLiteral("a"), 0, kClipFrames);
        for (int level = depth; level >= 1; --level) {
            const QString id = QStringLiteral("N%1").arg(level);
            nested.insert(id, timelineOf(id, {inner}));
            inner = compoundClip(QStringLiteral("k%1").arg(level), id, kClipFrames);
            atLevel(inner, level - 1);
        }
        return std::pair(timelineOf(QStringLiteral("T"), {inner}), nested);
    };
    // Each level halves the level once and fades in over a longer stretch.
    const auto settings = [](Clip& c, int level) {
        c.editDetails().audio.volume = 0.5 + 0.1 * level;
        c.editDetails().audio.fadeInFrames = 5 * (level + 1);
    };
    for (const int depth : {1, 2, NestedTimelines::kMaxDepth}) {
        SCOPED_TRACE(depth);
        const auto [timeline, nested] = chain(depth, settings);
        const Heard heard = heardOf(timeline, nested);
        // The same as the clip through every level's gain, innermost first.
        Timeline expected =
            timelineOf(QStringLiteral("T"), {fileClip(QStringLiteral("c"), QStringLiteral("a"), 0, kClipFrames)});
        const Heard plain = heardOf(expected);
        ASSERT_EQ(heard.sound.size(), plain.sound.size());
        QList<float> through = plain.sound;
        for (int level = depth - 1; level >= 0; --level) {
            const qint64 fade = 5 * (level + 1) * test::kSamplesPerFrame;
            for (qsizetype i = 0; i < through.size(); ++i) {
                const qint64 sample = i / 2;
                const double g = (0.5 + 0.1 * level) * (sample < fade ? double(sample) / double(fade) : 1.0);
                through[i] = float(double(through[i]) * g);
            }
        }
        EXPECT_LE(largestDifference(heard.sound, through), 1e-5f);
    }
    // One level deeper than drawn is neither drawn nor heard.
    const auto [tooDeep, nested] = chain(NestedTimelines::kMaxDepth + 1, settings);
    EXPECT_EQ(energyOf(heardOf(tooDeep, nested).sound), 0.0);
}

TEST(NestedClipSound, NestedClipsOfEachRoleKeepTheirRoleThroughTheCompound)
{
    // A compound of dialogue and music: a stem of each role holds that role's clip,
    // treated by the compound's own setting.
    QMap<QString, Timeline> nested = twoClipCompound();
    nested[QStringLiteral("N")].connectedClips[0].editDetails().audio.role = QStringLiteral("music");
    Clip compound = compoundClip(QStringLiteral("k"), QStringLiteral("N"), 60);
    compound.editDetails().audio.volume = 0.5;
    const Timeline timeline = timelineOf(QStringLiteral("T"), {compound});
    for (const QString& role : {QStringLiteral("dialogue"), QStringLiteral("music")}) {
        SCOPED_TRACE(role.toStdString());
        TimelineAudioMix::Input input;
        input.timeline = &timeline;
        input.assetPaths = {{QStringLiteral("a"), swellingTones()}, {QStringLiteral("b"), beatingTones()}};
        input.nested = nested;
        input.settings.onlyRoles = QSet<QString>{role};
        auto mix = TimelineAudioMix::make(std::move(input));
        ASSERT_TRUE(mix);
        const QList<float> stem = test::renderMix(**mix, 0, 60 * test::kSamplesPerFrame);
        Clip alone = role == QStringLiteral("music") ? nested.value(QStringLiteral("N")).connectedClips[0]
                                                     : nested.value(QStringLiteral("N")).primaryStoryline[0];
        alone.editDetails().audio.volume = 0.5;
        const QList<float> expected =
            heardOf(role == QStringLiteral("music") ? timelineOf(QStringLiteral("T"), {}, {alone})
                                                    : timelineOf(QStringLiteral("T"), {alone}))
                .sound;
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_LE(largestDifference(stem, expected), 1e-5f);
    }
    EXPECT_EQ(TimelineAudioMix::soundingEndFrame(timeline, {{QStringLiteral("a"), swellingTones()}}, nested), 60);
    EXPECT_EQ(TimelineAudioMix::soundingEndFrame(timeline, {{QStringLiteral("a"), swellingTones()}}), 0);
}

// The mixdown, and the loudness pass an export is brought to its target by, hear a
// compound through its own settings as the mix and the movie do.
TEST(NestedClipSound, TheMixdownAndTheExportsLoudnessPassHearTheCompoundsOwnSettings)
{
    const QMap<QString, Timeline> nested = twoClipCompound();
    Clip compound = compoundClip(QStringLiteral("k"), QStringLiteral("N"), 60);
    compound.editDetails().audio.volume = 0.35;
    Timeline flat = nested.value(QStringLiteral("N"));
    flat.primaryStoryline[0].editDetails().audio.volume = 0.35;
    flat.connectedClips[0].editDetails().audio.volume = 0.35;
    const auto request = [](const Timeline& timeline, const QMap<QString, Timeline>& nestedTimelines) {
        AudioMixdownRequest r;
        r.timeline = timeline;
        r.nested = nestedTimelines;
        r.assetPaths = {{QStringLiteral("a"), swellingTones()}, {QStringLiteral("b"), beatingTones()}};
        return r;
    };
    const std::atomic<bool> notCancelled{false};
    const auto asCompound =
        AudioMixdown::measureFullMix(request(timelineOf(QStringLiteral("T"), {compound}), nested), notCancelled);
    const auto unNested = AudioMixdown::measureFullMix(request(flat, {}), notCancelled);
    ASSERT_TRUE(asCompound && unNested);
    EXPECT_GT(unNested->integratedLUFS, -40.0);
    EXPECT_NEAR(asCompound->integratedLUFS, unNested->integratedLUFS, 1e-6);
    EXPECT_NEAR(asCompound->truePeakDBFS, unNested->truePeakDBFS, 1e-6);
}

} // namespace
} // namespace oryn
