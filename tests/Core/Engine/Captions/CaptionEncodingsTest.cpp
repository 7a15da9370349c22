// Caption files as other tools and older systems write them: 8-bit text, UTF-16
// without its mark, NUL padding, and timing lines that are nearly right.

#include "Core/Engine/Captions/CaptionFileReader.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using test::MediaFixtures;

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

QStringList texts(const QList<CaptionCue>& cues)
{
    QStringList out;
    for (const CaptionCue& c : cues)
        out.append(c.text);
    return out;
}

// Windows-1252 SubRip, the bytes a Western Windows editor saved: quotes, the euro
// sign and accented letters in 0x80 … 0xFF.
const QByteArray kWindows1252Srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\n\x93"
                                   "Caf\xe9 cr\xe8me\x94, "
                                   "\x80"
                                   "5\r\n\r\n"
                                   "2\r\n00:00:03,000 --> 00:00:04,500\r\nIt\x92s \x96 na\xefve \x85\r\n";

TEST(CaptionEncodings, LegacyEightBitTextIsReadAsWindows1252AndSaysSo)
{
    CaptionReadNotes notes;
    const auto read = CaptionFileReader::parse(kWindows1252Srt, u"srt"_s, nullptr, &notes);
    ASSERT_TRUE(read) << int(read.error().kind);
    EXPECT_EQ(texts(*read), (QStringList{u"“Café crème”, €5"_s, u"It’s – naïve …"_s}));
    EXPECT_EQ(read->value(1).end, 4.5);
    EXPECT_EQ(notes.legacyEncoding, u"Windows-1252"_s);
    EXPECT_EQ(notes.text(), u"The file is not UTF-8 text; it was read as Windows-1252."_s);
    // Behind a UTF-8 mark, which then is no part of the text.
    const auto marked = CaptionFileReader::parse("\xEF\xBB\xBF" + kWindows1252Srt, u"srt"_s, nullptr, &notes);
    ASSERT_TRUE(marked);
    EXPECT_EQ(texts(*marked), texts(*read));
    EXPECT_EQ(notes.legacyEncoding, u"Windows-1252"_s);

    // ffmpeg, told the file's encoding, reads the same text.
    const auto dir = test::makeTempDir();
    const QString legacy = writeFile(dir->path() + u"/legacy.srt"_s, kWindows1252Srt);
    const QString utf8 = dir->path() + u"/utf8.srt"_s;
    ASSERT_TRUE(MediaFixtures::ffmpeg({u"-sub_charenc"_s, u"CP1252"_s, u"-i"_s, legacy, utf8}));
    CaptionReadNotes utf8Notes;
    const auto byFfmpeg = CaptionFileReader::read(utf8, nullptr, &utf8Notes);
    ASSERT_TRUE(byFfmpeg);
    EXPECT_EQ(texts(*byFfmpeg), texts(*read));
    EXPECT_TRUE(utf8Notes.legacyEncoding.isEmpty()) << "UTF-8 is never called legacy";
    EXPECT_TRUE(utf8Notes.text().isEmpty());
}

TEST(CaptionEncodings, EveryUnicodeFormReadsAlike)
{
    const QString text = u"1\n00:00:01,000 --> 00:00:02,000\nZoë’s café\n"_s;
    const QByteArray utf16le(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray utf16be = utf16le;
    for (qsizetype i = 0; i + 1 < utf16be.size(); i += 2)
        std::swap(utf16be[i], utf16be[i + 1]);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"utf-8", text.toUtf8()},
        {"utf-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf-16le with its mark", QByteArray("\xFF\xFE", 2) + utf16le},
        {"utf-16be with its mark", QByteArray("\xFE\xFF", 2) + utf16be},
        {"utf-16le without a mark", utf16le},
        {"utf-16be without a mark", utf16be},
    };
    for (const auto& c : cases) {
        CaptionReadNotes notes;
        const auto read = CaptionFileReader::parse(c.bytes, u"srt"_s, nullptr, &notes);
        ASSERT_TRUE(read) << c.name << ": " << int(read.error().kind);
        EXPECT_EQ(texts(*read), QStringList{u"Zoë’s café"_s}) << c.name;
        EXPECT_TRUE(notes.legacyEncoding.isEmpty()) << c.name;
    }
}

// A NUL byte in the text, or a file padded with them, refuses nothing, in any format
// but WebVTT, whose own rules make a NUL a replacement character (WebVttParsingRules).
TEST(CaptionEncodings, NulBytesAreDroppedInEveryFormat)
{
    const QByteArray nul(1, '\0');
    const QByteArray padding(512, '\0');
    const struct {
        const char* extension;
        QByteArray bytes;
    } files[] = {
        {"srt", "1\n00:00:01,000 --> 00:00:02,000\nHel" + nul + "lo\n\n"},
        {"scc", "Scenarist_SCC V1.0\n\n00:00:01:00\t9420 9420 c8e5 ecec ef80" + nul + " 942f 942f\n\n"},
        {"ttml",
         "<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div><p begin=\"1s\" end=\"2s\">Hel" + nul
             + "lo</p></div></body></tt>\n"},
        {"ass",
         "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
         "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hel"
             + nul + "lo\n"},
    };
    for (const auto& f : files) {
        for (const QByteArray& bytes : QList<QByteArray>{f.bytes, f.bytes + padding, nul + f.bytes}) {
            const auto read = CaptionFileReader::parse(bytes, QString::fromLatin1(f.extension));
            ASSERT_TRUE(read) << f.extension << ": " << int(read.error().kind);
            EXPECT_EQ(texts(*read), QStringList{u"Hello"_s}) << f.extension;
        }
    }
}

// A timing line that is nearly right is refused, and the user is told where.
TEST(CaptionEncodings, MalformedTimingLinesAreRefusedWithTheirLine)
{
    const struct {
        const char* name;
        const char* extension;
        QByteArray bytes;
        QStringList read;
        QList<qsizetype> lines;
    } cases[] = {
        {"vtt text before the arrow",
         "vtt",
         "WEBVTT\n\n00:00:00.000 x--> 00:00:01.000\nBad\n\n00:00:02.000 --> 00:00:03.000 align:start\nGood\n",
         {u"Good"_s},
         {3}},
        {"vtt two start times", "vtt", "WEBVTT\n\nid\n00:01.000 00:02.000 --> 00:03.000\nBad\n", {}, {4}},
        {"srt short arrow",
         "srt",
         "1\n00:00:01,000 -> 00:00:02,000\nBad\n\n2\n00:00:03,000 --> 00:00:04,000\nGood\n",
         {u"Good"_s},
         {2}},
        {"srt letters in a time",
         "srt",
         "1\n00:00:01,000 --> 00:00:02,000\nGood\n\n2\n00:00:O3,000 --> 00:00:04,000\nBad\n",
         {u"Good"_s},
         {6}},
        {"ass bad time",
         "ass",
         "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
         "Dialogue: 0,0:00:01.00,0:00:99.00,Default,,0,0,0,,Bad\n",
         {},
         {3}},
        {"ttml bad begin",
         "ttml",
         "<tt xmlns=\"http://www.w3.org/ns/ttml\">\n<body>\n<p begin=\"1.5x\" end=\"2s\">Bad</p>\n</body></tt>",
         {},
         {3}},
    };
    for (const auto& c : cases) {
        CaptionReadNotes notes;
        qsizetype skipped = 0;
        const auto read = CaptionFileReader::parse(c.bytes, QString::fromLatin1(c.extension), &skipped, &notes);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(texts(*read), c.read) << c.name;
        EXPECT_EQ(notes.skippedLines, c.lines) << c.name;
        EXPECT_EQ(skipped, c.lines.size()) << c.name;
    }
    EXPECT_EQ(CaptionFileReader::skippedText(QList<qsizetype>{3}),
              u"1 caption with unreadable times was skipped (line 3)."_s);
    EXPECT_EQ(CaptionFileReader::skippedText(QList<qsizetype>{2, 6, 9, 12, 15, 20, 31}),
              u"7 captions with unreadable times were skipped (lines 2, 6, 9, 12, 15 and 2 more)."_s);
    EXPECT_TRUE(CaptionFileReader::skippedText(QList<qsizetype>{}).isEmpty());
    const CaptionReadNotes both{{4}, u"Windows-1252"_s};
    EXPECT_EQ(both.text(),
              u"The file is not UTF-8 text; it was read as Windows-1252. "
              u"1 caption with unreadable times was skipped (line 4)."_s);
}

// ffmpeg's ASS of a SubRip file reads back with the same texts and times.
TEST(CaptionEncodings, AssWrittenByFfmpegReadsBackExactly)
{
    const QByteArray srt = "1\n00:00:01,000 --> 00:00:02,500\nFirst, with a comma\n\n"
                           "2\n00:00:03,250 --> 00:00:05,000\nTwo\nlines\n";
    const auto dir = test::makeTempDir();
    const QString in = writeFile(dir->path() + u"/in.srt"_s, srt);
    const QString ass = dir->path() + u"/out.ass"_s;
    ASSERT_TRUE(MediaFixtures::ffmpeg({u"-i"_s, in, ass}));
    const auto ours = CaptionFileReader::read(in);
    const auto theirs = CaptionFileReader::read(ass);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(theirs);
    ASSERT_EQ(theirs->size(), ours->size());
    for (qsizetype i = 0; i < ours->size(); ++i) {
        EXPECT_EQ(theirs->at(i).text, ours->at(i).text) << i;
        EXPECT_EQ(theirs->at(i).start, ours->at(i).start) << i;
        EXPECT_EQ(theirs->at(i).end, ours->at(i).end) << i;
    }
}

} // namespace
} // namespace oryn
