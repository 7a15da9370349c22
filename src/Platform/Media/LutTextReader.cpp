/*
 * Turns the text of a cube or 3dl file into a `LutTextContents`, or into one message naming the
 * fault and, where one line is to blame, its number. Both readers run a lambda over the lines
 * through `eachLine`, gather rows as they come, and judge the row count only after the last line.
 * `readCube` then hands what it gathered to `cubeContents`, which splits the rows into curve and
 * lattice. `readThreeDL` finds the lattice's size from the row count, settles the bit depth, and
 * reorders the rows so that red runs fastest.
 */
#include "Platform/Media/LutTextReader.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace oryn::LutTextReader {
namespace {

// Also caps the levels of a 3dl mesh line. As a `long`, it keeps products such as 129³ = 2146689
// in `long` arithmetic.
constexpr long kMostLatticeSize = 129;
constexpr long kMostCurveSize = 65536;

using Failure = std::unexpected<QString>;

Failure fault(int line, const QString& what)
{
    // `what` is put in last, so a percent sign in words quoted from the file is not taken for a
    // place marker.
    return std::unexpected(line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(what) : what);
}

// The line feed is missing because `eachLine` has cut it already; the carriage return is here so
// that lines ending in CR LF leave no stray character on their last word.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

/// The words of one line, split at blanks.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    // The words are views into the caller's text and hold only as long as it does.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        size_t j = i;
        while (j < line.size() && !isBlank(line[j]))
            ++j;
        // Blanks at the end of a line leave `j == i`. No empty word may be pushed: the readers
        // call `front()` on words without asking.
        if (j > i)
            words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

std::string upper(std::string_view word)
{
    std::string out(word);
    // The `unsigned char` parameter matters: `toupper` is undefined for the negative values a
    // plain `char` can have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

/// A decimal number filling the whole word ("+" allowed in front) that stays finite
/// as the float every value is kept in: 1e39 would read as a double and turn into
/// infinity on the way in.
std::optional<double> numberOf(std::string_view word)
{
    // `from_chars` takes no leading plus. A lone "+" is left as it is and fails below.
    if (word.size() > 1 && word.front() == '+')
        word.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // `from_chars` stops at the first character that does not fit, so "1.5x" is caught by
    // comparing `end`. It also reads "nan" and "inf", which the finite test turns away.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(float(value)))
        return std::nullopt;
    return value;
}

// Takes no fraction or exponent: "33.0" stops at the point and is refused. Negative numbers pass,
// so callers check the range themselves.
std::optional<long> wholeOf(std::string_view word)
{
    if (word.size() > 1 && word.front() == '+')
        word.remove_prefix(1);
    long value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

/// Calls `line(number, text)` for each line, without its line break.
template <class Line>
std::expected<void, QString> eachLine(std::string_view text, Line&& line)
{
    int number = 0;
    size_t at = 0;
    // `<=` gives a last line without a line break its turn, and makes an empty text one empty
    // line. For "a\nb" the lines start at 0 and 2, then `at` is 4 and the loop ends.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        ++number;
        // The first failure ends the walk, so a file with several faults reports the earliest.
        if (auto done = line(number, text.substr(at, end - at)); !done)
            return done;
        at = end + 1;
    }
    return {};
}

bool startsWithLetter(std::string_view word)
{
    return !word.empty() && std::isalpha(static_cast<unsigned char>(word.front())) != 0;
}

std::expected<void, QString> checkRange(const std::array<float, 3>& low, const std::array<float, 3>& high,
                                        const char* name)
{
    for (int c = 0; c < 3; ++c) {
        // Equal ends are refused too: mapping the range onto 0…1 divides by high minus low, as
        // `transformsOf` does.
        if (!(high[size_t(c)] > low[size_t(c)]))
            return fault(0, QStringLiteral("%1 is empty or reversed").arg(QLatin1String(name)));
        // Two finite ends can lie further apart than a float holds: -3e38 and 3e38 give infinity.
        if (!std::isfinite(high[size_t(c)] - low[size_t(c)]))
            return fault(0, QStringLiteral("%1 is too wide").arg(QLatin1String(name)));
    }
    return {};
}

/// What a cube file declares, in whichever order its lines give it.
struct CubeParts {
    // 0 means not declared, which is unambiguous because `readCube` refuses sizes below 2.
    long size1d = 0, size3d = 0;
    // Optional, so that a line left out can be told from one that states the default.
    std::optional<std::array<float, 3>> domainMin, domainMax;
    std::optional<std::pair<float, float>> range1d, range3d;
    // Red, green, blue in file order, the curve's rows and the lattice's still in one run.
    std::vector<float> rows;
};

/// The curve and the lattice a cube file's declarations make, once all are read.
std::expected<LutTextContents, QString> cubeContents(const CubeParts& parts)
{
    if (parts.size1d == 0 && parts.size3d == 0)
        return fault(0, QStringLiteral("neither LUT_1D_SIZE nor LUT_3D_SIZE is given"));
    // A curve of 2 and a lattice of 2 per side need 2 + 8 = 10 rows, that is 30 values.
    const size_t expected = size_t(parts.size1d) + size_t(parts.size3d) * size_t(parts.size3d) * size_t(parts.size3d);
    if (parts.rows.size() != expected * 3)
        return fault(0, QStringLiteral("%1 rows where the sizes declare %2").arg(parts.rows.size() / 3).arg(expected));

    LutTextContents out;
    const auto spread = [](std::pair<float, float> r) { return std::array<float, 3>{r.first, r.first, r.first}; };
    const auto spreadHigh = [](std::pair<float, float> r) {
        return std::array<float, 3>{r.second, r.second, r.second};
    };
    if (parts.size1d > 0) {
        out.curveSize = int(parts.size1d);
        out.curve.assign(parts.rows.begin(), parts.rows.begin() + ptrdiff_t(parts.size1d) * 3);
        if (parts.range1d) {
            out.curveMin = spread(*parts.range1d);
            out.curveMax = spreadHigh(*parts.range1d);
        }
        // Set after the input range, so DOMAIN wins where both are given, each end on its own: a
        // range of 0 to 2 with only DOMAIN_MAX 1 1 1 becomes 0 to 1.
        if (parts.domainMin)
            out.curveMin = *parts.domainMin;
        if (parts.domainMax)
            out.curveMax = *parts.domainMax;
        // Checked once both sources are merged, since a single DOMAIN_MIN of 2 is a fault only
        // against the default upper end of 1.
        if (auto ok =
                checkRange(out.curveMin, out.curveMax, parts.size3d > 0 ? "the shaper's input range" : "the domain");
            !ok)
            return std::unexpected(ok.error());
    }
    if (parts.size3d > 0) {
        out.latticeSize = int(parts.size3d);
        // Starts where the curve's rows stop, which is the very beginning when there is no curve.
        out.lattice.assign(parts.rows.begin() + ptrdiff_t(parts.size1d) * 3, parts.rows.end());
        if (parts.range3d) {
            out.latticeMin = spread(*parts.range3d);
            out.latticeMax = spreadHigh(*parts.range3d);
        }
        // With a curve present, DOMAIN has been spent on it, and the lattice keeps 0…1 unless it
        // has a range of its own.
        if (parts.size1d == 0) {
            if (parts.domainMin)
                out.latticeMin = *parts.domainMin;
            if (parts.domainMax)
                out.latticeMax = *parts.domainMax;
        }
        if (auto ok = checkRange(out.latticeMin, out.latticeMax, "the lattice's input range"); !ok)
            return std::unexpected(ok.error());
    }
    return out;
}

} // namespace

std::expected<LutTextContents, QString> readCube(std::string_view text)
{
    CubeParts parts;
    // Every keyword may come before, between or after the others; each row is
    // checked, but which part it belongs to is known only once all are read.
    const auto read = eachLine(text, [&](int number, std::string_view line) -> std::expected<void, QString> {
        std::vector<std::string_view> words = wordsOf(line);
        if (words.empty() || words.front().front() == '#')
            return {};
        // An empty key marks a line that does not start with a letter, to be read as a row. Upper
        // case makes keywords match however they are written.
        const std::string key = startsWithLetter(words.front()) ? upper(words.front()) : std::string();
        // Left before comments are cut and values counted: a title may hold any words, "#" among
        // them.
        if (key == "TITLE")
            return {};
        // A comment may follow the values of any other line.
        if (const auto hash =
                std::find_if(words.begin(), words.end(), [](std::string_view w) { return w.front() == '#'; });
            hash != words.end())
            words.erase(hash, words.end());
        // Exactly `count` finite numbers after the keyword, or nothing. Comments are gone by now,
        // so "DOMAIN_MIN 0 0 0 # black" still counts three.
        const auto numbers = [&](size_t count) -> std::optional<std::vector<double>> {
            if (words.size() != count + 1)
                return std::nullopt;
            std::vector<double> out;
            for (size_t i = 1; i < words.size(); ++i) {
                const auto v = numberOf(words[i]);
                if (!v)
                    return std::nullopt;
                out.push_back(*v);
            }
            return out;
        };
        const auto size = [&](long& into, long most, const char* name) -> std::expected<void, QString> {
            const auto n = words.size() == 2 ? wholeOf(words[1]) : std::nullopt;
            if (!n || *n < 2 || *n > most)
                return fault(
                    number,
                    QStringLiteral("%1 must be a whole number from 2 to %2").arg(QLatin1String(name)).arg(most));
            // A second size is refused, as rows could not be shared out between two.
            if (into != 0)
                return fault(number, QStringLiteral("%1 is given twice").arg(QLatin1String(name)));
            into = *n;
            return {};
        };
        if (key == "LUT_1D_SIZE")
            return size(parts.size1d, kMostCurveSize, "LUT_1D_SIZE");
        if (key == "LUT_3D_SIZE")
            return size(parts.size3d, kMostLatticeSize, "LUT_3D_SIZE");
        if (key == "LUT_2D_SIZE")
            return fault(number, QStringLiteral("2D LUTs are not read"));
        // Unlike a size, a repeated domain or range line replaces the earlier one.
        if (key == "DOMAIN_MIN" || key == "DOMAIN_MAX") {
            const auto v = numbers(3);
            if (!v)
                return fault(number, QStringLiteral("%1 needs three numbers").arg(QString::fromStdString(key)));
            (key == "DOMAIN_MIN" ? parts.domainMin : parts.domainMax) =
                std::array<float, 3>{float((*v)[0]), float((*v)[1]), float((*v)[2])};
            return {};
        }
        if (key == "LUT_1D_INPUT_RANGE" || key == "LUT_3D_INPUT_RANGE") {
            const auto v = numbers(2);
            if (!v)
                return fault(number, QStringLiteral("%1 needs two numbers").arg(QString::fromStdString(key)));
            (key == "LUT_1D_INPUT_RANGE" ? parts.range1d : parts.range3d) = std::pair{float((*v)[0]), float((*v)[1])};
            return {};
        }
        if (!key.empty())
            return {}; // a keyword of another tool (LUT_IN_VIDEO_RANGE, say): nothing it says changes the colours
        if (words.size() != 3)
            return fault(number, QStringLiteral("a row needs three numbers"));
        for (const std::string_view word : words) {
            const auto v = numberOf(word);
            if (!v)
                return fault(number,
                             QStringLiteral("\"%1\" is not a number")
                                 .arg(QString::fromUtf8(word.data(), qsizetype(word.size()))));
            parts.rows.push_back(float(*v));
        }
        // The most a file can declare: stop before a file without sizes grows without bound.
        if (parts.rows.size() > size_t(3) * (kMostCurveSize + kMostLatticeSize * kMostLatticeSize * kMostLatticeSize))
            return fault(number, QStringLiteral("more rows than any LUT holds"));
        return {};
    });
    if (!read)
        return std::unexpected(read.error());
    return cubeContents(parts);
}

namespace {

/// The smallest common depth of whole-number LUT values holding `most`.
int depthHolding(long most)
{
    // 255 gives 8 bits, 256 gives 10, 1024 gives 12 and 4096 gives 16.
    for (const int bits : {8, 10, 12, 16})
        if (most <= (1L << bits) - 1)
            return bits;
    // Not reached for values up to 65535, the most `readThreeDL` lets through.
    return 16;
}

/// An input mesh line of uneven levels becomes a curve before the lattice.
std::expected<void, QString> placeMeshLevels(LutTextContents& out, const std::vector<long>& mesh, long meshTop, int n)
{
    const int inputBits = depthHolding(meshTop);
    const float top = float((1L << inputBits) - 1);
    // Levels within two codes of even steps are even steps (the usual 0 64 … 960
    // 1023 ends a code short); others place the lattice's points where they say.
    bool even = true;
    // With 17 levels up to 1023 a step is 63.94, so level 15 belongs at 959.06 and a written 960
    // is within the two codes.
    for (size_t k = 0; k < mesh.size(); ++k)
        even = even && std::abs(float(mesh[k]) - float(k) * top / float(n - 1)) <= 2.0F;
    if (even)
        return {};
    // The curve is read backwards, from level to place, so a level that repeats or falls would
    // have no single place.
    for (size_t k = 1; k < mesh.size(); ++k)
        if (mesh[k] <= mesh[k - 1])
            return fault(0, QStringLiteral("the mesh line's levels do not rise"));
    out.curveSize = n;
    out.curveIsMesh = true;
    out.curve.resize(size_t(n) * 3);
    // The same level goes to all three channels, scaled to 0…1: 512 of 1023 becomes about 0.5005.
    for (size_t k = 0; k < mesh.size(); ++k)
        for (int c = 0; c < 3; ++c)
            out.curve[k * 3 + size_t(c)] = float(mesh[k]) / top;
    return {};
}

} // namespace

std::expected<LutTextContents, QString> readThreeDL(std::string_view text)
{
    std::vector<long> mesh;
    // Kept as whole numbers, because the depth that scales them is settled only after the last
    // line.
    std::vector<long> rows;
    int outputBits = 0;
    long most = 0;
    const auto read = eachLine(text, [&](int number, std::string_view line) -> std::expected<void, QString> {
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.empty() || words.front().front() == '#')
            return {};
        // A process list under a 3dl name ends here; `readChecked` then lets OpenColorIO try the
        // file.
        if (words.front().front() == '<')
            return fault(number, QStringLiteral("a line of markup, not of numbers"));
        // Keyword lines ("3DMESH" among them) hold a letter in their first word.
        if (std::any_of(words.front().begin(), words.front().end(),
                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; })) {
            if (upper(words.front()) == "MESH") {
                // The mesh depth is checked but not kept, since the row count gives the lattice's
                // size. The output depth alone affects the result.
                const auto in = words.size() == 3 ? wholeOf(words[1]) : std::nullopt;
                const auto bits = words.size() == 3 ? wholeOf(words[2]) : std::nullopt;
                if (!in || !bits || *in < 1 || *in > 7 || *bits < 8 || *bits > 16)
                    return fault(number, QStringLiteral("\"Mesh\" needs the mesh and output depths in bits"));
                outputBits = int(*bits);
            }
            return {}; // 3DMESH, LUT8, gamma and the like
        }
        std::vector<long> values;
        values.reserve(words.size());
        for (const std::string_view word : words) {
            const auto v = wholeOf(word);
            if (!v || *v < 0 || *v > 65535)
                return fault(number,
                             QStringLiteral("\"%1\" is not a whole number from 0 to 65535")
                                 .arg(QString::fromUtf8(word.data(), qsizetype(word.size()))));
            values.push_back(*v);
        }
        // Only the number of values tells the two kinds of line apart: four or more are a mesh
        // line, exactly three a row.
        if (values.size() > 3) {
            if (!mesh.empty())
                return fault(number, QStringLiteral("a second input mesh line"));
            if (values.size() > size_t(kMostLatticeSize))
                return fault(
                    number,
                    QStringLiteral("the mesh line has more than %1").arg(CountText::of(kMostLatticeSize, u"level")));
            mesh = std::move(values);
            return {};
        }
        if (values.size() != 3)
            return fault(number, QStringLiteral("a row needs three numbers"));
        // Tested before the insert, so `rows` never grows past the largest lattice.
        if (rows.size() >= size_t(3) * kMostLatticeSize * kMostLatticeSize * kMostLatticeSize)
            return fault(number,
                         QStringLiteral("more rows than a lattice of %1 per side")
                             .arg(CountText::of(kMostLatticeSize, u"point")));
        rows.insert(rows.end(), values.begin(), values.end());
        most = std::max({most, values[0], values[1], values[2]});
        return {};
    });
    if (!read)
        return std::unexpected(read.error());
    const size_t points = rows.size() / 3;
    int n = 2;
    // Finds the smallest side whose cube reaches the row count: 4913 rows stop at 17 and match,
    // while 5000 go on to 18, whose 5832 points do not match and are refused.
    while (size_t(n) * n * n < points)
        ++n;
    if (points == 0 || size_t(n) * n * n != points)
        return fault(0, QStringLiteral("%1 rows, which is not the number of points of a lattice").arg(points));
    if (!mesh.empty() && mesh.size() != size_t(n))
        return fault(0,
                     QStringLiteral("the mesh line lists %1 for a lattice of %2 per side")
                         .arg(CountText::of(qint64(mesh.size()), u"level"), CountText::of(n, u"point")));
    // 0 without a mesh line, which keeps the 12-bit rule below from applying.
    const long meshTop = mesh.empty() ? 0 : *std::max_element(mesh.begin(), mesh.end());
    // The depth is guessed only when no "Mesh" line named it. With a highest value of 900 the
    // guess is 10 bits, raised to 12 when the mesh reaches 1023.
    if (outputBits == 0) {
        outputBits = depthHolding(most);
        // Flame and Lustre write 12-bit values beside a 10-bit or deeper mesh: a dark
        // look holds no value above 1023 and is still 12-bit.
        if (meshTop >= 1000 && outputBits < 12)
            outputBits = 12;
    }
    // Can fail only for a depth named by "Mesh", since a guessed one holds `most` by construction:
    // "Mesh 4 10" with a value of 1024 is refused.
    if (most > (1L << outputBits) - 1)
        return fault(0, QStringLiteral("a value of %1 in a %2-bit file").arg(most).arg(outputBits));

    LutTextContents out;
    out.latticeSize = n;
    out.lattice.resize(points * 3);
    const float scale = 1.0F / float((1L << outputBits) - 1);
    size_t i = 0;
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b, i += 3) {
                // The rows run with blue fastest, the result with red fastest. At 17 per side the
                // file's second row (blue 1) goes to point 289, so its values start at 867.
                const size_t to = (size_t(b) * n * n + size_t(g) * n + size_t(r)) * 3;
                for (int c = 0; c < 3; ++c)
                    out.lattice[to + size_t(c)] = float(rows[i + size_t(c)]) * scale;
            }
    // Without a mesh line, or with an even one, no curve is added and the input meets the lattice
    // directly on 0…1.
    if (!mesh.empty())
        if (auto placed = placeMeshLevels(out, mesh, meshTop, n); !placed)
            return std::unexpected(placed.error());
    return out;
}

} // namespace oryn::LutTextReader
