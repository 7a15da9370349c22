#pragma once

#include <QList>
#include <QtGlobal>

#include <optional>
#include <span>
#include <vector>

namespace oryn {

/// Reduces a stream of 16-bit samples to a waveform outline without holding the
/// stream: the root mean square of consecutive buckets of bucket = max(1, n ÷ count)
/// samples (n the total), at most `count` values, normalised so the loudest is 1.
///
/// The bucket size depends on n, which is only known at the end, so the reducer
/// accumulates in parallel for each candidate bucket size it is given (sizes near
/// what the container's duration predicts). If the true size was not among them,
/// `finish()` gives nothing and the caller reads again with the exact size. Either
/// way the values equal `downsample()` of the whole stream, bit for bit: every
/// bucket sums its squares in the same order, in 32-bit floats.
class WaveformReducer {
public:
    /// Bucket sizes beyond the first `kMaxTracks` distinct ones are ignored.
    static constexpr qsizetype kMaxTracks = 16;

    WaveformReducer(qsizetype count, const QList<qint64>& bucketSizes);

    void add(std::span<const qint16> samples);
    qint64 sampleCount() const { return m_sampleCount; }

    /// The normalised outline, or none when the needed bucket size was not tracked.
    /// Empty when no sample came.
    std::optional<QList<float>> finish() const;

    static qint64 bucketFor(qint64 sampleCount, qsizetype count);
    /// Bucket sizes for every n within `slack` of `estimate`.
    static QList<qint64> candidatesAround(qint64 estimate, qsizetype count, qint64 slack);

    /// The reference reduction over a whole array.
    static QList<float> downsample(std::span<const qint16> samples, qsizetype count);

private:
    struct Track {
        qint64 bucket = 1;
        qint64 filled = 0;
        float sum = 0;
        QList<float> values;
    };
    static void normalise(QList<float>& values);

    qsizetype m_count;
    qint64 m_sampleCount = 0;
    QList<Track> m_tracks;
    std::vector<float> m_squares; // scratch: the squares of one chunk
};

} // namespace oryn
