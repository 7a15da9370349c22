// WebVTT files read by the format's own parsing rules, case by case: NULs, white
// space, line ends, the signature and header, and timing lines the rules make
// invalid. The cues and texts the rules give are each case's truth.

#include "Core/Engine/Captions/CaptionFileReader.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

const QByteArray kTiming = "00:00:00.000 --> 00:00:01.000";

QStringList textsOf(const QByteArray& file)
{
    const auto cues = CaptionFileReader::parse(file, u"vtt"_s);
    if (!cues)
        return {u"<refused>"_s};
    QStringList out;
    for (const CaptionCue& cue : *cues)
        out.append(cue.text);
    return out;
}

// A NUL anywhere in a timing line's timestamps or arrow makes that line no timing
// line, and its cue invalid; after the end time it is part of the (unread) settings.
TEST(WebVttParsingRules, ANulInATimingLineInvalidatesItsCueUnlessItFollowsTheEndTime)
{
    for (qsizetype at = 0; at <= kTiming.size(); ++at) {
        for (const bool replace : {false, true}) {
            if (replace && at == kTiming.size())
                continue;
            QByteArray line = kTiming;
            if (replace)
                line[at] = '\0';
            else
                line.insert(at, '\0');
            const QByteArray file = "WEBVTT\n\n" + line + "\ntext\n\n" + kTiming + "\nlast\n";
            const bool valid = !replace && at == kTiming.size();
            const QStringList want = valid ? QStringList{u"text"_s, u"last"_s} : QStringList{u"last"_s};
            EXPECT_EQ(textsOf(file), want) << (replace ? "NUL for the character at " : "NUL inserted at ") << at;
        }
    }
}

TEST(WebVttParsingRules, ANulIsAReplacementCharacterInHeadersIdentifiersAndText)
{
    const QByteArray nul(1, '\0');
    const struct {
        const char* name;
        QByteArray file;
        QStringList texts;
    } cases[] = {
        // The NUL line is no blank line: the header goes on until the timing line.
        {"a NUL line in the header",
         "WEBVTT\n" + nul + "\n(header too)\n" + kTiming + "\ntext1\n",
         {u"text1"_s}},
        {"a NUL in an identifier", "WEBVTT\n\n" + nul + " id\n" + kTiming + "\ntext2\n", {u"text2"_s}},
        {"NULs in the text", "WEBVTT\n\n" + kTiming + "\n" + nul + "text" + nul + "3\n", {u"\uFFFDtext\uFFFD3"_s}},
        {"a NUL in the settings", "WEBVTT\n\n" + kTiming + " align" + nul + ":end\ntext4\n", {u"text4"_s}},
        {"a NUL in the signature", "WEB" + nul + "VTT\n\n" + kTiming + "\ntext\n", {}},
        {"a NUL before the signature", nul + "WEBVTT\n\n" + kTiming + "\ntext\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textsOf(c.file), c.texts) << c.name;
}

// Around the timing line's arrow and timestamps, space, tab and form feed are white
// space; a vertical tab is not. The text keeps its lines as they stand.
TEST(WebVttParsingRules, WhiteSpaceIsSpaceTabAndFormFeedAndTheTextKeepsItsOwn)
{
    const struct {
        const char* name;
        QByteArray file;
        QStringList texts;
    } cases[] = {
        {"spaces", "WEBVTT\n\nspaces\n   00:00:00.000    -->  00:00:01.000 \n   text1\n", {u"   text1"_s}},
        {"tabs", "WEBVTT\n\ntabs\n\t\t\t00:00:00.000\t\t\t\t-->\t\t00:00:01.000\t\ntext2\n", {u"text2"_s}},
        {"form feeds", "WEBVTT\n\nform feed\n\f\f\f00:00:00.000\f\f\f\f-->\f\f00:00:01.000\f\ntext3\n", {u"text3"_s}},
        {"vertical tabs", "WEBVTT\n\nvertical tab\n\v\v\v00:00:00.000\v\v\v\v-->\v\v00:00:01.000\v\ntext4\n", {}},
        {"no white space at all", "WEBVTT\n\n00:00:00.000-->00:00:01.000\nclose\n", {u"close"_s}},
        {"a blank line of spaces ends no cue", "WEBVTT\n\n" + kTiming + "\none\n  \ntwo\n", {u"one    two"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textsOf(c.file), c.texts) << c.name;
}

TEST(WebVttParsingRules, LinesEndAtLineFeedsCarriageReturnsAndBoth)
{
    for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r"), QByteArray("\r\n")}) {
        QByteArray file = "WEBVTT\n\nid\n" + kTiming + "\nfirst\nline\n\n00:00:02.000 --> 00:00:03.000\nsecond\n";
        file.replace("\n", end);
        const auto cues = CaptionFileReader::parse(file, u"vtt"_s);
        ASSERT_TRUE(cues);
        ASSERT_EQ(cues->size(), 2) << end.toHex().toStdString();
        EXPECT_EQ(cues->at(0).text, u"first line"_s);
        EXPECT_EQ(cues->at(1).text, u"second"_s);
        EXPECT_DOUBLE_EQ(cues->at(1).start, 2.0);
        EXPECT_DOUBLE_EQ(cues->at(1).end, 3.0);
        EXPECT_EQ(cues->at(1).line, 8);
    }
}

TEST(WebVttParsingRules, TheSignatureStandsAloneOnTheFirstLine)
{
    const QByteArray cue = "\n\n" + kTiming + "\ntext\n";
    const struct {
        const char* name;
        QByteArray file;
        bool read;
    } cases[] = {
        {"the signature", "WEBVTT" + cue, true},
        {"a space and a title", "WEBVTT title" + cue, true},
        {"a tab and a title", "WEBVTT\ttitle" + cue, true},
        {"a byte-order mark first", "\xEF\xBB\xBFWEBVTT" + cue, true},
        {"a letter after it", "WEBVTTX" + cue, false},
        {"lower case", "webvtt" + cue, false},
        {"a space before it", " WEBVTT" + cue, false},
        {"none", cue.mid(2), false},
        {"the signature alone", "WEBVTT", false},
        // A header line with an arrow ends the header; the cue is read.
        {"a cue right under it", "WEBVTT\n" + kTiming + "\ntext\n", true},
        {"header lines before a blank line", "WEBVTT\nKind: captions\nLanguage: en" + cue, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textsOf(c.file), c.read ? QStringList{u"text"_s} : QStringList{}) << c.name;
}

// A timing line counts only as a block's first or second line; a later line with an
// arrow ends the cue before it and starts the next block. A cue whose timing breaks
// the rules is passed over with its text, and the user is told on which line.
TEST(WebVttParsingRules, InvalidTimingLinesSkipTheirCuesAndArrowsStartBlocks)
{
    const struct {
        const char* name;
        QByteArray file;
        QStringList texts;
        QList<qsizetype> skippedLines;
    } cases[] = {
        {"an arrow line ends the text", "WEBVTT\n\n" + kTiming + "\none\n" + kTiming + "\ntwo\n",
         {u"one"_s, u"two"_s}, {}},
        {"a broken timing line, then a good one", "WEBVTT\n\nx --> y\n" + kTiming + "\ntext\n", {u"text"_s}, {3}},
        {"an identifier, a broken timing line, text", "WEBVTT\n\nid\n00:00:00,000 --> 00:00:01,000\nlost\n", {},
         {4}},
        {"an arrow on the third line is no timing line", "WEBVTT\n\nnote\nmore\n" + kTiming + "\ntext\n",
         {u"text"_s}, {}},
        {"sixty seconds", "WEBVTT\n\n00:00:60.000 --> 00:00:61.000\nlost\n\n" + kTiming + "\nkept\n", {u"kept"_s}, {3}},
        {"hours of one digit", "WEBVTT\n\n0:00:00.000 --> 0:00:01.000\nhours\n", {u"hours"_s}, {}},
        {"minutes of one digit", "WEBVTT\n\n0:00.000 --> 0:01.000\nlost\n", {}, {3}},
        {"two thousandths", "WEBVTT\n\n00:00.00 --> 00:01.000\nlost\n", {}, {3}},
        {"text after the end time", "WEBVTT\n\n00:00.000 --> 00:01.000x\nsettings\n", {u"settings"_s}, {}},
    };
    for (const auto& c : cases) {
        CaptionReadNotes notes;
        const auto cues = CaptionFileReader::parse(c.file, u"vtt"_s, nullptr, &notes);
        ASSERT_TRUE(cues) << c.name;
        QStringList texts;
        for (const CaptionCue& cue : *cues)
            texts.append(cue.text);
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_EQ(notes.skippedLines, c.skippedLines) << c.name;
    }
}

} // namespace
} // namespace oryn
