// Caption files in every encoding tools save them in, of one, two and four bytes a
// code unit, with and without their byte-order marks: every reader of the
// registry reads the same cues from each, and the notes name the encoding the
// text was read in and no other. Damaged wide text reads with replacement
// characters, said so, in work linear in the file.

#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionReadCost.h"
#include "Core/Engine/Captions/CaptionSamples.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringEncoder>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

/// A clapper board: beyond the Basic Multilingual Plane, two UTF-16 units.
const QString kWide = u" \U0001F3AC"_s;

/// The text in Windows-1252, for the characters the samples hold beyond ASCII.
QByteArray inWindows1252(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'é': out += '\xE9'; break;
        case u'è': out += '\xE8'; break;
        case u'–': out += '\x96'; break;
        case u'’': out += '\x92'; break;
        default:
            EXPECT_LT(c.unicode(), 0x80) << "a character the sample's Windows-1252 needs a row for";
            out += char(c.unicode());
        }
    }
    return out;
}

QByteArray encoded(const QString& text, QStringConverter::Encoding encoding, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    QByteArray bytes = encoder(text);
    EXPECT_FALSE(encoder.hasError());
    return bytes;
}

struct Width {
    const char* name;
    /// What the notes name.
    QString encoding;
    QByteArray (*bytes)(const QString& text);
    bool eightBit = false;
};

const Width kWidths[] = {
    {"UTF-8", u"UTF-8"_s, [](const QString& t) { return t.toUtf8(); }},
    {"UTF-8 with its mark", u"UTF-8"_s, [](const QString& t) { return QByteArray("\xEF\xBB\xBF" + t.toUtf8()); }},
    {"UTF-16LE with its mark", u"UTF-16LE"_s,
     [](const QString& t) { return encoded(t, QStringConverter::Utf16LE, true); }},
    {"UTF-16BE with its mark", u"UTF-16BE"_s,
     [](const QString& t) { return encoded(t, QStringConverter::Utf16BE, true); }},
    {"UTF-16LE without a mark", u"UTF-16LE"_s,
     [](const QString& t) { return encoded(t, QStringConverter::Utf16LE, false); }},
    {"UTF-16BE without a mark", u"UTF-16BE"_s,
     [](const QString& t) { return encoded(t, QStringConverter::Utf16BE, false); }},
    {"UTF-32LE with its mark", u"UTF-32LE"_s,
     [](const QString& t) { return encoded(t, QStringConverter::Utf32LE, true); }},
    {"UTF-32BE with its mark", u"UTF-32BE"_s,
     [](const QString& t) { return encoded(t, QStringConverter::Utf32BE, true); }},
    {"Windows-1252", u"Windows-1252"_s, inWindows1252, true},
};

// Every reader of the registry, every width: the cues of the UTF-8 file, and the
// notes name the encoding used. Only 8-bit text that is not UTF-8 is worth a
// sentence (the user may know better); Unicode text is read as it says it is.
TEST(CaptionEncodingsOfEveryWidth, EveryReaderReadsEveryWidthAndNamesIt)
{
    for (const QString& extension : CaptionFileReader::extensions()) {
        SCOPED_TRACE(extension.toStdString());
        const CaptionFileKind kind = CaptionFileReader::kindOf(extension);
        for (const Width& width : kWidths) {
            SCOPED_TRACE(width.name);
            // Windows-1252 has no clapper board.
            const QString text = test::captionSampleOf(kind, width.eightBit ? QString() : kWide);
            const auto expected = CaptionFileReader::parse(text.toUtf8(), extension);
            ASSERT_TRUE(expected.has_value());
            ASSERT_GE(expected->size(), 2);
            if (kind != CaptionFileKind::scc) { // SCC's text is CEA-608 codes
                const QString first = expected->at(0).text;
                EXPECT_TRUE(first.startsWith(u"Café crème"_s)) << first.toStdString();
                EXPECT_EQ(first.endsWith(kWide), !width.eightBit) << first.toStdString();
            }

            CaptionReadNotes notes;
            const auto read = CaptionFileReader::parse(width.bytes(text), extension, nullptr, &notes);
            ASSERT_TRUE(read.has_value()) << read.error().description().toStdString();
            EXPECT_EQ(*read, *expected);
            EXPECT_EQ(notes.encoding, width.encoding);
            EXPECT_EQ(notes.replacedCharacters, 0);
            if (width.eightBit) {
                EXPECT_EQ(notes.legacyEncoding, u"Windows-1252"_s);
                EXPECT_EQ(notes.text(), u"The file is not UTF-8 text; it was read as Windows-1252."_s);
            } else {
                EXPECT_TRUE(notes.legacyEncoding.isEmpty());
                EXPECT_TRUE(notes.text().isEmpty()) << notes.text().toStdString();
            }
        }
    }
}

/// Four bytes of a UTF-32 unit in the file's order.
QByteArray unit32(char32_t value, bool bigEndian)
{
    QByteArray out;
    for (int b = 0; b < 4; ++b)
        out += char((value >> (8 * (bigEndian ? 3 - b : b))) & 0xFF);
    return out;
}

QByteArray unit16(char16_t value, bool bigEndian)
{
    QByteArray out(2, '\0');
    out[bigEndian ? 0 : 1] = char(value >> 8);
    out[bigEndian ? 1 : 0] = char(value & 0xFF);
    return out;
}

/// `text` in UTF-32 with its mark, `bad` in place of each "#".
QByteArray utf32With(const QString& text, char32_t bad, bool bigEndian)
{
    QByteArray out = unit32(0xFEFF, bigEndian);
    for (const char32_t c : text.toUcs4())
        out += unit32(c == U'#' ? bad : c, bigEndian);
    return out;
}

QByteArray utf16With(const QString& text, char16_t bad, bool bigEndian, bool mark)
{
    QByteArray out = mark ? unit16(0xFEFF, bigEndian) : QByteArray();
    for (const QChar c : text)
        out += unit16(c == u'#' ? bad : c.unicode(), bigEndian);
    return out;
}

// What no Unicode text holds, in a file that says it is Unicode text: code points
// past U+10FFFF, surrogates written as UTF-32, lone UTF-16 surrogates and a file
// cut in the middle of a unit. Each such unit reads as one replacement character
// in its place, the rest of the file as it stands, and the notes say how many.
TEST(CaptionEncodingsOfEveryWidth, DamagedWideTextReadsWithReplacementCharacters)
{
    const QString srt = u"1\n00:00:01,000 --> 00:00:02,000\na#b\n\n2\n00:00:03,000 --> 00:00:04,000\nNext\n"_s;
    const struct {
        const char* name;
        QByteArray bytes;
        QString encoding;
        qsizetype replaced;
    } cases[] = {
        {"UTF-32LE past U+10FFFF", utf32With(srt, 0x110000, false), u"UTF-32LE"_s, 1},
        {"UTF-32BE past U+10FFFF", utf32With(srt, 0xFFFFFFFF, true), u"UTF-32BE"_s, 1},
        {"UTF-32LE high surrogate", utf32With(srt, 0xD800, false), u"UTF-32LE"_s, 1},
        {"UTF-32BE low surrogate", utf32With(srt, 0xDFFF, true), u"UTF-32BE"_s, 1},
        {"UTF-16LE lone high surrogate", utf16With(srt, 0xD83C, false, true), u"UTF-16LE"_s, 1},
        {"UTF-16BE lone low surrogate", utf16With(srt, 0xDF3C, true, true), u"UTF-16BE"_s, 1},
        {"UTF-16LE without a mark, lone surrogate", utf16With(srt, 0xDC00, false, false), u"UTF-16LE"_s, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptionReadNotes notes;
        const auto read = CaptionFileReader::parse(c.bytes, u"srt"_s, nullptr, &notes);
        ASSERT_TRUE(read.has_value()) << read.error().description().toStdString();
        ASSERT_EQ(read->size(), 2);
        EXPECT_EQ(read->at(0).text, u"a\uFFFDb"_s);
        EXPECT_EQ(read->at(1).text, u"Next"_s);
        EXPECT_EQ(notes.encoding, c.encoding);
        EXPECT_EQ(notes.replacedCharacters, c.replaced);
        EXPECT_EQ(notes.text(),
                  u"1 character that is not valid "_s + c.encoding
                      + u" was read as the replacement character \u201C\uFFFD\u201D."_s);
    }

    // Cut short by one to three bytes, in every reader: the cues before the cut,
    // one replacement character where the cut unit was (after a blank line, where
    // no reader takes it for a caption's text).
    for (const QString& extension : CaptionFileReader::extensions()) {
        SCOPED_TRACE(extension.toStdString());
        const QString sample = test::captionSampleOf(CaptionFileReader::kindOf(extension), kWide);
        const auto whole = CaptionFileReader::parse(sample.toUtf8(), extension);
        ASSERT_TRUE(whole.has_value());
        for (const auto& [width, cut] :
             {std::pair{QStringConverter::Utf32LE, 1}, std::pair{QStringConverter::Utf32BE, 3},
              std::pair{QStringConverter::Utf16LE, 1}, std::pair{QStringConverter::Utf16BE, 1}}) {
            const QByteArray bytes = encoded(sample + u"\n\n"_s, width, true).chopped(cut);
            CaptionReadNotes notes;
            const auto read = CaptionFileReader::parse(bytes, extension, nullptr, &notes);
            ASSERT_TRUE(read.has_value()) << read.error().description().toStdString();
            EXPECT_EQ(*read, *whole) << int(width) << " less " << cut;
            EXPECT_EQ(notes.replacedCharacters, 1);
        }
    }
}

// A file that is nothing but a byte-order mark, of any width, or a mark and a cut
// unit: no caption, no error, the encoding its mark names, in every reader.
TEST(CaptionEncodingsOfEveryWidth, AMarkAloneReadsAsNoCaptions)
{
    const struct {
        QByteArray bytes;
        QString encoding;
        qsizetype replaced;
    } marks[] = {
        {"\xEF\xBB\xBF", u"UTF-8"_s, 0},
        {"\xFF\xFE", u"UTF-16LE"_s, 0},
        {"\xFE\xFF", u"UTF-16BE"_s, 0},
        {QByteArray("\xFF\xFE\0\0", 4), u"UTF-32LE"_s, 0},
        {QByteArray("\0\0\xFE\xFF", 4), u"UTF-32BE"_s, 0},
        {QByteArray("\xFF\xFE\0\0\x41", 5), u"UTF-32LE"_s, 1},
        {QByteArray("\xFE\xFF\0", 3), u"UTF-16BE"_s, 1},
    };
    for (const QString& extension : CaptionFileReader::extensions()) {
        for (const auto& mark : marks) {
            CaptionReadNotes notes;
            const auto read = CaptionFileReader::parse(mark.bytes, extension, nullptr, &notes);
            ASSERT_TRUE(read.has_value())
                << extension.toStdString() << ": " << read.error().description().toStdString();
            EXPECT_TRUE(read->isEmpty()) << extension.toStdString();
            EXPECT_EQ(notes.encoding, mark.encoding) << extension.toStdString();
            EXPECT_EQ(notes.replacedCharacters, mark.replaced) << extension.toStdString();
            EXPECT_TRUE(notes.refusal.has_value()) << extension.toStdString();
        }
    }
}

// Wide text, whole or all damage, reads in work linear in the file: from 10,000
// bytes to 1,280,000, each four times the text at most 2.5 x 2.5 times the thread's
// CPU time, in every reader.
TEST(CaptionEncodingsOfEveryWidth, WideTextReadsInLinearWork)
{
    const struct {
        const char* name;
        QByteArray mark;
        QByteArray unit;
    } kinds[] = {
        {"UTF-32LE past U+10FFFF", QByteArray("\xFF\xFE\0\0", 4), QByteArray("\xFF\xFF\xFF\xFF", 4)},
        {"UTF-32BE surrogates", QByteArray("\0\0\xFE\xFF", 4), QByteArray("\0\0\xD8\0", 4)},
        {"UTF-32LE text", QByteArray("\xFF\xFE\0\0", 4), QByteArray("a\0\0\0\r\0\0\0", 8)},
        {"UTF-16LE lone surrogates", QByteArray("\xFF\xFE", 2), QByteArray("\0\xD8", 2)},
        {"UTF-16BE text without a mark", QByteArray(), QByteArray("\0a\0\n\0\r", 6)},
    };
    for (const QString& extension : CaptionFileReader::extensions()) {
        for (const auto& kind : kinds) {
            const test::CaptionReadDoublings d = test::captionReadDoublings(
                [&](qsizetype size) -> QByteArray { return kind.mark + kind.unit.repeated(size / kind.unit.size()); },
                extension);
            // Held over two doublings at a time (four times the text at most 2.5 x 2.5
            // times the work): a quadratic reader gives 16 times, while one doubling
            // that crosses a cache's size alone may cost a little over 2.5 times.
            for (int k = 0; k + 1 < test::kDoublings; ++k)
                EXPECT_LE(d.ratios[k] * d.ratios[k + 1], test::kMostPerDoubling * test::kMostPerDoubling)
                    << extension.toStdString() << ", " << kind.name << ": " << (test::kSmallestRun << k) << " to "
                    << (test::kSmallestRun << (k + 2)) << " bytes; the work in us: " << test::shownWork(d);
        }
    }
}

} // namespace
} // namespace oryn
