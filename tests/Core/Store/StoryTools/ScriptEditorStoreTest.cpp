#include "Core/Store/StoryTools/ScriptEditorStore.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <limits>

namespace oryn::test {
namespace {

struct Span {
    qint64 start;
    qint64 end;
    bool operator==(const Span&) const = default;
};

std::vector<Span> spans(const QList<ScriptParagraph>& paragraphs)
{
    std::vector<Span> out;
    for (const ScriptParagraph& p : paragraphs)
        out.push_back({p.startFrame, p.endFrame});
    return out;
}

std::ostream& operator<<(std::ostream& os, const Span& s)
{
    return os << s.start << "-" << s.end;
}

TEST(ScriptEditorStore, ParsesBlankLineSeparatedParagraphsTimedByWords)
{
    const QString tenWords = QStringLiteral("one two three four five six seven eight nine ten");
    QString seventyFive;
    for (int i = 0; i < 75; ++i)
        seventyFive += QStringLiteral("w ");
    struct Case {
        const char* what;
        QString text;
        double fps;
        std::vector<Span> spans;
    };
    for (const Case& c : {
             Case{"empty", QString(), 30, {}},
             Case{"only blanks", QStringLiteral("  \n\n \n\n\n\t "), 30, {}},
             Case{"three words then one", QStringLiteral("a b c\n\nd"), 30, {{0, 36}, {36, 66}}},
             Case{"ten words", tenWords, 30, {{0, 120}}},
             Case{"75 words at 25", seventyFive, 25, {{0, 750}}},
             Case{"ten words at 29.97", tenWords, 29.97, {{0, 119}}},
             Case{"single line feed joins words", QStringLiteral("a b\nc d"), 30, {{0, 36}}},
             Case{"three line feeds cut once", QStringLiteral("a\n\n\nb"), 30, {{0, 30}, {30, 60}}},
             Case{"four line feeds skip the empty piece", QStringLiteral("a\n\n\n\nb"), 30, {{0, 30}, {30, 60}}},
             Case{"CRLF blank line does not cut", QStringLiteral("a\r\n\r\nb"), 30, {{0, 30}}},
             Case{"tabs do not separate", QStringLiteral("a\tb\tc\td\te\tf\tg\th\ti\tj k"), 30, {{0, 30}}},
             Case{"zero fps", tenWords, 0, {{0, 30}}},
             Case{"not a number", tenWords, std::nan(""), {{0, 30}}},
         }) {
        EXPECT_EQ(spans(ScriptEditorStore::parse(c.text, c.fps)), c.spans) << c.what;
    }
    const auto p = ScriptEditorStore::parse(QStringLiteral("  \n hello world \n  "), 29.97);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p.at(0).text, QStringLiteral("hello world"));
    EXPECT_EQ(p.at(0).frameRate, 29.97);
    EXPECT_EQ(p.at(0).id.size(), 36);
    EXPECT_EQ(p.at(0).id, p.at(0).id.toUpper());
    EXPECT_EQ(ScriptEditorStore::parse(tenWords, 0).at(0).frameRate, 1);
}

TEST(ScriptEditorStore, HugeRatesStopAtTheLargestFrame)
{
    const auto p = ScriptEditorStore::parse(QStringLiteral("a b\n\nc\n\nd"), 1e300);
    ASSERT_EQ(p.size(), 3);
    for (const ScriptParagraph& paragraph : p) {
        EXPECT_LE(paragraph.startFrame, paragraph.endFrame);
        EXPECT_EQ(paragraph.endFrame, std::numeric_limits<qint64>::max());
    }
}

TEST(ScriptEditorStore, ParagraphAtUsesHalfOpenSpans)
{
    ScriptEditorStore store;
    EXPECT_EQ(store.paragraphAt(0), nullptr);
    store.setScriptText(QStringLiteral("a b c\n\nd"));
    QSignalSpy changed(&store, &ScriptEditorStore::changed);
    store.parseParagraphs(30);
    EXPECT_EQ(changed.count(), 1);
    struct Case {
        qint64 frame;
        int paragraph; // -1: none
    };
    for (const Case& c : {Case{-1, -1}, Case{0, 0}, Case{35, 0}, Case{36, 1}, Case{65, 1}, Case{66, -1}}) {
        const ScriptParagraph* found = store.paragraphAt(c.frame);
        if (c.paragraph < 0)
            EXPECT_EQ(found, nullptr) << c.frame;
        else
            EXPECT_EQ(found, &store.paragraphs().at(c.paragraph)) << c.frame;
    }
    const QString firstId = store.paragraphs().at(0).id;
    store.setActiveParagraphID(firstId);
    store.parseParagraphs(30);
    EXPECT_EQ(spans(store.paragraphs()), (std::vector<Span>{{0, 36}, {36, 66}}));
    EXPECT_NE(store.paragraphs().at(0).id, firstId);
    EXPECT_EQ(store.activeParagraphID(), firstId);
}

TEST(ScriptEditorStore, TimecodeIsMinutesSecondsFrames)
{
    struct Case {
        qint64 start;
        double rate;
        const char* text;
    };
    for (const Case& c : {Case{0, 30, "00:00:00"}, Case{36, 30, "00:01:06"}, Case{1830, 30, "01:01:00"},
                          Case{225000, 30, "125:00:00"}, Case{59, 29, "00:02:01"}, Case{7, 1, "00:07:00"},
                          Case{7, 0, "00:07:00"}, Case{107892, 29.97, "59:56:12"}, Case{1091, 23.976, "00:45:11"}}) {
        ScriptParagraph p;
        p.startFrame = c.start;
        p.frameRate = c.rate;
        EXPECT_EQ(p.timecodeIn(), QString::fromLatin1(c.text)) << c.start << " at " << c.rate;
    }
}

} // namespace
} // namespace oryn::test
