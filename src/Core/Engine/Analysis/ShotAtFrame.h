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

} // namespace oryn
