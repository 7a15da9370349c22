#pragma once

#include <QList>
#include <QtGlobal>

#include <array>
#include <deque>

class QImage;

namespace oryn {

struct PictureCells;

/// A picture reduced to what a cut changes: the mean red, green and blue of each
/// cell of a 16 × 9 grid (0…1), and the picture's mean luma.
struct FrameSignature {
    static constexpr int kColumns = 16;
    static constexpr int kRows = 9;
    std::array<float, 3 * kColumns * kRows> cells{};
    float luma = 0;

    /// The signature of an upright picture of any size (all zero for a null one).
    static FrameSignature of(const QImage& picture);
    /// The signature of a picture measured as `kColumns` × `kRows` cells (all zero
    /// for cells of another grid).
    static FrameSignature of(const PictureCells& cells);
    /// The mean absolute difference of two signatures' cells: 0 for the same
    /// picture, 1 between black and white.
    static double difference(const FrameSignature& a, const FrameSignature& b);
};

/// Finds the hard cuts in a run of consecutive frames, each on its own frame.
///
/// A cut is a change between two neighbouring frames that stands far above the
/// changes around it. That keeps out what changes a little on every frame (a pan,
/// motion, grain, a fade through black, a cross dissolve: each spreads its change
/// over many frames) and a flash (one to three frames that differ from both sides,
/// after which the picture returns to what it was). A cut between two shots of the
/// same brightness is found all the same: the grid compares where things are, not
/// only how bright the picture is.
///
/// Feed frames in order with `push`; a frame's verdict waits for the three frames
/// after it, so call `finish` at the end. Holds eight signatures, never pictures.
class ShotBoundaryDetector {
public:
    struct Cut {
        /// The first frame of the new shot.
        qint64 frame = 0;
        /// How far the picture changed there (0…1).
        double score = 0;

        bool operator==(const Cut&) const = default;
    };

    /// The least change between two frames that can be a cut.
    static constexpr double kLeastJump = 0.05;
    /// How many times the largest change of the three frames on either side a cut
    /// must be.
    static constexpr double kAboveNeighbours = 3.0;
    /// Frames looked at on either side of a candidate.
    static constexpr int kContext = 3;

    /// The next frame, numbered one after the frame pushed before it. A frame whose
    /// number does not follow the last one starts a new run: no cut is reported at
    /// its start.
    void push(qint64 frame, const FrameSignature& signature);
    /// Decides the frames still waiting for what follows them.
    void finish();
    /// The cuts found so far, in frame order; taking them empties the list.
    QList<Cut> takeCuts();

private:
    struct Entry {
        qint64 frame = 0;
        FrameSignature signature;
        /// Change from the frame before; none for the first of a run.
        double change = -1;
    };
    void decide(size_t index);

    std::deque<Entry> m_window;
    /// Index in the window of the next frame to decide.
    size_t m_next = 0;
    QList<Cut> m_cuts;
};

} // namespace oryn
