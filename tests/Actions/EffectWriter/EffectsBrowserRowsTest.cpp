// The effects browser rows that apply through the sound engines or hand over to
// the panel that makes them: each audio row is one named step on the clip's
// effect chain, heard alike by the playback mix and the export; each panel row
// opens its panel and says what it does, changing nothing.
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/HandlerTableFixture.h"
#include "Actions/Handlers/BrowserProxyHandlers.h"
#include "Core/Engine/Audio/MixTestTimeline.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Models/Color/ColorLUT.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"
#include "Core/Store/CustomLUTLibrary.h"
#include "Core/Store/EditorStore.h"
#include "Export/TimelineExporterPipeline.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/LutFixtures.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <QFile>

#include <nlohmann/json.hpp>

#include <cmath>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using H = oryn::BrowserProxyHandlers;

// The generated media last exactly one second (d=1 or duration=1), so changing this length means
// changing them too.
constexpr qint64 kClipFrames = 30; // 1 s at 30 fps
// At 48000 Hz and 30 fps one frame holds 1600 samples, which makes 30 * 1600 = 48000 per channel.
// Interleaved stereo buffers hold twice that, 96000 floats.
constexpr qint64 kSamples = kClipFrames * 1600;

// Returns the path of the tone file; the caller takes an empty path as failure. The commas inside
// lt() are escaped because a bare comma separates filters in an ffmpeg filtergraph. lt() is 1 for
// the first half second and 0 after it, which leaves the second half silent.
QString stereoTone()
{
    static MediaFixtures fixtures(fixtureCacheDir());
    return fixtures.make(u"effects_browser_rows_tone.wav"_s, [](const QString& out) {
        // Different pitches left and right, with a gap, so a tail or an echo shows.
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             "aevalsrc=0.3*sin(2*PI*440*t)*lt(t\\,0.5)|0.3*sin(2*PI*660*t)*lt(t\\,0.5):s=48000:d=1", "-c:a",
             "pcm_f32le", "-f", "wav", out});
    });
}

// The playback mix's sound of the timeline, rendered in playback-sized blocks.
QList<float> previewSound(const Timeline& timeline, const QHash<QString, QString>& paths)
{
    // The input holds a pointer to the timeline, so the timeline has to stay alive while the mix
    // renders; the caller's reference covers that here.
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.assetPaths = paths;
    auto mix = TimelineAudioMix::make(std::move(input));
    // EXPECT and not ASSERT, since ASSERT needs a function returning void. A mix that cannot be
    // made is recorded as a failure and silence of full length is returned.
    EXPECT_TRUE(mix.has_value());
    QList<float> out(kSamples * 2, 0.0f);
    if (!mix)
        return out;
    (*mix)->prepare(1024);
    // Counts samples per channel, hence the doubled offset into the interleaved buffer. 48000
    // samples give 46 blocks of 1024 and a last one of 896, which min() cuts to size so that the
    // write stays within the buffer.
    for (qint64 at = 0; at < kSamples; at += 1024)
        (*mix)->render(at, int(std::min<qint64>(1024, kSamples - at)), out.data() + at * 2);
    return out;
}

// The movie export's sound of the timeline.
QList<float> exportedSound(const Timeline& timeline, const QHash<QString, QString>& paths)
{
    auto snapshot = std::make_shared<TimelineSoundSnapshot>();
    snapshot->timeline = timeline;
    snapshot->assetPaths = paths;
    QList<float> out;
    // The composition is empty because only the sound of each frame is collected; the timeline
    // reaches the pipeline through the snapshot.
    TimelineExporterPipeline pipeline(Composition{}, MediaTime(1, 30), kClipFrames, true, std::nullopt, snapshot);
    while (auto frame = pipeline.next()) {
        EXPECT_TRUE(frame->failure.isEmpty()) << frame->failure.toStdString();
        // Takes just the soundFrames stereo pairs the frame reports, two floats each, whatever the
        // size of its buffer.
        out.append(frame->sound.mid(0, qsizetype(frame->soundFrames) * 2));
    }
    return out;
}

// The timeline holds one audio clip whose asset id is "tone". Each sound test maps that id to a
// file of its own, so the same clip can play the stereo tone or the centred one.
class EffectsBrowserRows : public HandlerTableTest {
public:
    void SetUp() override
    {
        HandlerTableTest::SetUp();
        Clip a = clip(u"a"_s, 0, kClipFrames, NLEClipType::audio);
        a.assetId = u"tone"_s;
        open(timeline(u"T"_s, {a}));
    }
    // Hides the base class's context(id), so a test that needs another clip has to call
    // HandlerTableTest::context by its full name.
    PanelApplyContext context() { return HandlerTableTest::context(u"a"_s); }
};

TEST_F(EffectsBrowserRows, AudioRowsAreHeardAlikeInPlaybackAndExport)
{
    const QString tone = stereoTone();
    ASSERT_FALSE(tone.isEmpty());
    const QHash<QString, QString> paths{{u"tone"_s, tone}};
    const QList<float> dry = previewSound(now(), paths);
    // If the dry clip were silent, the comparisons below would prove nothing.
    ASSERT_GT(differenceDB(QList<float>(dry.size(), 0.0f), dry), -1.0) << "the dry clip sounds";

    const struct {
        const char* row;
        const char* step;
    } cases[] = {
        {"reverb", "Add Effect: Room Reverb"},
        {"delay", "Add Effect: Analog Delay"},
        {"stereo_spread", "Add Effect: Stereo Spread"},
    };
    for (const auto& c : cases) {
        // Opens the untreated timeline again, so each row is heard alone and compared with the
        // same dry sound.
        SetUp();
        const Timeline before = now();
        const qsizetype stepsBefore = steps();
        H::applyBrowserRow(context(), QString::fromLatin1(c.row));
        EXPECT_EQ(steps(), stepsBefore + 1) << c.row;
        EXPECT_EQ(lastStep(), QString::fromLatin1(c.step)) << c.row;
        ASSERT_EQ(clipNow(u"a"_s).details().effects.size(), 1) << c.row;
        EXPECT_TRUE(clipNow(u"a"_s).details().effects.first().enabled) << c.row;

        const QList<float> preview = previewSound(now(), paths);
        const QList<float> exported = exportedSound(now(), paths);
        // Checked before the samples are compared: a second of stereo is 96000 floats, and a
        // dropped or extra block would shift or shorten the export.
        ASSERT_EQ(exported.size(), kSamples * 2) << c.row;
        // The two limits pull in opposite directions: the effect must change the sound clearly,
        // while the two renderers may differ by next to nothing.
        EXPECT_GT(differenceDB(preview, dry), -20.0) << c.row << ": the treated sound differs from the dry one";
        EXPECT_LE(differenceDB(exported, preview), -90.0) << c.row << ": the export hears what playback hears";
        EXPECT_EQ(lastStatus()->tone, WorkspaceActionTone::success) << c.row;
        expectRoundTrip(before, c.row);
    }
}

// A centred (mono) sound has no side; the spread gives it one.
TEST_F(EffectsBrowserRows, StereoSpreadWidensACentredSound)
{
    static MediaFixtures fixtures(fixtureCacheDir());
    const QString mono = fixtures.make(u"effects_browser_rows_mono.wav"_s, [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                      "aevalsrc=0.3*sin(2*PI*440*t)|0.3*sin(2*PI*440*t):s=48000:d=1", "-c:a",
                                      "pcm_f32le", "-f", "wav", out});
    });
    ASSERT_FALSE(mono.isEmpty());
    const QHash<QString, QString> paths{{u"tone"_s, mono}};
    // Energy of left minus right against energy of left plus right, in dB. Samples of 0.3 and 0.3
    // give a side of 0 and a result of -300; 0.3 and 0 give equal energies and a result of 0.
    const auto sideOverMidDB = [](const QList<float>& sound) {
        double side = 0, mid = 0;
        // The i + 1 bound keeps a lone last sample from being read as a pair.
        for (qsizetype i = 0; i + 1 < sound.size(); i += 2) {
            side += double(sound[i] - sound[i + 1]) * double(sound[i] - sound[i + 1]);
            mid += double(sound[i] + sound[i + 1]) * double(sound[i] + sound[i + 1]);
        }
        // The first 1e-30 prevents a division by zero when there is no mid, the second a logarithm
        // of zero when there is no side.
        return 10 * std::log10(side / std::max(mid, 1e-30) + 1e-30);
    };
    EXPECT_LT(sideOverMidDB(previewSound(now(), paths)), -90.0) << "the dry sound is centred";
    H::applyBrowserRow(context(), u"stereo_spread"_s);
    // Above -30 dB means that the side carries more than a thousandth of the mid's energy.
    EXPECT_GT(sideOverMidDB(previewSound(now(), paths)), -30.0) << "the spread sound has a side";
}

TEST_F(EffectsBrowserRows, PanelRowsOpenTheirPanelAndSaySo)
{
    const struct {
        const char* row;
        const char* flag;
        const char* says; ///< a phrase the sentence holds
    } cases[] = {
        {"lut", "showLUTBrowserPanel", ".cube"},
        {"lens_flare", "showLensFlarePanel", "does not draw"},
        {"light_leak", "showTextureOverlayPanel", "does not draw"},
        {"mask", "showEffectMaskPanel", "colour grade"},
        {"object_tracker", "showObjectTrackerPanel", "Apply All"},
    };
    // The panels the floating panel host can build, as the build read the factories.
    QFile listing(buildDir() + u"/panel-factory-flags.txt"_s);
    // The file lists one flag per line. Without it no panel could be checked, so the test stops.
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList built = QString::fromUtf8(listing.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const auto& c : cases) {
        EXPECT_TRUE(built.contains(QString::fromLatin1(c.flag))) << c.flag << ": a panel the host builds";
        SetUp();
        // Makes sure that the sentence checked below comes from this row.
        statuses.clear();
        QStringList opened;
        const Timeline before = now();
        const qsizetype stepsBefore = steps();
        // The callback stands in for the panel host and only records flags. Comparing the whole
        // list catches a panel that was not opened as well as one opened twice.
        H::applyBrowserRow(context(), QString::fromLatin1(c.row), [&](const QString& flag) { opened.append(flag); });
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.flag)}) << c.row;
        EXPECT_EQ(steps(), stepsBefore) << c.row;
        EXPECT_EQ(now(), before) << c.row;
        ASSERT_TRUE(lastStatus()) << c.row;
        EXPECT_TRUE(lastStatus()->message.contains(QString::fromLatin1(c.says))) << lastStatus()->message.toStdString();
        EXPECT_FALSE(lastStatus()->message.contains(u"not available"_s)) << c.row;
        // The expected name is read from the catalogue, so renaming a row there needs no change
        // here.
        const QString name = EffectsBrowserCatalogue::entry(QString::fromLatin1(c.row))->name;
        EXPECT_TRUE(lastStatus()->message.startsWith(name)) << c.row << ": the sentence names the row";
        EXPECT_TRUE(closed.isEmpty()) << c.row << ": the browser stays open";
    }
}

// Custom LUT hands over to the LUT Browser; the LUT picked there is drawn by the
// render graph alike in the viewer and the export.
TEST_F(EffectsBrowserRows, CustomLutIsDrawnAlikeInViewerAndExport)
{
    static MediaFixtures fixtures(fixtureCacheDir());
    // FFV1 is lossless and bgr0 keeps full RGB, so encoding adds no colour error to the pictures
    // compared below.
    const QString picture = fixtures.make(u"effects_browser_rows_160x90.mkv"_s, [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "testsrc2=size=160x90:rate=30:duration=1", "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
    });
    ASSERT_FALSE(picture.isEmpty());
    MediaAsset asset;
    asset.id = u"pic"_s;
    asset.filePath = picture;
    asset.frameRate = 30;
    asset.durationFrames = kClipFrames;
    asset.width = 160;
    asset.height = 90;
    const QHash<QString, MediaAsset> assets{{asset.id, asset}};
    Clip v = clip(u"v"_s, 0, kClipFrames);
    v.assetId = asset.id;
    // Replaces the audio timeline from SetUp with a single clip showing the test picture.
    open(timeline(u"T"_s, {v}));

    QStringList opened;
    // The row itself only opens the panel; the LUT is written further down, as the panel would do
    // it.
    H::applyBrowserRow(HandlerTableTest::context(u"v"_s), u"lut"_s, [&](const QString& flag) { opened.append(flag); });
    ASSERT_EQ(opened, QStringList{u"showLUTBrowserPanel"_s});

    auto dir = makeTempDir();
    // Settings and imported LUTs live in a temporary directory, away from the user's own. The
    // library is declared after the defaults it uses and so is destroyed before them.
    UserDefaults defaults(dir->filePath(u"defaults.ini"_s));
    CustomLUTLibrary library(defaults, dir->path() + u"/Luts"_s);
    const QString cube = dir->filePath(u"Steep.cube"_s);
    ASSERT_TRUE(LutFixtures::writeCube(cube, 17, LutFixtures::steepLook));
    const CustomLUTLibrary::ImportOutcome imported = library.importLUT(cube);
    ASSERT_TRUE(imported.has_value());

    // Taken after the row was applied and before the LUT is written, so the step count and the dry
    // picture leave out nothing but the LUT.
    const Timeline dry = now();
    const qsizetype stepsBefore = steps();
    // What the LUT Browser hands the editor when its tile is picked.
    const auto written = EffectWriterRows::apply(
        HandlerTableTest::context(u"v"_s), u"lut"_s,
        Json{{"lutID", imported->id.toStdString()}, {"lutName", imported->name.toStdString()}, {"lutStrength", 1.0}});
    ASSERT_EQ(written, EffectWriterRows::WriteOutcome::committed);
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(lastStep(), u"Apply LUT: Steep"_s);

    // The exported and viewer pictures come from the same timeline with the LUT; the dry ones come
    // from the copy taken before it.
    TimelinePictures exportedPictures(now(), assets, QSize(160, 90));
    TimelinePictures viewerPictures(now(), assets, QSize(160, 90), false, true);
    TimelinePictures dryPictures(dry, assets, QSize(160, 90));
    // All three pictures are brought to one pixel format, so the comparisons look at colour and
    // not at storage. Frame 10 lies well inside the 30-frame clip.
    const QImage exported = exportedPictures.frame(10).convertToFormat(QImage::Format_RGB32);
    const QImage viewer = viewerPictures.frame(10).convertToFormat(QImage::Format_RGB32);
    const QImage untouched = dryPictures.frame(10).convertToFormat(QImage::Format_RGB32);
    // Two null images compare equal, so without this check a failed render on both sides would
    // pass as a match.
    ASSERT_FALSE(exported.isNull());
    EXPECT_EQ(exported, viewer) << "the viewer draws what the export draws";
    double change = 0;
    for (int y = 0; y < exported.height(); ++y)
        for (int x = 0; x < exported.width(); ++x) {
            const QRgb a = exported.pixel(x, y), b = untouched.pixel(x, y);
            change += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // The mean change per colour channel on the 0 to 255 scale. A 160x90 picture has 43200 channel
    // values, so the sum has to exceed 216000.
    EXPECT_GT(change / (3.0 * exported.width() * exported.height()), 5.0) << "the LUT changes the picture";
}

} // namespace
} // namespace oryn::test
