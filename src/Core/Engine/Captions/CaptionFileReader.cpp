#include "Core/Engine/Captions/CaptionFileReader.h"

#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ReaderMemory.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/SafeXmlReader.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>

#include <new>

namespace oryn {

namespace {
Q_LOGGING_CATEGORY(lcCaptions, "oryn.captionImport")
}

QString CaptionFileError::description() const
{
    switch (kind) {
    case Kind::unreadable: return QStringLiteral("Could not read caption file.");
    case Kind::tooLarge:
        return QStringLiteral("Caption file is too large to import (over %1 MB).")
            .arg(CaptionFileReader::kMaxBytes / (1024 * 1024));
    case Kind::binary: return QStringLiteral("This is not a caption file: it holds binary data.");
    case Kind::nestedTooDeep: return QStringLiteral("Caption file refused: its text formatting is nested too deeply.");
    case Kind::tooManyCues:
        return QStringLiteral("Caption file refused: it holds more than ")
            + CountText::of(CaptionFileReader::kMaxCues, u"caption") + QStringLiteral(".");
    case Kind::declaresEntities:
        return QStringLiteral("Caption file refused: it declares XML entities, which caption files have no use for.");
    case Kind::declaresAttributeDefaults:
        return QStringLiteral(
            "Caption file refused: it declares default attributes, which caption files have no use for.");
    case Kind::tooManyAttributes:
        return QStringLiteral("Caption file refused: its elements carry more attributes than any caption file has.");
    case Kind::outOfMemory: return QStringLiteral("Caption file refused: ") + ReaderMemory::needsMoreMemory() + u'.';
    }
    return QStringLiteral("Could not read caption file.");
}

QString CaptionReadNotes::text() const
{
    QStringList sentences;
    if (!legacyEncoding.isEmpty())
        sentences.append(QStringLiteral("The file is not UTF-8 text; it was read as %1.").arg(legacyEncoding));
    if (replacedCharacters > 0)
        sentences.append(CountText::of(replacedCharacters, u"character") + QStringLiteral(" that ")
                         + CountText::verb(replacedCharacters, u"is", u"are")
                         + QStringLiteral(" not valid %1 ").arg(encoding)
                         + CountText::verb(replacedCharacters, u"was", u"were")
                         + QStringLiteral(" read as the replacement character \u201C\uFFFD\u201D."));
    if (QString skipped = CaptionFileReader::skippedText(skippedLines); !skipped.isEmpty())
        sentences.append(std::move(skipped));
    return sentences.join(u' ');
}

QString CaptionReadNotes::refusalText() const
{
    return CaptionFileFormats::sentenceOf(refusal.value_or(CaptionRefusal::noCaptions));
}

namespace CaptionFileReader {

namespace {

/// More than one control byte, and more than one in a hundred.
bool isBinary(qsizetype controls, qsizetype size)
{
    return controls > 1 && controls * 100 > size;
}

/// What Windows-1252 puts at 0x80 … 0x9F, where Latin-1 has control codes; the
/// five bytes it leaves unassigned keep their Latin-1 code points, as Windows
/// itself reads them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        *out++ = QChar(u >= 0x80 && u < 0xA0 ? kWindows1252High[u - 0x80] : char16_t(u));
    }
    return text;
}

/// Unicode text whose code units are wider than a byte.
struct WideEncoding {
    int unitBytes = 2;
    bool bigEndian = false;
    /// As the notes name it.
    QString name() const { return QStringLiteral("UTF-%1%2").arg(unitBytes * 8).arg(bigEndian ? u"BE" : u"LE"); }
};

/// UTF-16 written without its byte-order mark: the text of a Western file has a
/// zero in every other byte, and barely any on the other side. A last odd byte
/// (a file cut short) does not hide it.
std::optional<WideEncoding> unmarkedUtf16(const QByteArray& bytes)
{
    const qsizetype pairs = bytes.size() / 2;
    if (pairs < 2)
        return std::nullopt;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        evenZeros += bytes[i] == '\0' ? 1 : 0;
        oddZeros += bytes[i + 1] == '\0' ? 1 : 0;
    }
    if (oddZeros * 10 >= pairs * 9 && evenZeros * 20 <= pairs)
        return WideEncoding{2, false};
    if (evenZeros * 10 >= pairs * 9 && oddZeros * 20 <= pairs)
        return WideEncoding{2, true};
    return std::nullopt;
}

/// The encoding a byte-order mark names, and the mark's length. UTF-32's marks
/// are looked for first: little-endian UTF-32's begins with UTF-16's.
std::optional<std::pair<WideEncoding, qsizetype>> markedWide(const QByteArray& bytes)
{
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
        return std::pair{WideEncoding{4, false}, qsizetype(4)};
    if (bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return std::pair{WideEncoding{4, true}, qsizetype(4)};
    if (bytes.startsWith("\xFF\xFE"))
        return std::pair{WideEncoding{2, false}, qsizetype(2)};
    if (bytes.startsWith("\xFE\xFF"))
        return std::pair{WideEncoding{2, true}, qsizetype(2)};
    return std::nullopt;
}

/// UTF-16 or UTF-32 from `from` on. What no Unicode text holds (a lone surrogate,
/// a code point past U+10FFFF or in the surrogates' range, a last unit cut short)
/// becomes one replacement character each, counted in `replaced`, as web browsers
/// read damaged UTF-16. One pass over the bytes.
QString decodeWide(const QByteArray& bytes, qsizetype from, WideEncoding encoding, qsizetype* replaced)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    const auto unitAt = [&](qsizetype at) {
        char32_t unit = 0;
        for (int b = 0; b < encoding.unitBytes; ++b) {
            const int shift = 8 * (encoding.bigEndian ? encoding.unitBytes - 1 - b : b);
            unit |= char32_t(data[at + b]) << shift;
        }
        return unit;
    };
    QString text;
    text.reserve((size - from) / encoding.unitBytes * (encoding.unitBytes == 4 ? 2 : 1) + 1);
    const auto replace = [&] {
        text.append(QChar(QChar::ReplacementCharacter));
        ++*replaced;
    };
    qsizetype at = from;
    for (; at + encoding.unitBytes <= size; at += encoding.unitBytes) {
        const char32_t unit = unitAt(at);
        if (encoding.unitBytes == 4) {
            if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF)) {
                replace();
            } else if (QChar::requiresSurrogates(unit)) {
                text.append(QChar(QChar::highSurrogate(unit)));
                text.append(QChar(QChar::lowSurrogate(unit)));
            } else {
                text.append(QChar(char16_t(unit)));
            }
            continue;
        }
        if (QChar::isHighSurrogate(unit) && at + 4 <= size && QChar::isLowSurrogate(unitAt(at + 2))) {
            text.append(QChar(char16_t(unit)));
            text.append(QChar(char16_t(unitAt(at + 2))));
            at += 2;
        } else if (QChar::isSurrogate(unit)) {
            replace();
        } else {
            text.append(QChar(char16_t(unit)));
        }
    }
    if (at < size)
        replace();
    return text;
}

bool isStray(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f' && c != u'\v') || c == 0x7F;
}

} // namespace

int tagDepth(const QString& text)
{
    int depth = 0;
    int deepest = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'<')
            continue;
        const QChar next = text[i + 1];
        if (next == u'/') {
            depth = std::max(0, depth - 1);
        } else if (next.isLetter()) {
            deepest = std::max(deepest, ++depth);
            if (deepest > kMaxTagDepth)
                return deepest; // no need to look further
        }
    }
    return deepest;
}

namespace {

CaptionFileError::Kind xmlRefusalKind(XmlRefusal::Kind kind)
{
    switch (kind) {
    case XmlRefusal::Kind::declaresEntities: return CaptionFileError::Kind::declaresEntities;
    case XmlRefusal::Kind::declaresAttributeDefaults: return CaptionFileError::Kind::declaresAttributeDefaults;
    case XmlRefusal::Kind::tooManyAttributes: return CaptionFileError::Kind::tooManyAttributes;
    // Caption text is decoded before it reaches the XML reader.
    case XmlRefusal::Kind::unreadEncoding: return CaptionFileError::Kind::unreadable;
    }
    return CaptionFileError::Kind::declaresEntities;
}

/// A caption file's bytes as text, with the encoding it was read in.
struct DecodedText {
    QString text;
    QString encoding; ///< the one used, named as the notes name it
    QString legacyEncoding; ///< an 8-bit encoding guessed for text that is no UTF-8
    qsizetype replaced = 0; ///< characters that could not be read and were replaced
};

/// Whether the stray control characters and NULs of `count` characters show binary
/// data rather than text: a stray byte here and there is a slip in a text file, many
/// of them mean it is no text at all. NULs alone pad some files (to a block, or where
/// a tool stopped writing) and do not count; beside other control bytes they are one
/// more sign of binary data.
char16_t unitOf(char c)
{
    return static_cast<unsigned char>(c);
}

char16_t unitOf(QChar c)
{
    return c.unicode();
}

template <class Units>
bool looksBinary(const Units& units, qsizetype count)
{
    qsizetype controls = 0;
    qsizetype nuls = 0;
    for (const auto c : units) {
        const char16_t u = unitOf(c);
        nuls += u == 0 ? 1 : 0;
        controls += u != 0 && isStray(u) ? 1 : 0;
    }
    return isBinary(controls > 0 ? controls + nuls : 0, count);
}

std::expected<DecodedText, CaptionFileError> decodedText(const QByteArray& bytes)
{
    using Kind = CaptionFileError::Kind;
    // UTF-16 and UTF-32 text is half zero bytes or more: decode it first, by its
    // byte-order mark, or for UTF-16 without one by its pattern of zero bytes.
    std::optional<WideEncoding> wide;
    qsizetype markBytes = 0;
    if (const auto marked = markedWide(bytes)) {
        wide = marked->first;
        markBytes = marked->second;
    } else {
        wide = unmarkedUtf16(bytes);
    }
    DecodedText decoded;
    if (!wide) {
        if (looksBinary(bytes, bytes.size()))
            return std::unexpected(CaptionFileError{Kind::binary, {}});
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        decoded.text = decoder.decode(bytes);
        decoded.encoding = QStringLiteral("UTF-8");
        if (decoder.hasError()) {
            // Not UTF-8: the 8-bit text of older tools, Windows-1252 on the systems
            // that wrote most of them (and Latin-1 wherever the two agree).
            // A UTF-8 mark before such text is a slip of the tool that added it.
            decoded.text = fromWindows1252(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
            decoded.legacyEncoding = QStringLiteral("Windows-1252");
            decoded.encoding = decoded.legacyEncoding;
        }
        return decoded;
    }
    decoded.text = decodeWide(bytes, markBytes, *wide, &decoded.replaced);
    decoded.encoding = wide->name();
    // A mark the unmarked reading found (or a second one) is no text either.
    if (decoded.text.startsWith(QChar(0xFEFF)))
        decoded.text.remove(0, 1);
    if (looksBinary(decoded.text, decoded.text.size()))
        return std::unexpected(CaptionFileError{Kind::binary, {}});
    return decoded;
}

/// `text` without the control characters that show nothing, a vertical tab inside
/// a line read as a space. WebVTT has rules of its own for them (a NUL is a
/// replacement character, a vertical tab no white space), which its reader follows.
QString withoutStrayControls(QString text, const CaptionFileFormat& format)
{
    bool stray = false;
    for (const QChar c : text)
        stray = stray || (!format.keepsControls && isStray(c.unicode()));
    if (!stray)
        return text;
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\v')
            clean += u' ';
        else if (!isStray(c.unicode()))
            clean += c;
    }
    return clean;
}

std::expected<QList<CaptionCue>, CaptionFileError> parseText(const QByteArray& bytes, const QString& extension,
                                                             qsizetype* skipped, CaptionReadNotes* notes)
{
    using Kind = CaptionFileError::Kind;
    if (bytes.size() > kMaxBytes)
        return std::unexpected(CaptionFileError{Kind::tooLarge, {}});
    auto decoded = decodedText(bytes);
    if (!decoded)
        return std::unexpected(decoded.error());
    const CaptionFileFormat& format = CaptionFileFormats::forSuffix(extension);
    const QString text = withoutStrayControls(std::move(decoded->text), format);
    QString legacyEncoding = std::move(decoded->legacyEncoding);
    QString encoding = std::move(decoded->encoding);
    const qsizetype replaced = decoded->replaced;

    if (format.xml) {
        if (const auto refusal = SafeXmlReader::refusal(text))
            return std::unexpected(CaptionFileError{xmlRefusalKind(refusal->kind), refusal->reason});
    }
    qsizetype notRead = 0;
    QList<qsizetype> notReadLines;
    QList<CaptionCue> cues = format.read(text, &notRead, &notReadLines);
    if (cues.size() > kMaxCues)
        return std::unexpected(CaptionFileError{Kind::tooManyCues, {}});
    for (const CaptionCue& cue : cues) {
        if (tagDepth(cue.text) > kMaxTagDepth)
            return std::unexpected(CaptionFileError{Kind::nestedTooDeep, {}});
    }
    if (skipped)
        *skipped = notRead;
    if (notes) {
        *notes = CaptionReadNotes{.skippedLines = std::move(notReadLines),
                                  .legacyEncoding = std::move(legacyEncoding),
                                  .encoding = std::move(encoding),
                                  .replacedCharacters = replaced};
        if (cues.isEmpty())
            notes->refusal = format.whyNone ? format.whyNone(text) : CaptionRefusal::noCaptions;
        else if (format.programmeStart)
            notes->programmeStart = format.programmeStart(text);
    }
    return cues;
}

} // namespace

std::expected<QList<CaptionCue>, CaptionFileError> parse(const QByteArray& bytes, const QString& extension,
                                                         qsizetype* skipped, CaptionReadNotes* notes)
{
    // The readers are linear in the text and the text is capped, but what a file
    // asks for can still be more than the system has: that is this file's failure,
    // not the editor's.
    return ReaderMemory::orRefuse([&] { return parseText(bytes, extension, skipped, notes); },
                                  [] {
                                      return std::expected<QList<CaptionCue>, CaptionFileError>(
                                          std::unexpected(CaptionFileError{CaptionFileError::Kind::outOfMemory, {}}));
                                  });
}

CaptionFileKind kindOf(const QString& extension)
{
    return CaptionFileFormats::forSuffix(extension).kind;
}

QStringList extensions()
{
    return CaptionFileFormats::suffixes();
}

QString skippedText(const QList<qsizetype>& lines)
{
    constexpr qsizetype kNamed = 5;
    const QString sentence = skippedText(lines.size());
    if (sentence.isEmpty())
        return {};
    QStringList named;
    for (qsizetype i = 0; i < std::min(kNamed, lines.size()); ++i)
        named.append(QString::number(lines[i]));
    QString where = CountText::noun(lines.size(), u"line") + u' ' + named.join(u", ");
    if (lines.size() > kNamed)
        where += QStringLiteral(" and %1 more").arg(lines.size() - kNamed);
    return sentence.chopped(1) + QStringLiteral(" (") + where + QStringLiteral(").");
}

QString skippedText(qsizetype skipped)
{
    if (skipped <= 0)
        return {};
    return CountText::of(skipped, u"caption") + QStringLiteral(" with unreadable times ")
        + CountText::verb(skipped, u"was", u"were") + QStringLiteral(" skipped.");
}

std::expected<QList<CaptionCue>, CaptionFileError> read(const QString& path, qsizetype* skipped,
                                                        CaptionReadNotes* notes)
{
    using Kind = CaptionFileError::Kind;
    const QFileInfo info(path);
    if (info.exists() && info.isFile() && info.size() > kMaxBytes)
        return std::unexpected(CaptionFileError{Kind::tooLarge, path});
    auto bytes = RegularFile::read(path, kMaxBytes);
    if (!bytes) {
        qCWarning(lcCaptions) << "Could not read caption file" << bytes.error().message();
        const Kind kind = ReaderMemory::saidBy(bytes.error().reason) ? Kind::outOfMemory : Kind::unreadable;
        return std::unexpected(CaptionFileError{kind, bytes.error().message()});
    }
    auto cues = parse(*bytes, info.suffix(), skipped, notes);
    if (!cues)
        qCWarning(lcCaptions) << "Refused caption file" << path << cues.error().description();
    return cues;
}

} // namespace CaptionFileReader

} // namespace oryn
