#pragma once

#include "Core/Engine/Analysis/ShotBoundaryDetector.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Vision/SubjectDetector.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QImage;

namespace oryn {

class FrameGate;
class JobContext;
class PerceptionMedia;
struct MediaAsset;
struct PerceptionCellsRequest;
struct Timeline;

/// What a build may be given beside its inputs; every member may stay empty.
struct PerceptionBuildOptions {
    /// Where pictures and sound come from (local files when empty).
    std::shared_ptr<PerceptionMedia> media;
    /// Who finds faces and people (the process's OpenCV detector when empty).
    std::shared_ptr<const SubjectDetector> detector;
    /// Bounds frame extraction (the process-wide gate when null).
    FrameGate* gate = nullptr;
    /// Set it to stop early: the passes skip what they have not read yet and the
    /// graph is made of what was read.
    std::shared_ptr<std::atomic<bool>> cancel;
    /// Called from the passes' threads with the share of clips done (0…1); what it
    /// captures must live until the build's future has finished.
    std::function<void(float)> progress;
};

/// The perception graph of one timeline, made on this machine from its media.
///
/// One shot per non-gap clip of the primary storyline (in start order; connected
/// clips are never looked at), with brightness, warmth, motion and a hard-cut test
/// against the clip before; faces, else people, per clip; sound level per clip and
/// an audio score; a colour consistency score; then the pure derivations below
/// (scenes with summaries and moods, beats, speakers, subject tracks, pacing and the
/// tension curve).
///
/// Threading: `build` returns at once; all of its work runs on `DirectWork::media()`
/// (and the subject detector beside it on `DirectWork::compute()`). The pictures are
/// read by `PerceptionPictureSampler`, one decode per file for every use; every frame
/// request takes a permit of the `FrameGate` first, so at most two pictures are being
/// extracted at any moment across all builds of the process. The sound is measured
/// meanwhile, clip after clip. Nothing waits for a task of its own pool: the merge
/// runs on whichever task ends last. Memory holds measured numbers per clip, never
/// frames (a few pictures wait for the detector at most).
///
/// Nothing makes a build fail: a clip without media, a file that cannot be read or a
/// frame that cannot be had only degrades that clip's values.
namespace PerceptionGraphBuilder {

QFuture<PerceptionGraph> build(const QString& projectID, const QString& timelineID, const Timeline& timeline,
                               const QMap<QString, MediaAsset>& assets, const QList<TranscriptWord>& transcriptWords,
                               PerceptionBuildOptions options = {});

/// The builder `AnalysisResults::setPerceptionBuilder` takes: `build` with the
/// job's cancel request and progress.
QFuture<PerceptionGraph> buildForJob(const QString& projectID, const QString& timelineID, const Timeline& timeline,
                                     const QMap<QString, MediaAsset>& assets,
                                     const QList<TranscriptWord>& transcriptWords, JobContext& job);

// ---- the clips and their frames

/// Non-gap clips of the primary storyline, stable-sorted by timeline start.
QList<Clip> analysedClips(const Timeline& timeline);
/// The timeline's rate, at least 1.
double workingFrameRate(const Timeline& timeline);
/// The clip's media file when it has one that can be opened: an asset id the map
/// holds, with a file path. Empty otherwise.
QString usableFilePath(const Clip& clip, const QMap<QString, MediaAsset>& assets);
/// The source time, in seconds, `fraction` of the way into the clip.
double sampleTime(const Clip& clip, double fps, double fraction);

/// The mean of an upright picture's 8-bit R, G and B, each rounded to a whole byte
/// (what a one-pixel area average renders to); none for a null picture.
std::optional<std::array<int, 3>> areaAverage(const QImage& picture);
struct LumaWarmth {
    double luma = 0.5;
    double warmth = 0;
};
/// Rec. 709 luma of the area average, and warmth (r − b) / max(r + g + b, 0.001) × 1.5
/// limited to −1…1. (0.5, 0) for a null picture.
LumaWarmth averageLuminanceAndWarmth(const QImage& picture);
/// The same from a picture's signature: the mean of its cells.
LumaWarmth averageLuminanceAndWarmth(const FrameSignature& signature);
struct Lab {
    double L = 0;
    double a = 0;
    double b = 0;
};
/// Gamma-encoded sRGB (0…1 each) to CIE L*a*b* under D65.
Lab srgbToLab(double r, double g, double b);

// ---- the passes

/// What the passes share: media, detector, gate, cancel request and a tick per clip.
struct PassContext {
    PerceptionMedia* media = nullptr;
    /// The process's detector when null.
    const SubjectDetector* detector = nullptr;
    FrameGate* gate = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    std::function<void()> clipDone;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

/// What the pictures of one clip measured; a member stays empty when its frame
/// was not had (no file, no frame there, cancelled).
struct ClipPictureMeasures {
    /// The frame a quarter of the way in, and the middle one.
    std::optional<LumaWarmth> quarter;
    std::optional<LumaWarmth> middle;
    /// The middle frame's area average.
    std::optional<Lab> middleColour;
    /// The luma of the clip's last frame, for the hard-cut test of the clip after it.
    std::optional<double> lastLuma;
    /// Who was found in the middle frame, when a detector looked.
    std::optional<SubjectDetection> subjects;
    /// The clip's first, quarter, middle and last frames reduced for cut finding
    /// (the hard-cut test against the clips before and after it).
    std::optional<FrameSignature> firstSignature;
    std::optional<FrameSignature> quarterSignature;
    std::optional<FrameSignature> middleSignature;
    std::optional<FrameSignature> lastSignature;
};

/// The hard cuts inside one clip's source range.
struct ClipCuts {
    /// Source frames at which a new shot starts, rising, each inside the clip
    /// (never its first frame); with how far the picture changed there.
    QList<ShotBoundaryDetector::Cut> cuts;
    /// The look of each shot of the clip (one more than the cuts) at its middle frame.
    QList<LumaWarmth> looks;
    /// The motion of each shot of the clip (one more than the cuts), measured as a
    /// clip's is: its first quarter against its middle, within the shot.
    QList<double> motions;
};
/// What the look at every frame asks its reader for source frame `frame`: the
/// picture on screen in the middle half of that frame.
PerceptionCellsRequest cutSearchRequest(qint64 frame, double fps);
/// The shots of `shots` (one per clip, in clip order), each clip's cut where
/// `cuts` (one per clip, or none) found cuts inside it: the later shots of a clip
/// start at their cut, carry "hard_cut" and the look measured there; every shot
/// of such a clip has the motion measured inside it, and keeps the clip's other values. The first shot of clip i keeps
/// the id "shot_i"; the k-th one after it is "shot_i_k".
QList<PerceptionShot> splitShotsAtCuts(const QList<PerceptionShot>& shots, const QList<Clip>& clips,
                                       const std::vector<ClipCuts>& cuts);

/// One shot per clip from its measures (as many measures as clips).
QList<PerceptionShot> shotsFromMeasures(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets,
                                        const std::vector<ClipPictureMeasures>& measures);

struct SubjectsResult {
    QList<PerceptionSubject> subjects;
    /// Clip index → share of the frame the used boxes cover (0…1).
    QMap<int, double> densityByClipIndex;
    /// Clip index → "close-up", "medium" or "wide" from the largest used box.
    QMap<int, QString> shotTypeByClipIndex;
};
/// Faces where a clip shows any, else people.
SubjectsResult subjectsFromMeasures(const QList<Clip>& clips, const std::vector<ClipPictureMeasures>& measures);

struct AudioEntry {
    bool present = false;
    /// dBFS; −60 for silence or no measurement.
    double rms = -60;

    bool operator==(const AudioEntry&) const = default;
};
struct AudioQuality {
    double aggregate = 0.5;
    QMap<int, AudioEntry> perClip;
};
/// Measures each clip's own source range: from its in point for min(its length, 5 s).
AudioQuality scoreAudioQualityWithPerClip(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets, double fps,
                                          const PassContext& context);
/// The audio score of linear RMS values: 0.5 for none, else how well the mean level
/// L (dBFS) sits for listening: 1 from −24 dBFS up, falling to 0 at −54 dBFS.
double audioAggregate(const QList<double>& linearLevels);

/// The colour consistency of the clips' middle frames that were had.
double colourFromMeasures(const std::vector<ClipPictureMeasures>& measures);
/// 1 − (mean pairwise L*a*b* distance) / 60, limited to 0…1; 1 for fewer than two.
double colorConsistency(const QList<Lab>& colours);

// ---- merging

/// The lip-sync verdict of a shot from its sound and subject density.
std::pair<PerceptionLipSyncFlag, double> lipSyncVerdict(bool audioPresent, double audioRMS, double density);
/// The share of `clipCount` clips in which a face or person was found (1 for none).
double framingScore(const QList<PerceptionSubject>& subjects, qsizetype clipCount);
/// "close-up", "medium" or "wide" for the largest box (normalised height) of a kind.
QString shotTypeFor(bool face, double boxHeight);

// ---- derivations (pure)

double scorePacing(const Timeline& timeline);
QList<PerceptionScene> groupScenes(const QList<PerceptionShot>& shots, const QList<Clip>& clips);
QString sceneSummary(const QList<PerceptionShot>& shots, qsizetype index, SceneMood mood);
QList<PerceptionBeat> extractBeats(const Timeline& timeline, double fps);
QList<PerceptionSpeaker> deriveSpeakers(const QList<TranscriptWord>& words, const QList<Clip>& clips, double fps);
/// The subjects sorted by start with their track ids, and the tracks in creation order.
std::pair<QList<PerceptionSubject>, QList<PerceptionSubjectTrack>>
buildSubjectTracks(const QList<PerceptionSubject>& subjects);

} // namespace PerceptionGraphBuilder

} // namespace oryn
