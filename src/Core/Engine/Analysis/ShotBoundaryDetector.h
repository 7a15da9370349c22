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
    /// As `difference`, between the cells of each colour sorted by value: how far
    /// the pictures' colours differ wherever they lie, so what moves, turns or
    /// shakes inside one shot changes it little.
    static double colourDifference(const FrameSignature& a, const FrameSignature& b);
    /// Whether `b` is `a` made brighter or darker, or washed towards one colour
    /// (each cell `a` scaled and offset alike): a flash, not another picture.
    static bool sameExceptBrightness(const FrameSignature& a, const FrameSignature& b);
};

/// Finds the hard cuts in a run of consecutive frames, each on its own frame.
///
/// A cut is a change between two neighbouring frames that stands far above the
/// changes around it. That keeps out what changes a little on every frame (a pan,
/// motion, grain, a fade through black, a cross dissolve: each spreads its change
/// over many frames) and a flash (one to three frames that differ from both sides
/// only by brightness, after which the picture returns to what it was). A cutaway
/// of one to three frames of another picture is two cuts. A cut between two shots
/// of the same brightness is found all the same: the grid compares where things
/// are, not only how bright the picture is. Between shots that move a lot on every
/// frame (a spin, a shake), the change of colours, wherever they lie, stands out.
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
    /// Between a shot that moves a lot on every frame and a calmer one, how many
    /// times the largest change on the moving side, and the largest change of
    /// colours around, a cut must be (and `kAboveNeighbours` times those on the
    /// calm side).
    static constexpr double kAboveMotion = 1.5;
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
        /// Change of colours from the frame before (see `colourDifference`).
        double colourChange = -1;
    };
    void decide(size_t index);
    /// Whether the frame at `index` ends a cutaway of one to three frames, back to
    /// the picture before it.
    bool endsCutaway(size_t index) const;

    std::deque<Entry> m_window;
    /// Index in the window of the next frame to decide.
    size_t m_next = 0;
    QList<Cut> m_cuts;
};

} // namespace oryn
