/*
 * Finding and replacing text in title clips is tested here, together with the handlers that move
 * the playhead to a typed frame. The shared fixture rebuilds a known set of titles with reset(),
 * after which a test calls the handlers through H and reads single titles back with text().
 * Counting and replacing must agree on what matches: stored text for plain titles, shown words for
 * captions. A replace either changes its titles as one undoable step or leaves the timeline equal
 * to the snapshot taken before it.
 */
#include "Actions/Handlers/TitleFindReplaceHandlers.h"
#include "Actions/HandlerTableFixture.h"
#include "Core/Engine/Picture/SubtitleClips.h"
#include "Platform/Media/CaptionMarkup.h"

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using H = oryn::TitleFindReplaceHandlers;

// Passing no text gives a title clip whose titleText is unset, which differs from one holding an
// empty string.
Clip titled(const QString& id, qint64 start, const std::optional<QString>& text, qint64 layer = 0)
{
    Clip c = clip(id, start, 60, NLEClipType::title);
    c.layerIndex = layer;
    c.editDetails().titleText = text;
    return c;
}

// The fixture has the same name as the handler class in the enclosing namespace and hides it here,
// which is why the tests reach the handlers through the alias H.
class TitleFindReplaceHandlers : public HandlerTableTest {
public:
    // The titles are spread over both the storyline and the connected clips, so a search has to
    // cover the two. Clip n has "hello" only in its clip name and must never count as a match. A
    // test that needs a long title passes it in, and it goes to clip l. Old messages and closed
    // panels are dropped, so a table case sees only its own.
    void reset(const QString& longText = {})
    {
        Clip named = titled(u"n"_s, 180, std::nullopt);
        named.name = u"hello in the name"_s;
        open(timeline(
            u"T"_s,
            {titled(u"a"_s, 0, u"Hello World"_s), titled(u"b"_s, 60, u"Nothing"_s), titled(u"e"_s, 120, u""_s), named},
            {titled(u"c"_s, 0, u"say HELLO"_s, 1), titled(u"x"_s, 60, u"a.*b (x)"_s, 1),
             titled(u"l"_s, 120, longText.isEmpty() ? u"placeholder"_s : longText, 1)}));
        statuses.clear();
        closed.clear();
    }
    // The dash stands for an unset title, so a check can tell it from an empty one.
    QString text(const char* id) const { return clipNow(QString::fromLatin1(id)).details().titleText.value_or(u"-"_s); }
};

TEST_F(TitleFindReplaceHandlers, ReplacesLiterallyIgnoringCaseAsOneStep)
{
    // An unset status means that the call must stay silent, and closes says whether the panel goes
    // away.
    struct Case {
        const char* name;
        QString find, replacement;
        bool all;
        QString undoName; ///< empty: no step
        std::optional<Status> status;
        bool closes;
        QString a, c, x;
    };
    // A single replace changes the first match, a, and leaves the panel open; replacing all closes
    // it even when nothing matched. Finding "Nothing" and replacing it with the same word does
    // match, so there is no "No matches" message, but nothing changes and no step is made. The
    // find text is taken literally: removing ".*b (" from "a.*b (x)" and putting "+" there gives
    // "a+x)".
    const Case cases[] = {
        {"one at a time", u"hello"_s, u"Hi"_s, false, u"Replace Title"_s,
         Status{u"Replaced 1 title."_s, WorkspaceActionTone::success}, false, u"Hi World"_s, u"say HELLO"_s,
         u"a.*b (x)"_s},
        {"all", u"hello"_s, u"Hi"_s, true, u"Replace All Titles"_s,
         Status{u"Replaced 2 titles."_s, WorkspaceActionTone::success}, true, u"Hi World"_s, u"say Hi"_s,
         u"a.*b (x)"_s},
        {"a change of case counts", u"hello world"_s, u"HELLO WORLD"_s, true, u"Replace All Titles"_s,
         Status{u"Replaced 1 title."_s, WorkspaceActionTone::success}, true, u"HELLO WORLD"_s, u"say HELLO"_s,
         u"a.*b (x)"_s},
        {"the same text changes nothing",
         u"Nothing"_s,
         u"Nothing"_s,
         false,
         {},
         std::nullopt,
         false,
         u"Hello World"_s,
         u"say HELLO"_s,
         u"a.*b (x)"_s},
        {"pattern characters are literal", u".*b ("_s, u"+"_s, true, u"Replace All Titles"_s,
         Status{u"Replaced 1 title."_s, WorkspaceActionTone::success}, true, u"Hello World"_s, u"say HELLO"_s,
         u"a+x)"_s},
        {"no match",
         u"zebra"_s,
         u"x"_s,
         false,
         {},
         Status{u"No matches for \"zebra\"."_s, WorkspaceActionTone::blocked},
         false,
         u"Hello World"_s,
         u"say HELLO"_s,
         u"a.*b (x)"_s},
        {"no match for all closes",
         u"zebra"_s,
         u"x"_s,
         true,
         {},
         Status{u"No matches for \"zebra\"."_s, WorkspaceActionTone::blocked},
         true,
         u"Hello World"_s,
         u"say HELLO"_s,
         u"a.*b (x)"_s},
        {"a name is not a title",
         u"in the name"_s,
         u"x"_s,
         false,
         {},
         Status{u"No matches for \"in the name\"."_s, WorkspaceActionTone::blocked},
         false,
         u"Hello World"_s,
         u"say HELLO"_s,
         u"a.*b (x)"_s},
        {"empty find", {}, u"x"_s, true, {}, std::nullopt, true, u"Hello World"_s, u"say HELLO"_s, u"a.*b (x)"_s},
    };
    for (const Case& c : cases) {
        reset();
        const Timeline before = now();
        H::replace(context(), c.find, c.replacement, c.all);
        EXPECT_EQ(steps(), c.undoName.isEmpty() ? 0 : 1) << c.name;
        if (!c.undoName.isEmpty()) {
            EXPECT_EQ(lastStep(), c.undoName) << c.name;
            EXPECT_FALSE(lastStepIsAI()) << c.name;
        }
        EXPECT_EQ(lastStatus(), c.status) << c.name;
        EXPECT_EQ(closed, c.closes ? QStringList{u"showFindReplacePanel"_s} : QStringList()) << c.name;
        EXPECT_EQ(text("a"), c.a) << c.name;
        EXPECT_EQ(text("c"), c.c) << c.name;
        EXPECT_EQ(text("x"), c.x) << c.name;
        // The empty title has to stay empty in every case, the one with an empty find text
        // included.
        EXPECT_EQ(text("e"), u""_s) << c.name;
        if (!c.undoName.isEmpty())
            expectRoundTrip(before, c.name);
    }
}

// Clip l holds 5005 characters, and doubling each q would make it 10005. The refusal covers the
// whole call: the timeline equals the snapshot, no step is made, and the panel stays open with a
// blocked message.
TEST_F(TitleFindReplaceHandlers, AReplacementPastTheLengthLimitIsRefusedWhole)
{
    reset(QString(5000, u'q') + u"hello"_s);
    const Timeline before = now();
    H::replace(context(), u"q"_s, u"qq"_s, true);
    EXPECT_EQ(now(), before);
    EXPECT_EQ(steps(), 0);
    // This is an assertion that ends the test, because the next line reads through the optional.
    ASSERT_TRUE(lastStatus());
    EXPECT_EQ(lastStatus()->tone, WorkspaceActionTone::blocked);
    EXPECT_TRUE(closed.isEmpty());
}

// Clips a and c match "HELLO" without regard to case, and an empty find text counts nothing.
TEST_F(TitleFindReplaceHandlers, CountsAndTheGoToHud)
{
    reset();
    EXPECT_EQ(H::matchCount(context(), u"HELLO"_s), 2);
    EXPECT_EQ(H::matchCount(context(), {}), 0);

    int cleared = 0;
    const auto clear = [&] { ++cleared; };
    struct Case {
        qint64 frame;
        qint64 playhead;
    };
    // Negative frames go to 0, down to the smallest 64 bit value. There is no upper bound at the
    // end of the content, so 1,000,000 and the largest 64 bit value are taken as they are.
    for (const Case& c : {Case{-12, 0}, Case{90, 90}, Case{1'000'000, 1'000'000},
                          Case{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
                          Case{std::numeric_limits<qint64>::min(), 0}}) {
        closed.clear();
        H::goToFrame(context(), c.frame, clear);
        EXPECT_EQ(store->playheadFrame(), c.playhead) << c.frame;
        EXPECT_EQ(closed, QStringList{u"showGotoTimecodeHUD"_s}) << c.frame;
    }
    // Cancelling runs the clear callback as well, so five jumps and one cancel make six.
    H::cancelGoTo(context(), clear);
    EXPECT_EQ(cleared, 6);
    EXPECT_EQ(steps(), 0) << "moving the playhead is not an edit";
    EXPECT_TRUE(statuses.isEmpty());

    openNothing();
    EXPECT_EQ(H::matchCount(context(), u"hello"_s), 0);
}

// A derived fixture gives these tests their own suite name while they reuse reset() and text().
class FindReplaceTitles : public TitleFindReplaceHandlers { };

// Without the flag the search ignores case. The count does not depend on whether one or all titles
// are to be replaced.
TEST_F(FindReplaceTitles, TheCaseFlagDecidesCountingAndReplacing)
{
    struct Case {
        const char* name;
        QString find;
        bool all, caseSensitive;
        qsizetype count;
        QString a, c;
    };
    // An exact search for "HELLO" passes over "Hello World" in a, so even a single replace goes to
    // c. With "hELLO" there is no exact match, the count is 0 and no step may appear.
    const Case cases[] = {
        {"any case, first", u"hello"_s, false, false, 2, u"Bye World"_s, u"say HELLO"_s},
        {"any case, all", u"hello"_s, true, false, 2, u"Bye World"_s, u"say Bye"_s},
        {"exact case, all", u"HELLO"_s, true, true, 1, u"Hello World"_s, u"say Bye"_s},
        {"exact case, first skips the other case", u"HELLO"_s, false, true, 1, u"Hello World"_s, u"say Bye"_s},
        {"exact case, nothing", u"hELLO"_s, true, true, 0, u"Hello World"_s, u"say HELLO"_s},
    };
    for (const Case& c : cases) {
        reset();
        const Timeline before = now();
        EXPECT_EQ(H::matchCount(context(), c.find, c.caseSensitive), c.count) << c.name;
        H::replace(context(), c.find, u"Bye"_s, c.all, c.caseSensitive);
        EXPECT_EQ(text("a"), c.a) << c.name;
        EXPECT_EQ(text("c"), c.c) << c.name;
        EXPECT_EQ(steps(), c.count > 0 ? 1 : 0) << c.name;
        if (c.count > 0)
            expectRoundTrip(before, c.name);
    }
}

// The count is of titles, not of occurrences: "go go" and "Go" hold the text three times but count
// as 2. Replacing with an empty string removes both words of a and leaves the space between them,
// while b keeps an empty text rather than an unset one.
TEST_F(FindReplaceTitles, ATitleHoldingTheTextTwiceCountsOnceAndChangesWhole)
{
    open(timeline(u"T"_s, {titled(u"a"_s, 0, u"go go"_s), titled(u"b"_s, 60, u"Go"_s)},
                  {titled(u"c"_s, 0, u"stop"_s, 1)}));
    EXPECT_EQ(H::matchCount(context(), u"go"_s), 2);
    const Timeline before = now();
    H::replace(context(), u"go"_s, u""_s, true);
    EXPECT_EQ(text("a"), u" "_s);
    EXPECT_EQ(text("b"), u""_s);
    EXPECT_EQ(text("c"), u"stop"_s);
    EXPECT_EQ(lastStep(), u"Replace All Titles"_s);
    expectRoundTrip(before, "one step restores every title");
}

class FindReplaceCaptions : public TitleFindReplaceHandlers { };

/// A caption clip: a title drawn through the caption markup reader.
Clip caption(const QString& id, qint64 start, const QString& text)
{
    Clip c = titled(id, start, text, 1);
    // Compared with a plain title on layer 1, this role is the only difference, and it is what
    // SubtitleClips::isSubtitle is expected to pick up.
    c.editDetails().semanticRole = u"caption"_s;
    return c;
}

// The captions read "Bob <3" and "bob & Al" once their tags, override blocks and entities are
// resolved. The title p has similar markup but no caption role, so its markup is ordinary text.
TEST_F(FindReplaceCaptions, CaptionsAreSearchedInTheirShownWordsAndKeepTheirMarkup)
{
    open(timeline(u"T"_s, {titled(u"p"_s, 0, u"<b>plain</b> &lt;"_s)},
                  {caption(u"a"_s, 0, u"<b>Bob</b> &lt;3"_s), caption(u"c"_s, 60, u"{\\i1}bob{\\r} & <i>Al</i>"_s)}));
    // The counts below only make sense if a is treated as a caption and p is not, so the test
    // stops here otherwise.
    ASSERT_TRUE(SubtitleClips::isSubtitle(clipNow(u"a"_s)));
    ASSERT_FALSE(SubtitleClips::isSubtitle(clipNow(u"p"_s)));
    // Searching "b" finds the tag letters in p and the words in both captions, giving 3. "lt" is
    // found only in p, because in a it is part of an entity that is shown as "<". "i1" sits inside
    // an override block of c and gives 0.
    struct Count {
        QString find;
        bool caseSensitive;
        qsizetype titles;
    };
    // The plain title is drawn as stored, so its tag text is its words.
    for (const Count& c : {Count{u"b"_s, true, 3}, Count{u"lt"_s, false, 1}, Count{u"<"_s, true, 2},
                           Count{u"i1"_s, false, 0}, Count{u"B"_s, true, 1}, Count{u"&"_s, true, 2}})
        EXPECT_EQ(H::matchCount(context(), c.find, c.caseSensitive), c.titles) << c.find.toStdString();

    const Timeline before = now();
    // The replacement itself looks like a tag. In p it is inserted as typed, even inside the old
    // tags. In a caption it has to be escaped, or the reader would take it for markup instead of
    // showing it.
    H::replace(context(), u"b"_s, u"<x>"_s, true, true);
    EXPECT_EQ(lastStep(), u"Replace All Titles"_s);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStatus(), (Status{u"Replaced 3 titles."_s, WorkspaceActionTone::success}));
    EXPECT_EQ(text("p"), u"<<x>>plain</<x>> &lt;"_s);
    EXPECT_EQ(CaptionMarkup::read(text("a")).text, u"Bo<x> <3"_s);
    // The capital B stays because the search is exact, and the bold tags around the word survive.
    // The inserted "<" is stored as an entity, so reading the caption shows "<x>" as words.
    EXPECT_EQ(text("a"), u"<b>Bo&lt;x></b> &lt;3"_s);
    const CaptionMarkup c = CaptionMarkup::read(text("c"));
    EXPECT_EQ(c.text, u"<x>o<x> & Al"_s);
    // In "<x>o<x> & Al" the positions 0 to 6 come from the first italic run, 7 is the space after
    // the reset, and 11 is the l inside the italic tag. The styles therefore have to move along
    // with the longer text.
    EXPECT_TRUE(c.styleAt(0).italic);
    EXPECT_TRUE(c.styleAt(4).italic);
    EXPECT_FALSE(c.styleAt(7).italic);
    EXPECT_TRUE(c.styleAt(11).italic);
    expectRoundTrip(before, "one step restores every title");
}

// Both p and a contain "Hello", and the caption cannot take a carriage return. The plain title is
// left unchanged as well, since a replace is not applied to only some of its matches.
TEST_F(FindReplaceCaptions, WhatACaptionCannotShowIsRefusedWhole)
{
    open(timeline(u"T"_s, {titled(u"p"_s, 0, u"Hello"_s)}, {caption(u"a"_s, 0, u"<i>Hello</i>"_s)}));
    const Timeline before = now();
    H::replace(context(), u"Hello"_s, u"Hi\rthere"_s, true);
    EXPECT_EQ(now(), before);
    EXPECT_EQ(steps(), 0);
    ASSERT_TRUE(lastStatus());
    EXPECT_EQ(lastStatus()->tone, WorkspaceActionTone::blocked);
    EXPECT_TRUE(lastStatus()->message.contains(u"carriage return"_s)) << lastStatus()->message.toStdString();
    EXPECT_TRUE(closed.isEmpty());

    // A find only in a tag's spelling finds nothing.
    H::replace(context(), u"i>"_s, u"b>"_s, true);
    EXPECT_EQ(now(), before);
    EXPECT_EQ(lastStatus(), (Status{u"No matches for \"i>\"."_s, WorkspaceActionTone::blocked}));
}

} // namespace
} // namespace oryn::test
