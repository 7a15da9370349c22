#pragma once

#include <QImage>

#include <memory>

namespace oryn {

/// Motion-compensated in-between frames: the optical flow between two pictures,
/// both ways (OpenCV's dense inverse search), each picture warped to the moment
/// between them and the two mixed by distance, a pixel that one side cannot see
/// (its flow forward and back disagree) taken from the other side.
///
/// Keeps the flows of the last pair it was given, so the many in-between frames a
/// slow motion makes of one pair compute the flow once. Memory: two flow fields
/// and two grey pictures of the last pair. One thread at a time.
class FlowInterpolation {
public:
    FlowInterpolation();
    ~FlowInterpolation();
    FlowInterpolation(const FlowInterpolation&) = delete;
    FlowInterpolation& operator=(const FlowInterpolation&) = delete;

    /// The picture at `t` (0 is `a`, 1 is `b`) between two pictures of one size;
    /// `finer` uses the slower, finer flow setting. `pairKey` names the pair (the
    /// flows of an equal key are reused); empty computes afresh. Null when the
    /// pictures differ in size or are empty.
    QImage between(const QImage& a, const QImage& b, double t, bool finer, const QString& pairKey = {});

private:
    QImage interpolate(const QImage& a, const QImage& b, double t, bool finer, const QString& pairKey);

    struct Flows;
    std::unique_ptr<Flows> m_flows;
};

} // namespace oryn
