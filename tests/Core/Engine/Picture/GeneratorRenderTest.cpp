/*
 * Renders generator effects and checks the pixels, then does the same for the tone generator's
 * sound. Most picture tests go through the two generated() helpers, which look up an effect's
 * node, sample its parameters for one frame and run its kernel directly, with no timeline. One
 * test instead builds a timeline and compares its pictures with the direct result, and the last
 * one mixes an audio clip. The bars and the tone are measured against ffmpeg's own sources, so
 * those tests need a working ffmpeg.
 */
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Engine/Timeline/TimecodeEffectEdits.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Titles/CountdownLeaderSettings.h"
#include "support/FfmpegFilterFrame.h"
#include "support/StoredEffectType.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QFile>

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

const QStringList kTemplates{
    QStringLiteral("gen_solid"),    QStringLiteral("gen_gradient"),    QStringLiteral("gen_bars"),
    QStringLiteral("gen_white"),    QStringLiteral("gen_black"),       QStringLiteral("gen_countdown"),
    QStringLiteral("gen_slate"),    QStringLiteral("gen_noise"),       QStringLiteral("gen_caustic"),
    QStringLiteral("gen_cellular"), QStringLiteral("gen_clouds"),      QStringLiteral("gen_shapes"),
    QStringLiteral("gen_grid"),     QStringLiteral("countdown_leader")};

// The kernel gets an empty input list, because a generator makes its picture from its parameters
// and the context alone. An unknown type records a failure and returns a null image, so callers
// that need pixels should check the size first. EXPECT is used since gtest's ASSERT macros cannot
// return from a function with a result.
QImage generated(const Effect& effect, QSize size, qint64 frame, qint64 duration = 300)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(effect.type);
    EXPECT_TRUE(node && node->role == EffectNode::Role::generator) << effect.type.name().toStdString();
    if (!node)
        return {};
    NodeContext context;
    context.frameSize = size;
    context.projectSize = QSizeF(size);
    context.clipFrame = frame;
    context.clipDurationFrames = duration;
    // Frame numbers in these tests count at this rate: frame 15 is half a second in, frame 31 just
    // past one second.
    context.frameRate = 30;
    return WorkingFrame::toOutput(node->kernel({}, registry.sample(effect, frame), context));
}

// The effect carries no parameters, so the picture shows what the type draws by default.
QImage generated(const QString& type, QSize size, qint64 frame)
{
    Effect e;
    e.type = test::storedEffectType(type);
    return generated(e, size, frame);
}

TEST(GeneratorRender, HdBarsMatchFfmpegSmptehdbars)
{
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 720)}) {
        const QImage reference = test::ffmpegSourceFrame(
            // Decoded as BT.709 at accurate rounding, the bars' own colours.
            QStringLiteral("smptehdbars=size=%1x%2,scale=in_color_matrix=bt709:in_range=tv:out_range=pc:"
                           "flags=accurate_rnd+full_chroma_int,format=rgb24")
                .arg(size.width())
                .arg(size.height()),
            size);
        ASSERT_FALSE(reference.isNull());
        const QImage ours = generated(QStringLiteral("gen_bars"), size, 0);
        // Every patch, away from the two pixels either side of its edges.
        int worst = 0;
        qint64 compared = 0;
        // The two-pixel margin keeps the neighbour lookups below inside the image.
        for (int y = 2; y < size.height() - 2; ++y) {
            for (int x = 2; x < size.width() - 2; ++x) {
                const QRgb r = reference.pixel(x, y);
                // A pixel counts only when the four pixels two steps away have exactly its colour.
                // This drops patch edges, where the two renderers may place or blend the boundary
                // differently.
                if (reference.pixel(x - 2, y) != r || reference.pixel(x + 2, y) != r || reference.pixel(x, y - 2) != r
                    || reference.pixel(x, y + 2) != r)
                    continue;
                const QRgb o = ours.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(o) - qRed(r)), std::abs(qGreen(o) - qGreen(r)),
                                  std::abs(qBlue(o) - qBlue(r))});
                ++compared;
            }
        }
        // More than half the picture must have been compared, 460,800 pixels at 1280x720;
        // otherwise a reference with few flat areas would pass with worst still at 0.
        EXPECT_GT(compared, qint64(size.width()) * size.height() / 2);
        EXPECT_LE(worst, 2) << size.width();
    }
}

TEST(GeneratorRender, EveryTemplateIsTheSamePictureTwiceForOneFrame)
{
    const QSize size(160, 90);
    for (const QString& type : kTemplates) {
        const QImage a = generated(type, size, 12), b = generated(type, size, 12);
        // Checked before the comparison, since two null images would compare equal.
        ASSERT_EQ(a.size(), size) << type.toStdString();
        EXPECT_EQ(a, b) << type.toStdString();
    }
    // The moving ones move.
    for (const char* type : {"gen_noise", "gen_caustic", "gen_cellular", "gen_clouds", "gen_shapes", "gen_countdown"})
        EXPECT_NE(generated(QString::fromLatin1(type), size, 12), generated(QString::fromLatin1(type), size, 45))
            << type;
}

TEST(GeneratorRender, SolidsDrawTheirColour)
{
    Effect solid;
    solid.type = EffectTypeName::solidColor;
    solid.parameters = {{QStringLiteral("r"), CodableValue(1.0)},
                        {QStringLiteral("g"), CodableValue(0.5)},
                        {QStringLiteral("b"), CodableValue(0.0)}};
    // 0.5 × 255 = 127.5 rounds up to 128: the parameters are output values, and the trip through
    // the working frame must give them back unchanged.
    EXPECT_EQ(generated(solid, {8, 8}, 0).pixel(4, 4), qRgb(255, 128, 0));
    EXPECT_EQ(generated(QStringLiteral("gen_white"), {8, 8}, 0).pixel(4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(generated(QStringLiteral("gen_black"), {8, 8}, 0).pixel(4, 4), qRgb(0, 0, 0));
    // Without parameters a solid is black.
    EXPECT_EQ(generated(QStringLiteral("gen_solid"), {8, 8}, 0).pixel(4, 4), qRgb(0, 0, 0));
}

TEST(GeneratorRender, CountdownLeadersDrawTheirStyleAndCountDown)
{
    const QSize size(192, 108);
    QList<QImage> styles;
    for (const auto style : allCases<CountdownLeaderSettings::LeaderStyle>()) {
        Effect leader;
        leader.type = EffectTypeName::countdownLeader;
        leader.parameters = {{QStringLiteral("style"), CodableValue(rawValue(style))},
                             {QStringLiteral("durationSeconds"), CodableValue(5.0)}};
        // At 30 fps frames 0 and 31 lie in different seconds, frames 0 and 15 in the same one.
        const QImage first = generated(leader, size, 0), later = generated(leader, size, 31);
        EXPECT_NE(first, later) << "a new number each second";
        EXPECT_NE(first, generated(leader, size, 15)) << "the sweep or bar moves within a second";
        styles.append(first);
    }
    // The indexing relies on the enum having at least three styles.
    EXPECT_NE(styles[0], styles[1]);
    EXPECT_NE(styles[1], styles[2]);
}

// A leader the timecode panel inserts is a generated clip with no media: the
// viewer and the export now draw it.
TEST(GeneratorRender, InsertedLeaderAndGeneratorClipsAreDrawn)
{
    Timeline t;
    t.frameRate = 30;
    CountdownLeaderSettings settings;
    settings.durationSeconds = 2;
    t = TimecodeEffectEdits::withCountdownLeader(t, settings, 60, QStringLiteral("leader"), QStringLiteral("fx"));
    Clip bars;
    bars.id = QStringLiteral("bars");
    bars.type = NLEClipType::generated;
    // The leader's 2 seconds are 60 frames at 30 fps, so the bars follow it directly.
    bars.timelineStartFrame = 60;
    bars.durationFrames = 30;
    bars.sourceOutFrame = 30;
    Effect e;
    e.type = EffectTypeName::genBars;
    bars.editDetails().effects.append(e);
    t.primaryStoryline.append(bars);
    test::TimelinePictures pictures(t, {}, {192, 108});
    const QImage leader = pictures.frame(5);
    EXPECT_NE(leader.pixel(5, 5), qRgb(0, 0, 0)) << "the leader's grey ground";
    // Frame 70 is the bars' own frame 10, yet it must equal their frame 0 made with another clip
    // duration: the bars depend on neither.
    EXPECT_EQ(pictures.frame(70), generated(QStringLiteral("gen_bars"), {192, 108}, 0));
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// A console run (an export from the command line) has no fonts: pictures with
// words leave the words out rather than stopping the program.
TEST(GeneratorRender, PicturesWithWordsDrawWithoutAGuiApplication)
{
    // With a QGuiApplication running, the test would prove nothing about drawing without fonts.
    ASSERT_EQ(qobject_cast<QGuiApplication*>(QCoreApplication::instance()), nullptr);
    EXPECT_EQ(LayerNodes::missingMedia({64, 36}, QStringLiteral("gone.mov")).size(), QSize(64, 36));
    Effect slate;
    slate.type = EffectTypeName::genSlate;
    // A project name of 100,000 characters must not stop the drawing either; only the size is
    // checked, as the words may be absent.
    slate.parameters = {{QStringLiteral("project"), CodableValue(QString(100000, QLatin1Char('x')))}};
    EXPECT_EQ(generated(slate, {64, 36}, 3).size(), QSize(64, 36));
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// The 1 kHz tone the generators panel inserts is an audio clip with no file: the
// mix plays it at −20 dBFS, sample for sample ffmpeg's own 1 kHz sine.
TEST(GeneratorRender, TheTestToneIsAOneKilohertzSineAtMinusTwentyDecibels)
{
    Timeline t;
    t.frameRate = 30;
    Clip tone;
    tone.id = QStringLiteral("tone");
    tone.type = NLEClipType::audio;
    // Two seconds, so the one second rendered below never reaches the clip's end.
    tone.durationFrames = 60;
    tone.sourceOutFrame = 60;
    tone.layerIndex = -1;
    Effect e;
    e.type = EffectTypeName::toneGenerator;
    e.parameters = {{QStringLiteral("frequency"), CodableValue(1000.0)},
                    {QStringLiteral("amplitude"), CodableValue(0.5)}};
    tone.editDetails().effects.append(e);
    t.connectedClips.append(tone);
    TimelineAudioMix::Input input;
    // The input holds a pointer, so the timeline has to stay alive while it is in use.
    input.timeline = &t;
    auto mix = TimelineAudioMix::make(input);
    ASSERT_TRUE(mix);
    constexpr int kFrames = 48000;
    // Interleaved stereo: frame i has its left sample at 2i and its right at 2i + 1.
    std::vector<float> samples(2 * kFrames);
    (*mix)->prepare(kFrames);
    (*mix)->render(0, kFrames, samples.data());

    auto dir = test::makeTempDir();
    const QString ours = dir->filePath(QStringLiteral("tone.wav"));
    QFile file(ours);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Both helpers write the host's byte order, which fits WAV's little-endian fields on a
    // little-endian machine.
    const auto u32 = [&](quint32 v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](quint16 v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const quint32 bytes = quint32(samples.size() * sizeof(float));
    file.write("RIFF");
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk, 8 for the
    // data header, then the samples.
    u32(36 + bytes);
    file.write("WAVEfmt ");
    u32(16);
    u16(3); // IEEE float
    u16(2);
    u32(48000);
    // Bytes per second: two channels of 4-byte floats make 8 bytes a frame.
    u32(48000 * 8);
    u16(8);
    u16(32);
    file.write("data");
    u32(bytes);
    file.write(reinterpret_cast<const char*>(samples.data()), bytes);
    // Closing flushes the buffered samples before ffmpeg reads the file.
    file.close();
    const auto levels = test::MediaFixtures::ffmpegLevels(ours, 0, kFrames);
    ASSERT_TRUE(levels.ok);
    // A peak of 0.1 is −20 dB, and a sine's RMS lies 3.01 dB below its peak. The amplitude
    // parameter of 0.5 is therefore not the linear peak.
    EXPECT_NEAR(levels.peakDB, -20.0, 0.1);
    EXPECT_NEAR(levels.rmsDB, -23.01, 0.1);

    const QString reference = dir->filePath(QStringLiteral("sine.raw"));
    ASSERT_TRUE(test::MediaFixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                             QStringLiteral("sine=frequency=1000:sample_rate=48000:duration=1"),
                                             QStringLiteral("-f"), QStringLiteral("f32le"), reference}));
    QFile sine(reference);
    ASSERT_TRUE(sine.open(QIODevice::ReadOnly));
    const QByteArray raw = sine.readAll();
    const auto* ref = reinterpret_cast<const float*>(raw.constData());
    // The reference is mono, 4 bytes a sample; the cap keeps 2i inside our buffer.
    const qsizetype n = std::min<qsizetype>(raw.size() / 4, kFrames);
    ASSERT_GT(n, 40000);
    // ffmpeg's sine peaks at 1/8; ours at 1/10.
    double worst = 0;
    for (qsizetype i = 0; i < n; ++i)
        worst = std::max(worst, std::abs(double(samples[size_t(2 * i)]) - ref[i] * 0.8));
    // Tight enough to catch a shift in time: one sample late at 1 kHz would already differ by up
    // to 0.013.
    EXPECT_LT(worst, 2e-3);
}

} // namespace
} // namespace oryn
