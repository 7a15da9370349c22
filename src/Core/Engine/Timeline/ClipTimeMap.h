#pragma once

#include "Core/Models/Timeline/Clip.h"

#include <QList>

#include <optional>

namespace oryn {

/// The source frames a clip shows at one of its frames (source frames from the
/// file's start, counted at the timeline's rate, the middle of one): one, or two
/// mixed by `weight`.
struct ShownSourceFrames {
    double first = 0;
    double second = 0;
    float weight = 0; ///< of `second`; 0 shows `first` alone

    bool operator==(const ShownSourceFrames&) const = default;
};

/// How a clip's picture and sound run over its source: the one time map the
/// viewer, the export and the mix read.
///
/// The source position at clip time t (in frames of the timeline) is
///
///     source(t) = anchor + ∫₀ᵗ velocity(u) du
///
/// with the velocity taken from, in this order:
///  1. an enabled "speed_ramp" effect: its points on the clip's normalised length
///     (0 the first frame's start, 1 the last frame's end), linear between them,
///     1.0 before the first and after the last; 0 holds, a negative speed runs
///     backwards;
///  2. else the clip's `speedKeyframes`: each one starts a segment at its
///     velocity (normal speed before the first); a keyframe with `ease` ramps into
///     its velocity over a quarter second, or half the segment before it when that
///     is shorter;
///  3. else the clip's constant `speed` and direction (`reversed`, or a negative
///     speed), with the ramps of an enabled "video_retime" effect (the speed eases
///     from 1 to its value over `rampInFrames`, back to 1 over `rampOutFrames`) and
///     its end freeze (the last `freezeDurationFrames` hold); an enabled
///     "timelapse" effect instead ramps over its "rampInSeconds" and
///     "rampOutSeconds" ("Freeze + Speed" holds the first frame over the ramp-in;
///     "Reverse Timelapse" plays backwards) and blurs by "motionBlurAmount".
///
/// The anchor is the clip's `sourceInFrame`, less the furthest the map runs back
/// before it: a clip played backwards shows its range from the end to the start,
///
///     rate 2, source 0…:    timeline frame  0  1  2  3
///                           source frame    0  2  4  6
///     reversed, 4 frames:   source frame    3  2  1  0
///
/// The clip's timeline length never changes with the map; positions past the
/// media (when its length is known) hold its edge frame. Velocities are finite and
/// limited to ±`kMaxSpeed`; a value that is not a finite number is left out.
///
/// The velocity is linear between knots, so the position is exact (a quadratic)
/// between them and one lookup costs a binary search: building the map once per
/// clip serves every frame.
class ClipTimeMap {
public:
    /// How frames between source frames are made.
    enum class FramePick {
        sampling, ///< the frame on screen at the position
        nearest, ///< the source frame nearest the position
        blending, ///< the two neighbours mixed by distance
        opticalFlow, ///< motion-compensated in-between frames
        opticalFlowBetter, ///< the same, at the finer setting
    };

    static constexpr double kMaxSpeed = 64.0;
    static constexpr int kMaxBlurFrames = 16;

    ClipTimeMap() = default;

    /// The map of `clip` on a timeline of `frameRate`. `mediaFrames` is the length
    /// of its media at that rate, when known (0 or less: unknown); `sourceRate` the
    /// media's own frame rate, when known (0: as the timeline's).
    static ClipTimeMap of(const Clip& clip, double frameRate = 30.0, qint64 mediaFrames = 0, double sourceRate = 0);

    /// A hold frame inserted at the playhead: a gap clip, without media, whose speed
    /// is zero. It freezes the storyline's picture (see `heldPicture`).
    static bool isHoldFrameGap(const Clip& clip);

    /// What a hold frame without media shows: the picture of the storyline clip
    /// `clip` at its frame `clipFrame`.
    struct HeldPicture {
        Clip clip;
        qint64 clipFrame = 0;
    };

    /// The picture `hold` freezes, chosen among `storyline`'s clips with media (the
    /// hold itself and other gaps are skipped): the frame at the hold's start of the
    /// clip it overlaps; else the first frame of the clip that starts where the hold
    /// ends (the one the insertion moved); else the last frame of the clip that ends
    /// where the hold starts. Nothing when no clip touches the hold.
    static std::optional<HeldPicture> heldPicture(const QList<Clip>& storyline, const Clip& hold);

    /// The source position, in frames of the timeline from the start of the file
    /// (fractional), at `clipFrame` frames after the clip's start (fractional: the
    /// middle of a frame is `n + 0.5`). Not held at the media's ends.
    double sourceFrameAt(double clipFrame) const;

    /// The velocity (source frames per timeline frame, signed) at `clipFrame`.
    double velocityAt(double clipFrame) const;

    /// The source frames shown at the clip's frame `clipFrame`, picked by the
    /// clip's quality and held inside the media: the frame on screen at the
    /// frame's start played forward, the one just before it played backwards.
    ShownSourceFrames shownAt(qint64 clipFrame) const;

    /// The middle of the one source frame `shownAt` names first.
    double shownFrameMiddle(qint64 clipFrame) const { return shownAt(clipFrame).first; }

    /// One speed and direction over the whole clip (no ramp, keyframe or freeze).
    bool isConstant() const { return m_constant; }
    /// Constant at normal speed, forward: the clip plays its source as it is.
    bool isPlain() const { return m_constant && m_rate == 1.0 && !m_reversed; }
    /// Constant at zero: one picture for the clip's whole length.
    bool isHold() const { return m_constant && m_rate == 0.0; }
    /// Of a constant map: source frames per timeline frame (never negative) and
    /// the direction.
    double rate() const { return m_rate; }
    bool reversed() const { return m_reversed; }

    FramePick pick() const { return m_pick; }
    /// Frames in between are made from two source frames (blended or by flow).
    bool mixesFrames() const { return m_pick == FramePick::blending || isOpticalFlow(); }
    bool isOpticalFlow() const { return m_pick == FramePick::opticalFlow || m_pick == FramePick::opticalFlowBetter; }
    /// The sound keeps its pitch when the speed changes.
    bool preservesPitch() const { return m_preservePitch; }
    /// The clip's retime asks for its pitch kept (a "video_retime" or "speed_ramp"
    /// effect that says so); without one the pitch follows the speed, as on tape.
    bool keepsPitch() const { return m_pitchChosen && m_preservePitch; }
    /// How many source frames a timelapse's motion blur averages from the shown
    /// one on (in its direction), up to `kMaxBlurFrames`; 1 without blur.
    int blurFrames() const { return m_blurFrames; }
    /// The source frames the motion blur averages at `clipFrame` (middles, as
    /// `shownAt` gives them), the shown one first, each once; one without blur.
    QList<double> blurredAt(qint64 clipFrame) const;
    /// The clip's length, in timeline frames.
    qint64 durationFrames() const { return m_duration; }

    /// A point where the velocity's line changes: at `at` (clip frames) it is
    /// `velocity` and the source lies at `offset` (from the anchor).
    struct Knot {
        double at = 0;
        double velocity = 0;
        double offset = 0;
        bool operator==(const Knot&) const = default;
    };
    const QList<Knot>& knots() const { return m_knots; }

    /// A stretch of the clip played at one speed: clip frames from `clipStart` to
    /// `clipEnd` show the source from `sourceStart` to `sourceEnd` (frames of the
    /// timeline from the file's start; `sourceEnd` below `sourceStart` runs
    /// backwards, equal holds).
    struct RatePiece {
        double clipStart = 0;
        double clipEnd = 0;
        double sourceStart = 0;
        double sourceEnd = 0;
        bool operator==(const RatePiece&) const = default;
    };
    /// The clip as pieces of one speed each, none longer than `longest` frames where
    /// the speed changes (at most `kMaxPieces`): what the sound plays.
    QList<RatePiece> ratePieces(double longest = 2.0) const;
    static constexpr qsizetype kMaxPieces = 20000;

    bool operator==(const ClipTimeMap&) const = default;

private:
    QList<Knot> m_knots; ///< from 0 to the clip's end, in time order
    double m_anchor = 0;
    qint64 m_duration = 0;
    qint64 m_mediaFrames = 0; ///< 0: unknown
    double m_sourceScale = 1.0; ///< source frames per timeline frame of position
    double m_rate = 1.0;
    bool m_reversed = false;
    bool m_constant = true;
    bool m_preservePitch = true;
    bool m_pitchChosen = false;
    int m_blurFrames = 1;
    FramePick m_pick = FramePick::blending;
};

} // namespace oryn
