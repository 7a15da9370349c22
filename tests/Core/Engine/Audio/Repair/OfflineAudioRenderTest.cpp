/*
 * Renders small generated sounds through the offline engine and checks both the samples and the
 * files left in the folder. A successful render appears beside its source as name.tag.caf, which
 * the tests read back and compare with the source or with ffmpeg's own filters. A failed or
 * cancelled one must return an error of the right kind, leave an earlier output untouched and
 * leave no partial file behind. Folder listings before and after, and a marker text in place of an
 * earlier render, make that visible. The last test checks the recipes that turn cleanup settings
 * into bands, without rendering.
 */
#include "Core/Engine/Audio/Repair/ORYNAudioCleanupRecipe.h"
#include "Core/Engine/Audio/Repair/ORYNAudioRenderEngine.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"
#include "support/TinyVolume.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace oryn {
namespace {

using Engine = std::expected<QString, ORYNAudioRenderError>;
using Kind = ORYNAudioRenderError::Kind;

// The bar separates the channels: the first carries 440 and 3000 Hz, the second a 60 Hz hum, so
// the hum bands and the high band each have something to act on.
const QString kTone =
    QStringLiteral("aevalsrc='0.3*sin(2*PI*440*t)+0.2*sin(2*PI*3000*t)|0.25*sin(2*PI*60*t)':s=48000:d=1");

// Gives an empty array both for an empty file and for one that can't be opened, so compare it with
// text that is not empty.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show.
    // Subfolders are not. Sorting by name lets the lists be compared directly.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(OfflineAudioRender, ProgressPerSourceBlockAndOutputBesideTheSource)
{
    auto dir = test::makeTempDir();
    // A WAV under a movie's name: the name decides the output, the content the reading.
    const QString source =
        test::lavfiWavIn(dir->path(), QStringLiteral("clip.mov"), QStringLiteral("100k"),
                         QStringLiteral("aevalsrc='0.5*sin(2*PI*440*t)':s=48000:d=3,atrim=end_sample=100000"));
    ASSERT_FALSE(source.isEmpty());
    QList<double> progress;
    const Engine out = ORYNAudioRenderEngine::renderProcessed(source, QStringLiteral("cleaned"), {}, std::nullopt,
                                                              std::nullopt, [&](double p) { progress.append(p); });
    ASSERT_TRUE(out.has_value()) << out.error().description().toStdString();
    EXPECT_EQ(*out, dir->path() + QStringLiteral("/clip.cleaned.caf"));
    ASSERT_EQ(progress.size(), 4);
    // The source is trimmed to 100000 frames and read in blocks of 32768: three full blocks give
    // 0.32768, 0.65536 and 0.98304, and the last 1696 frames bring it to 1.
    const double want[] = {0.32768, 0.65536, 0.98304, 1.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(progress[i], want[i], 1e-12);
    // An empty band list is a plain copy, 32-bit float at the source's format.
    const test::ReadBack in = test::readBack(source), rendered = test::readBack(*out);
    EXPECT_EQ(rendered.rate, 48000);
    EXPECT_EQ(rendered.channels, 1);
    EXPECT_EQ(rendered.samples, in.samples);
    EXPECT_EQ(test::MediaFixtures::ffprobe(*out, QStringLiteral("stream=codec_name")), QStringLiteral("pcm_f32le"));
    // Nothing but the source and the finished render may remain.
    EXPECT_EQ(filesIn(dir->path()), (QStringList{"clip.cleaned.caf", "clip.mov"}));
}

TEST(OfflineAudioRender, ChainMatchesFfmpegHighpassEqualizerAndDynamicsCurve)
{
    auto dir = test::makeTempDir();
    const QString source = test::lavfiWavIn(dir->path(), QStringLiteral("two.wav"), QStringLiteral("tone2"), kTone);
    ASSERT_FALSE(source.isEmpty());
    // Half strength on 60 Hz hum gives cuts of 15 dB at 60, 120 and 180 Hz, and the next setting
    // gives 6 dB at 8000 Hz. These are the equalizer stages spelled out for ffmpeg below; the 100
    // Hz high-pass is a separate argument and comes first there.
    const QList<ORYNEQBand> bands = ORYNAudioCleanupRecipe::cleanupBands(60.0f, 0.5f, 0.5f, 0.0f);
    const Engine out =
        ORYNAudioRenderEngine::renderProcessed(source, QStringLiteral("cleaned"), bands, std::nullopt, 100.0f);
    ASSERT_TRUE(out.has_value()) << out.error().description().toStdString();
    const std::vector<float> reference =
        test::ffmpegFiltered(source,
                             QStringLiteral("highpass=f=100:t=q:w=0.7071067811865476,equalizer=f=60:t=o:w=0.2:g=-15,"
                                            "equalizer=f=120:t=o:w=0.2:g=-15,equalizer=f=180:t=o:w=0.2:g=-15,"
                                            "equalizer=f=8000:t=o:w=1.5:g=-6"));
    const test::ReadBack rendered = test::readBack(*out);
    // The lengths must match before samples are compared by index, and an engine that delayed the
    // sound or dropped its tail would fail here or in the comparison.
    ASSERT_EQ(rendered.samples.size(), reference.size());
    double worst = 0;
    for (size_t i = 0; i < reference.size(); ++i)
        worst = std::max(worst, double(std::fabs(rendered.samples[i] - reference[i])));
    EXPECT_LT(worst, 1e-4);

    // With a dynamics stage a loud tone comes out quieter, and never as NaN.
    const Engine squashed = ORYNAudioRenderEngine::renderProcessed(source, QStringLiteral("squashed"), {},
                                                                   ORYNAudioCompression{-30.0f, 10.0f}, std::nullopt);
    ASSERT_TRUE(squashed.has_value());
    const test::ReadBack s = test::readBack(*squashed);
    double inPeak = 0, outPeak = 0;
    // Index 24000 of interleaved stereo is frame 12000, so the first quarter second, where the
    // dynamics stage is still reacting, stays out of the peaks.
    for (size_t i = 24000; i < s.samples.size(); ++i) {
        // Has to come before the peaks are taken: std::max keeps its first argument when the
        // second is NaN, so a NaN would vanish from outPeak unnoticed.
        ASSERT_TRUE(std::isfinite(s.samples[i]));
        // The reference peak comes from the band-filtered render above, which was made from the
        // same source and so has as many samples.
        inPeak = std::max(inPeak, double(std::fabs(rendered.samples[i])));
        outPeak = std::max(outPeak, double(std::fabs(s.samples[i])));
    }
    EXPECT_LT(outPeak, 0.5 * inPeak);
}

TEST(OfflineAudioRender, UnreadableSourcesSayWhyAndWriteNothing)
{
    auto dir = test::makeTempDir();
    const QString missing = dir->path() + QStringLiteral("/gone.wav");
    QFile(dir->path() + QStringLiteral("/empty.wav")).open(QIODevice::WriteOnly);
    {
        // The inner scope closes the file, so its text is on disk before the engine reads it.
        QFile text(dir->path() + QStringLiteral("/notes.wav"));
        text.open(QIODevice::WriteOnly);
        text.write("this is not sound at all, only words\n");
    }
    // A folder under a sound's name exists but can't be read as a file.
    QDir().mkpath(dir->path() + QStringLiteral("/folder.wav"));
    // A sound whose data stops half way through its declared length.
    const QString whole = test::lavfiWavIn(dir->path(), QStringLiteral("whole.wav"), QStringLiteral("tone2"), kTone);
    QByteArray cut = contents(whole);
    cut.truncate(cut.size() / 2);
    QFile::remove(whole);
    {
        QFile truncated(dir->path() + QStringLiteral("/truncated.wav"));
        truncated.open(QIODevice::WriteOnly);
        truncated.write(cut.left(44)); // the header alone: no frames
    }
    struct Case {
        QString name;
        QString prefix;
    };
    // Only the missing file has its full reason checked, path included. For the others the text
    // after the prefix is left open, but the kind of error must be the same.
    const Case cases[] = {
        {QStringLiteral("gone.wav"), QStringLiteral("Source audio unreadable: ") + missing + " does not exist"},
        {QStringLiteral("empty.wav"), QStringLiteral("Source audio unreadable: ")},
        {QStringLiteral("notes.wav"), QStringLiteral("Source audio unreadable: ")},
        {QStringLiteral("folder.wav"), QStringLiteral("Source audio unreadable: ")},
        {QStringLiteral("truncated.wav"), QStringLiteral("Source audio unreadable: ")},
    };
    // Taken once the bad sources are in place, so any file added by one of the failing renders
    // changes the listing.
    const QStringList before = filesIn(dir->path());
    for (const Case& c : cases) {
        const Engine out = ORYNAudioRenderEngine::renderProcessed(dir->path() + '/' + c.name, QStringLiteral("cleaned"),
                                                                  {}, std::nullopt, std::nullopt);
        ASSERT_FALSE(out.has_value()) << c.name.toStdString();
        EXPECT_TRUE(out.error().description().startsWith(c.prefix)) << out.error().description().toStdString();
        EXPECT_EQ(out.error().kind, Kind::sourceUnreadable);
    }
    EXPECT_EQ(filesIn(dir->path()), before);
}

TEST(OfflineAudioRender, CancelledRenderKeepsTheEarlierFile)
{
    auto dir = test::makeTempDir();
    const QString source = test::lavfiWavIn(dir->path(), QStringLiteral("long.wav"), QStringLiteral("long10"),
                                            QStringLiteral("aevalsrc='0.5*sin(2*PI*440*t)':s=48000:d=10"));
    const QString output = dir->path() + QStringLiteral("/long.cleaned.caf");
    {
        // Stands in for the result of a former render; its exact bytes are checked after the
        // cancel.
        QFile earlier(output);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier render");
    }
    std::atomic<bool> cancel{false};
    int calls = 0;
    const Engine out = ORYNAudioRenderEngine::renderProcessed(
        source, QStringLiteral("cleaned"), {}, std::nullopt, std::nullopt,
        [&](double) {
            // Ten seconds are 480000 frames, about 15 blocks, so the flag goes up roughly a fifth
            // of the way through, with output already under way.
            if (++calls == 3)
                cancel = true;
        },
        &cancel);
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error().kind, Kind::cancelled);
    // No fourth call may come: the flag has to be noticed before another block is reported.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(contents(output), QByteArray("earlier render"));
    EXPECT_EQ(filesIn(dir->path()), (QStringList{"long.cleaned.caf", "long.wav"}));

    // Run to the end, the render replaces it.
    ASSERT_TRUE(
        ORYNAudioRenderEngine::renderProcessed(source, QStringLiteral("cleaned"), {}, std::nullopt, std::nullopt)
            .has_value());
    // 480000 frames are the whole ten seconds, so the marker text has been replaced by a complete
    // render.
    EXPECT_EQ(test::readBack(output).frames(), 480000);
}

TEST(OfflineAudioRender, FullDiskAndReadOnlyFolderKeepTheEarlierFile)
{
    // One second of 16-bit mono takes about 96 KB and its 32-bit float render about 192 KB. Both
    // would fit in 512 KB, so the failure below is due to fill().
    test::TinyVolume volume("size=512k");
    // Where the volume can't be mounted the test is skipped, not failed.
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    const QString source = volume.path() + QStringLiteral("/voice.wav");
    ASSERT_TRUE(test::MediaFixtures::ffmpeg(
        {"-f", "lavfi", "-i", "aevalsrc='0.5*sin(2*PI*440*t)':s=48000:d=1", "-c:a", "pcm_s16le", source}));
    const QString output = volume.path() + QStringLiteral("/voice.cleaned.caf");
    {
        QFile earlier(output);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier render");
    }
    volume.fill();
    const Engine full =
        ORYNAudioRenderEngine::renderProcessed(source, QStringLiteral("cleaned"), {}, std::nullopt, std::nullopt);
    ASSERT_FALSE(full.has_value());
    // Either kind is accepted, because the lack of space may show up in different stages of the
    // render.
    EXPECT_TRUE(full.error().kind == Kind::renderFailed || full.error().kind == Kind::writerFailed)
        << full.error().description().toStdString();
    EXPECT_EQ(contents(output), QByteArray("earlier render"));
    // The hidden filler file belongs to the volume; no partial render may sit next to it.
    EXPECT_EQ(filesIn(volume.path()), (QStringList{".filler", "voice.cleaned.caf", "voice.wav"}));
    // Frees the space again, so that the next failure can only come from the read-only mount.
    volume.drain();

    // A remount changes the flags of the volume in place; source and file system type are ignored
    // for it and may be null.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(volume.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    const Engine readOnly =
        ORYNAudioRenderEngine::renderProcessed(source, QStringLiteral("cleaned"), {}, std::nullopt, std::nullopt);
    ::mount(nullptr, QFile::encodeName(volume.path()).constData(), nullptr, MS_REMOUNT, nullptr);
    // The volume is made writable again before this check, because a failing ASSERT leaves the
    // test at once and would skip the remount.
    ASSERT_FALSE(readOnly.has_value());
    EXPECT_EQ(readOnly.error().kind, Kind::writerFailed);
    EXPECT_TRUE(readOnly.error().description().startsWith(
        QStringLiteral("Output writer failed: cannot write beside the source in “%1”").arg(volume.path())))
        << readOnly.error().description().toStdString();
    EXPECT_EQ(contents(output), QByteArray("earlier render"));
}

TEST(OfflineAudioRender, WideAndFastSourcesKeepTheirFormat)
{
    auto dir = test::makeTempDir();
    struct Case {
        const char* tag;
        QString source;
        int rate, channels;
    };
    // With a single expression ffmpeg fills all eight channels of 7.1 from it. The 90 kHz tone
    // fits only a rate above 180 kHz, so the second source makes real use of its 192 kHz.
    const Case cases[] = {
        {"ch8", QStringLiteral("aevalsrc='0.2*sin(2*PI*440*t)':s=48000:d=0.5:c=7.1"), 48000, 8},
        {"r192", QStringLiteral("aevalsrc='0.2*sin(2*PI*440*t)|0.2*sin(2*PI*90000*t)':s=192000:d=0.5"), 192000, 2},
    };
    for (const Case& c : cases) {
        const QString source =
            test::lavfiWavIn(dir->path(), QString::fromLatin1(c.tag) + ".wav", QString::fromLatin1(c.tag), c.source);
        ASSERT_FALSE(source.isEmpty());
        // A band asked for above the rate's reach is kept below 0.45 × the rate.
        const Engine out = ORYNAudioRenderEngine::renderProcessed(
            source, QStringLiteral("cleaned"), {{500000.0f, -12.0f, 1.0f, false, ORYNEQFilterType::parametric}},
            std::nullopt, 30.0f);
        // The band asked for at 500 kHz has to end up below 21600 Hz in the first case and below
        // 86400 Hz in the second. The check for finite samples further down would catch a filter
        // that became unstable.
        ASSERT_TRUE(out.has_value()) << out.error().description().toStdString();
        const test::ReadBack r = test::readBack(*out);
        EXPECT_EQ(r.rate, c.rate);
        EXPECT_EQ(r.channels, c.channels);
        // Half a second of sound is half the rate in frames, whatever the channel count.
        EXPECT_EQ(r.frames(), c.rate / 2);
        for (float v : r.samples)
            ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(OfflineAudioRender, RecipesMakeTheirBands)
{
    const QList<ORYNEQBand> hum = ORYNAudioCleanupRecipe::cleanupBands(50.0f, 0.5f, 0.0f, 0.0f);
    ASSERT_EQ(hum.size(), 3);
    // The second hum band sits at twice the mains frequency, and a strength of 0.5 gives half of
    // the 30 dB maximum.
    EXPECT_EQ(hum[1], (ORYNEQBand{100.0f, -15.0f, 0.2f, false, ORYNEQFilterType::parametric}));
    // A strength of 2 is held to 1, so the cut stops at 30 dB.
    EXPECT_EQ(ORYNAudioCleanupRecipe::cleanupBands(50.0f, 2.0f, 0, 0)[0].gainDB, -30.0f);
    // Without a mains frequency there is nothing to place the hum bands on, even at full strength.
    EXPECT_TRUE(ORYNAudioCleanupRecipe::cleanupBands(std::nullopt, 1.0f, 0, 0).isEmpty());
    EXPECT_EQ(ORYNAudioCleanupRecipe::cleanupBands(std::nullopt, 0, 0.5f, 0).value(0),
              (ORYNEQBand{8000.0f, -6.0f, 1.5f, false, ORYNEQFilterType::parametric}));
    EXPECT_EQ(ORYNAudioCleanupRecipe::cleanupBands(std::nullopt, 0, 0, 1.0f).value(0),
              (ORYNEQBand{6500.0f, -18.0f, 0.7f, false, ORYNEQFilterType::parametric}));
    // An amount that is NaN counts as none and must not reach a gain.
    EXPECT_TRUE(ORYNAudioCleanupRecipe::cleanupBands(60.0f, std::nanf(""), std::nanf(""), std::nanf("")).isEmpty());

    // The cut follows the noise: loud noise is cut deepest, quiet noise is left.
    struct Case {
        double level, amount, gain;
    };
    // The cut grows from nothing at -80 dB to 24 dB at -30 dB and is scaled by the amount, held
    // between 0 and 1. At -60 dB it is two fifths of the way: 0.4 * 24 * 0.7 = 6.72. A NaN level
    // gives no cut.
    const Case cases[] = {{-20, 1.0, -24}, {-30, 0.7, -16.8}, {-60, 0.7, -6.72}, {-80, 1.0, 0},
                          {-100, 1.0, 0},  {-30, 1.5, -24},   {-30, -1, 0},      {std::nan(""), 1, 0}};
    for (const Case& c : cases) {
        const QList<ORYNEQBand> bands = ORYNAudioCleanupRecipe::noisePrintBands(QList<double>(10, c.level), c.amount);
        ASSERT_EQ(bands.size(), 10);
        EXPECT_NEAR(bands[9].gainDB, c.gain, 1e-4) << c.level << " " << c.amount;
        EXPECT_EQ(bands[9].frequency, 16000.0f);
    }
    // There is one band per level given, up to ten: six levels make six bands, fourteen make ten.
    EXPECT_EQ(ORYNAudioCleanupRecipe::noisePrintBands(QList<double>(6, -40), 1).size(), 6);
    EXPECT_EQ(ORYNAudioCleanupRecipe::noisePrintBands(QList<double>(14, -40), 1).size(), 10);
}

} // namespace
} // namespace oryn
