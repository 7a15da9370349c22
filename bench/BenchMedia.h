#pragma once

// Media and timelines that several benchmarks share: generated once with the
// ffmpeg CLI and cached next to the program.

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

namespace oryn::test {
class MediaFixtures;
}

namespace oryn::bench {

/// The film look (grain, halation, vignette) and lens correction of the looks
/// benchmarks, as a clip's two effects with ids ending in `suffix`.
QList<Effect> filmLookAndLens(const QString& suffix);

/// The fixture cache beside the benchmark program.
test::MediaFixtures& fixtures();

/// `count` different 1080p30 (or `width` x `height`) H.264/AAC clips of `seconds`
/// each (a GOP of 2 s, like a camera's).
QStringList cameraClips(int count, int seconds, int width = 1920, int height = 1080);
/// `cameraClips` whose pictures hold only colours that BT.709's RGB can show, as a
/// camera's do: the pattern's hue turns put most of the others' outside it, where
/// a pipeline compositing in RGB clips what one compositing in Y'CbCr passes on, so
/// the two would make other pictures (and, at one encoder setting, other bit rates).
QStringList inGamutCameraClips(int count, int seconds, int width, int height);
/// A camera clip of `seconds` (a whole number of 16 s stretches) as cameraClips
/// makes one, but made from one 16 s stretch of it joined end to end without
/// re-encoding: an hour costs an encode of 16 s and a copy. The picture repeats
/// every stretch, the timestamps run on without a gap, and a stretch starts on a
/// key frame (16 s is a whole number of 2 s GOPs and of AAC frames at 48 kHz, so
/// sound and pictures end together at every join).
QString joinedCameraClip(int seconds, QSize size);
/// The pictures of `cameraClips(1, seconds, size…)` without their sound, for a case
/// that never reads the sound (encoding it would cost more than the pictures).
QString silentCameraClip(int seconds, QSize size);
/// The scene-cut minute of the test fixtures (`MediaFixtures::sceneCutMinute`)
/// encoded again with a key frame every 2 s, as a camera records, instead of the
/// encoder's 8.3 s.
QString sceneCutMinuteCameraGop(int width, int height);
/// A detailed minute as users' cameras record it: twelve shots at 30 fps (the
/// first 151 frames long, the others 150, cut where the scene-cut minute cuts),
/// each moving under a slow hand-held drift and sensor grain, in H.264 by x264
/// veryfast at CRF 20, BT.709, with a key frame every `keyFrameSeconds`.
QString detailedCameraMinute(QSize size, int keyFrameSeconds);
/// x264's arguments for a source coded as a camera codes it: `preset` at `crf`, a
/// key frame every 60 frames, 4:2:0, tagged with `matrix` (ffmpeg's name, for the
/// primaries and transfer too) in video range.
QStringList cameraCoding(const QString& matrix, int crf, const QString& preset);
/// A 1080p30 (or `size`) green screen (flat key colour with grain) with a
/// skin-coloured subject on it, `seconds` long, no sound.
QString greenScreenClip(int seconds, QSize size = QSize(1920, 1080));

/// The grade the export and playback cases apply.
Effect benchGrade();

/// The grade as a 33-point 3D table in the .cube format (`folder`/grade.cube), for
/// the peers' lut3d filter: the same colours, looked up and interpolated instead of
/// computed. Empty when it cannot be written.
QString gradeCube(const QString& folder);

/// Gives `clip` the colour chain of the colour benchmarks: a grade (exposure 10,
/// saturation 20: ffmpeg's eq=brightness=0.05:saturation=1.2), then two built-in
/// looks of the LUT stack and one secondary (the new-correction hue band, warmed
/// and desaturated). `cubes` receives the two look files for the peers' lut3d;
/// false when a look is not there.
bool addColourChain(Clip& clip, QStringList& cubes);
/// ffmpeg's filter chain for the same: eq, then lut3d (tetrahedral) with each of `cubes`.
QString colourChainFilter(const QStringList& cubes);

/// A timeline with its media.
struct BenchTimeline {
    Timeline timeline;
    QHash<QString, MediaAsset> assets;
};

/// Four stacked layers over `frame` (the clips' size too): the graded storyline of
/// `clips` (each `seconds` long), and three lanes of the same clips (each lane
/// starting one clip later) scaled to half size into the top-left, top-right and
/// bottom-left quarters.
BenchTimeline fourLayerTimeline(const QStringList& clips, int seconds, QSize frame = QSize(1920, 1080));

} // namespace oryn::bench
