#pragma once

#include "Platform/Media/LutFileError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <expected>
#include <memory>
#include <utility>
#include <vector>

class QImage;

namespace oryn {

/// A LUT file made ready to draw: read and checked once, then applied to pictures
/// on any thread, several at once.
///
/// Cube and 3dl texts are read here (`LutTextReader`: titles, shapers, domains
/// and depths as grading tools write them) and drawn through OpenColorIO; any
/// other format its file transform reads (csp, spi1d/spi3d, clf/ctf, cc/ccc/cdl,
/// mga, lut, vf …) is read by OpenColorIO itself. 3D lattices interpolate
/// tetrahedrally. Before any reader sees it the file must be a regular text file
/// of at most `kMaxFileBytes`, its declared lattice at most `kMaxLatticeSize` per
/// side, its curves at most `kMaxCurveEntries` long and every number finite, so a
/// hostile file is refused before any large allocation. Every file a process list
/// refers to passes the same checks and must lie in the LUT's folder, and a list
/// of too many operators is refused (`LutReferences`); a list of many steps is drawn on a lattice sampled from it.
/// Opened transforms are kept per path and content hash: opening the
/// same unchanged file again costs one look at its size and times (one read and
/// one hash while it was changed in the last seconds).
class LutTransform {
public:
    static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
    static constexpr int kMaxLatticeSize = 129;
    /// The longest 1-D curve of a process list (CLF, CTF), whose format sets no
    /// bound: 2^20 entries, 12 MB of floats for three channels. Cube files hold
    /// at most kMaxCubeCurveSize, as their format says.
    static constexpr long kMaxCurveEntries = 1L << 20;
    static constexpr long kMaxCubeCurveSize = 65536;

    LutTransform() = default;

    /// The LUT in `path`, or why it cannot be used.
    static std::expected<LutTransform, LutFileError> open(const QString& path);
    /// The file suffixes of the formats `open` reads (lower case): cube and 3dl,
    /// then each OpenColorIO's file transform lists.
    static QStringList suffixes();

    bool isNull() const { return !m_impl; }
    /// The SHA-1 of the file's bytes, hex.
    QByteArray contentHash() const;

    /// Applies the LUT to `picture` in place, mixed with the input by `strength`
    /// (0 leaves it bit for bit, 1 is the LUT alone; clamped to 0…1). 32-bit RGB
    /// and ARGB pictures go through our own tetrahedral kernel on tables made
    /// once at open: per channel and code its place in the file's own lattice (after
    /// the file's shaper and input range), a curve's code for LUTs of curves alone,
    /// and a lattice of 65 points over 0…1 for other shapes; the
    /// 16-bit working format (premultiplied RGBA64) through OpenColorIO's 16-bit
    /// processor with alpha kept; other formats are converted to 32-bit ARGB
    /// first. Rows are shared across the compute pool.
    void apply(QImage& picture, double strength = 1.0) const;

    /// Each of `steps` in turn, mixed by its strength: the picture that applying
    /// them one after another gives, drawn in one pass over the pixels where the
    /// picture is 16-bit and every LUT is drawn on its own lattice.
    static void applyInTurn(QImage& picture, const QList<std::pair<LutTransform, double>>& steps);
    /// Whether `applyInTurnToRows` can draw `steps` on `picture`: a 16-bit picture
    /// and every LUT drawn on its own lattice.
    static bool drawsInTurnOnRows(const QImage& picture, const QList<std::pair<LutTransform, double>>& steps);
    /// What `applyInTurn` does, on the rows `top` up to `bottom` alone and on the
    /// calling thread, where `drawsInTurnOnRows` says so (nothing otherwise): a
    /// caller drawing bands of rows itself gives the picture `applyInTurn` gives.
    /// The picture must not be shared (bands draw it at once; none detaches it).
    static void applyInTurnToRows(QImage& picture, const QList<std::pair<LutTransform, double>>& steps, int top,
                                  int bottom);

    /// The LUT at full precision on `pixels` interleaved RGB floats (the reference
    /// the pixel paths are measured against).
    void applyFloat(float* rgb, qsizetype pixels) const;

    struct Impl; ///< the processors, defined beside OpenColorIO

private:
    static LutTransform holding(std::shared_ptr<const Impl> impl);
    static std::vector<std::pair<const Impl*, double>> impls(const QList<std::pair<LutTransform, double>>& steps);

    std::shared_ptr<const Impl> m_impl;
};

} // namespace oryn
