// Line ends as every caption reader takes them: one rule for every reader the
// importer has (its registry of extensions), whatever mix of CR and LF a file was
// saved with, and work linear in any run of them.

#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionReadCost.h"
#include "Core/Engine/Captions/CaptionSamples.h"
#include "Core/Engine/Captions/CaptionTextFields.h"

#include "support/AddressSanitizer.h"
#include "support/BoundedChild.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <algorithm>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

/// The rule as a count, stated apart from the readers' code: every LF ends a line,
/// and so does every CR that is followed neither by LF nor by CR LF.
qsizetype lineEndsByTheRule(QByteArrayView run)
{
    qsizetype ends = 0;
    for (qsizetype i = 0; i < run.size(); ++i) {
        if (run[i] == '\n') {
            ++ends;
        } else if (run[i] == '\r') {
            const bool beforeLf = i + 1 < run.size() && run[i + 1] == '\n';
            const bool beforeCrLf = i + 2 < run.size() && run[i + 1] == '\r' && run[i + 2] == '\n';
            ends += beforeLf || beforeCrLf ? 0 : 1;
        }
    }
    return ends;
}

bool isLineEndByte(char c)
{
    return c == '\r' || c == '\n';
}

/// The file as the rule reads it, written with LF alone: each run of CR and LF
/// bytes becomes as many LFs as the rule finds line ends in it.
QByteArray withLfByTheRule(const QByteArray& file)
{
    QByteArray out;
    for (qsizetype i = 0; i < file.size();) {
        if (!isLineEndByte(file[i])) {
            out += file[i++];
            continue;
        }
        qsizetype end = i;
        while (end < file.size() && isLineEndByte(file[end]))
            ++end;
        out += QByteArray(lineEndsByTheRule(QByteArrayView(file).sliced(i, end - i)), '\n');
        i = end;
    }
    return out;
}

/// Every string of CR and LF bytes from one byte to `longest`.
QList<QByteArray> everyRunOfCrAndLf(int longest)
{
    QList<QByteArray> all;
    QList<QByteArray> runs{QByteArray()};
    for (int length = 1; length <= longest; ++length) {
        QList<QByteArray> longer;
        for (const QByteArray& run : runs) {
            longer.append(run + '\r');
            longer.append(run + '\n');
        }
        runs = longer;
        all += runs;
    }
    return all;
}

std::string shown(const QByteArray& run)
{
    std::string out;
    for (const char c : run)
        out += c == '\r' ? "CR " : c == '\n' ? "LF " : std::string(1, c);
    return out;
}

/// The LF file with its line ends written as `ends` gives, one line end after another.
template <class Ends>
QByteArray withLineEnds(const QByteArray& lf, Ends ends)
{
    QByteArray out;
    int line = 0;
    for (const char c : lf)
        out += c == '\n' ? ends(line++) : QByteArray(1, c);
    return out;
}

using test::CaptionReading;
using test::readCaptionsAs;

// The rule itself, as the readers' shared splitter applies it: a table of runs, and
// every run of up to six bytes against the rule's count.
TEST(CaptionLineEnds, TheSplitterCountsLineEndsByTheRule)
{
    const struct {
        const char* run;
        qsizetype ends;
    } table[] = {
        {"\n", 1},     {"\r", 1},       {"\r\n", 1},         {"\r\r\n", 1},     {"\n\n", 2},         {"\r\r", 2},
        {"\n\r", 2},   {"\r\n\r\n", 2}, {"\r\r\n\r\r\n", 2}, {"\r\r\r\n", 2},   {"\r\n\r", 2},       {"\r\r\n\n", 2},
        {"\n\r\n", 2}, {"\r\r\r", 3},   {"\r\r\r\r\n", 3},   {"\n\r\r\n\r", 3}, {"\r\n\r\r\r\n", 3},
    };
    for (const auto& row : table) {
        const QByteArray run(row.run);
        EXPECT_EQ(lineEndsByTheRule(run), row.ends) << shown(run);
    }
    for (const QByteArray& run : everyRunOfCrAndLf(6)) {
        const QString text = u"a"_s + QString::fromLatin1(run) + u"b"_s;
        EXPECT_EQ(CaptionTextFields::withLineFeeds(text), u"a"_s + QString(lineEndsByTheRule(run), u'\n') + u"b"_s)
            << shown(run);
    }
    // A run at either end of the text, and a byte-order mark before it.
    EXPECT_EQ(CaptionTextFields::withLineFeeds(u"\uFEFF\r\r\r\nx\r"_s), u"\n\nx\n"_s);
    EXPECT_EQ(CaptionTextFields::withLineFeeds(u"\r\r"_s), u"\n\n"_s);
}

// Every reader of the registry reads a file with any mix of CR and LF as the same
// file with LF line ends where the rule puts them: its cues, their lines and what
// the notes say. A file whose every line end is one of the rule's forms reads as
// the sample itself.
TEST(CaptionLineEnds, EveryReaderReadsEveryMixOfCrAndLfByTheRule)
{
    const QList<QByteArray> runs = everyRunOfCrAndLf(5);
    const QByteArray forms[] = {"\n", "\r", "\r\n", "\r\r\n"};
    for (const QString& extension : CaptionFileReader::extensions()) {
        SCOPED_TRACE(extension.toStdString());
        const QByteArray lf = test::captionSampleOf(CaptionFileReader::kindOf(extension), {}).toUtf8();
        const CaptionReading sample = readCaptionsAs(lf, extension);
        ASSERT_TRUE(sample.cues.has_value());
        ASSERT_GE(sample.cues->size(), 2) << "a sample of fewer than two captions";

        const auto expectSame = [&](const QByteArray& file, const CaptionReading& expected, const std::string& what) {
            const CaptionReading read = readCaptionsAs(file, extension);
            ASSERT_TRUE(read.cues.has_value()) << what;
            EXPECT_EQ(*read.cues, *expected.cues) << what;
            EXPECT_EQ(read.notes, expected.notes) << what;
        };
        // Every line end written as one run.
        for (const QByteArray& run : runs) {
            const QByteArray file = withLineEnds(lf, [&](int) { return run; });
            const CaptionReading byTheRule = readCaptionsAs(withLfByTheRule(file), extension);
            expectSame(file, byTheRule, "every line end " + shown(run));
            if (lineEndsByTheRule(run) == 1)
                expectSame(file, sample, "every line end " + shown(run));
        }
        // Two forms of a line end in turn, as in a file edited on several systems.
        for (const QByteArray& first : forms) {
            for (const QByteArray& second : forms) {
                const QByteArray file = withLineEnds(lf, [&](int line) { return line % 2 == 0 ? first : second; });
                const std::string what = "line ends " + shown(first) + "and " + shown(second) + "in turn";
                expectSame(file, readCaptionsAs(withLfByTheRule(file), extension), what);
                // A lone CR before LF or CR LF is CR LF or CR CR LF itself: one line end.
                const auto merges = [](const QByteArray& a, const QByteArray& b) {
                    return a == "\r" && (b == "\n" || b == "\r\n");
                };
                if (!merges(first, second) && !merges(second, first))
                    expectSame(file, sample, what);
            }
        }
    }
}

// What was reported: an SRT where a lone CR is followed by CR CR LF (a blank line)
// read as one cue. It is two, as ffmpeg reads it, and as the WebVTT reader reads
// the same cues.
TEST(CaptionLineEnds, ALoneCrBeforeCrCrLfIsABlankLineAsFfmpegReadsIt)
{
    const QByteArray srt = "1\r\n00:00:01,000 --> 00:00:02,000\r\nFirst\r\r\r\n"
                           "2\r\r\n00:00:03,000 --> 00:00:04,500\r\r\nSecond line\r\r\n";
    const auto read = CaptionFileReader::parse(srt, u"srt"_s);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2);

    const auto dir = test::makeTempDir();
    const QString in = dir->path() + u"/crs.srt"_s;
    const QString out = dir->path() + u"/ffmpeg.srt"_s;
    {
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(srt), srt.size());
    }
    ASSERT_TRUE(test::MediaFixtures::ffmpeg({u"-i"_s, in, out}));
    const auto byFfmpeg = CaptionFileReader::read(out);
    ASSERT_TRUE(byFfmpeg);
    ASSERT_EQ(byFfmpeg->size(), read->size());
    for (qsizetype i = 0; i < read->size(); ++i) {
        EXPECT_EQ(read->at(i).text, byFfmpeg->at(i).text) << i;
        EXPECT_EQ(read->at(i).start, byFfmpeg->at(i).start) << i;
        EXPECT_EQ(read->at(i).end, byFfmpeg->at(i).end) << i;
    }
    EXPECT_EQ(read->at(0).text, u"First"_s);
    EXPECT_EQ(read->at(1).text, u"Second line"_s);

    QByteArray vtt = "WEBVTT\r\n\r\n" + srt;
    vtt.replace(',', '.');
    const auto asVtt = CaptionFileReader::parse(vtt, u"vtt"_s);
    ASSERT_TRUE(asVtt);
    ASSERT_EQ(asVtt->size(), 2);
    EXPECT_EQ(asVtt->at(0).text, u"First"_s);
    EXPECT_EQ(asVtt->at(1).text, u"Second line"_s);
}

/// `unit` repeated to `size` bytes.
QByteArray runOf(const QByteArray& unit, qsizetype size)
{
    return unit.repeated(size / unit.size() + 1).left(size);
}

// Runs of line-end bytes of every kind, from 10,000 bytes doubling to 1,280,000,
// alone and between the blocks of a file, through every reader of the registry:
// each doubling of the run at most 2.5 times the thread's CPU time of the one
// before. The time of the same file without the run is taken off first, so what
// is compared is the run's own work even where it is small.
TEST(CaptionLineEndScaling, EveryReaderIsLinearInEveryRunOfLineEnds)
{
    const struct {
        const char* name;
        QByteArray unit;
    } kinds[] = {
        {"CR", "\r"}, {"LF", "\n"}, {"CRLF", "\r\n"}, {"CR CR LF", "\r\r\n"}, {"mixed", "\r\r\n\r\n\n\r\r\r\n\n\r"},
    };
    for (const QString& extension : CaptionFileReader::extensions()) {
        const QList<test::CaptionRunPlace> places = test::captionRunPlaces(extension);
        for (const auto& kind : kinds) {
            for (const auto& place : places) {
                const test::CaptionReadDoublings d = test::captionReadDoublings(
                    [&](qsizetype size) -> QByteArray { return place.before + runOf(kind.unit, size) + place.after; },
                    extension);
                for (int k = 0; k < test::kDoublings; ++k)
                    EXPECT_LE(d.ratios[k], test::kMostPerDoubling)
                        << extension.toStdString() << ", " << kind.name << " " << place.name << ": "
                        << (test::kSmallestRun << k) << " to " << (test::kSmallestRun << (k + 1))
                        << " bytes; the run's work in us: " << test::shownWork(d);
            }
        }
    }
}

// A file as large as the importer takes, all carriage returns: every reader reads
// it (no caption, no error) in memory bounded as the other bounded-reader cases
// are, and in work the 1,280,000-byte run's scaled by size (linear to the cap).
TEST(CaptionLineEndScaling, AFileOfCarriageReturnsAsLargeAsTheCapReads)
{
    const QByteArray crs(CaptionFileReader::kMaxBytes, '\r');
    const QByteArray smaller(test::kSmallestRun << test::kDoublings, '\r');
    const double scale = double(crs.size()) / double(smaller.size());
    for (const QString& extension : CaptionFileReader::extensions()) {
        SCOPED_TRACE(extension.toStdString());
        CaptionReadNotes notes;
        const auto read = CaptionFileReader::parse(crs, extension, nullptr, &notes);
        ASSERT_TRUE(read) << read.error().description().toStdString();
        EXPECT_TRUE(read->isEmpty());
        EXPECT_TRUE(notes.refusal.has_value());
        qint64 large = test::captionReadCost(crs, extension, 2);
        qint64 small = test::captionReadCost(smaller, extension, 3);
        for (int round = 0; round < 4 && double(large) > double(small) * scale * 1.25; ++round) {
            large = std::min(large, test::captionReadCost(crs, extension, 2));
            small = std::min(small, test::captionReadCost(smaller, extension, 3));
        }
        EXPECT_LE(double(large), double(small) * scale * 1.25)
            << large / 1000 << " us for the cap against " << small / 1000 << " us for " << smaller.size() << " bytes";
        if (test::kUnderAddressSanitizer || test::currentAddressSpace() <= 0)
            continue; // no address-space bound holds there
        const int status = test::exitOfBoundedChild(512, [&] {
            const auto bounded = CaptionFileReader::parse(crs, extension);
            return bounded && bounded->isEmpty() ? 0 : 3;
        });
        EXPECT_EQ(status, 0) << "3: refused or read as captions";
    }
}

} // namespace
} // namespace oryn
