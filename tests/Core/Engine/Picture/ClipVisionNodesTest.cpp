// The clip vision tools' effects draw what their settings say: relight by its
// lights, colorize by its look and hints, portrait blur around the subject by the
// depth-of-field settings, object removal by filling the approved regions.
#include "Core/Engine/Picture/ClipVisionNodes.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/NodePictures.h"
#include "Core/Engine/Picture/PictureExport.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QImage>

#include <cmath>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::meanDifference;
using Object = CodableValue::Object;

// Checks that the relight, colorize, portrait blur and object removal effects change a picture the
// way their parameters say. Most tests paint a simple picture of this size, pass it with an effect
// type and parameters to test::drawnByNode, and measure brightness, colour, sharpness or
// difference in chosen areas of the result. The last test takes the longer way: hand-over JSON
// becomes effect parameters through EffectWriterRows, the effects go on timeline clips, and the
// exported movie is compared with the viewer's frames. The pixel areas in the tests assume
// 320x180.
constexpr QSize kSize{320, 180};

QImage flat(QRgb colour)
{
    QImage picture(kSize, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Takes the place as fractions of the picture, so u and v must stay below 1: u = 1 would read
// column 320, one past the last. The weights add up to 1, so a grey of 100 reads as 100.
double lumaAt(const QImage& picture, double u, double v)
{
    const QRgb p = picture.pixel(int(u * picture.width()), int(v * picture.height()));
    return 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
}

// Builds one entry of lightSources. Colour channels are written as fractions from 0 to 1, and the
// switch as the number 1 or 0. The radius is fixed at 0.1, small enough that a light near one side
// barely reaches the other.
CodableValue light(double x, double y, double intensity, QColor colour = Qt::white, bool enabled = true,
                   const QString& type = u"Point"_s)
{
    return CodableValue(Object{{u"name"_s, CodableValue(u"L"_s)},
                               {u"positionX"_s, CodableValue(x)},
                               {u"positionY"_s, CodableValue(y)},
                               {u"intensity"_s, CodableValue(intensity)},
                               {u"radius"_s, CodableValue(0.1)},
                               {u"temperature"_s, CodableValue(6600.0)},
                               {u"red"_s, CodableValue(colour.redF())},
                               {u"green"_s, CodableValue(colour.greenF())},
                               {u"blue"_s, CodableValue(colour.blueF())},
                               {u"type"_s, CodableValue(type)},
                               {u"isEnabled"_s, CodableValue(enabled ? 1.0 : 0.0)}});
}

// Brightness is modelled as input * (0.5 + 0.5 * fill + ambient + light), where fill is the
// contrast parameter and the light term fades with distance from the light.
TEST(EveryEffectDrawn, ARelitRegionIsBrighterByItsLightsIntensity)
{
    const QImage grey = flat(qRgb(100, 100, 100));
    struct Case {
        double intensity, fill, ambient;
    } cases[] = {{1.0, 0.3, 0.1}, {1.5, 0.3, 0.1}, {0.5, 1.0, 0.0}, {2.0, 0.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intensity);
        const QImage lit =
            test::drawnByNode(EffectTypeName::aiRelight, grey,
                              {{u"lightSources"_s, CodableValue(CodableValue::Array{light(0.2, 0.5, c.intensity)})},
                               {u"contrast"_s, CodableValue(c.fill)},
                               {u"ambientStrength"_s, CodableValue(c.ambient)}});
        // With fill 0.3 and ambient 0.1 this is 0.75, so grey 100 becomes 75 far from the light
        // and 175 under a light of intensity 1. The last case has base 1 and intensity 2, which
        // would give 300; hence the cap at 255 below.
        const double base = 0.5 + 0.5 * c.fill + c.ambient;
        // At the light's place its whole intensity adds; across the frame almost nothing does.
        EXPECT_NEAR(lumaAt(lit, 0.2, 0.5), std::min(255.0, 100 * (base + c.intensity)), 2.5);
        // Column 313, far from the light at column 64; the tolerance covers rounding and the
        // little light that is left.
        EXPECT_NEAR(lumaAt(lit, 0.98, 0.5), 100 * base, 2.5);
        EXPECT_GT(lumaAt(lit, 0.3, 0.5), lumaAt(lit, 0.5, 0.5)) << "the light falls off with distance";
    }
}

TEST(EveryEffectDrawn, ALightsColourAndSwitchDecideWhatItLights)
{
    const QImage grey = flat(qRgb(100, 100, 100));
    // Fill and ambient are left out here, so the effect's defaults apply and the check compares
    // channels with each other instead of with fixed levels.
    const QImage red =
        test::drawnByNode(EffectTypeName::aiRelight, grey,
                          {{u"lightSources"_s, CodableValue(CodableValue::Array{light(0.5, 0.5, 1, Qt::red)})}});
    const QRgb centre = red.pixel(160, 90);
    // The input is neutral, so a gap between the channels can come from the light's colour alone.
    EXPECT_GT(qRed(centre), qBlue(centre) + 60) << "a red light lights red";
    // Fill 1 and ambient 0 make the base factor 0.5 + 0.5 = 1, so without a working light the
    // input must come back pixel for pixel.
    const QImage off =
        test::drawnByNode(EffectTypeName::aiRelight, grey,
                          {{u"lightSources"_s, CodableValue(CodableValue::Array{light(0.5, 0.5, 1, Qt::white, false)})},
                           {u"contrast"_s, CodableValue(1.0)},
                           {u"ambientStrength"_s, CodableValue(0.0)}});
    EXPECT_EQ(off, grey) << "a switched-off light lights nothing, and a full fill keeps the shadows";
    // A record that names its lights only lights from the key's place.
    const QImage named =
        test::drawnByNode(EffectTypeName::aiRelight, grey, {{u"lights"_s, CodableValue(u"Key(1.00)"_s)}});
    // With no positions in the record, the light has to fall on the upper left: the place at (0.3,
    // 0.25) must be over 50 levels brighter than the opposite corner.
    EXPECT_GT(lumaAt(named, 0.3, 0.25), lumaAt(named, 0.9, 0.9) + 50);
}

// Grey that runs from 228 in the top row down to 30 in the bottom row. Staying clear of 0 and 255
// leaves a tint room to move each channel both ways, and the bright top is the part a sky hint
// should pick.
QImage greyRamp()
{
    QImage picture(kSize, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int v = 30 + (200 * (picture.height() - 1 - y)) / picture.height();
            picture.setPixel(x, y, qRgb(v, v, v));
        }
    return picture;
}

// Averages one channel, given as a function such as qRed. An empty area means the whole picture;
// another area must lie inside it, since pixels are read without clamping.
double meanOf(const QImage& picture, int (*channel)(QRgb), QRect area = {})
{
    const QRect r = area.isEmpty() ? picture.rect() : area;
    double sum = 0;
    // QRect's bottom() and right() name the last row and column inside the area, so the loops
    // include them.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            sum += channel(picture.pixel(x, y));
    return sum / (double(r.width()) * r.height());
}

TEST(EveryEffectDrawn, ColorizeGivesAGreyPictureItsLookAndItsHints)
{
    const QImage grey = greyRamp();
    const QImage warm =
        test::drawnByNode(EffectTypeName::aiColorize, grey,
                          {{u"style"_s, CodableValue(u"Warm Golden Hour"_s)}, {u"saturation"_s, CodableValue(1.0)}});
    EXPECT_GT(meanOf(warm, qRed), meanOf(warm, qBlue) + 20) << "a warm look is warm";
    const QImage cool =
        test::drawnByNode(EffectTypeName::aiColorize, grey,
                          {{u"style"_s, CodableValue(u"Cinematic Cool"_s)}, {u"saturation"_s, CodableValue(1.0)}});
    // The lowest 30 rows, where the ramp runs from about 62 down to 30. The cool look is checked
    // here because its tint is expected in the dark tones.
    const QRect shadows(0, 150, 320, 30);
    EXPECT_GT(meanOf(cool, qBlue, shadows), meanOf(cool, qRed, shadows) + 10) << "cool shadows";
    EXPECT_NE(warm, cool);

    // A blue sky hint turns the bright top blue; the dark bottom keeps the look.
    const CodableValue sky(Object{{u"region"_s, CodableValue(u"Sky"_s)},
                                  {u"r"_s, CodableValue(0.3)},
                                  {u"g"_s, CodableValue(0.55)},
                                  {u"b"_s, CodableValue(0.9)},
                                  {u"a"_s, CodableValue(1.0)},
                                  {u"strength"_s, CodableValue(1.0)}});
    const QImage hinted = test::drawnByNode(EffectTypeName::aiColorize, grey,
                                            {{u"style"_s, CodableValue(u"Warm Golden Hour"_s)},
                                             {u"saturation"_s, CodableValue(1.0)},
                                             {u"colorHints"_s, CodableValue(CodableValue::Array{sky})}});
    // The brightest rows of the ramp, 228 down to 196, which the sky hint should reach.
    const QRect top(0, 0, 320, 30);
    EXPECT_GT(meanOf(hinted, qBlue, top), meanOf(hinted, qRed, top) + 30);
    // The same rows without the hint are warmer than blue, which shows that the hint caused the
    // change and not the look.
    EXPECT_LT(meanOf(warm, qBlue, top), meanOf(warm, qRed, top));
    const QRect bottom(0, 160, 320, 20);
    // The hint must fade out in dark tones: rows 160 to 179 hold levels of about 51 to 30 and may
    // differ by no more than one level from the unhinted picture.
    EXPECT_NEAR(meanOf(hinted, qRed, bottom), meanOf(warm, qRed, bottom), 1.0);
}

// Fine stripes everywhere, a bright plain subject in the middle.
QImage subjectOnStripes()
{
    QImage picture(kSize, QImage::Format_RGB32);
    // Stripes are two pixels wide, so the pattern repeats every four. A blur much wider than that
    // flattens it, which makes lost detail easy to measure.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x / 2) % 2 ? qRgb(40, 60, 40) : qRgb(160, 180, 160));
    // The subject fills columns 130 to 189 and rows 40 to 139, centred in the frame.
    for (int y = 40; y < 140; ++y)
        for (int x = 130; x < 190; ++x)
            picture.setPixel(x, y, qRgb(230, 190, 150));
    return picture;
}

// Mean step between horizontal neighbours over `area`: how sharp it is.
double detail(const QImage& picture, QRect area)
{
    // Sharp stripes differ by 120 in green and change at every second pixel, so they measure about
    // 60; a flat area measures 0.
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x)
            sum += std::abs(qGreen(picture.pixel(x + 1, y)) - qGreen(picture.pixel(x, y)));
    return sum / (double(area.width() - 1) * area.height());
}

// Fills in the settings that vary between the tests and fixes the others. Each arg call replaces
// the lowest numbered marker left, so the calls must keep the order %1 to %5. The style goes in
// unescaped and must not contain quotes or percent signs.
QString dofJSON(const char* style, double blur, double front, double plane, double range)
{
    return QString::fromLatin1(R"({"style":"%1","blurRadius":%2,"frontBlurRadius":%3,"focusPlaneDepth":%4,)"
                               R"("focusRange":%5,"bokehShape":"Circle","bokehHighlights":true,)"
                               R"("chromaticAberration":false,"edgeFeather":6,"subjectRefine":true,)"
                               R"("animateRefocus":false,"refocusDurationSeconds":1.5})")
        .arg(QString::fromLatin1(style))
        .arg(blur)
        .arg(front)
        .arg(plane)
        .arg(range);
}

TEST(EveryEffectDrawn, PortraitBlurBlursAroundTheSubjectByTheDepthOfFieldSettings)
{
    const QImage input = subjectOnStripes();
    // Stripes only, well away from the subject.
    const QRect corner(5, 5, 60, 30);
    // Lies inside the subject, 15 pixels from its sides and 30 from its top and bottom, so the
    // softened edge of the mask stays out of the measurement.
    const QRect subject(145, 70, 30, 40);
    const double sharp = detail(input, corner);
    // Guards the relative limits below: if the input were not sharp, a fifth of its detail would
    // say nothing about blur.
    ASSERT_GT(sharp, 50);

    const QImage portrait =
        test::drawnByNode(EffectTypeName::aiPortraitBlur, input,
                          {{u"configJSON"_s, CodableValue(dofJSON("Portrait (Shallow DOF)", 20, 0, 0.3, 0.2))},
                           {u"blurRadius"_s, CodableValue(20.0)}});
    EXPECT_LT(detail(portrait, corner), sharp * 0.2) << "the background is blurred";
    EXPECT_LT(meanDifference(portrait, input, subject), 3.0) << "the subject stays sharp";

    // A larger radius blurs more.
    const QImage light =
        test::drawnByNode(EffectTypeName::aiPortraitBlur, input,
                          {{u"configJSON"_s, CodableValue(dofJSON("Portrait (Shallow DOF)", 3, 0, 0.3, 0.2))}});
    // The radius is 3 here instead of 20, so more of the stripes must survive in the same corner.
    EXPECT_GT(detail(light, corner), detail(portrait, corner));

    // Front blur only: the bottom (nearest) rows blur, the top ones stay sharp.
    const QImage front =
        test::drawnByNode(EffectTypeName::aiPortraitBlur, input,
                          {{u"configJSON"_s, CodableValue(dofJSON("Front Blur Only", 20, 16, 0.5, 0.2))}});
    // The corner covers rows 5 to 34, the far end of the depth range in this style, and may lose
    // or gain at most 5 percent of its detail.
    EXPECT_NEAR(detail(front, corner), sharp, sharp * 0.05);
    EXPECT_LT(detail(front, QRect(5, 160, 60, 15)), sharp * 0.2);

    // Tilt-shift: the band at the focus plane sharp, the top blurred.
    const QImage tilt =
        test::drawnByNode(EffectTypeName::aiPortraitBlur, input,
                          {{u"configJSON"_s, CodableValue(dofJSON("Tilt-Shift (Miniature)", 20, 0, 0.3, 0.2))}});
    EXPECT_LT(detail(tilt, corner), sharp * 0.2);
    // With depth growing from the bottom edge upwards, a focus plane of 0.3 lies near row 126 (0.7
    // * 180), inside the rows 120 to 129 measured here. Columns 5 to 64 keep clear of the subject.
    EXPECT_NEAR(detail(tilt, QRect(5, 120, 60, 10)), sharp, sharp * 0.05);
}

// A smooth background and, on it, a red box that is to go.
QImage background()
{
    // Red rises by one level every three columns and green every three rows, so the colours around
    // a hole predict well what belongs inside it.
    QImage picture(kSize, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(60 + x / 3, 90 + y / 3, 140));
    return picture;
}

TEST(EveryEffectDrawn, RemovedRegionsMatchTheirSurround)
{
    const QImage clean = background();
    // The clean picture is kept apart from the marked one, as it is the answer each filled result
    // is compared with.
    QImage marked = clean;
    const QRect box(120, 70, 48, 36);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            marked.setPixel(x, y, qRgb(230, 20, 20));
    // Makes sure the red box really stands out, so that the limit of 6 below cannot be met by
    // leaving it in place.
    ASSERT_GT(meanDifference(marked, clean, box), 80);
    // Boxes are fractions of the picture: 120 of 320 columns is 0.375, and 48 columns are 0.15
    // wide. They cover exactly the pixels painted red.
    const CodableValue boxes(CodableValue::Array{CodableValue(Object{{u"x"_s, CodableValue(120.0 / 320)},
                                                                     {u"y"_s, CodableValue(70.0 / 180)},
                                                                     {u"width"_s, CodableValue(48.0 / 320)},
                                                                     {u"height"_s, CodableValue(36.0 / 180)}})});
    for (const char* method : {"Optical Flow (Fast)", "Patch-Based", "AI Diffusion (Best)"}) {
        SCOPED_TRACE(method);
        // Covers a hard edge, a usual one and a feather of 30, close to the box's own height of
        // 36, where blending with the old pixels could let red back in.
        for (const double feather : {0.0, 8.0, 30.0}) {
            SCOPED_TRACE(feather);
            const QImage removed = test::drawnByNode(EffectTypeName::aiObjectRemoval, marked,
                                                     {{u"targetBoxes"_s, boxes},
                                                      {u"inpaintMethod"_s, CodableValue(QString::fromLatin1(method))},
                                                      {u"featherRadius"_s, CodableValue(feather)}});
            EXPECT_LT(meanDifference(removed, clean, box), 6.0) << "the box takes its surround's colours";
            // This area ends 60 columns short of the box, beyond even the widest feather, so
            // practically no pixel may change.
            EXPECT_LT(meanDifference(removed, clean, QRect(0, 0, 60, 40)), 0.01) << "far away nothing changes";
        }
    }
    // Without a region there is nothing to fill.
    EXPECT_EQ(test::drawnByNode(EffectTypeName::aiObjectRemoval, marked, {{u"targetCount"_s, CodableValue(1.0)}}),
              marked);
}

// Each tool's effect as its panel's hand-over writes it, on a clip of its own: the
// exported movie and the viewer show it, and agree.
TEST(EveryEffectDrawn, TheClipVisionEffectsShowInTheViewerAndTheExport)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString movie = fixtures.make(u"clip_vision_v1.mkv"_s, [](const QString& out) {
        return test::MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "testsrc2=s=320x180:r=30", "-t", "2", "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
    });
    ASSERT_FALSE(movie.isEmpty());
    const struct {
        const char* row;
        const char* argument;
    } handOvers[] = {
        {"relight", R"j({"lights":[{"id":"k","name":"Key","intensity":1.5,"positionX":0.3,"positionY":0.3,
            "positionZ":1,"radius":0.1,"temperature":5200,"red":1,"green":1,"blue":1,"type":"Point",
            "isEnabled":true}],"ambientStrength":0.1,"contrast":0.3})j"},
        {"colorize", R"j({"hints":[{"id":"h","region":"Sky","r":0.3,"g":0.55,"b":0.9,"a":1,"strength":0.7}],
            "style":"Warm Golden Hour","saturationStrength":0.8,"contrastBoost":0.1})j"},
        {"portraitBlur", R"j({"style":"Portrait (Shallow DOF)","blurRadius":20,"frontBlurRadius":0,
            "focusPlaneDepth":0.3,"focusRange":0.2,"bokehShape":"Circle","bokehHighlights":true,
            "chromaticAberration":false,"edgeFeather":15,"subjectRefine":true,"animateRefocus":false,
            "refocusDurationSeconds":1.5})j"},
        {"objectRemover", R"j({"targets":[{"regionDescription":"Logo at 50%x50%"}],
            "boxes":[{"x":0.35,"y":0.35,"width":0.3,"height":0.3}],"inpaintMethod":"Patch-Based",
            "featherRadius":8})j"},
    };
    // Four clips of 15 frames fill the movie's 60 frames, which is 2 seconds at 30 fps.
    constexpr qint64 kLength = 15;
    QList<Clip> plain, treated;
    for (qsizetype i = 0; i < std::ssize(handOvers); ++i) {
        // The effect type and its parameters both come from the row, so this test follows the same
        // mapping as a hand-over and does not spell out parameter names.
        const EffectWriterRow* row = EffectWriterRows::find(QString::fromLatin1(handOvers[i].row));
        ASSERT_TRUE(row) << handOvers[i].row;
        const auto parameters = row->parameters(Json::parse(handOvers[i].argument));
        ASSERT_TRUE(parameters) << handOvers[i].row;
        // The ids are c0, c1 and so on; a single digit is enough for fewer than eleven entries.
        Clip clip = test::clipAt(QByteArray("c").append(char('0' + i)).constData(), i * kLength, kLength);
        clip.assetId = u"movie"_s;
        // The source position equals the timeline position, so together the clips play the movie
        // straight through and each effect meets different frames.
        clip.sourceInFrame = i * kLength;
        clip.sourceOutFrame = clip.sourceInFrame + kLength;
        // Appended before the effect is added, so the plain timeline gets the same cut without
        // effects and serves as the reference.
        plain.append(clip);
        Effect effect;
        effect.id = u"e"_s;
        effect.type = row->effectType;
        effect.parameters = *parameters;
        clip.editDetails().effects = {effect};
        treated.append(clip);
    }
    const QHash<QString, MediaAsset> assets{{u"movie"_s, test::movieAsset(u"movie"_s, movie, 60, kSize)}};
    const auto dir = test::makeTempDir();
    const QString plainPath = dir->filePath(u"plain.mkv"_s), treatedPath = dir->filePath(u"treated.mkv"_s);
    // A result that tests true means the export failed.
    ASSERT_FALSE(test::exportPictures(test::timelineOf(plain), assets, kSize, plainPath));
    ASSERT_FALSE(test::exportPictures(test::timelineOf(treated), assets, kSize, treatedPath));
    const QList<QImage> plainFrames = test::ffmpegFrames(plainPath, kSize);
    const QList<QImage> treatedFrames = test::ffmpegFrames(treatedPath, kSize);
    // Both exports need all 60 frames, because frames are picked by index below and must show the
    // same moment.
    ASSERT_EQ(plainFrames.size(), 60);
    ASSERT_EQ(treatedFrames.size(), 60);
    test::TimelinePictures viewer(test::timelineOf(treated), assets, kSize, false, true);
    for (qsizetype i = 0; i < std::ssize(handOvers); ++i) {
        SCOPED_TRACE(handOvers[i].row);
        // The middle frame of each clip: 7, 22, 37 and 52. Being several frames from a cut, it
        // cannot show a neighbouring clip's effect.
        const qint64 frame = i * kLength + kLength / 2;
        // The movie's 4:2:0 colour blurs the test card's colour edges a little
        // (about 30 dB), far less than the effect moves the picture.
        const double withoutEffect = test::psnr(treatedFrames[frame], plainFrames[frame]);
        const double viewerToExport = test::psnr(viewer.frame(frame), treatedFrames[frame]);
        EXPECT_LT(withoutEffect, 28.0) << "the export shows the effect";
        EXPECT_GE(viewerToExport, 28.0) << "the viewer shows what the export does";
        // Asks for a clear margin as well as the fixed limits: if the effect leaves 27 dB between
        // the exports, the viewer must come closer than 31 dB to the treated one.
        EXPECT_GT(viewerToExport, withoutEffect + 4);
    }
}

} // namespace
} // namespace oryn
