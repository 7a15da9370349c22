#include "Platform/Media/LutGridSizes.h"

#include "Platform/Foundation/CountText.h"
#include "Platform/Media/LutTransform.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace oryn::LutGridSizes {

namespace {

using Error = LutFileError;
using Kind = LutFileError::Kind;
using Tokens = std::vector<std::string_view>;

constexpr long kMaxLattice = LutTransform::kMaxLatticeSize;

std::unexpected<Error> refuse(Kind kind, QString detail)
{
    return std::unexpected(Error{kind, std::move(detail)});
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == ',';
}

std::string lower(std::string_view token)
{
    std::string out(token);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

QString quoted(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(std::min<size_t>(text.size(), 80)));
}

/// What a declaration sizes: a lattice's side, or a curve's entries.
enum class Sized { lattice, curve };

/// One declared size and the words that declared it (for the refusal).
struct Declared {
    Sized sized;
    std::optional<long> size; ///< none for a token that names no size
    QString where;
    long most; ///< the largest size this declaration may have
};

// Whether `d` declares a size a reader may take: a token that is no number at
// all declares nothing (its reader refuses it). `small` says whether a size below
// 2 refuses too: it does in the words of the text's own kind (XML or not), where
// a reader would make a LUT of it; words of the other kind can only be read by a
// lenient reader that skips what it does not know, and only a size it would set
// memory aside for refuses there.
//
// A negative size refuses in either kind: it is below 2 for the text's own
// reader, and a lenient reader multiplies it into the memory it sets aside.
std::expected<void, Error> within(const Declared& d, bool small)
{
    if (!d.size)
        return {};
    if (*d.size < 0 || (small && *d.size < 2))
        return refuse(Kind::latticeTooSmall, d.where);
    if (*d.size > d.most) {
        if (d.sized == Sized::lattice)
            return refuse(Kind::latticeTooLarge, d.where);
        return refuse(Kind::curveTooLong,
                      d.where + QStringLiteral("; at most ") + CountText::of(d.most, u"entry", u"entries"));
    }
    return {};
}

// Calls `each` with the words of every line of `text` that holds any, one line
// at a time (a LUT of 64 MB has millions).
template <class Each>
void forEachLine(std::string_view text, Each&& each)
{
    Tokens line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\n\r", start);
        if (end == std::string_view::npos)
            end = text.size();
        line.clear();
        const std::string_view row = text.substr(start, end - start);
        for (size_t i = 0; i < row.size();) {
            while (i < row.size() && isBlank(row[i]))
                ++i;
            size_t j = i;
            while (j < row.size() && !isBlank(row[j]))
                ++j;
            if (j > i)
                line.push_back(row.substr(i, j - i));
            i = j;
        }
        if (!line.empty())
            each(line);
        start = end + 1;
    }
}

/// The words of a text one after another, whatever separates them.
class Words {
public:
    explicit Words(std::string_view text)
        : m_text(text)
    {
    }
    /// The next word; empty at the end.
    std::string_view next()
    {
        const auto separator = [](char c) { return isBlank(c) || c == '\n'; };
        while (m_at < m_text.size() && separator(m_text[m_at]))
            ++m_at;
        const size_t from = m_at;
        while (m_at < m_text.size() && !separator(m_text[m_at]))
            ++m_at;
        return m_text.substr(from, m_at - from);
    }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

QString joined(const Tokens& line, size_t from, size_t to)
{
    QString out;
    for (size_t i = from; i < std::min(to, line.size()); ++i) {
        if (!out.isEmpty())
            out += u' ';
        out += quoted(line[i]);
    }
    return out;
}

// The declarations of the text formats, line by line, as their readers read
// them: a keyword that starts its line, then its sizes.
void textDeclarations(std::string_view text, std::vector<Declared>& out)
{
    const auto keyword = [](const Tokens& line, size_t at) {
        return at < line.size() ? lower(line[at]) : std::string();
    };
    bool houdiniLattice = false;
    forEachLine(text, [&](const Tokens& line) {
        houdiniLattice = houdiniLattice || (keyword(line, 0) == "type" && keyword(line, 1).starts_with("3d"));
    });
    // Truelight's keywords are a line's second word after a first that starts
    // with "#" (its reader looks no further at the first); with no space, its own.
    const auto truelight = [&](const Tokens& line, std::string_view word) {
        const std::string first = keyword(line, 0);
        return (first.starts_with('#') && keyword(line, 1) == word)
            || (first.size() > 1 && first[0] == '#' && first.substr(1) == word);
    };
    const auto sizes = [&](const Tokens& line, size_t from, size_t count, Sized sized, long most) {
        const QString where = joined(line, 0, from + count);
        for (size_t i = from; i < from + count && i < line.size(); ++i)
            out.push_back({sized, sizeNamedBy(line[i]), where, most});
    };
    forEachLine(text, [&](const Tokens& line) {
        const std::string first = keyword(line, 0);
        if (first == "lut_3d_size") // cube, itx
            sizes(line, 1, 1, Sized::lattice, kMaxLattice);
        else if (first == "lut_1d_size") // cube
            sizes(line, 1, 1, Sized::curve, LutTransform::kMaxCubeCurveSize);
        else if (first == "length") { // spi1d; houdini, whose 3D types size their lattice by it
            sizes(line, 1, 1, houdiniLattice ? Sized::lattice : Sized::curve,
                  houdiniLattice ? kMaxLattice : LutTransform::kMaxCurveEntries);
            sizes(line, 2, 1, Sized::curve, LutTransform::kMaxCurveEntries);
        } else if (first == "lut:") // Discreet: its channels, then its curve's entries
            sizes(line, 2, 1, Sized::curve, LutTransform::kMaxCurveEntries);
        else if (first == "grid_size") // Nuke vf
            sizes(line, 1, 3, Sized::lattice, kMaxLattice);
        else if (truelight(line, "width")) // Truelight cub
            sizes(line, lower(line[0].substr(1)) == "width" ? 1 : 2, 3, Sized::lattice, kMaxLattice);
        else if (truelight(line, "lutlength"))
            sizes(line, lower(line[0].substr(1)) == "lutlength" ? 1 : 2, 1, Sized::curve,
                  LutTransform::kMaxCurveEntries);
        else if (first == "in" && line.size() >= 2) {
            // Pandora: the lattice's points in all, a cube of its side (its reader
            // sets them aside before it reads on).
            const std::optional<long> points = sizeNamedBy(line[1]);
            if (!points || *points < 0) {
                out.push_back({Sized::lattice, points, joined(line, 0, 2), kMaxLattice});
                return;
            }
            long side = *points == 0 ? 0 : std::min(long(std::cbrt(double(*points))), kMaxLattice + 1);
            while (side > 0 && side <= kMaxLattice && side * side * side > *points)
                --side;
            while (side <= kMaxLattice && (side + 1) * (side + 1) * (side + 1) <= *points)
                ++side;
            out.push_back({Sized::lattice, side, joined(line, 0, 2), kMaxLattice});
        }
    });
}

// Imageworks spi3d: "SPILUT 1.0", "3 3", then the lattice's three sizes. Cinespace:
// "CSPLUTV100", "1D" or "3D", metadata, three shaper curves (a count, then as many
// inputs and outputs), then the curve's count or the lattice's three sizes.
void headerDeclarations(std::string_view text, std::vector<Declared>& out)
{
    Words words(text);
    const std::string format = lower(words.next());
    if (format == "spilut") {
        Tokens sizes;
        for (int k = 0; k < 6; ++k)
            sizes.push_back(words.next());
        const QString where = QStringLiteral("spi3d ") + joined(sizes, 3, 6);
        for (size_t k = 3; k < 6; ++k)
            out.push_back({Sized::lattice, sizeNamedBy(sizes[k]), where, kMaxLattice});
        return;
    }
    if (format != "csplutv100")
        return;
    const bool lattice = lower(words.next()) == "3d";
    std::string_view word = words.next();
    if (lower(word) == "begin") {
        std::string_view previous;
        while (!word.empty() && !(lower(previous) == "end" && lower(word) == "metadata"))
            previous = std::exchange(word, words.next());
        word = words.next();
    }
    for (int shaper = 0; shaper < 3 && !word.empty(); ++shaper) {
        const std::optional<long> count = sizeNamedBy(word);
        out.push_back(
            {Sized::curve, count, QStringLiteral("csp shaper of ") + quoted(word), LutTransform::kMaxCubeCurveSize});
        if (!count || *count < 0 || *count > LutTransform::kMaxCubeCurveSize)
            return;
        for (long k = 0; k < 2 * *count; ++k)
            words.next();
        word = words.next();
    }
    if (word.empty())
        return;
    if (!lattice) {
        out.push_back({Sized::curve, sizeNamedBy(word), QStringLiteral("csp curve of ") + quoted(word),
                       LutTransform::kMaxCubeCurveSize});
        return;
    }
    const Tokens sizes{word, words.next(), words.next()};
    const QString where = QStringLiteral("csp ") + joined(sizes, 0, 3);
    for (const std::string_view size : sizes)
        out.push_back({Sized::lattice, sizeNamedBy(size), where, kMaxLattice});
}

// The name of the tag opened at `open` ('<'); empty for a closing tag, a comment
// or a declaration.
std::string_view tagAt(std::string_view text, size_t open)
{
    size_t end = open + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
    return text.substr(open + 1, end - open - 1);
}

/// The element that holds an Array: the last tag opened before it, other than
/// the Array's own and the descriptions beside it. Read forward once over the
/// text, so a file of many arrays costs one pass.
class ArrayHolder {
public:
    explicit ArrayHolder(std::string_view text)
        : m_text(text)
    {
    }
    std::string_view before(size_t at)
    {
        for (size_t open = m_text.find('<', m_scanned); open != std::string_view::npos && open < at;
             open = m_text.find('<', open + 1)) {
            const std::string_view name = tagAt(m_text, open);
            if (!name.empty() && name != "Array" && name != "Description" && name != "InputDescriptor"
                && name != "OutputDescriptor")
                m_holder = name;
        }
        m_scanned = std::max(m_scanned, at);
        return m_holder;
    }

private:
    std::string_view m_text;
    size_t m_scanned = 0;
    std::string_view m_holder;
};

// Common LUT Format arrays: dim="N N N 3" sizes a lattice, dim="N 3" (or "N 1") a
// curve. Only the numbers inside the attribute's quotes are its sizes: the array's
// values that follow it may be whole numbers too (a 10-bit curve's codes). An
// Iridas look sizes its lattice in <size>.
void xmlDeclarations(std::string_view text, std::vector<Declared>& out)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    ArrayHolder holders(text);
    for (size_t at = 0; at + 3 <= text.size();) {
        const size_t found = text.find("dim", at);
        if (found == std::string_view::npos)
            break;
        size_t i = found + 3;
        at = i;
        const bool wordStart = found == 0 || !std::isalnum(static_cast<unsigned char>(text[found - 1]));
        while (i < text.size() && blank(text[i]))
            ++i;
        if (!wordStart || i >= text.size() || text[i] != '=')
            continue;
        ++i;
        while (i < text.size() && blank(text[i]))
            ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
            continue;
        const char quote = text[i++];
        const size_t close = text.find(quote, i);
        const std::string_view value = text.substr(i, close == std::string_view::npos ? text.size() - i : close - i);
        at = close == std::string_view::npos ? text.size() : close + 1;
        Tokens dims;
        for (size_t k = 0; k < value.size();) {
            while (k < value.size() && (blank(value[k]) || value[k] == ','))
                ++k;
            size_t j = k;
            while (j < value.size() && !blank(value[j]) && value[j] != ',')
                ++j;
            if (j > k)
                dims.push_back(value.substr(k, j - k));
            k = j;
        }
        const std::string_view parent = holders.before(found);
        const QString where = (parent.empty() ? QStringLiteral("Array") : quoted(parent)) + QStringLiteral(" dim=\"")
            + joined(dims, 0, dims.size()) + u'"';
        if (dims.size() >= 4) {
            for (size_t k = 0; k < 3; ++k)
                out.push_back({Sized::lattice, sizeNamedBy(dims[k]), where, kMaxLattice});
        } else if (!dims.empty()) {
            // A curve is as long as the file makes it, up to what is held in memory
            // for it; only a LUT's curve (not a matrix's rows) must have two entries.
            const std::optional<long> size = sizeNamedBy(dims[0]);
            const bool curve = parent.find("LUT1D") != std::string_view::npos;
            if (curve || (size && (*size < 0 || *size > LutTransform::kMaxCurveEntries)))
                out.push_back({Sized::curve, size, where, LutTransform::kMaxCurveEntries});
        }
    }
    for (size_t at = 0; (at = text.find("<size", at)) != std::string_view::npos;) {
        at += 5;
        if (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
            continue; // another element's name
        at = text.find('>', at);
        if (at == std::string_view::npos)
            break;
        ++at;
        size_t end = text.find('<', at);
        std::string_view value = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
        while (!value.empty() && (blank(value.front()) || value.front() == '"' || value.front() == '\''))
            value.remove_prefix(1);
        out.push_back({Sized::lattice, sizeNamedBy(value), QStringLiteral("look <size>") + quoted(value.substr(0, 12)),
                       kMaxLattice});
    }
}

} // namespace

std::optional<long> sizeNamedBy(std::string_view token)
{
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    if (token.empty())
        return std::nullopt;
    long value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec == std::errc::result_out_of_range)
        return token.front() == '-' ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

std::expected<void, LutFileError> check(std::string_view text, bool xml)
{
    std::vector<Declared> xmlWords, textWords;
    xmlDeclarations(text, xmlWords);
    textDeclarations(text, textWords);
    headerDeclarations(text, textWords);
    for (const Declared& d : xmlWords)
        if (const auto ok = within(d, xml); !ok)
            return ok;
    for (const Declared& d : textWords)
        if (const auto ok = within(d, !xml); !ok)
            return ok;
    return {};
}

} // namespace oryn::LutGridSizes
