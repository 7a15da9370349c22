#pragma once

#include <QList>

namespace oryn {

struct Clip;

/// Which part of an asset's waveform or filmstrip a clip shows. Cached data
/// covers the whole file; a clip shows only its source range
/// [sourceInFrame, sourceOutFrame), so the part is picked by the fraction of the
/// asset that range covers.
struct SourceSpan {
    /// Fractions of the asset, 0 <= begin <= end <= 1.
    double begin = 0;
    double end = 1;
    bool operator==(const SourceSpan&) const = default;
};

namespace MediaStripMath {

/// The clip's source range as fractions of an asset `assetDurationFrames` long
/// (counted at the same rate as the clip's source frames). The whole asset when
/// the asset length is unknown (0 or less).
SourceSpan sourceSpan(const Clip& clip, qint64 assetDurationFrames);

/// One envelope column per point: the peak of each column over the samples of
/// the span, 0 for negative values. A span holding fewer samples than columns
/// repeats samples rather than leaving the clip's tail empty.
QList<float> waveformColumns(const QList<float>& samples, SourceSpan span, int columns);

/// 1 / largest sample when that is above 0.01, else 1.
double waveformScale(const QList<float>& samples);

/// Frame index of each of `tiles` filmstrip tiles: the frame at each tile's
/// centre time within the span; empty without frames or tiles.
QList<qsizetype> filmstripIndices(qsizetype frameCount, SourceSpan span, int tiles);

} // namespace MediaStripMath

} // namespace oryn
