#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>

namespace oryn {

struct PerceptionGraph;
struct PerceptionShot;

/// The shot of an analysis that holds a frame: the first of the list with
/// `startFrame <= frame < endFrame`, as a scan of the shots in their order finds it.
///
/// A loop over the clips that asks for each clip's shot by scanning costs the clips
/// times the shots; this answers each question in logarithmic time where the shots
/// are in start order and none reaches into the next (the order an analysis writes
/// them: then at most one shot holds any frame), and falls back to the scan where
/// they are not, so the answer is the same either way. Checking the order is one
/// pass, done once when the lookup is made.
///
/// It reads the list it was made from: keep that list alive and unchanged while the
/// lookup is used.
class ShotAtFrame {
public:
    explicit ShotAtFrame(const QList<PerceptionShot>& shots);
    /// The graph's shots; none without a graph.
    explicit ShotAtFrame(const std::optional<PerceptionGraph>& graph);
    // It would read a list that is gone by the first question.
    explicit ShotAtFrame(QList<PerceptionShot>&&) = delete;
    explicit ShotAtFrame(std::optional<PerceptionGraph>&&) = delete;

    /// The shot that holds `frame`, or null.
    const PerceptionShot* at(qint64 frame) const;

private:
    const QList<PerceptionShot>* m_shots = nullptr;
    bool m_ordered = true;
};

/// The shots of an analysis that overlap a range of frames, in the order a scan of
/// the list finds them: each shot with `startFrame < to` and `from < endFrame`
/// (the test taken as it stands, so an empty or backwards shot or range answers as
/// the scan answers it).
///
/// Like ShotAtFrame it searches shots in start order with none reaching into the
/// next by bisection, and scans others; the order is checked once, when the lookup
/// is made. Make one per pass over the clips, not one per clip.
///
/// It reads the list it was made from: keep that list alive and unchanged while the
/// lookup is used.
class ShotsOverlapping {
public:
    explicit ShotsOverlapping(const QList<PerceptionShot>& shots);
    /// The graph's shots; none without a graph.
    explicit ShotsOverlapping(const std::optional<PerceptionGraph>& graph);
    explicit ShotsOverlapping(QList<PerceptionShot>&&) = delete;
    explicit ShotsOverlapping(std::optional<PerceptionGraph>&&) = delete;

    /// The first shot overlapping [from, to), or null.
    const PerceptionShot* first(qint64 from, qint64 to) const;
    /// Every shot overlapping [from, to), in list order.
    QList<const PerceptionShot*> all(qint64 from, qint64 to) const;
    /// The first shot with `startFrame <= latestStart` and `endFrame >= earliestEnd`
    /// (one that has begun by a frame and lasts to another), or null.
    const PerceptionShot* firstSpanning(qint64 latestStart, qint64 earliestEnd) const;

private:
    // Calls `take` with each shot starting at or before `latestStart` and ending at or
    // after `earliestEnd`, in list order, until it returns false.
    template <typename Take>
    void each(qint64 latestStart, qint64 earliestEnd, Take take) const;

    const QList<PerceptionShot>* m_shots = nullptr;
    bool m_ordered = true;
};

} // namespace oryn
