/*
 * Renders one timeline of six clips twice, by the mix and by an ffmpeg filter graph, and requires
 * the two to agree to within -80 dB. A list of ParityClip values feeds both sides: toClip turns an
 * entry into a timeline clip, while clipChain and gainExpression write the same trim, speed, gain,
 * pan and delay as filter text. The bus level and the fade shape are told to the graph alone,
 * since the mix has to work them out from roles and overlaps. The sources hold float sound, so no
 * integer rounding enters the difference.
 */
#include "Core/Engine/Audio/TimelineAudioMix.h"

#include "MixTestTimeline.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <cstring>

namespace oryn {
namespace {

using test::kSamplesPerFrame;

// Built on first use and shared by the helpers below for the rest of the program.
test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// The expression gives one formula per channel, split by "|". A comma inside it must be escaped,
// or the lavfi parser takes it as the end of the filter.
QString floatWav(const char* name, const char* expression, int seconds)
{
    return fixtures().make(QString::fromLatin1(name), [=](const QString& out) {
        return test::MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             QStringLiteral("aevalsrc=%1:s=48000:d=%2").arg(QString::fromLatin1(expression)).arg(seconds), "-c:a",
             "pcm_f32le", "-f", "wav", out});
    });
}

// Left and right carry different tones, 180 and 270 Hz, so swapped sides would show up in the
// residual.
QString videoWithSound()
{
    return fixtures().make(QStringLiteral("mix_parity_video.mkv"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x64:rate=30:duration=6", "-f",
                                            "lavfi", "-i",
                                            "aevalsrc=0.25*sin(2*PI*180*t)|0.25*sin(2*PI*270*t):s=48000:d=6", "-c:v",
                                            "mpeg4", "-c:a", "pcm_f32le", "-f", "matroska", out});
    });
}

/// One clip as the test describes it to both renderers.
struct ParityClip {
    QString id;
    int input = 0; ///< the ffmpeg input (and asset) it plays
    bool connectedClip = false;
    NLEClipType type = NLEClipType::audio;
    QString role = QStringLiteral("dialogue");
    // Counted in frames: start on the timeline, sourceIn in the file, and duration on the timeline
    // even when the speed is not 1.
    qint64 start = 0, duration = 0, sourceIn = 0;
    double volume = 1, pan = 0, speed = 1;
    bool inverted = false;
    qint64 fadeIn = 0, fadeOut = 0;
    // Frames count from the clip's start; gainExpression joins the keys by straight lines,
    // whatever curve they name.
    QList<VolumeKeyframe> keys;
    // What the mix decides and the reference graph must be told.
    bool fadeInEqualPower = false, fadeOutEqualPower = false;
    // Level of the bus the role feeds. It goes into the graph's gain only; toClip does not pass it
    // on.
    double busGain = 1;
};

// Seventeen significant digits bring a double back exactly, so printing the numbers into the graph
// adds no error.
QString num(double v)
{
    return QString::number(v, 'g', 17);
}

// The clip's gain as an aeval expression of the sample index n inside the clip.
QString gainExpression(const ParityClip& c)
{
    const double length = double(c.duration * kSamplesPerFrame);
    // Inverted polarity is simply a negative constant gain.
    QString g = num(c.volume * c.busGain * (c.inverted ? -1 : 1));
    QList<VolumeKeyframe> keys;
    for (const VolumeKeyframe& k : c.keys) {
        if (std::isfinite(k.volume))
            keys.append(k);
    }
    // Keys may be stored in any order, but the envelope below needs them rising. The values that
    // are not finite are already gone, so the neighbours of a dropped key are joined directly.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    if (!keys.isEmpty()) {
        const QString f = QStringLiteral("(n/%1)").arg(kSamplesPerFrame);
        // The nested ifs grow from the last key backwards, with the last level as the innermost
        // value. For keys 1.0 at frame 0 and 0.5 at frame 40, frame 20 gives 1 - 0.5 * 20 / 40 =
        // 0.75, and from frame 40 on the level stays at 0.5.
        QString env = num(keys.last().volume);
        for (qsizetype i = keys.size() - 1; i > 0; --i) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            env = QStringLiteral("if(lt(%1,%2),%3+(%4)*(%1-%5)/%6,%7)")
                      .arg(f, num(double(b.frame)), num(a.volume), num(b.volume - a.volume), num(double(a.frame)),
                           num(double(b.frame - a.frame)), env);
        }
        // Outermost test: up to the first key its level is held, so the first line is not extended
        // backwards.
        env = QStringLiteral("if(lte(%1,%2),%3,%4)")
                  .arg(f, num(double(keys.first().frame)), num(keys.first().volume), env);
        g += QStringLiteral("*(") + env + QStringLiteral(")");
    }
    // x runs from 0 (silent) to 1 (full). Halfway, the linear shape gives 0.5 and the equal-power
    // one about 0.707.
    const auto shape = [](const QString& x, bool equalPower) {
        return equalPower ? QStringLiteral("sin(%1*PI/2)").arg(x) : x;
    };
    if (c.fadeIn > 0) {
        const QString fi = num(double(c.fadeIn * kSamplesPerFrame));
        g += QStringLiteral("*if(lt(n,%1),%2,1)").arg(fi, shape(QStringLiteral("(n/%1)").arg(fi), c.fadeInEqualPower));
    }
    // The fade out counts down to the clip's end: x is 1 at its first sample and 1/fo, not 0, at
    // the clip's last one.
    if (c.fadeOut > 0) {
        const QString fo = num(double(c.fadeOut * kSamplesPerFrame));
        g += QStringLiteral("*if(gte(n,%1-%2),%3,1)")
                 .arg(num(length), fo, shape(QStringLiteral("((%1-n)/%2)").arg(num(length), fo), c.fadeOutEqualPower));
    }
    return g;
}

// The order of the filters matters: the gain is applied before the delay, because n in the gain
// expression must count from the clip's own first sample.
QString clipChain(const ParityClip& c, int index)
{
    const qint64 s = c.sourceIn * kSamplesPerFrame;
    const qint64 length = c.duration * kSamplesPerFrame;
    QString chain = QStringLiteral("[%1:a]").arg(c.input);
    if (c.speed == 1.0) {
        chain += QStringLiteral("atrim=start_sample=%1:end_sample=%2,asetpts=N/SR/TB,").arg(s).arg(s + length);
    } else {
        // The source runs on past the clip's end, as it does in the mix, then the
        // result is cut to the clip's length.
        const qint64 used = qint64(std::llround(double(length) * c.speed)) + 8000;
        // asetrate relabels the samples as 48000 * speed per second and aresample brings them back
        // to 48000, so the pitch rises with the speed. The 8000 extra source samples keep the
        // resampler fed up to the final cut.
        chain += QStringLiteral("atrim=start_sample=%1:end_sample=%2,asetpts=N/SR/TB,asetrate=%3,"
                                "aresample=48000:resampler=soxr,atrim=end_sample=%4,asetpts=N/SR/TB,")
                     .arg(s)
                     .arg(s + used)
                     .arg(qint64(48000 * c.speed))
                     .arg(length);
    }
    // Pan only turns down the far side: -0.3 leaves the left at 1 and the right at 0.7.
    const double panL = c.pan > 0 ? 1 - c.pan : 1, panR = c.pan < 0 ? 1 + c.pan : 1;
    const QString g = gainExpression(c);
    // Quoted: the expressions hold commas, which would otherwise end the filter.
    chain += QStringLiteral("aeval=exprs='val(0)*%1*%2|val(1)*%1*%3':c=same,").arg(g, num(panL), num(panR));
    // The S suffix makes the delay a sample count, which keeps the start exact, and all=1 applies
    // it to both channels.
    chain += QStringLiteral("adelay=delays=%1S:all=1[c%2]").arg(c.start * kSamplesPerFrame).arg(index);
    return chain;
}

Clip toClip(const ParityClip& p)
{
    Clip c = test::soundClip(p.id, p.type, p.start, p.duration, QStringLiteral("in%1").arg(p.input), p.role);
    c.sourceInFrame = p.sourceIn;
    AudioSettings& a = c.editDetails().audio;
    a.volume = p.volume;
    a.pan = p.pan;
    a.fadeInFrames = p.fadeIn;
    a.fadeOutFrames = p.fadeOut;
    a.volumeKeyframes = p.keys;
    if (p.inverted)
        a.phaseInverted = true;
    // A speed of 1 is left unset, so such clips reach the mix as ordinary ones.
    if (p.speed != 1.0)
        c.editDetails().speed = p.speed;
    return p.connectedClip ? test::connected(c) : c;
}

// Reads headerless 32-bit floats in the machine's own byte order. A file that can't be opened
// gives an empty list, and a trailing part of a float is dropped.
QList<float> readFloats(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QList<float> values(bytes.size() / qsizetype(sizeof(float)));
    std::memcpy(values.data(), bytes.constData(), size_t(values.size()) * sizeof(float));
    return values;
}

// Dialogue, music, clicks and a connected video clip with sound; overlaps, fades,
// volumes, pans, keyframes (stored unsorted, one not a number) and a 1.5x clip,
// rendered by the mix and by the same graph written for ffmpeg.
TEST(TimelineAudioMix, MatchesTheEquivalentFfmpegGraph)
{
    // The position in this list is the number ParityClip::input refers to.
    const QStringList inputs = {
        floatWav("mix_parity_dialogue.wav", "0.3*sin(2*PI*220*t)|0.2*sin(2*PI*330*t)", 8),
        floatWav("mix_parity_music.wav", "0.2*sin(2*PI*440*t)+0.1*sin(2*PI*660*t)|0.2*sin(2*PI*550*t)", 10),
        floatWav("mix_parity_clicks.wav",
                 "0.4*lt(mod(t\\,0.25)\\,0.01)*sin(2*PI*2000*t)|0.4*lt(mod(t\\,0.25)\\,0.01)*sin(2*PI*2000*t)", 6),
        videoWithSound(),
    };
    for (const QString& in : inputs)
        ASSERT_FALSE(in.isEmpty());
    using Curve = VolumeKeyframe::KeyframeCurve;
    QList<ParityClip> clips;
    {
        // Fades over frames 45 to 60, while the music sounds from 15 to 135.
        ParityClip d1{QStringLiteral("d1"), 0};
        d1.start = 0, d1.duration = 60, d1.volume = 0.8, d1.pan = -0.3, d1.fadeOut = 15;
        d1.fadeOutEqualPower = true; // the music plays under it
        // Follows d1 directly. Without its NaN key the level falls in a straight line from 1.0 to
        // 0.5 over 40 frames, then holds until the clip ends at 60.
        ParityClip d2{QStringLiteral("d2"), 0};
        d2.start = 60, d2.duration = 60, d2.sourceIn = 30;
        d2.keys = {{QStringLiteral("b"), 40, 0.5, Curve::linear},
                   {QStringLiteral("a"), 0, 1.0, Curve::linear},
                   {QStringLiteral("x"), 20, std::nan(""), Curve::linear}};
        ParityClip m{QStringLiteral("m"), 1, true};
        m.role = QStringLiteral("music"), m.start = 15, m.duration = 120, m.volume = 0.9, m.fadeIn = 15;
        m.fadeInEqualPower = true, m.busGain = 0.8;
        ParityClip c{QStringLiteral("c"), 2, true};
        c.role = QStringLiteral("effects"), c.start = 30, c.duration = 45, c.pan = 0.5, c.inverted = true;
        ParityClip v{QStringLiteral("v"), 3, true, NLEClipType::video};
        v.role = QStringLiteral("effects"), v.start = 90, v.duration = 30, v.volume = 0.7, v.fadeIn = 6;
        v.fadeInEqualPower = true;
        // Plays 60 source frames in 40. Its fade out covers frames 130 to 140 and the music stops
        // at 135, so an overlap with part of the fade is enough for the equal-power shape.
        ParityClip f{QStringLiteral("f"), 1, true};
        f.role = QStringLiteral("music"), f.start = 100, f.duration = 40, f.sourceIn = 60, f.speed = 1.5;
        f.fadeOut = 10, f.fadeOutEqualPower = true, f.busGain = 0.8;
        clips = {d1, d2, m, c, v, f};
    }
    Timeline timeline;
    timeline.frameRate = 30;
    QHash<QString, QString> paths;
    QStringList arguments;
    QStringList chains, labels;
    for (int i = 0; i < clips.size(); ++i) {
        const ParityClip& p = clips[i];
        (p.connectedClip ? timeline.connectedClips : timeline.primaryStoryline).append(toClip(p));
        paths.insert(QStringLiteral("in%1").arg(p.input), inputs[p.input]);
        chains.append(clipChain(ParityClip(p), i));
        labels.append(QStringLiteral("[c%1]").arg(i));
    }
    // One ffmpeg input per clip, in clip order, so each chain reads its own.
    QStringList graphInputs;
    for (int i = 0; i < clips.size(); ++i) {
        graphInputs << QStringLiteral("-i") << inputs[clips[i].input];
        // clipChain wrote the asset's number as the input, but here each clip has an input of its
        // own: d2 reads asset 0 as input 1. The anchor keeps the change to the leading label.
        chains[i].replace(QRegularExpression(QStringLiteral("^\\[\\d+:a\\]")), QStringLiteral("[%1:a]").arg(i));
    }
    // normalize=0 makes amix a plain sum; by default it would scale the inputs down.
    const QString graph = chains.join(QLatin1Char(';')) + QLatin1Char(';') + labels.join(QString())
        + QStringLiteral("amix=inputs=%1:normalize=0:duration=longest[out]").arg(clips.size());
    auto dir = test::makeTempDir();
    const QString reference = dir->filePath(QStringLiteral("reference.f32"));
    ASSERT_TRUE(test::MediaFixtures::ffmpeg(graphInputs
                                            + QStringList{"-filter_complex", graph, "-map", "[out]", "-f", "f32le",
                                                          "-ac", "2", "-ar", "48000", reference}));
    const QList<float> expected = readFloats(reference);

    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.assetPaths = paths;
    // The result wraps an owning pointer, hence the two dereferences below.
    auto made = TimelineAudioMix::make(std::move(input));
    ASSERT_TRUE(made.has_value());
    TimelineAudioMix& mix = **made;
    EXPECT_TRUE(mix.report().unreadableFiles.isEmpty());
    // The last clip to end is f, at 100 + 40 frames.
    EXPECT_EQ(mix.frameCount(), 140 * kSamplesPerFrame);
    const QList<float> actual = test::renderMix(mix, 0, mix.frameCount());
    // The reference may fall short by four floats, that is two stereo samples; the comparison then
    // covers the shared length.
    ASSERT_GE(expected.size(), actual.size() - 4);
    double sum = 0;
    const qsizetype n = std::min(expected.size(), actual.size());
    for (qsizetype i = 0; i < n; ++i) {
        const double diff = double(actual[i]) - double(expected[i]);
        sum += diff * diff;
    }
    // Mean square over both channels, so -80 dB is an RMS difference of 1e-4. The tiny addend
    // keeps the logarithm finite when the two are identical.
    const double residualDB = 10 * std::log10(sum / double(n) + 1e-30);
    EXPECT_LE(residualDB, -80.0);
    RecordProperty("residual_dBFS", QString::number(residualDB, 'f', 1).toStdString());
}

} // namespace
} // namespace oryn
