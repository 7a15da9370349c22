#include "Platform/Media/LutTransform.h"

#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ReaderMemory.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/LutGridSizes.h"
#include "Platform/Media/LutReferences.h"
#include "Platform/Media/LutTextReader.h"

#include <OpenColorIO/OpenColorIO.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QWaitCondition>

#include <immintrin.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace OCIO = OCIO_NAMESPACE;

namespace oryn {

namespace {
/// One lattice point: red, green, blue and a zero, worked on as one vector.
typedef float LatticePoint __attribute__((vector_size(16)));
/// A point's cell (or any four whole numbers) beside it.
typedef int LatticeCell __attribute__((vector_size(16)));
} // namespace

struct LutTransform::Impl {
    QByteArray hash;
    OCIO::ConstCPUProcessorRcPtr sixteen; ///< 16-bit RGBA in and out
    OCIO::ConstCPUProcessorRcPtr full; ///< float RGB in and out
    /// The LUT's lattice for the 8-bit path: `size`³ RGB points (each padded to
    /// four floats, so a point is one load), red fastest, and per channel and 8-bit
    /// code its cell and its place in the cell. A file's shaper and input range are
    /// in the cells and places (worked out once per code), so a picture's pixels
    /// go through the file's own lattice; a LUT of other shape is sampled on a
    /// lattice over 0…1.
    int size = 0;
    std::vector<LatticePoint> lattice;
    std::array<std::array<int, 256>, 3> cell{};
    std::array<std::array<float, 256>, 3> place{};
    /// Whether the LUT is one curve per channel: then 8-bit pictures take each
    /// channel's code from `curveCodes`.
    bool curvesOnly = false;
    std::array<std::array<uchar, 256>, 3> curveCodes{};
    /// Whether every value the 8-bit tables were made from is finite.
    bool tablesFinite = true;
    /// Whether the sampled lattice draws the file itself (a plain lattice on 0…1,
    /// or one whose tetrahedra nest in it): then 16-bit pictures are drawn on it too
    /// instead of through OpenColorIO's per-pixel float path.
    bool latticeIsExact = false;
    /// Whether the 8-bit tables give each code what the file does: its curves, its
    /// own lattice with only per-channel steps before it, or an exact lattice. A
    /// LUT of other steps (a matrix or a curve after its lattice, say) takes 8-bit
    /// pictures through the float path, as the 16-bit path does.
    bool eightBitExact = false;
};

namespace {

using Error = LutFileError;
using Kind = LutFileError::Kind;
constexpr long kMaxLatticeSize = LutTransform::kMaxLatticeSize;

std::unexpected<Error> refuse(Kind kind, QString detail = {})
{
    return std::unexpected(Error{kind, std::move(detail)});
}

bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '<' || c == '>' || c == '"' || c == '='
        || c == '\'' || c == '\f' || c == '\v';
}

std::string lower(std::string_view token)
{
    std::string out(token);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

using LutGridSizes::sizeNamedBy;

// The words and numbers of a LUT's text, whatever separates them.
std::vector<std::string_view> textTokens(const std::string_view text)
{
    std::vector<std::string_view> tokens;
    for (size_t i = 0; i < text.size();) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        size_t j = i;
        while (j < text.size() && !isSeparator(text[j]))
            ++j;
        if (j > i)
            tokens.push_back(text.substr(i, j - i));
        i = j;
    }
    return tokens;
}

// Looks at the text before any reader does: binary bytes, numbers that are not
// finite, and lattice sizes and curve lengths no reader should take (see
// `LutGridSizes`).
std::expected<int, Error> checkText(const QByteArray& bytes)
{
    int declared = 0;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')
            return refuse(Kind::notText);
    }
    const std::vector<std::string_view> tokens = textTokens(std::string_view(bytes.constData(), size_t(bytes.size())));
    bool inComment = false;
    for (size_t t = 0; t < tokens.size(); ++t) {
        const std::string_view token = tokens[t];
        // A "#" comment runs to the end of its line; the tokens know no lines, so
        // skip numbers only until the next keyword-looking token.
        if (token.front() == '#') {
            inComment = true;
            continue;
        }
        // Keywords and the names of non-finite numbers hold letters; a token of
        // digits and signs alone (nearly every token of a lattice) needs no lower-case copy.
        const bool lettered = std::any_of(token.begin(), token.end(),
                                          [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; });
        const std::string word = lettered ? lower(token) : std::string();
        if (word == "nan" || word == "-nan" || word == "+nan" || word == "inf" || word == "-inf" || word == "+inf"
            || word == "infinity" || word == "-infinity" || word.find("#inf") != std::string::npos
            || word.find("#ind") != std::string::npos)
            return refuse(Kind::notFinite, QString::fromLatin1(token.data(), qsizetype(token.size())));
        const char first = token.front();
        if (!inComment
            && (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+' || first == '.')) {
            double value = 0;
            const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
            if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(value)))
                return refuse(Kind::notFinite, QString::fromLatin1(token.data(), qsizetype(token.size())));
            // No count or code value of a LUT is a whole number beyond 32 bits, and
            // OpenColorIO's readers leak what they hold when such a number throws. A
            // lenient reader takes the whole number a token starts with ("…e-9",
            // "….5", "…D" after it) and throws on it just the same.
            const long whole = sizeNamedBy(token).value_or(0);
            if (whole > std::numeric_limits<qint32>::max() || whole < std::numeric_limits<qint32>::min()) {
                const bool alone =
                    std::all_of(token.begin() + (first == '-' || first == '+' ? 1 : 0), token.end(),
                                [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; });
                return refuse(Kind::notALut,
                              QString::fromLatin1(token.data(), qsizetype(token.size()))
                                  + (alone ? QStringLiteral(" is too large a whole number for a LUT")
                                           : QStringLiteral(" starts with too large a whole number for a LUT")));
            }
        }
        if (std::isalpha(static_cast<unsigned char>(first)))
            inComment = false;
        // A negative size is refused as one below 2 (see `LutGridSizes`).
        const auto tooLarge = [&](std::optional<long> size, long most) { return size && *size > most; };
        if (word == "lut_3d_size" && t + 1 < tokens.size()) {
            const long size = sizeNamedBy(tokens[t + 1]).value_or(0);
            if (size > kMaxLatticeSize)
                return refuse(Kind::latticeTooLarge, QStringLiteral("LUT_3D_SIZE %1").arg(size));
            declared = int(std::max(0L, size));
        }
        if (word == "lut_1d_size" && t + 1 < tokens.size()
            && tooLarge(sizeNamedBy(tokens[t + 1]), LutTransform::kMaxCubeCurveSize))
            return refuse(Kind::curveTooLong,
                          QStringLiteral("LUT_1D_SIZE; a cube file's curve has at most ")
                              + CountText::of(LutTransform::kMaxCubeCurveSize, u"entry", u"entries"));
    }
    if (const std::expected<void, Error> grids =
            LutGridSizes::check(std::string_view(bytes.constData(), size_t(bytes.size())), LutReferences::isXml(bytes));
        !grids)
        return std::unexpected(grids.error());
    return declared;
}

struct CacheKey {
    QString path;
    QByteArray hash;
    bool operator<(const CacheKey& other) const { return path != other.path ? path < other.path : hash < other.hash; }
    bool operator==(const CacheKey&) const = default;
};

/// What tells a file's bytes apart without reading them: where it lives, its size
/// and its modification and change times.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
};

/// The stamp of the regular file at `path`, when it can be trusted to tell its
/// bytes: file times come from a coarse clock, so two writes a tick apart may
/// leave the same times behind. Only a file unchanged for `kSettled` seconds is
/// known by its stamp (any later write stamps it later than that); a fresher one
/// is read and hashed each time.
std::optional<FileStamp> settledStamp(const QString& path)
{
    constexpr time_t kSettled = 2;
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const time_t newest = std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec);
    if (now.tv_sec - newest < kSettled + 1)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

struct Cache {
    QMutex mutex;
    std::map<CacheKey, std::shared_ptr<const LutTransform::Impl>> entries;
    std::deque<CacheKey> order; ///< oldest first
    std::map<QString, QByteArray> lastHash;
    /// The hash of a settled file's bytes by its stamp, so drawing a frame with a
    /// LUT opened before costs one stat, not a read and a hash of the file.
    std::map<QString, std::pair<FileStamp, QByteArray>> stamps;
    /// Files being read now, and what each reading gave once it has finished.
    struct Opening {
        QWaitCondition done; ///< waited on with `mutex`
        bool finished = false;
        std::expected<std::shared_ptr<const LutTransform::Impl>, LutFileError> result;
    };
    std::map<CacheKey, std::shared_ptr<Opening>> opening;
    static constexpr size_t kMost = 48;

    /// Keeps what was read, with `mutex` held; the oldest go past kMost.
    void keep(const CacheKey& key, const std::shared_ptr<const LutTransform::Impl>& impl)
    {
        if (!entries.emplace(key, impl).second)
            return;
        order.push_back(key);
        while (order.size() > kMost) {
            const CacheKey& oldest = order.front();
            if (const auto known = stamps.find(oldest.path);
                known != stamps.end() && known->second.second == oldest.hash)
                stamps.erase(known);
            entries.erase(oldest);
            order.pop_front();
        }
    }
};

Cache& cache()
{
    static Cache c;
    return c;
}

bool latticeDrawsTheFile(const LutTransform::Impl& impl);

using CodeLevels = std::array<std::array<double, 256>, 3>;

OCIO::ConstCPUProcessorRcPtr floatProcessor(const OCIO::ConstProcessorRcPtr& processor)
{
    return processor->getOptimizedCPUProcessor(OCIO::BIT_DEPTH_F32, OCIO::BIT_DEPTH_F32, OCIO::OPTIMIZATION_LOSSLESS);
}

// The transforms `from` up to `to` of `group` as one float processor.
OCIO::ConstCPUProcessorRcPtr partOf(const OCIO::ConstConfigRcPtr& config, const OCIO::ConstGroupTransformRcPtr& group,
                                    int from, int to)
{
    const OCIO::GroupTransformRcPtr part = OCIO::GroupTransform::Create();
    for (int i = from; i < to; ++i)
        part->appendTransform(group->getTransform(i)->createEditableCopy());
    return floatProcessor(config->getProcessor(part));
}

// What `processor` makes of each 8-bit code, per channel, when each channel's
// result depends on that channel alone (checked on codes mixed across channels);
// nothing otherwise.
std::optional<CodeLevels> perChannel(const OCIO::ConstCPUProcessorRcPtr& processor)
{
    constexpr int kMixes = 3;
    const auto code = [](int mix, int v, int c) {
        switch (mix) {
        case 0: return v;
        case 1: return (v + 85 * c) % 256;
        default: return c == 0 ? v : c == 1 ? 255 - v : (v * 37 + 11) % 256;
        }
    };
    std::vector<float> rgb(size_t(kMixes) * 256 * 3);
    for (int mix = 0; mix < kMixes; ++mix)
        for (int v = 0; v < 256; ++v)
            for (int c = 0; c < 3; ++c)
                rgb[(size_t(mix) * 256 + size_t(v)) * 3 + size_t(c)] = float(code(mix, v, c)) / 255.0F;
    OCIO::PackedImageDesc desc(rgb.data(), long(rgb.size() / 3), 1, 3);
    processor->apply(desc);
    CodeLevels levels{};
    for (int v = 0; v < 256; ++v)
        for (int c = 0; c < 3; ++c)
            levels[size_t(c)][size_t(v)] = rgb[size_t(v) * 3 + size_t(c)];
    for (int mix = 1; mix < kMixes; ++mix)
        for (int v = 0; v < 256; ++v)
            for (int c = 0; c < 3; ++c) {
                const double alone = levels[size_t(c)][size_t(code(mix, v, c))];
                const double mixed = rgb[(size_t(mix) * 256 + size_t(v)) * 3 + size_t(c)];
                // Non-finite values compare unequal and so count as mixed.
                if (!(std::abs(mixed - alone) <= 1e-5 * std::max(1.0, std::abs(alone))))
                    return std::nullopt;
            }
    return levels;
}

CodeLevels evenLevels()
{
    CodeLevels levels{};
    for (auto& channel : levels)
        for (int v = 0; v < 256; ++v)
            channel[size_t(v)] = v / 255.0;
    return levels;
}

// The lattice of `n`³ points that `processor` gives at the points' places on 0…1.
void fillLattice(LutTransform::Impl& impl, const OCIO::ConstCPUProcessorRcPtr& processor, int n)
{
    impl.size = n;
    std::vector<float> rgb(size_t(n) * n * n * 3);
    size_t i = 0;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                rgb[i++] = float(r) / float(n - 1);
                rgb[i++] = float(g) / float(n - 1);
                rgb[i++] = float(b) / float(n - 1);
            }
    OCIO::PackedImageDesc desc(rgb.data(), long(n) * n * n, 1, 3);
    processor->apply(desc);
    impl.lattice.resize(size_t(n) * n * n);
    for (size_t p = 0; p < impl.lattice.size(); ++p)
        impl.lattice[p] = LatticePoint{rgb[3 * p], rgb[3 * p + 1], rgb[3 * p + 2], 0};
}

// Each code's cell and place in the lattice from the level it reaches the lattice
// with (0…1 spanning the lattice; beyond, its edge).
void placeCodes(LutTransform::Impl& impl, const CodeLevels& levels)
{
    const int n = impl.size;
    for (size_t c = 0; c < 3; ++c)
        for (size_t v = 0; v < 256; ++v) {
            double level = levels[c][v];
            if (!std::isfinite(level)) {
                impl.tablesFinite = false;
                level = 0;
            }
            const double at = std::clamp(level, 0.0, 1.0) * (n - 1);
            const int cell = std::min(int(at), n - 2);
            impl.cell[c][v] = cell;
            impl.place[c][v] = float(at - cell);
        }
}

// The 8-bit tables of a LUT whose transforms are per-channel steps, then at most
// one lattice, then anything: the steps before the lattice go into each code's
// place, what follows it into the lattice's points. Without a lattice, a LUT of
// per-channel curves gives each code its result. False for other shapes.
bool sampleShaped(LutTransform::Impl& impl, const OCIO::ConstConfigRcPtr& config,
                  const OCIO::ConstProcessorRcPtr& processor)
{
    const OCIO::ConstGroupTransformRcPtr group = processor->createGroupTransform();
    const int count = group->getNumTransforms();
    int lattices = 0, at = -1;
    for (int i = 0; i < count; ++i)
        if (group->getTransform(i)->getTransformType() == OCIO::TRANSFORM_TYPE_LUT3D) {
            ++lattices;
            at = i;
        }
    if (lattices > 1)
        return false;
    if (lattices == 0) {
        const std::optional<CodeLevels> curves = perChannel(impl.full);
        if (!curves)
            return false;
        impl.curvesOnly = true;
        for (size_t c = 0; c < 3; ++c)
            for (size_t v = 0; v < 256; ++v) {
                const double level = (*curves)[c][v];
                impl.tablesFinite = impl.tablesFinite && std::isfinite(level);
                // Clamped before it becomes a whole number: a finite level can still be
                // beyond what a float or an int holds.
                impl.curveCodes[c][v] =
                    uchar(std::isfinite(level) ? int(std::clamp(float(level) * 255.0F + 0.5F, 0.0F, 255.0F)) : 0);
            }
        // The lattice serves the 16-bit path alone.
        fillLattice(impl, impl.full, 65);
        placeCodes(impl, evenLevels());
        impl.eightBitExact = true;
        return true;
    }
    const auto lattice = OCIO::DynamicPtrCast<const OCIO::Lut3DTransform>(group->getTransform(at));
    const int n = lattice ? int(lattice->getGridSize()) : 0;
    if (n < 2 || n > kMaxLatticeSize)
        return false;
    std::optional<CodeLevels> levels = evenLevels();
    if (at > 0)
        levels = perChannel(partOf(config, group, 0, at));
    if (!levels)
        return false;
    fillLattice(impl, partOf(config, group, at, count), n);
    placeCodes(impl, *levels);
    // Steps after the lattice are sampled at its points only, which draws them
    // between the points only as far as they are linear.
    impl.eightBitExact = at == count - 1;
    return true;
}

// Makes the 8-bit tables. A LUT of shaper, input range and lattice is drawn on its
// own lattice; one of another shape is sampled on a lattice over 0…1: a cube's own
// size, else 65 points, on which a 17- or 33-point lattice's tetrahedra nest.
// A LUT of more steps than this (after OpenColorIO has folded what it can) is drawn
// on a lattice sampled from it at every depth: step by step, a 16-bit 1080p frame
// would take about a second.
constexpr int kMostStepsPerPixel = 16;

void sampleLattice(LutTransform::Impl& impl, const OCIO::ConstConfigRcPtr& config,
                   const OCIO::ConstProcessorRcPtr& processor, int declared)
{
    const int steps = processor->getOptimizedProcessor(OCIO::OPTIMIZATION_DEFAULT)->getNumTransforms();
    const bool longChain = steps > kMostStepsPerPixel;
    if (longChain || !sampleShaped(impl, config, processor)) {
        impl.curvesOnly = false;
        impl.eightBitExact = false;
        fillLattice(impl, impl.full, declared >= 2 && declared <= kMaxLatticeSize ? declared : 65);
        placeCodes(impl, evenLevels());
    }
    impl.latticeIsExact = longChain || (!impl.curvesOnly && latticeDrawsTheFile(impl));
    impl.eightBitExact = impl.eightBitExact || impl.latticeIsExact;
}

// The transforms of a cube or 3dl text as read: the curve's input range, the
// curve, the lattice's input range, the lattice.
OCIO::GroupTransformRcPtr transformsOf(const LutTextContents& lut)
{
    const OCIO::GroupTransformRcPtr group = OCIO::GroupTransform::Create();
    const auto ontoUnit = [&](const std::array<float, 3>& low, const std::array<float, 3>& high) {
        if (low == std::array<float, 3>{0, 0, 0} && high == std::array<float, 3>{1, 1, 1})
            return;
        double matrix[16] = {};
        double offset[4] = {};
        for (size_t c = 0; c < 3; ++c) {
            const double span = double(high[c]) - double(low[c]);
            matrix[c * 5] = 1.0 / span;
            offset[c] = -double(low[c]) / span;
        }
        matrix[15] = 1;
        const OCIO::MatrixTransformRcPtr step = OCIO::MatrixTransform::Create();
        step->setMatrix(matrix);
        step->setOffset(offset);
        group->appendTransform(step);
    };
    if (lut.curveSize > 0) {
        ontoUnit(lut.curveMin, lut.curveMax);
        const OCIO::Lut1DTransformRcPtr curve = OCIO::Lut1DTransform::Create(unsigned(lut.curveSize), false);
        for (int i = 0; i < lut.curveSize; ++i)
            curve->setValue(unsigned(i), lut.curve[size_t(i) * 3], lut.curve[size_t(i) * 3 + 1],
                            lut.curve[size_t(i) * 3 + 2]);
        curve->setInterpolation(OCIO::INTERP_LINEAR);
        if (lut.curveIsMesh)
            curve->setDirection(OCIO::TRANSFORM_DIR_INVERSE);
        group->appendTransform(curve);
    }
    if (lut.latticeSize > 0) {
        ontoUnit(lut.latticeMin, lut.latticeMax);
        const auto n = unsigned(lut.latticeSize);
        const OCIO::Lut3DTransformRcPtr lattice = OCIO::Lut3DTransform::Create(n);
        size_t i = 0;
        for (unsigned b = 0; b < n; ++b)
            for (unsigned g = 0; g < n; ++g)
                for (unsigned r = 0; r < n; ++r, i += 3)
                    lattice->setValue(r, g, b, lut.lattice[i], lut.lattice[i + 1], lut.lattice[i + 2]);
        lattice->setInterpolation(OCIO::INTERP_TETRAHEDRAL);
        group->appendTransform(lattice);
    }
    return group;
}

// The LUT of `transform` (a file's or one read here), made ready to draw. A file's
// references resolve in `folder` alone (where they were checked), not in the
// process's working folder.
std::shared_ptr<const LutTransform::Impl> build(const OCIO::ConstTransformRcPtr& transform, const QByteArray& hash,
                                                int declared, const QString& folder = {})
{
    auto impl = std::make_shared<LutTransform::Impl>();
    impl->hash = hash;
    OCIO::ConfigRcPtr editable = OCIO::Config::CreateRaw()->createEditableCopy();
    if (!folder.isEmpty()) {
        const QByteArray where = QFile::encodeName(folder);
        editable->clearSearchPaths();
        editable->addSearchPath(where.constData());
        editable->setWorkingDir(where.constData());
    }
    const OCIO::ConstConfigRcPtr config = editable;
    const OCIO::ConstProcessorRcPtr processor = config->getProcessor(transform);
    impl->sixteen =
        processor->getOptimizedCPUProcessor(OCIO::BIT_DEPTH_UINT16, OCIO::BIT_DEPTH_UINT16, OCIO::OPTIMIZATION_DEFAULT);
    impl->full = floatProcessor(processor);
    sampleLattice(*impl, config, processor, declared);
    return impl;
}

OCIO::ConstTransformRcPtr fileTransformOf(const QString& path)
{
    const OCIO::FileTransformRcPtr file = OCIO::FileTransform::Create();
    file->setSrc(QFile::encodeName(path).constData());
    file->setInterpolation(OCIO::INTERP_TETRAHEDRAL);
    file->setDirection(OCIO::TRANSFORM_DIR_FORWARD);
    return file;
}

// A LUT whose lattice holds a value that reads back non-finite (or absurdly large)
// would write NaN into pixels: its sampled lattice (every point of a cube) must be
// finite.
bool drawsFinite(const LutTransform::Impl& impl)
{
    const auto finite = [](float v) { return std::isfinite(v) && std::abs(v) < 1e6F; };
    return impl.tablesFinite && !impl.lattice.empty()
        && std::all_of(impl.lattice.begin(), impl.lattice.end(),
                       [&](const LatticePoint& p) { return finite(p[0]) && finite(p[1]) && finite(p[2]); });
}

int weightOf(double strength)
{
    return int(std::lround(std::clamp(std::isfinite(strength) ? strength : 0.0, 0.0, 1.0) * 65536.0));
}

template <class T>
T mixed(T in, T lut, int weight)
{
    const qint64 a = in;
    return T(a + ((qint64(lut) - a) * weight + (weight > 0 ? 32768 : 0)) / 65536);
}

// Tetrahedral interpolation on the sampled lattice: the cell's corner by its
// per-channel cells, the place in the cell per channel; the RGB result in the
// vector's first three lanes. The three channels are worked on at once, each with
// the sums of the one-channel form in its order, so the result is that form's.
//
// The tetrahedron is picked without branches (a colourful picture takes each of
// the six about as often, so a branch would be guessed wrong at every other
// pixel): its first corner past the cell's origin steps along the channel whose
// place is largest, its second along the two largest, and the weights are the
// places in falling order. Where two places tie, the corner between them has
// weight 0, so any choice between them draws the same value.
[[gnu::always_inline]] inline LatticePoint interpolate(const LutTransform::Impl& impl, int cr, int cg, int cb, float fr,
                                                       float fg, float fb)
{
    const size_t n = size_t(impl.size);
    const size_t sg = n, sb = n * n;
    const LatticePoint* c000 = impl.lattice.data() + size_t(cr) + size_t(cg) * sg + size_t(cb) * sb;
    const size_t all = 1 + sg + sb;
    // The channel with the largest place (red before green before blue on ties, as
    // the branches of the one-channel form pick) and the one with the smallest.
    const bool redFirst = fr >= fg && fr >= fb;
    const bool greenFirst = !redFirst && fg >= fb;
    const size_t firstStep = redFirst ? 1 : greenFirst ? sg : sb;
    const bool blueLast = fb <= fg && fb <= fr;
    const bool greenLast = !blueLast && fg <= fr;
    const size_t lastStep = blueLast ? sb : greenLast ? sg : 1;
    const float most = std::max(fr, std::max(fg, fb));
    const float least = std::min(fr, std::min(fg, fb));
    const float middle = std::max(std::min(fr, fg), std::min(std::max(fr, fg), fb));
    const LatticePoint* c1 = c000 + firstStep;
    const LatticePoint* c2 = c000 + (all - lastStep);
    const LatticePoint* c111 = c000 + all;
    return (1 - most) * *c000 + (most - middle) * *c1 + (middle - least) * *c2 + least * *c111;
}

// One 8-bit BGRA pixel.
inline void drawPixel(const LutTransform::Impl& impl, const uchar* in, uchar* out)
{
    const auto r = size_t(in[2]), g = size_t(in[1]), b = size_t(in[0]);
    const LatticePoint v = interpolate(impl, impl.cell[0][r], impl.cell[1][g], impl.cell[2][b], impl.place[0][r],
                                       impl.place[1][g], impl.place[2][b]);
    for (int k = 0; k < 3; ++k)
        out[2 - k] = uchar(std::clamp(int(v[k] * 255.0F + 0.5F), 0, 255));
    out[3] = in[3];
}

// Compares the sampled lattice with the file's own float transform on points
// between the lattice's, spread over the whole cube.
bool latticeDrawsTheFile(const LutTransform::Impl& impl)
{
    constexpr int kSide = 11;
    std::vector<float> points;
    points.reserve(size_t(kSide) * kSide * kSide * 3);
    quint32 seed = 0x9e3779b9U;
    const auto next = [&seed] {
        seed = seed * 1664525U + 1013904223U;
        return float(seed >> 8) / float(1U << 24);
    };
    for (int b = 0; b < kSide; ++b)
        for (int g = 0; g < kSide; ++g)
            for (int r = 0; r < kSide; ++r)
                for (const int c : {r, g, b})
                    points.push_back(std::clamp((float(c) + next()) / float(kSide), 0.0F, 1.0F));
    std::vector<float> theirs = points;
    OCIO::PackedImageDesc desc(theirs.data(), long(points.size() / 3), 1, 3);
    impl.full->apply(desc);
    const int top = impl.size - 2;
    for (size_t i = 0; i < points.size(); i += 3) {
        int cells[3];
        float places[3];
        for (int k = 0; k < 3; ++k) {
            const float at = points[i + size_t(k)] * float(impl.size - 1);
            cells[k] = std::min(int(at), top);
            places[k] = at - float(cells[k]);
        }
        const LatticePoint ours = interpolate(impl, cells[0], cells[1], cells[2], places[0], places[1], places[2]);
        for (int k = 0; k < 3; ++k)
            if (!(std::abs(ours[k] - theirs[i + size_t(k)]) <= 2e-6F))
                return false;
    }
    return true;
}

/// Runs `rows(top, bottom)` over bands of a picture's `height` rows on the compute
/// pool, the calling thread taking a share.
template <class Rows>
void inRowBands(int height, Rows&& rows)
{
    const int bands = std::clamp(height / 16, 1, WorkPools::computeThreads() * 4);
    WorkPools::shareRuns(bands, [&](int band) { rows(height * band / bands, height * (band + 1) / bands); });
}

struct LatticeStep {
    const LutTransform::Impl* impl;
    int weight;
};

// One 16-bit pixel through one LUT: its straight colour drawn, mixed and covered
// again, as every pass over a picture does. The place in the lattice and the
// codes drawn are worked out for the three channels at once, each lane as the
// one-channel form would; the mix and the cover stay in scalars (small arrays of
// 16-bit values read back whole stall the store buffer).
[[gnu::always_inline]] inline void drawDeepStep(const LatticeStep& step, quint16* px, bool covered, quint32 a)
{
    const LutTransform::Impl& impl = *step.impl;
    quint32 r = px[0], g = px[1], b = px[2];
    if (!covered) {
        r = std::min<quint32>(65535, (r * 65535 + a / 2) / a);
        g = std::min<quint32>(65535, (g * 65535 + a / 2) / a);
        b = std::min<quint32>(65535, (b * 65535 + a / 2) / a);
    }
    const LatticePoint at = __builtin_convertvector((LatticeCell{int(r), int(g), int(b), 0}), LatticePoint)
        * (float(impl.size - 1) / 65535.0F);
    LatticeCell cell = __builtin_convertvector(at, LatticeCell);
    const LatticeCell top = LatticeCell{} + (impl.size - 2);
    cell = cell < top ? cell : top;
    const LatticePoint place = at - __builtin_convertvector(cell, LatticePoint);
    const LatticePoint v = interpolate(impl, cell[0], cell[1], cell[2], place[0], place[1], place[2]);
    // As clamp(int(x · 65535 + 0.5), 0, 65535) per channel.
    LatticePoint code = v * 65535.0F + 0.5F;
    const LatticePoint none{}, most = none + 65535.0F;
    code = code > none ? code : none;
    code = code < most ? code : most;
    const LatticeCell codes = __builtin_convertvector(code, LatticeCell);
    quint16 outR = quint16(codes[0]), outG = quint16(codes[1]), outB = quint16(codes[2]);
    if (step.weight < 65536) {
        outR = mixed(quint16(r), outR, step.weight);
        outG = mixed(quint16(g), outG, step.weight);
        outB = mixed(quint16(b), outB, step.weight);
    }
    if (!covered) {
        outR = quint16((quint32(outR) * a + 32767) / 65535);
        outG = quint16((quint32(outG) * a + 32767) / 65535);
        outB = quint16((quint32(outB) * a + 32767) / 65535);
    }
    px[0] = outR;
    px[1] = outG;
    px[2] = outB;
}

// `yes` in the lanes where `mask` is set, `no` elsewhere.
__attribute__((target("avx2"), always_inline)) inline __m256i pick(__m256 mask, __m256i yes, __m256i no)
{
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(no), _mm256_castsi256_ps(yes), mask));
}

// Tetrahedral interpolation of eight points at once, one lane each, as
// `interpolate` does it for one point: the red, green and blue results in `out`.
__attribute__((target("avx2"), always_inline)) inline void interpolateEight(const LutTransform::Impl& impl, __m256i cr,
                                                                            __m256i cg, __m256i cb, __m256 fr,
                                                                            __m256 fg, __m256 fb, __m256 out[3])
{
    const int n = impl.size;
    const int sg = n, sb = n * n, all = 1 + n + n * n;
    const __m256 largest = _mm256_max_ps(fr, _mm256_max_ps(fg, fb));
    const __m256 smallest = _mm256_min_ps(fr, _mm256_min_ps(fg, fb));
    const __m256 middle = _mm256_max_ps(_mm256_min_ps(fr, fg), _mm256_min_ps(_mm256_max_ps(fr, fg), fb));
    const __m256 redFirst = _mm256_and_ps(_mm256_cmp_ps(fr, fg, _CMP_GE_OQ), _mm256_cmp_ps(fr, fb, _CMP_GE_OQ));
    const __m256 greenFirst = _mm256_andnot_ps(redFirst, _mm256_cmp_ps(fg, fb, _CMP_GE_OQ));
    const __m256 blueLast = _mm256_and_ps(_mm256_cmp_ps(fb, fg, _CMP_LE_OQ), _mm256_cmp_ps(fb, fr, _CMP_LE_OQ));
    const __m256 greenLast = _mm256_andnot_ps(blueLast, _mm256_cmp_ps(fg, fr, _CMP_LE_OQ));
    const __m256i firstStep =
        pick(redFirst, _mm256_set1_epi32(1), pick(greenFirst, _mm256_set1_epi32(sg), _mm256_set1_epi32(sb)));
    const __m256i lastStep =
        pick(blueLast, _mm256_set1_epi32(sb), pick(greenLast, _mm256_set1_epi32(sg), _mm256_set1_epi32(1)));
    // Lattice points are four floats: a point's first float is at four times its index.
    const __m256i origin = _mm256_add_epi32(
        cr,
        _mm256_add_epi32(_mm256_mullo_epi32(cg, _mm256_set1_epi32(sg)), _mm256_mullo_epi32(cb, _mm256_set1_epi32(sb))));
    const __m256i far = _mm256_add_epi32(origin, _mm256_set1_epi32(all));
    const __m256i i000 = _mm256_slli_epi32(origin, 2);
    const __m256i i1 = _mm256_slli_epi32(_mm256_add_epi32(origin, firstStep), 2);
    const __m256i i2 = _mm256_slli_epi32(_mm256_sub_epi32(far, lastStep), 2);
    const __m256i i111 = _mm256_slli_epi32(far, 2);
    const __m256 w0 = _mm256_sub_ps(_mm256_set1_ps(1.0F), largest);
    const __m256 w1 = _mm256_sub_ps(largest, middle);
    const __m256 w2 = _mm256_sub_ps(middle, smallest);
    const __m256 w3 = smallest;
    // Each corner is one load of its four floats, weighted per point with the same
    // products and sums in the same order as lane by lane (so the same values),
    // then the eight points' red, green and blue are dealt into lanes. Twelve
    // gathers of single floats cost several times these 32 loads.
    const float* lattice = reinterpret_cast<const float*>(impl.lattice.data());
    alignas(32) int at[4][8];
    alignas(32) float w[4][8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at[0]), i000);
    _mm256_store_si256(reinterpret_cast<__m256i*>(at[1]), i1);
    _mm256_store_si256(reinterpret_cast<__m256i*>(at[2]), i2);
    _mm256_store_si256(reinterpret_cast<__m256i*>(at[3]), i111);
    _mm256_store_ps(w[0], w0);
    _mm256_store_ps(w[1], w1);
    _mm256_store_ps(w[2], w2);
    _mm256_store_ps(w[3], w3);
    __m128 point[8];
    for (int i = 0; i < 8; ++i) {
        __m128 v = _mm_mul_ps(_mm_broadcast_ss(&w[0][i]), _mm_loadu_ps(lattice + at[0][i]));
        v = _mm_add_ps(v, _mm_mul_ps(_mm_broadcast_ss(&w[1][i]), _mm_loadu_ps(lattice + at[1][i])));
        v = _mm_add_ps(v, _mm_mul_ps(_mm_broadcast_ss(&w[2][i]), _mm_loadu_ps(lattice + at[2][i])));
        point[i] = _mm_add_ps(v, _mm_mul_ps(_mm_broadcast_ss(&w[3][i]), _mm_loadu_ps(lattice + at[3][i])));
    }
    const __m256 p04 = _mm256_set_m128(point[4], point[0]), p15 = _mm256_set_m128(point[5], point[1]);
    const __m256 p26 = _mm256_set_m128(point[6], point[2]), p37 = _mm256_set_m128(point[7], point[3]);
    const __m256 redGreen01 = _mm256_unpacklo_ps(p04, p15), blue01 = _mm256_unpackhi_ps(p04, p15);
    const __m256 redGreen23 = _mm256_unpacklo_ps(p26, p37), blue23 = _mm256_unpackhi_ps(p26, p37);
    out[0] = _mm256_shuffle_ps(redGreen01, redGreen23, _MM_SHUFFLE(1, 0, 1, 0));
    out[1] = _mm256_shuffle_ps(redGreen01, redGreen23, _MM_SHUFFLE(3, 2, 3, 2));
    out[2] = _mm256_shuffle_ps(blue01, blue23, _MM_SHUFFLE(1, 0, 1, 0));
}

// Eight 32-bit (A)RGB pixels through one LUT at once, one lane each, as
// `applyEightBit` draws each on its own: cell and place per code from the
// tables, the codes rounded and clamped alike, the mix in whole numbers alike
// (the quotient rounded towards zero), alpha kept.
__attribute__((target("avx2"))) void drawEightFlat(const LutTransform::Impl& impl, int weight, uchar* pixels)
{
    auto* at = reinterpret_cast<__m256i*>(pixels);
    const __m256i in = _mm256_loadu_si256(at);
    const __m256i byte = _mm256_set1_epi32(0xff);
    const __m256i codes[3] = {_mm256_and_si256(_mm256_srli_epi32(in, 16), byte),
                              _mm256_and_si256(_mm256_srli_epi32(in, 8), byte), _mm256_and_si256(in, byte)};
    const __m256i cr = _mm256_i32gather_epi32(impl.cell[0].data(), codes[0], 4);
    const __m256i cg = _mm256_i32gather_epi32(impl.cell[1].data(), codes[1], 4);
    const __m256i cb = _mm256_i32gather_epi32(impl.cell[2].data(), codes[2], 4);
    const __m256 fr = _mm256_i32gather_ps(impl.place[0].data(), codes[0], 4);
    const __m256 fg = _mm256_i32gather_ps(impl.place[1].data(), codes[1], 4);
    const __m256 fb = _mm256_i32gather_ps(impl.place[2].data(), codes[2], 4);
    __m256 v[3];
    interpolateEight(impl, cr, cg, cb, fr, fg, fb, v);
    __m256i out = _mm256_andnot_si256(_mm256_set1_epi32(0xffffff), in);
    for (int k = 0; k < 3; ++k) {
        __m256i code =
            _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(v[k], _mm256_set1_ps(255.0F)), _mm256_set1_ps(0.5F)));
        code = _mm256_min_epi32(_mm256_max_epi32(code, _mm256_setzero_si256()), byte);
        if (weight < 65536) {
            const __m256i sum =
                _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(code, codes[k]), _mm256_set1_epi32(weight)),
                                 _mm256_set1_epi32(32768));
            // Rounded towards zero, as a division of whole numbers is.
            const __m256i bias = _mm256_and_si256(_mm256_srai_epi32(sum, 31), _mm256_set1_epi32(65535));
            code = _mm256_add_epi32(codes[k], _mm256_srai_epi32(_mm256_add_epi32(sum, bias), 16));
        }
        out = _mm256_or_si256(out, _mm256_slli_epi32(code, 16 - 8 * k));
    }
    _mm256_storeu_si256(at, out);
}

// `mixed` of eight 16-bit codes at once: the step times the weight needs 33 bits,
// which doubles hold exactly, and the quotient by 65536 is rounded towards zero by
// the conversion as by the division.
__attribute__((target("avx2"), always_inline)) inline __m128i movedFour(__m128i steps, __m256d weight)
{
    const __m256d sum = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(steps), weight), _mm256_set1_pd(32768.0));
    return _mm256_cvttpd_epi32(_mm256_mul_pd(sum, _mm256_set1_pd(1.0 / 65536.0)));
}
__attribute__((target("avx2"), always_inline)) inline __m256i mixedEight(__m256i in, __m256i lut, __m256d weight)
{
    const __m256i steps = _mm256_sub_epi32(lut, in);
    const __m256i moved = _mm256_set_m128i(movedFour(_mm256_extracti128_si256(steps, 1), weight),
                                           movedFour(_mm256_castsi256_si128(steps), weight));
    return _mm256_add_epi32(in, moved);
}

// Eight opaque 16-bit pixels (RGBA64, alpha 65535) through every step of `steps`
// at once, one lane per pixel, with AVX2's gathers reading the lattice. Each lane
// does what `drawDeepStep` does for a covered pixel, operation for operation in
// single precision (no fused multiply-adds), so the codes written are its codes.
__attribute__((target("avx2"))) void drawEightCovered(const std::vector<LatticeStep>& steps, quint16* px)
{
    // Two vectors of four pixels, each pixel two 32-bit words: red | green << 16,
    // blue | alpha << 16. Dealt out into the words of all eight pixels.
    const __m256i front = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px));
    const __m256i back = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + 16));
    const __m256i evensFirst = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i f = _mm256_permutevar8x32_epi32(front, evensFirst);
    const __m256i b = _mm256_permutevar8x32_epi32(back, evensFirst);
    const __m256i redGreen = _mm256_permute2x128_si256(f, b, 0x20);
    const __m256i blueAlpha = _mm256_permute2x128_si256(f, b, 0x31);
    const __m256i low = _mm256_set1_epi32(0xffff);
    __m256i r = _mm256_and_si256(redGreen, low);
    __m256i g = _mm256_srli_epi32(redGreen, 16);
    __m256i bl = _mm256_and_si256(blueAlpha, low);
    const __m256 none = _mm256_setzero_ps(), most = _mm256_set1_ps(65535.0F);
    const __m256 half = _mm256_set1_ps(0.5F);
    for (const LatticeStep& step : steps) {
        const LutTransform::Impl& impl = *step.impl;
        const int n = impl.size;
        const __m256 scale = _mm256_set1_ps(float(n - 1) / 65535.0F);
        const __m256i top = _mm256_set1_epi32(n - 2);
        const __m256 atR = _mm256_mul_ps(_mm256_cvtepi32_ps(r), scale);
        const __m256 atG = _mm256_mul_ps(_mm256_cvtepi32_ps(g), scale);
        const __m256 atB = _mm256_mul_ps(_mm256_cvtepi32_ps(bl), scale);
        const __m256i cr = _mm256_min_epi32(_mm256_cvttps_epi32(atR), top);
        const __m256i cg = _mm256_min_epi32(_mm256_cvttps_epi32(atG), top);
        const __m256i cb = _mm256_min_epi32(_mm256_cvttps_epi32(atB), top);
        const __m256 fr = _mm256_sub_ps(atR, _mm256_cvtepi32_ps(cr));
        const __m256 fg = _mm256_sub_ps(atG, _mm256_cvtepi32_ps(cg));
        const __m256 fb = _mm256_sub_ps(atB, _mm256_cvtepi32_ps(cb));
        __m256 v[3];
        interpolateEight(impl, cr, cg, cb, fr, fg, fb, v);
        __m256i codes[3];
        for (int k = 0; k < 3; ++k) {
            __m256 code = _mm256_add_ps(_mm256_mul_ps(v[k], most), half);
            code = _mm256_max_ps(code, none);
            code = _mm256_min_ps(code, most);
            codes[k] = _mm256_cvttps_epi32(code);
        }
        if (step.weight < 65536) {
            // `mixed` on whole numbers: the step times the weight needs 33 bits, which
            // doubles hold exactly, and the quotient by 65536 is rounded towards zero
            // by the conversion as by the division.
            const __m256d weight = _mm256_set1_pd(double(step.weight));
            codes[0] = mixedEight(r, codes[0], weight);
            codes[1] = mixedEight(g, codes[1], weight);
            codes[2] = mixedEight(bl, codes[2], weight);
        }
        r = codes[0];
        g = codes[1];
        bl = codes[2];
    }
    // Back into the pixels' order, alpha as it was.
    const __m256i words0 = _mm256_or_si256(r, _mm256_slli_epi32(g, 16));
    const __m256i words1 = _mm256_or_si256(bl, _mm256_andnot_si256(low, blueAlpha));
    const __m256i lo = _mm256_unpacklo_epi32(words0, words1); // pixels 0, 1 | 4, 5
    const __m256i hi = _mm256_unpackhi_epi32(words0, words1); // pixels 2, 3 | 6, 7
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px), _mm256_permute2x128_si256(lo, hi, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + 16), _mm256_permute2x128_si256(lo, hi, 0x31));
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The 8-bit code nearest a level; below 0 (and not-a-number) 0, above 1 255.
uchar codeOf(float level)
{
    if (!(level > 0))
        return 0;
    return level >= 1 ? uchar(255) : uchar(int(level * 255.0F + 0.5F));
}

// 32-bit (A)RGB pictures through every step of the LUT, row by row in float.
void applyEightBitThroughSteps(const LutTransform::Impl& impl, QImage& picture, int weight)
{
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    const int width = picture.width();
    inRowBands(picture.height(), [&](int top, int bottom) {
        std::vector<float> rgb(size_t(width) * 3);
        for (int y = top; y < bottom; ++y) {
            uchar* row = bits + bpl * y;
            // Blue, green, red in memory.
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[size_t(3 * x + c)] = float(row[4 * x + 2 - c]) / 255.0F;
            OCIO::PackedImageDesc desc(rgb.data(), width, 1, 3);
            impl.full->apply(desc);
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c) {
                    uchar& px = row[4 * x + 2 - c];
                    const uchar drawn = codeOf(rgb[size_t(3 * x + c)]);
                    px = weight == 65536 ? drawn : mixed(px, drawn, weight);
                }
        }
    });
}

// 32-bit (A)RGB pictures through one LUT; runs of eight pixels through the
// eight-lane form where the processor has it.
void applyEightBit(const LutTransform::Impl& impl, QImage& picture, int weight)
{
    if (!impl.eightBitExact) {
        applyEightBitThroughSteps(impl, picture, weight);
        return;
    }
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    const int width = picture.width();
    if (impl.curvesOnly) {
        // Blue, green, red in memory; each channel its own curve's code.
        inRowBands(picture.height(), [&](int top, int bottom) {
            for (int y = top; y < bottom; ++y) {
                uchar* px = bits + bpl * y;
                for (int x = 0; x < width; ++x, px += 4)
                    for (int c = 0; c < 3; ++c) {
                        const uchar drawn = impl.curveCodes[size_t(c)][px[2 - c]];
                        px[2 - c] = weight == 65536 ? drawn : mixed(px[2 - c], drawn, weight);
                    }
            }
        });
        return;
    }
    const bool eightLanes = hasAvx2();
    inRowBands(picture.height(), [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            uchar* row = bits + bpl * y;
            int x = 0;
            if (eightLanes)
                for (; x + 8 <= width; x += 8)
                    drawEightFlat(impl, weight, row + 4 * x);
            for (; x < width; ++x) {
                uchar* px = row + 4 * x;
                uchar drawn[4];
                drawPixel(impl, px, drawn);
                if (weight == 65536) {
                    std::copy(drawn, drawn + 3, px);
                } else {
                    for (int c = 0; c < 3; ++c)
                        px[c] = mixed(px[c], drawn[c], weight);
                }
            }
        }
    });
}

// 16-bit pictures on the sampled lattices of `steps`, in order: each pixel goes
// through every step before the next pixel is read, which gives the picture that
// one pass per step gives. Runs of eight opaque pixels go through the eight-lane
// form where the processor has it.
// The rows `top` up to `bottom` of a picture that is not shared (several bands
// draw one picture at once, so none may detach it).
void drawLatticeRows(const std::vector<LatticeStep>& steps, QImage& picture, bool premultiplied, int top, int bottom)
{
    auto* bits = const_cast<uchar*>(picture.constBits());
    const qsizetype bpl = picture.bytesPerLine();
    const int width = picture.width();
    const bool eightLanes = hasAvx2();
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<quint16*>(bits + bpl * y);
        int x = 0;
        if (eightLanes) {
            for (; x + 8 <= width; x += 8) {
                quint16* px = row + 4 * x;
                bool covered = true;
                for (int i = 0; i < 8 && premultiplied; ++i)
                    covered = covered && px[4 * i + 3] == 65535;
                if (covered) {
                    drawEightCovered(steps, px);
                    continue;
                }
                for (int i = 0; i < 8; ++i) {
                    quint16* one = px + 4 * i;
                    const quint16 a = one[3];
                    if (a == 0)
                        continue;
                    for (const LatticeStep& step : steps)
                        drawDeepStep(step, one, a == 65535, a);
                }
            }
        }
        for (; x < width; ++x) {
            quint16* px = row + 4 * x;
            const quint16 a = px[3];
            const bool covered = !premultiplied || a == 65535;
            if (!covered && a == 0)
                continue;
            for (const LatticeStep& step : steps)
                drawDeepStep(step, px, covered, a);
        }
    }
}

void applySixteenBitOnLattices(const std::vector<LatticeStep>& steps, QImage& picture, bool premultiplied)
{
    picture.bits(); // detached once, before the bands share it
    inRowBands(picture.height(),
               [&](int top, int bottom) { drawLatticeRows(steps, picture, premultiplied, top, bottom); });
}

bool isSixteenBit(QImage::Format format)
{
    return format == QImage::Format_RGBA64_Premultiplied || format == QImage::Format_RGBA64
        || format == QImage::Format_RGBX64;
}

void applySixteenBit(const LutTransform::Impl& impl, QImage& picture, int weight, bool premultiplied)
{
    if (impl.latticeIsExact) {
        applySixteenBitOnLattices({{&impl, weight}}, picture, premultiplied);
        return;
    }
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    const int width = picture.width();
    inRowBands(picture.height(), [&](int top, int bottom) {
        std::vector<quint16> straight(size_t(width) * 4);
        std::vector<quint16> drawn(size_t(width) * 4);
        for (int y = top; y < bottom; ++y) {
            auto* row = reinterpret_cast<quint16*>(bits + bpl * y);
            for (int x = 0; x < width; ++x) {
                const quint16 a = row[4 * x + 3];
                for (int c = 0; c < 3; ++c) {
                    const quint16 v = row[4 * x + c];
                    straight[size_t(4 * x + c)] = !premultiplied || a == 65535 ? v
                        : a == 0                                               ? quint16(0)
                                 : quint16(std::min<quint32>(65535, (quint32(v) * 65535 + a / 2) / a));
                }
                straight[size_t(4 * x + 3)] = a;
            }
            drawn = straight;
            OCIO::PackedImageDesc desc(drawn.data(), width, 1, OCIO::CHANNEL_ORDERING_RGBA, OCIO::BIT_DEPTH_UINT16, 2,
                                       8, ptrdiff_t(width) * 8);
            impl.sixteen->apply(desc);
            for (int x = 0; x < width; ++x) {
                const quint16 a = row[4 * x + 3];
                if (premultiplied && a == 0)
                    continue;
                for (int c = 0; c < 3; ++c) {
                    const size_t i = size_t(4 * x + c);
                    quint16 v = weight < 65536 ? mixed(straight[i], drawn[i], weight) : drawn[i];
                    if (premultiplied && a != 65535)
                        v = quint16((quint32(v) * a + 32767) / 65535);
                    row[i] = v;
                }
            }
        }
    });
}

// The LUT of `bytes` read through OpenColorIO and checked, or why it cannot be used.
std::expected<std::shared_ptr<const LutTransform::Impl>, LutFileError>
readChecked(const CacheKey& key, const QByteArray& bytes, const QByteArray& fileHash)
{
    const auto checked = checkText(bytes);
    if (!checked)
        return std::unexpected(checked.error());
    // Cube and 3dl texts are read here (grading tools write shapes of them that
    // OpenColorIO refuses or misreads); should one fail, OpenColorIO has its try.
    const QString suffix = QFileInfo(key.path).suffix().toLower();
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    std::optional<std::expected<LutTextContents, QString>> read;
    if (suffix == u"cube")
        read = LutTextReader::readCube(text);
    else if (suffix == u"3dl")
        read = LutTextReader::readThreeDL(text);
    std::shared_ptr<const LutTransform::Impl> impl;
    try {
        if (read && *read) {
            impl = build(transformsOf(**read), fileHash, *checked);
        } else {
            Cache& c = cache();
            QMutexLocker lock(&c.mutex);
            // OpenColorIO keeps files it read by path; a file changed in place must be read afresh.
            const auto seen = c.lastHash.find(key.path);
            if (seen != c.lastHash.end() && seen->second != key.hash)
                OCIO::ClearAllCaches();
            c.lastHash[key.path] = key.hash;
            lock.unlock();
            impl = build(fileTransformOf(key.path), fileHash, *checked, QFileInfo(key.path).absolutePath());
        }
    } catch (const OCIO::Exception& e) {
        return refuse(Kind::notALut, read && !*read ? read->error() : QString::fromUtf8(e.what()).trimmed());
    }
    if (!drawsFinite(*impl))
        return refuse(Kind::notFinite);
    return impl;
}

/// The key of what opening `bytes` reads. Files the LUT refers to are checked
/// as it is, before OpenColorIO reads any; they are part of what was opened, so
/// their bytes are part of its key, and a LUT that refers to others is never
/// known by its own stamp alone.
std::expected<QByteArray, LutFileError> openedHash(const QString& absolute, const QByteArray& bytes,
                                                   const QByteArray& fileHash)
{
    QByteArray hash = fileHash;
    if (LutReferences::isXml(bytes)) {
        if (const auto text = checkText(bytes); !text)
            return std::unexpected(text.error());
        const auto references = LutReferences::check(absolute, bytes, [](const QByteArray& referenced) {
            const auto text = checkText(referenced);
            return text ? std::expected<void, LutFileError>() : std::unexpected(text.error());
        });
        if (!references)
            return std::unexpected(references.error());
        if (!references->referencesHash.isEmpty())
            hash = QCryptographicHash::hash(QByteArray(fileHash + references->referencesHash), QCryptographicHash::Sha1)
                       .toHex();
    }
    return hash;
}

} // namespace

std::expected<LutTransform, LutFileError> LutTransform::open(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && info.isFile() && info.size() > kMaxFileBytes)
        return refuse(Kind::tooLarge);
    const QString absolute = info.absoluteFilePath();
    Cache& c = cache();
    // Taken before the bytes are read: a write after it gives the file a new stamp.
    const std::optional<FileStamp> stamp = settledStamp(absolute);
    if (stamp) {
        QMutexLocker lock(&c.mutex);
        if (const auto known = c.stamps.find(absolute); known != c.stamps.end() && known->second.first == *stamp) {
            if (const auto found = c.entries.find({absolute, known->second.second}); found != c.entries.end()) {
                return holding(found->second);
            }
        }
    }
    const auto bytes = RegularFile::read(path, kMaxFileBytes);
    if (!bytes) {
        if (info.isFile() && info.size() > kMaxFileBytes)
            return refuse(Kind::tooLarge);
        return refuse(Kind::unreadable, bytes.error().message());
    }
    const QByteArray fileHash = QCryptographicHash::hash(*bytes, QCryptographicHash::Sha1).toHex();
    // A LUT within every bound can still need more memory than is free: that file
    // is refused, and the process goes on (and so do those waiting for its reading).
    const auto opened =
        ReaderMemory::orRefuse([&] { return openedHash(absolute, *bytes, fileHash); },
                               [] { return std::expected<QByteArray, LutFileError>(refuse(Kind::needsMoreMemory)); });
    if (!opened)
        return std::unexpected(opened.error());
    const QByteArray hash = *opened;
    const bool knownByStamp = stamp && hash == fileHash;
    const CacheKey key{absolute, hash};
    {
        QMutexLocker lock(&c.mutex);
        if (const auto found = c.entries.find(key); found != c.entries.end()) {
            if (knownByStamp)
                c.stamps[absolute] = {*stamp, hash};
            return holding(found->second);
        }
    }
    // One opening per file: whoever comes while another thread reads it through
    // OpenColorIO (a frame drawn while the look is made ready ahead of it) waits
    // for that reading instead of doing it again.
    std::shared_ptr<Cache::Opening> opening;
    {
        QMutexLocker lock(&c.mutex);
        if (const auto found = c.entries.find(key); found != c.entries.end()) {
            return holding(found->second);
        }
        if (const auto other = c.opening.find(key); other != c.opening.end()) {
            const std::shared_ptr<Cache::Opening> theirs = other->second;
            while (!theirs->finished)
                theirs->done.wait(&c.mutex);
            if (!theirs->result)
                return std::unexpected(theirs->result.error());
            return holding(*theirs->result);
        }
        opening = std::make_shared<Cache::Opening>();
        c.opening.emplace(key, opening);
    }
    const auto result = ReaderMemory::orRefuse(
        [&] { return readChecked(key, *bytes, fileHash); },
        [] { return std::expected<std::shared_ptr<const Impl>, LutFileError>(refuse(Kind::needsMoreMemory)); });
    QMutexLocker lock(&c.mutex);
    c.opening.erase(key);
    opening->result = result;
    opening->finished = true;
    opening->done.wakeAll();
    if (!result)
        return std::unexpected(result.error());
    const std::shared_ptr<const Impl>& impl = *result;
    c.keep(key, impl);
    if (knownByStamp)
        c.stamps[absolute] = {*stamp, hash};
    return holding(impl);
}

QStringList LutTransform::suffixes()
{
    QStringList out{QStringLiteral("cube"), QStringLiteral("3dl")};
    for (int i = 0; i < OCIO::FileTransform::GetNumFormats(); ++i) {
        const QString suffix = QString::fromUtf8(OCIO::FileTransform::GetFormatExtensionByIndex(i)).toLower();
        if (!suffix.isEmpty() && !out.contains(suffix))
            out.append(suffix);
    }
    return out;
}

LutTransform LutTransform::holding(std::shared_ptr<const Impl> impl)
{
    LutTransform out;
    out.m_impl = std::move(impl);
    return out;
}

QByteArray LutTransform::contentHash() const
{
    return m_impl ? m_impl->hash : QByteArray();
}

void LutTransform::apply(QImage& picture, double strength) const
{
    const int weight = weightOf(strength);
    if (!m_impl || weight == 0 || picture.isNull())
        return;
    switch (picture.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: applyEightBit(*m_impl, picture, weight); return;
    case QImage::Format_RGBA64_Premultiplied: applySixteenBit(*m_impl, picture, weight, true); return;
    case QImage::Format_RGBA64:
    case QImage::Format_RGBX64: applySixteenBit(*m_impl, picture, weight, false); return;
    default: {
        const QImage::Format format = picture.format();
        QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
        applyEightBit(*m_impl, straight, weight);
        picture = straight.convertToFormat(format);
        return;
    }
    }
}

namespace {

// The steps of a stack that change anything, as lattices to draw on; `onLattices`
// says whether the picture is 16-bit and every one of them is drawn on its lattice.
std::vector<LatticeStep> latticeSteps(const QImage& picture,
                                      const std::vector<std::pair<const LutTransform::Impl*, double>>& steps,
                                      bool& onLattices)
{
    std::vector<LatticeStep> lattices;
    onLattices = !picture.isNull() && isSixteenBit(picture.format());
    for (const auto& [impl, strength] : steps) {
        const int weight = weightOf(strength);
        if (!impl || weight == 0)
            continue;
        onLattices = onLattices && impl->latticeIsExact;
        lattices.push_back({impl, weight});
    }
    return lattices;
}

} // namespace

std::vector<std::pair<const LutTransform::Impl*, double>>
LutTransform::impls(const QList<std::pair<LutTransform, double>>& steps)
{
    std::vector<std::pair<const Impl*, double>> out;
    out.reserve(size_t(steps.size()));
    for (const auto& [lut, strength] : steps)
        out.emplace_back(lut.m_impl.get(), strength);
    return out;
}

void LutTransform::applyInTurn(QImage& picture, const QList<std::pair<LutTransform, double>>& steps)
{
    if (picture.isNull())
        return;
    bool onLattices = false;
    const std::vector<LatticeStep> lattices = latticeSteps(picture, impls(steps), onLattices);
    if (onLattices && !lattices.empty()) {
        applySixteenBitOnLattices(lattices, picture, picture.format() == QImage::Format_RGBA64_Premultiplied);
        return;
    }
    for (const auto& [lut, strength] : steps)
        lut.apply(picture, strength);
}

bool LutTransform::drawsInTurnOnRows(const QImage& picture, const QList<std::pair<LutTransform, double>>& steps)
{
    bool onLattices = false;
    latticeSteps(picture, impls(steps), onLattices);
    return onLattices;
}

void LutTransform::applyInTurnToRows(QImage& picture, const QList<std::pair<LutTransform, double>>& steps, int top,
                                     int bottom)
{
    bool onLattices = false;
    const std::vector<LatticeStep> lattices = latticeSteps(picture, impls(steps), onLattices);
    if (!onLattices || lattices.empty())
        return;
    drawLatticeRows(lattices, picture, picture.format() == QImage::Format_RGBA64_Premultiplied, std::max(0, top),
                    std::min(picture.height(), bottom));
}

void LutTransform::applyFloat(float* rgb, qsizetype pixels) const
{
    if (!m_impl || pixels <= 0)
        return;
    OCIO::PackedImageDesc desc(rgb, long(pixels), 1, 3);
    m_impl->full->apply(desc);
}

} // namespace oryn
