/*
 * Makes the clips, effects and timelines that benchmark cases run on. The clips come from ffmpeg's
 * synthetic sources: a function builds a file name from the parameters and hands it, with a lambda
 * that encodes the file, to the one MediaFixtures object behind fixtures(). Some clips are built
 * from others, which have to be made first, and an empty path from that step is passed on to the
 * caller. The rest builds data in memory: effects, a four-lane timeline over a list of clips, and
 * the same kind of colour work written as an ffmpeg filter or a .cube table for comparison.
 */
#include "BenchMedia.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "../tests/support/MediaFixtures.h"
#include "BenchHarness.h"
#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Picture/LutLocator.h"
#include "Core/Models/Color/ColorLUT.h"
#include "Core/Store/AdvancedColorState.h"
#include "Platform/Media/ColorGradeKernel.h"

#include <QFile>
#include <QFileInfo>
#include <QPointF>

namespace oryn::bench {

namespace {

// Frames a second in the timelines built here. The ffmpeg sources in this file spell the same 30
// out in their strings, so the two must change together: otherwise an asset's durationFrames,
// seconds times this, no longer matches its file.
constexpr int kRate = 30;

/// The encoder preset of the generated camera-like sources: a camera's compression
/// for a measured run, the fastest for a smoke run (half the CPU to make them).
QString sourcePreset()
{
    return pick(QStringLiteral("veryfast"), QStringLiteral("ultrafast"));
}

} // namespace

// Built on the first call and shared from then on, so the folder and thread count are settled
// once. /proc/self/exe is Linux's link to the running program and canonicalPath() gives the folder
// of its target, so the media lie beside the binary whatever the working folder is.
test::MediaFixtures& fixtures()
{
    // A smoke run's media (smaller, or encoded faster) has a folder of its own, so a
    // full run never measures on it. Its files need not match another machine's, so
    // its encodes run on one thread each: a fixture of a second or two costs several
    // times its encode in starting and feeding twenty-two threads.
    static test::MediaFixtures instance(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()
                                            + pick(QStringLiteral("/fixtures"), QStringLiteral("/fixtures-smoke")),
                                        pick(test::MediaFixtures::kFixtureEncoderThreads, 1));
    return instance;
}

// The suffix keeps effect ids apart when several clips carry this pair: "-2" gives "lens-2" and
// "look-2". The lens correction comes first in the list, the film look second.
QList<Effect> filmLookAndLens(const QString& suffix)
{
    Effect lens;
    lens.id = QStringLiteral("lens") + suffix;
    lens.type = EffectTypeName::lensCorrection;
    lens.parameters = {{QStringLiteral("enabled"), CodableValue(true)},
                       {QStringLiteral("distortionAmount"), CodableValue(-0.2)},
                       {QStringLiteral("scaleToFit"), CodableValue(false)}};
    Effect look;
    look.id = QStringLiteral("look") + suffix;
    look.type = EffectTypeName::filmGrain;
    look.parameters = {
        {QStringLiteral("enabled"), CodableValue(true)},        {QStringLiteral("grainAmount"), CodableValue(0.2)},
        {QStringLiteral("grainSize"), CodableValue(1.5)},       {QStringLiteral("halationAmount"), CodableValue(0.3)},
        {QStringLiteral("halationRadius"), CodableValue(60.0)}, {QStringLiteral("vignetteAmount"), CodableValue(0.4)}};
    return {lens, look};
}

// Only the coding part of an ffmpeg command: the caller puts the input before it and the output
// path after it. The one matrix name is also written as the primaries and the transfer, so it must
// be a name that all three options know, such as bt709.
QStringList cameraCoding(const QString& matrix, int crf, const QString& preset)
{
    return {"-c:v",       "libx264",  "-preset",      preset,        "-crf", QString::number(crf), "-g",
            "60",         "-pix_fmt", "yuv420p",      "-colorspace", matrix, "-color_primaries",   matrix,
            "-color_trc", matrix,     "-color_range", "tv"};
}

QString greenScreenClip(int seconds, QSize size)
{
    // Length and size go into the name because the name tells fixtures apart. Ten seconds at 1080p
    // is export_green_10s_v1.mp4, at 720p export_green_1280x720_10s_v1.mp4.
    const QString name = size == QSize(1920, 1080)
        ? QStringLiteral("export_green_%1s_v1.mp4").arg(seconds)
        : QStringLiteral("export_green_%1x%2_%3s_v1.mp4").arg(size.width()).arg(size.height()).arg(seconds);
    // The subject's box in 1080p pixels, scaled to the size.
    const auto at = [&](int pixels) { return pixels * size.width() / 1920; };
    // The noise comes before drawbox in the chain, so the green backdrop changes from frame to
    // frame while the box painted over it stays flat. Both axes of the box scale by the width,
    // which keeps its shape: at 1280 wide, 700 becomes 466 and 200 becomes 133.
    return fixtures().make(name, [=](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                            QStringLiteral("color=c=0x14B43C:s=%1x%2:r=30:d=%3,noise=alls=6:allf=t,"
                                                           "drawbox=x=%4:y=%5:w=%6:h=%7:color=0xC89070:t=fill")
                                                .arg(size.width())
                                                .arg(size.height())
                                                .arg(seconds)
                                                .arg(at(700))
                                                .arg(at(200))
                                                .arg(at(520))
                                                .arg(at(700)),
                                            "-c:v", "libx264", "-preset", sourcePreset(), "-g", "60", "-pix_fmt",
                                            "yuv420p", out});
    });
}

// The scene-cut fixture encoded again with at most 60 frames between key frames, two seconds at 30
// frames a second. The source is itself a fixture, so it is made first; if that gives no path, no
// encode is tried.
QString sceneCutMinuteCameraGop(int width, int height)
{
    const QString source = fixtures().sceneCutMinute(width, height);
    if (source.isEmpty())
        return {};
    return fixtures().make(
        QStringLiteral("scene_cuts_%1x%2_gop60_v1.mp4").arg(width).arg(height), [&](const QString& out) {
            return test::MediaFixtures::ffmpeg({"-i", source, "-c:v", "libx264", "-preset", "ultrafast", "-crf", "20",
                                                "-g", "60", "-pix_fmt", "yuv420p", out});
        });
}

QString detailedCameraMinute(QSize size, int keyFrameSeconds)
{
    // Sources that fill the picture with detail, some moving of their own; each is
    // drawn a tenth larger and cropped along a slow drift, as a hand-held camera
    // moves (never wrapping round, which would jump as a cut does), and every one
    // carries grain that changes every frame. Colours and grain are seeded, so every
    // machine measures the same pictures (unseeded, a gradient's colours differ from
    // one build of the file to the next).
    static const char* const sources[] = {
        "testsrc2",
        "colorspectrum=type=all",
        "smptehdbars",
        "gradients=speed=0.02:n=5:c0=0x3060a0:c1=0xd08040:c2=0x40b070:c3=0xe0d050:c4=0x8040c0:seed=3",
        "rgbtestsrc",
        "testsrc",
        "yuvtestsrc",
        "pal100bars",
        "gradients=speed=0.05:n=3:c0=0xc03030:c1=0x30c0c0:c2=0xf0f0f0:seed=7",
        "colorspectrum=type=black",
        "smptebars",
        "pal75bars",
    };
    const int width = size.width(), height = size.height();
    // The tenth is the room the crop drifts in. For 1920x1080 the sources are 2112x1188, which
    // leaves 192 pixels across and 108 down; the longest shot needs 151 and 75, so the window
    // stays inside the picture.
    const int wide = width + width / 10, high = height + height / 10;
    return fixtures().make(
        QStringLiteral("detailed_camera_minute_%1x%2_k%3_v3.mp4").arg(width).arg(height).arg(keyFrameSeconds),
        [&](const QString& out) {
            QStringList arguments;
            QString graph;
            const int count = int(std::size(sources));
            for (int i = 0; i < count; ++i) {
                const QString source = QString::fromLatin1(sources[i]);
                // A source that already has options gets its size as one more after a colon; a
                // bare name needs the equals sign that opens its options. So "testsrc2" becomes
                // testsrc2=s=2112x1188:r=30, and "colorspectrum=type=all" goes on with
                // :s=2112x1188:r=30.
                const QString separator = source.contains(QLatin1Char('=')) ? QStringLiteral(":") : QStringLiteral("=");
                arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                          << source + separator + QStringLiteral("s=%1x%2:r=30").arg(wide).arg(high);
                // The extra frame in the first shot moves every later cut off the multiples of
                // 150: they fall at frames 151, 301, 451 and so on, beside a regular key frame
                // grid and not on it. The twelve shots come to 1801 frames.
                const int frames = i == 0 ? 151 : 150;
                // Across by a pixel a frame and down by half of one, each shot its own way.
                const QString x = i % 2 ? QStringLiteral("n") : QStringLiteral("%1-n").arg(frames);
                // Testing by 3 here and by 2 above gives all four diagonal directions within six
                // shots. Shot 0 starts at (151, 75) and moves up and left, shot 1 starts at (0, 0)
                // and moves down and right.
                const QString y = i % 3 ? QStringLiteral("n/2") : QStringLiteral("%1-n/2").arg(frames / 2);
                // Order matters in this chain. The timestamps restart after the trim so that
                // concat can lay the shots end to end, and the grain is added after the crop, so
                // it does not drift along with the picture. The last two filters give the shots
                // one pixel format and aspect, as concat needs matching inputs.
                graph += QStringLiteral("[%1:v]trim=end_frame=%2,setpts=PTS-STARTPTS,crop=%3:%4:x='%5':y='%6',"
                                        "noise=alls=5:allf=t:all_seed=%7,format=yuv420p,setsar=1[v%1];")
                             .arg(i)
                             .arg(frames)
                             .arg(width)
                             .arg(height)
                             .arg(x, y)
                             .arg(1000 + i);
            }
            // concat takes its inputs in the order the labels are written, so this list, [v0][v1]
            // up to [v11], sets the order of the shots.
            for (int i = 0; i < count; ++i)
                graph += QStringLiteral("[v%1]").arg(i);
            // Converts the joined picture to BT.709 video range, so that the BT.709 tags given to
            // the encoder below describe what the pixels hold.
            graph += QStringLiteral("concat=n=%1:v=1:a=0,scale=out_color_matrix=bt709:out_range=tv[out]").arg(count);
            arguments << QStringLiteral("-filter_complex") << graph << QStringLiteral("-map") << QStringLiteral("[out]")
                      << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
                      << QStringLiteral("veryfast") << QStringLiteral("-crf") << QStringLiteral("20")
                      << QStringLiteral("-g") << QString::number(30 * keyFrameSeconds) << QStringLiteral("-pix_fmt")
                      << QStringLiteral("yuv420p") << QStringLiteral("-colorspace") << QStringLiteral("bt709")
                      << QStringLiteral("-color_primaries") << QStringLiteral("bt709") << QStringLiteral("-color_trc")
                      << QStringLiteral("bt709") << out;
            return test::MediaFixtures::ffmpeg(arguments);
        });
}

namespace {

// The camera clips, with `inGamut` clipped to BT.709's RGB after the hue turn.
QStringList cameraClipsOf(int count, int seconds, int width, int height, bool inGamut)
{
    // Through 8-bit RGB and back by BT.709, video range, as an untagged HD clip is read.
    const QString clipped = inGamut
        ? QStringLiteral(",scale=in_color_matrix=bt709:in_range=tv:out_range=pc,format=gbrp,"
                         "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p")
        : QString();
    // One entry for each index, in order, so a caller can rely on positions in the list.
    QStringList clips;
    for (int i = 0; i < count; ++i) {
        QString name = width == 1920 && seconds == 10
            ? QStringLiteral("export_clip_%1_v1.mp4").arg(i)
            : QStringLiteral("export_clip_%1x%2_%3s_%4_v1.mp4").arg(width).arg(height).arg(seconds).arg(i);
        // The clipped variant needs a name of its own, or both variants would ask for the same
        // file: export_clip_0_v1.mp4 becomes export_clip_0_in_gamut_v1.mp4.
        if (inGamut)
            name.replace(QStringLiteral("_v1.mp4"), QStringLiteral("_in_gamut_v1.mp4"));
        clips.append(fixtures().make(name, [=](const QString& out) {
            // The index sets both hue and tone, so clip 2 is turned by 120 degrees and sounds at
            // 550 Hz. Hues repeat from the seventh clip on, at 360 degrees. The clipping text
            // starts with its own comma because it is joined straight onto the hue number.
            return test::MediaFixtures::ffmpeg(
                {"-f",
                 "lavfi",
                 "-i",
                 QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=%3,hue=h=%4%5")
                     .arg(width)
                     .arg(height)
                     .arg(seconds)
                     .arg(i * 60)
                     .arg(clipped),
                 "-f",
                 "lavfi",
                 "-i",
                 QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(330 + 110 * i).arg(seconds),
                 "-c:v",
                 "libx264",
                 "-preset",
                 sourcePreset(),
                 "-g",
                 "60",
                 "-pix_fmt",
                 "yuv420p",
                 "-c:a",
                 "aac",
                 "-b:a",
                 "192k",
                 "-ac",
                 "2",
                 "-shortest",
                 out});
        }));
    }
    return clips;
}

} // namespace

QStringList cameraClips(int count, int seconds, int width, int height)
{
    return cameraClipsOf(count, seconds, width, height, false);
}

// Turning the hue in YUV can leave values that no RGB colour has. These clips have been through
// 8-bit RGB, which cuts such values off, so a later conversion to RGB starts from colours it can
// hold.
QStringList inGamutCameraClips(int count, int seconds, int width, int height)
{
    return cameraClipsOf(count, seconds, width, height, true);
}

QString joinedCameraClip(int seconds, QSize size)
{
    // Sixteen seconds are 480 frames, eight groups of 60, and 768000 sound samples, 750 AAC frames
    // of 1024. Picture and sound both divide evenly at the joins.
    constexpr int kStretch = 16;
    // Lengths that are not a longer multiple of the stretch are encoded whole: 48 seconds become
    // three copies of one stretch, while 16 or 40 go straight to cameraClips(). value(0) gives an
    // empty path if the list has no entry.
    if (seconds <= kStretch || seconds % kStretch != 0)
        return cameraClips(1, seconds, size.width(), size.height()).value(0);
    const QString stretch = cameraClips(1, kStretch, size.width(), size.height()).value(0);
    if (stretch.isEmpty())
        return {};
    return fixtures().make(
        QStringLiteral("camera_joined_%1x%2_%3s_v1.mp4").arg(size.width()).arg(size.height()).arg(seconds),
        [=](const QString& out) {
            // The list is named after the output, so lists for different outputs do not collide.
            // It is removed after the join whether ffmpeg succeeded or not.
            const QString list = out + QStringLiteral(".list");
            QFile file(list);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            // The concat demuxer's quoting: a quote in the path ends the string.
            QString quoted = stretch;
            // Closes the string, adds an escaped quote and opens the string again: it's.mp4 is
            // written as 'it'\''s.mp4'.
            quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
            const QByteArray line = "file '" + QFile::encodeName(quoted) + "'\n";
            for (int i = 0; i < seconds / kStretch; ++i)
                file.write(line);
            file.close();
            // The streams are copied, not encoded again, so a long clip costs one short encode.
            // This works because each copy starts on the first frame of the stretch, which is a
            // key frame. "-safe 0" lets the demuxer accept an absolute path in the list.
            const bool joined = test::MediaFixtures::ffmpeg(
                {"-f", "concat", "-safe", "0", "-i", list, "-map", "0", "-c", "copy", "-f", "mp4", out});
            QFile::remove(list);
            return joined;
        });
}

// The same picture and video settings as clip 0 of cameraClips(), with no sound stream. The hue
// turn of zero keeps the filter chain alike.
QString silentCameraClip(int seconds, QSize size)
{
    return fixtures().make(
        QStringLiteral("camera_silent_%1x%2_%3s_v1.mp4").arg(size.width()).arg(size.height()).arg(seconds),
        [=](const QString& out) {
            return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                                QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=%3,hue=h=0")
                                                    .arg(size.width())
                                                    .arg(size.height())
                                                    .arg(seconds),
                                                "-c:v", "libx264", "-preset", sourcePreset(), "-g", "60", "-pix_fmt",
                                                "yuv420p", out});
        });
}

// Used by both fourLayerTimeline() and gradeCube(), so a change here alters our render and the
// peers' table together.
Effect benchGrade()
{
    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters = {{QStringLiteral("exposure"), CodableValue(10)},
                        {QStringLiteral("contrast"), CodableValue(10)},
                        {QStringLiteral("saturation"), CodableValue(20)}};
    return grade;
}

// Replaces the clip's effects with a grade, then stores two LUTs and a secondary in it. On return,
// cubes holds one path for each LUT, in stack order, with an empty string where no file was found.
// The clip already has the new grade even when the result is false.
bool addColourChain(Clip& clip, QStringList& cubes)
{
    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters = {{QStringLiteral("exposure"), CodableValue(10)},
                        {QStringLiteral("saturation"), CodableValue(20)}};
    clip.editDetails().effects = {grade};
    AdvancedColorState colour;
    cubes.clear();
    for (const QString& id : {QStringLiteral("lut_teal_org"), QStringLiteral("lut_film_b")}) {
        for (const ColorLUT& lut : ColorLUT::builtIns())
            if (lut.id == id)
                colour.addLUT(lut);
        cubes << LutLocator::fileFor(id).value_or(QString());
    }
    // The secondary has to be added before first() is used, since first() on an empty list is
    // undefined.
    colour.addSecondary();
    colour.secondaries.first().saturation = -0.2;
    colour.secondaries.first().gainR = 0.1;
    // Two entries in the stack mean that both ids were found among the built-ins. The checks run
    // left to right, so the colour state is written into the clip only when both cube files and
    // both LUTs are there.
    return !cubes.contains(QString()) && colour.lutStack.entries.size() == 2 && colour.writeInto(clip);
}

// The filters run in the order written: the grade first, then the cubes in list order. An empty
// list leaves the eq filter alone.
QString colourChainFilter(const QStringList& cubes)
{
    QString filter = QStringLiteral("eq=brightness=0.05:saturation=1.2");
    for (const QString& cube : cubes)
        filter += QStringLiteral(",lut3d=file=%1:interp=tetrahedral").arg(cube);
    return filter;
}

// Lane 0 fills the frame with graded clips; lanes 1 to 3 lie over it at half size in the upper
// left, upper right and lower left, so lane 0 shows through in the lower right. Each lane plays
// all the clips one after another. With no clips the loops do not run and the timeline has length
// 0.
BenchTimeline fourLayerTimeline(const QStringList& clips, int seconds, QSize frame)
{
    Timeline timeline;
    timeline.frameRate = kRate;
    QHash<QString, MediaAsset> assets;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        MediaAsset asset;
        asset.id = QStringLiteral("clip-%1").arg(i);
        asset.filePath = clips[i];
        asset.frameRate = kRate;
        asset.durationFrames = seconds * kRate;
        asset.width = frame.width();
        asset.height = frame.height();
        assets.insert(asset.id, asset);
    }
    // Project pixels, y up: the centres of the quarters.
    const double x = frame.width() / 4.0, y = frame.height() / 4.0;
    const QPointF corners[] = {{-x, y}, {x, y}, {-x, -y}};
    const qint64 length = qint64(seconds) * kRate;
    for (int lane = 0; lane < 4; ++lane) {
        for (qsizetype i = 0; i < clips.size(); ++i) {
            Clip clip;
            clip.id = QStringLiteral("L%1-%2").arg(lane).arg(i);
            // Shifts each lane by one clip, so with four or more clips the lanes show different
            // sources at the same moment. With four, slot 1 of lane 3 plays clip-0. Fewer clips
            // wrap round and repeat across the lanes.
            clip.assetId = QStringLiteral("clip-%1").arg((i + lane) % clips.size());
            // Clips of a lane follow each other without a gap: at 10 seconds each, clip 2 starts
            // at frame 600.
            clip.timelineStartFrame = i * length;
            clip.durationFrames = length;
            clip.sourceOutFrame = length;
            clip.layerIndex = lane;
            if (lane == 0) {
                clip.editDetails().effects = {benchGrade()};
                timeline.primaryStoryline.append(clip);
            } else {
                Transform& t = clip.editDetails().transform;
                t.scale = 0.5;
                t.positionX = corners[lane - 1].x();
                t.positionY = corners[lane - 1].y();
                timeline.connectedClips.append(clip);
            }
        }
    }
    timeline.durationFrames = length * clips.size();
    return {timeline, assets};
}

// Our grade as a 33-point 3D table in the .cube format, for the peers' lut3d
// filter: the same colours, looked up and interpolated instead of computed.
QString gradeCube(const QString& folder)
{
    // Returns an empty path if the file cannot be opened, and overwrites an earlier grade.cube in
    // the folder. The QFile closes as the function returns, so the buffered rows are written out
    // before the caller uses the path.
    const GradeSettings settings = ColorGradeProcessor::settings(benchGrade());
    const QString path = folder + QStringLiteral("/grade.cube");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    constexpr int n = 33;
    QByteArray text = "LUT_3D_SIZE 33\n";
    // The .cube format wants red to change fastest and blue slowest, so the nesting order must
    // stay. It gives 35937 rows; index 16 of 32 stands for 0.5.
    for (int b = 0; b < n; ++b) {
        for (int g = 0; g < n; ++g) {
            for (int r = 0; r < n; ++r) {
                const auto out = ColorGradeKernel::gradePixel(
                    {float(r) / (n - 1), float(g) / (n - 1), float(b) / (n - 1)}, settings);
                char line[64];
                // Clamping holds each value to eight characters, such as 0.500000, so a row takes
                // 27 bytes with its spaces and newline and fits the buffer.
                std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", std::clamp(out[0], 0.0f, 1.0f),
                              std::clamp(out[1], 0.0f, 1.0f), std::clamp(out[2], 0.0f, 1.0f));
                text += line;
            }
        }
    }
    file.write(text);
    return path;
}

} // namespace oryn::bench
