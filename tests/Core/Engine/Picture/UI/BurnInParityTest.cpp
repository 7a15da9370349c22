// Subtitle and caption clips are drawn by the text-layer renderer over the composed
// frame, in the viewer and in the export alike; other titles by the text node.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Export/TimelineExporter.h"
#include "Platform/Media/SubtitleScript.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Media/VideoPicture.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/StoredEffectType.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

extern "C" {
#include <libavutil/frame.h>
}

namespace oryn {
namespace {

using test::MediaFixtures;

// Takes a fixture clip and drops its asset, so the text is all it has to draw. Start and length
// are in frames. As returned it is a plain title; callers make it a subtitle by setting a caption
// or subtitle role or by appending a style effect.
Clip titleAt(const char* id, qint64 start, qint64 length, qint64 lane, const char* text)
{
    Clip c = test::clipAt(id, start, length, lane);
    c.type = NLEClipType::title;
    c.assetId.reset();
    c.editDetails().titleText = QString::fromUtf8(text);
    return c;
}

// Gives every effect the same id, which is enough here because no clip carries more than one.
// Parameters left out of the map fall back to the defaults of the effect's type, and several of
// the cases below rely on that.
Effect styleEffect(const char* type, QMap<QString, CodableValue> parameters)
{
    Effect e;
    e.id = QStringLiteral("fx");
    e.type = test::storedEffectType(QString::fromLatin1(type));
    e.parameters = std::move(parameters);
    return e;
}

// Puts one title in a timeline per case and asks three places who draws it: the frame plan, the
// cue list and the built graph. They have to agree, or a title would be drawn twice or not at all.
TEST(BurnInParity, EachTitleIsDrawnByExactlyOneRenderer)
{
    struct Case {
        const char* name;
        std::function<void(Clip&)> make;
        bool subtitle;
    };
    const Case cases[] = {
        {"plain title", [](Clip&) {}, false},
        {"caption role", [](Clip& c) { c.editDetails().semanticRole = QStringLiteral("caption"); }, true},
        {"subtitle role", [](Clip& c) { c.editDetails().semanticRole = QStringLiteral("subtitle"); }, true},
        {"subtitle style", [](Clip& c) { c.editDetails().effects.append(styleEffect("subtitle_style", {})); }, true},
        {"caption burn", [](Clip& c) { c.editDetails().effects.append(styleEffect("caption_burn", {})); }, true},
        {"other role", [](Clip& c) { c.editDetails().semanticRole = QStringLiteral("lower third"); }, false},
    };
    for (const Case& c : cases) {
        // The title covers frames 10 to 29 and the main clip frames 0 to 39, so frame 15, asked
        // for below, lies inside both.
        Clip clip = titleAt("t", 10, 20, 3, "Words");
        c.make(clip);
        const Timeline timeline = test::timelineOf({test::clipAt("main", 0, 40)}, {clip});
        const QList<FrameLayer> layers = FramePlan::build(timeline).layersAt(15);
        const bool byTextNode = std::any_of(layers.begin(), layers.end(),
                                            [](const FrameLayer& l) { return l.kind == FrameLayerKind::title; });
        EXPECT_EQ(byTextNode, !c.subtitle) << c.name;
        EXPECT_EQ(SubtitleClips::cues(timeline).size(), c.subtitle ? 1 : 0) << c.name;
        const RenderGraph graph = RenderGraphBuilder::build(timeline, {}, {});
        // Burned-in text is the last layer of the plan, above the clips. Calling back() needs a
        // layer to be there, which the main clip ensures at frame 15.
        EXPECT_EQ(graph.plan.layersAt(15).back().kind == FrameLayerKind::overlay, c.subtitle) << c.name;
    }
    // A disabled caption, or one of a hidden role, draws nowhere.
    Clip off = titleAt("off", 0, 20, 3, "Off");
    off.editDetails().semanticRole = QStringLiteral("caption");
    off.disabled = true;
    Clip hidden = titleAt("hidden", 0, 20, 4, "Hidden");
    hidden.editDetails().semanticRole = QStringLiteral("caption");
    EXPECT_TRUE(SubtitleClips::cues(test::timelineOf({}, {off, hidden}), {QStringLiteral("caption")}).isEmpty());
}

// The clip on the higher lane starts first, yet its cue comes second, so the list is ordered by
// lane and not by time.
TEST(BurnInParity, CuesFollowLaneOrderAndTheirClipsTimes)
{
    Clip high = titleAt("high", 30, 30, 5, "High lane");
    high.editDetails().semanticRole = QStringLiteral("caption");
    Clip low = titleAt("low", 60, 15, 3, "Low lane");
    low.editDetails().semanticRole = QStringLiteral("caption");
    Timeline timeline = test::timelineOf({}, {high, low});
    // Cue times are milliseconds derived from this rate: the low clip starts at frame 60, which is
    // 60 / 30 = 2 s, and ends at frame 75, which is 2.5 s.
    timeline.frameRate = 30;
    const QList<SubtitleCue> cues = SubtitleClips::cues(timeline);
    ASSERT_EQ(cues.size(), 2);
    EXPECT_EQ(cues[0].text, QStringLiteral("Low lane"));
    EXPECT_EQ(cues[0].startMs, 2000);
    EXPECT_EQ(cues[0].endMs, 2500);
    EXPECT_EQ(cues[1].text, QStringLiteral("High lane"));
    EXPECT_EQ(cues[1].startMs, 1000);
}

// Each case pairs one stored effect with a check of just the fields it is about. The effect's type
// picks the defaults, so the same missing parameter can read differently for a burn and for a
// style.
TEST(BurnInParity, LooksAreReadFromEachStyleWithItsOwnDefaults)
{
    struct Case {
        const char* name;
        Effect effect;
        std::function<void(const SubtitleLook&)> check;
    };
    // A colour stored as a map has components from 0 to 1, so 1.0 for red has to read as 255.
    const QMap<QString, CodableValue> red{{"r", 1.0}, {"g", 0.0}, {"b", 0.0}, {"a", 1.0}};
    const Case cases[] = {
        {"burn defaults", styleEffect("caption_burn", {}),
         [](const SubtitleLook& l) {
             EXPECT_EQ(l.fontFamily, QStringLiteral("Avenir Next"));
             EXPECT_EQ(l.fontWeight, 700);
             EXPECT_DOUBLE_EQ(l.outlineWidth, 2);
             EXPECT_EQ(l.anchor, SubtitleLook::Anchor::bottom);
             EXPECT_NEAR(l.anchorY, 0.92, 1e-9);
         }},
        {"burn top", styleEffect("caption_burn", {{"position", QStringLiteral("Top Center")}, {"hasOutline", false}}),
         [](const SubtitleLook& l) {
             EXPECT_EQ(l.anchor, SubtitleLook::Anchor::top);
             // Mirrors the bottom default: 1 - 0.92 = 0.08 of the height, the same margin from the
             // other edge.
             EXPECT_NEAR(l.anchorY, 0.08, 1e-9);
             // Switching the outline off is expressed as a width of zero, in place of the default
             // of 2.
             EXPECT_DOUBLE_EQ(l.outlineWidth, 0);
         }},
        {"burn box",
         styleEffect("caption_burn",
                     {{"hasBackground", true},
                      {"backgroundOpacity", 0.85},
                      {"position", QStringLiteral("Bottom Left")},
                      {"fontWeight", QStringLiteral("Heavy")}}),
         [](const SubtitleLook& l) {
             EXPECT_TRUE(l.box);
             // 0.85 * 255 = 216.75, which rounds to 217; cutting off the fraction would give 216.
             EXPECT_EQ(l.boxColor.alpha(), 217);
             // The position text carries the alignment as well as the vertical place, so "Bottom
             // Left" has to set this without an alignment parameter.
             EXPECT_EQ(l.align, SubtitleLook::Align::left);
             EXPECT_EQ(l.fontWeight, 900);
         }},
        {"style hex",
         styleEffect("subtitle_style",
                     {{"fontColor", QStringLiteral("#FF0000")},
                      {"backgroundOpacity", 0.0},
                      {"animation", QStringLiteral("Slide Up")}}),
         [](const SubtitleLook& l) {
             EXPECT_EQ(l.textColor, QColor(255, 0, 0));
             // An opacity of zero removes the box altogether, although this style has one by
             // default.
             EXPECT_FALSE(l.box);
             EXPECT_EQ(l.animation, SubtitleLook::Animation::slideUp);
         }},
        {"style bad colour",
         styleEffect("subtitle_style",
                     {{"fontColor", QStringLiteral("red")}, {"strokeColor", QStringLiteral("#12345")}}),
         [](const SubtitleLook& l) {
             // "red" is a name and "#12345" has only five digits. QColor itself would accept the
             // name, so this holds the reader to hex colours, with the default used for anything
             // else.
             EXPECT_EQ(l.textColor, QColor(Qt::white));
             EXPECT_EQ(l.outlineColor, QColor(Qt::black));
             EXPECT_TRUE(l.box); // half-opaque box by default
             EXPECT_EQ(l.animation, SubtitleLook::Animation::fade);
         }},
        {"style top",
         styleEffect("subtitle_style", {{"verticalPosition", 0.1}, {"alignment", QStringLiteral("Right")}}),
         [](const SubtitleLook& l) {
             // A number is read as a fraction of the height, and 0.1 is near enough to the top to
             // anchor there. The next case stores a word under the same key.
             EXPECT_EQ(l.anchor, SubtitleLook::Anchor::top);
             EXPECT_EQ(l.align, SubtitleLook::Align::right);
         }},
        {"configuration",
         styleEffect("subtitle_style",
                     {{"fontName", QStringLiteral("Georgia")},
                      {"fontColor", CodableValue(red)},
                      {"alignment", QStringLiteral("left")},
                      {"verticalPosition", QStringLiteral("center")},
                      {"bgEnabled", false}}),
         [](const SubtitleLook& l) {
             // The same effect type can also be stored with other keys and value kinds: fontName,
             // bgEnabled, a colour map, and words for the vertical position. Both forms have to
             // lead to the same kind of look.
             EXPECT_EQ(l.fontFamily, QStringLiteral("Georgia"));
             EXPECT_EQ(l.textColor, QColor(255, 0, 0));
             EXPECT_EQ(l.align, SubtitleLook::Align::left);
             EXPECT_EQ(l.anchor, SubtitleLook::Anchor::middle);
             EXPECT_FALSE(l.box);
         }},
    };
    for (const Case& c : cases) {
        // The checks run inside lambdas that don't know their case, so the trace puts its name on
        // a failure.
        SCOPED_TRACE(c.name);
        c.check(SubtitleClips::lookOf(c.effect));
    }
    // A size beyond the frame's height is drawn at the frame's height.
    SubtitleLook huge;
    huge.fontSize = 1e9;
    // The commas tie the match to a whole field of the script, so 1080 inside a longer number
    // doesn't count.
    EXPECT_TRUE(SubtitleScript::script({SubtitleCue{"Huge", 0, 1000, huge}}, QSize(1920, 1080)).contains(",1080,"));
}

// Gives a null image when the movie can't be opened or the frame can't be read. lumaPsnr scores
// that as 0, so a failed read fails the comparison.
QImage movieFrame(const QString& path, qint64 frame)
{
    auto generator = VideoFrameGenerator::open(path);
    if (!generator)
        return {};
    (*generator)->setTolerance(MediaTime::zero(), MediaTime::zero());
    // Aims at the middle of the frame, so that rounding can't land on a neighbour: frame 25 is
    // asked for at 25.5 / 30 = 0.85 s, between 0.833 and 0.867. The divisor makes this right for
    // 30 fps movies only.
    auto image = (*generator)->copyImage(MediaTime::fromSeconds((double(frame) + 0.5) / 30.0, 90000));
    return image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
}

// Compares brightness alone, so differences in colour that leave luma unchanged don't count. Null
// or differently sized images score 0, the worst result.
double lumaPsnr(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    // The BT.709 weights add up to 1, so white gives 255, the peak used in the ratio below.
    const auto luma = [](QRgb p) { return 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p); };
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const double d = luma(a.pixel(x, y)) - luma(b.pixel(x, y));
            sum += d * d;
        }
    const double mse = sum / (double(a.width()) * a.height());
    // Equal images would divide by zero, so they get a fixed 99. The 40 dB limit used below stands
    // for a mean squared error of about 6.5, or some 2.5 levels.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The exporter and the viewer get the same graph, so a difference can only come from how each
// draws it. A second graph without subtitles is the control that shows the text is there at all.
TEST(BurnInParity, TheExportBurnsWhatTheViewerShows)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // Three seconds at 30 fps make the 90 frames declared for the asset. FFV1 is lossless and
    // 4:4:4 keeps full colour resolution, so the source adds no coding loss of its own.
    const QString base = fixtures.make(QStringLiteral("burnin_base_v2.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             MediaFixtures::drawnGradient(640, 360, 30, 3, {0x203050, 0x504020, 0x304060, 0x605030}, 0.1), "-c:v",
             "ffv1", "-pix_fmt", "yuv444p", out});
    });
    ASSERT_FALSE(base.isEmpty());
    MediaAsset asset;
    asset.id = QStringLiteral("a");
    asset.filePath = base;
    asset.frameRate = 30;
    asset.durationFrames = 90;
    asset.width = 640;
    asset.height = 360;
    Clip main = test::clipAt("main", 0, 90);
    main.assetId = QStringLiteral("a");
    // The caption covers frames 10 to 39, the styled subtitle 45 to 74 and the plain title 20 to
    // 59. Frame 25 therefore shows caption and title together, and frame 60 the styled subtitle
    // alone.
    Clip caption = titleAt("cap", 10, 30, 3, "Hello captions");
    caption.editDetails().semanticRole = QStringLiteral("caption");
    Clip styled = titleAt("sub", 45, 30, 1, "Styled subtitle");
    styled.editDetails().effects.append(
        styleEffect("subtitle_style", {{"animation", QStringLiteral("None")}, {"fontSize", 48.0}}));
    Clip title = titleAt("title", 20, 40, 2, "Plain title");
    Timeline timeline = test::timelineOf({main}, {caption, styled, title});
    timeline.frameRate = 30;
    const QHash<QString, MediaAsset> assets{{QStringLiteral("a"), asset}};
    const QSize size(640, 360);

    RenderGraphBuilder::Request request;
    request.projectSize = size;
    const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
    // The first graph is already built, so changing the request affects only the second. The plain
    // title stays in both, since it isn't a subtitle.
    request.burnSubtitles = false;
    const auto clean = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));

    auto dir = test::makeTempDir();
    TimelineExportRequest render;
    render.pictures = graph;
    render.outputPath = dir->filePath(QStringLiteral("burned.mp4"));
    render.renderSizeOverride = size;
    // One frame lasts as long as on the timeline, so frame n of the movie is frame n of the
    // viewer.
    render.exactFrameDuration = MediaTime(1, 30);
    render.qualityMode = ExportQualityMode::high;
    const auto result = TimelineExporter::run(render);
    ASSERT_TRUE(result) << qPrintable(result.error().description());

    RenderGraphRenderer viewer(graph, size);
    RenderGraphRenderer without(clean, size);
    for (qint64 frame : {25, 60}) {
        const QImage drawn = viewer.renderFrame(frame);
        // The two limits work together: the viewer must be close to the movie, and clearly away
        // from the picture without captions. With the first alone, text missing from both would
        // pass.
        EXPECT_GE(lumaPsnr(drawn, movieFrame(render.outputPath, frame)), 40.0) << "frame " << frame;
        EXPECT_LT(test::psnr(drawn, without.renderFrame(frame)), 40.0) << "frame " << frame << ": a caption shows";
    }
    // Outside the captions the frame is the caption-free one.
    EXPECT_EQ(viewer.renderFrame(80), without.renderFrame(80));
    // Frame 5 comes before the first caption starts at 10, and frame 80 after the last one ends at
    // 75.
    EXPECT_EQ(viewer.renderFrame(5), without.renderFrame(5));
}

// A caption over a cut that is otherwise untouched reaches the encoder on the
// decoder's own frame, drawn where it shows and within rounding of the drawing
// path; frames without a caption are the caption-free export's, byte for byte.
TEST(BurnInParity, CaptionsOverAnUntouchedCutAreDrawnOnItsDecodedFrame)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // On a single flat colour, a pixel that changes must come from the caption. The BT.709 and
    // limited range tags match the luma formula used further down.
    const QString path = fixtures.flatColourMp4(100, 110, 140, QStringLiteral("bt709"), QStringLiteral("tv"));
    ASSERT_FALSE(path.isEmpty());
    MediaAsset asset;
    asset.id = QStringLiteral("a");
    asset.filePath = path;
    asset.frameRate = 25;
    asset.durationFrames = 5;
    asset.width = 64;
    asset.height = 64;
    Clip cut = test::clipAt("cut", 0, 5);
    cut.assetId = asset.id;
    // Covers frames 1 to 3 of the five, which leaves 0 and 4 without a caption and puts frame 2 in
    // the middle.
    Clip caption = titleAt("cap", 1, 3, 3, "Hi");
    caption.editDetails().semanticRole = QStringLiteral("caption");
    // No animation, so the text doesn't depend on the moment, and a large size, so that it inks
    // enough pixels of a 64 pixel frame to be counted.
    caption.editDetails().effects.append(
        styleEffect("subtitle_style", {{"animation", QStringLiteral("None")}, {"fontSize", 400.0}}));
    Timeline timeline = test::timelineOf({cut}, {caption});
    timeline.frameRate = 25;
    const QHash<QString, MediaAsset> assets{{asset.id, asset}};
    const QSize size(64, 64);
    RenderGraphBuilder::Request request;
    request.projectSize = size;
    const auto graph = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
    request.burnSubtitles = false;
    const auto clean = std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));

    RenderGraphRenderer encoding(graph, size);
    RenderGraphRenderer plain(clean, size);
    // Copies the visible bytes row by row, because linesize can exceed the width and the padding
    // may differ between equal pictures. A picture without a decoded frame gives an empty array,
    // which is why isDecodedFrame is asserted before comparing.
    const auto planes = [](const VideoPicture& picture) {
        QByteArray bytes;
        const AVFrame* f = picture.decodedFrame();
        for (int p = 0; p < 3 && f; ++p) {
            // Chroma planes are half as wide and high, as in 8-bit 4:2:0: a 64x64 picture gives
            // 4096 + 2 * 1024 = 6144 bytes.
            const int rows = p == 0 ? f->height : f->height / 2, width = p == 0 ? f->width : f->width / 2;
            for (int y = 0; y < rows; ++y)
                bytes.append(reinterpret_cast<const char*>(f->data[p] + qsizetype(y) * f->linesize[p]), width);
        }
        return bytes;
    };
    for (qint64 frame : {0, 4}) {
        const VideoPicture picture = encoding.drawPicture(encoding.prepare(frame, true));
        ASSERT_TRUE(picture.isDecodedFrame()) << "frame " << frame;
        EXPECT_EQ(planes(picture), planes(plain.drawPicture(plain.prepare(frame, true)))) << "frame " << frame;
    }
    // Kept in a variable because its decoded picture is compared again at the end, after drawing.
    const RenderGraphRenderer::Prepared prepared = encoding.prepare(2, true);
    EXPECT_EQ(prepared.overlaysOnDecoded, QStringList{QLatin1String(SubtitleClips::kOverlayName)});
    const VideoPicture picture = encoding.drawPicture(prepared);
    ASSERT_TRUE(picture.isDecodedFrame());
    // The ordinary drawing path supplies the expected picture, from a renderer of its own.
    const QImage drawn = RenderGraphRenderer(graph, size).renderFrame(2).convertToFormat(QImage::Format_RGB32);
    const QImage bare = RenderGraphRenderer(clean, size).renderFrame(2).convertToFormat(QImage::Format_RGB32);
    const AVFrame* f = picture.decodedFrame();
    double squared = 0;
    int inked = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb rgb = drawn.pixel(x, y);
            // Turns RGB into limited range luma, where black is 16 and white 235, to match the
            // bytes of the decoded frame. A pixel of (100, 110, 140) has luma 110.0 and becomes
            // about 110.5.
            const double expected =
                16 + 219 * (0.2126 * qRed(rgb) + 0.7152 * qGreen(rgb) + 0.0722 * qBlue(rgb)) / 255.0;
            const double d = f->data[0][y * f->linesize[0] + x] - expected;
            squared += d * d;
            // Counts pixels the caption changed by more than 40 grey levels. Without this count
            // the comparison would also pass if neither path drew the text.
            inked += std::abs(qGray(rgb) - qGray(bare.pixel(x, y))) > 40;
        }
    EXPECT_GT(inked, 20) << "the caption is on the picture";
    // The floor of 1e-9 keeps the ratio finite when the two paths agree exactly.
    EXPECT_GT(10 * std::log10(255.0 * 255.0 / std::max(squared / (64 * 64), 1e-9)), 40.0);
    // The decoder's own frame is left as it was.
    EXPECT_EQ(planes(prepared.decoded), planes(plain.drawPicture(plain.prepare(2, true))));
}

} // namespace
} // namespace oryn
