#pragma once

#include "Core/Engine/Picture/FrameLayer.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

struct Clip;
struct MediaAsset;
struct Timeline;

/// The pictures of a timeline, frame by frame: for every output frame the layers
/// under the playhead, back to front. The viewer and the exporter draw from it, so
/// they agree on what is drawn; they differ only in size and in where the frames go.
///
/// Order, back to front, at one frame:
/// - connected clips on lanes below the storyline (lane −2 under lane −1);
/// - the primary storyline: its clip, a hold frame's frozen picture, or the
///   transition between two clips (a cross dissolve over its cut);
/// - connected clips and secondary storylines by lane, the higher lane on top;
///   clips on one lane in the order the timeline lists them;
/// - adjustment clips where their lane puts them (their effects change everything
///   below them);
/// - overlays last, in the order given.
/// Audio clips, gaps, disabled clips, clips of a hidden role and, while some lanes
/// are soloed, clips of other lanes draw nothing.
///
/// A pure value: built from a copy of the timeline without reading media, so it can
/// be built off the GUI thread and tested on its own. The frames where the set of
/// layers changes split it into spans; a lookup is a binary search over them.
class FramePlan {
public:
    struct Options {
        /// Roles not drawn: a clip's `semanticRole`, else "title" for titles and
        /// "video" for every other picture.
        QSet<QString> hiddenRoles;
        /// When not empty, only these lanes draw (0 is the primary storyline).
        QSet<qint64> soloedLanes;
        /// Drawn over every frame, in this order.
        QStringList overlays;
        /// Frames of media each asset holds, at the timeline's rate, where known: a
        /// dissolve never asks for media beyond a file's end.
        QHash<QString, qint64> assetFrames;
    };

    FramePlan() = default;
    static FramePlan build(const Timeline& timeline, const Options& options);
    static FramePlan build(const Timeline& timeline);
    /// Whether the two timelines' plans are equal, as comparing `build` of each
    /// would say. When they differ in one clip's out transition alone, only the
    /// clips of its storyline the transition can reach are planned (the two before
    /// it to the three after it): a transition changes no layer beyond its
    /// neighbours' while the storyline's clips do not overlap and hold no frame.
    /// Any other difference, or a storyline where that does not hold, plans both
    /// timelines whole.
    static bool samePictures(const Timeline& a, const Timeline& b, const Options& options);
    /// True for a clip drawn as the timeline it nests: a compound clip, and a clip
    /// of another kind (a multicam clip) that nests one and has no media of its own.
    static bool drawsNested(const Clip& clip);

    /// The layers at `frame`, back to front; none outside the plan.
    QList<FrameLayer> layersAt(qint64 frame) const;
    /// Every layer drawn somewhere in frames [first, endExclusive): the layers of
    /// each span of unchanging layers there, as at its first frame in the range.
    QList<FrameLayer> layersOver(qint64 first, qint64 endExclusive) const;
    /// The end of the last clip (storyline or connected, sound included): how long
    /// the programme is.
    qint64 lengthFrames() const { return m_length; }
    /// Every clip some layer draws (a transition's two clips, a hold's held clip).
    QSet<QString> drawnClipIds() const;
    /// A transition between two clips as it is heard: `fromClipId` gives way to
    /// `clipId` over frames [start, endExclusive), around the outgoing clip's cut;
    /// the frames of the drawn transition that both clips' media give.
    struct Crossing {
        QString fromClipId;
        QString clipId;
        qint64 start = 0;
        qint64 endExclusive = 0;
        bool operator==(const Crossing&) const = default;
    };
    /// Every transition from one clip into another (not those into black) with
    /// media on both sides, in no particular order: where the sound crosses over.
    /// A transition drawn wholly from held edge frames has none.
    QList<Crossing> crossings() const;
    /// How many spans of unchanging layers the plan holds.
    qsizetype spanCount() const { return m_spans.size(); }

    /// The frames of media an asset holds at `timelineRate` (see
    /// `Options::assetFrames`); none when its length is not known.
    static std::optional<qint64> mediaFrames(const MediaAsset& asset, double timelineRate);

    /// The role a clip's picture belongs to (see `Options::hiddenRoles`).
    static QString pictureRole(const Clip& clip);

    bool operator==(const FramePlan&) const = default;

private:
    class Builder;

    /// One layer over a stretch of frames; `clipStart` turns a frame into the
    /// clip's own frame.
    struct Item {
        FrameLayer layer;
        qint64 start = 0;
        qint64 end = 0;
        qint64 clipStart = 0;
        qint64 fromClipStart = 0;
        /// A transition's frames both clips' media give (outside them the picture
        /// holds an edge frame): where the sound crosses over.
        qint64 heardStart = 0;
        qint64 heardEnd = 0;
        qint64 order = 0; ///< back-to-front rank
        bool operator==(const Item&) const = default;
    };
    struct Span {
        qint64 start = 0;
        qint64 end = 0;
        QList<int> items; ///< back to front
        bool operator==(const Span&) const = default;
    };

    QList<Item> m_items;
    QList<Span> m_spans;
    qint64 m_length = 0;
};

} // namespace oryn
