#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace oryn {

/// Of a list of frames (beats, say), the one nearest to a frame: the first of the
/// list at the least distance, as a scan of the list in its order finds it.
///
/// A loop over the clips that asks each clip's nearest frame by scanning costs the
/// clips times the frames; this sorts a copy once, when it is made, and answers each
/// question by bisection. Distances are taken exactly, at any frame numbers.
class NearestFrame {
public:
    explicit NearestFrame(const QList<qint64>& frames);

    /// The frame nearest to `frame`; none for an empty list.
    std::optional<qint64> to(qint64 frame) const;

private:
    // Each frame once, in order, with where it first stands in the list.
    std::vector<std::pair<qint64, qsizetype>> m_sorted;
};

} // namespace oryn
