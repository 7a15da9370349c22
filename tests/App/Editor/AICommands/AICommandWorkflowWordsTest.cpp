// The workflow's phrases stand anywhere in a request, and the commands that read a
// name take any word: neither may drop a word that carries a value. Each case is
// made from the router's own rows: every workflow row's request with a number, a
// stray "or", a second value, a clip or a role beside it; every name-reading
// command's request the same way; and every built-in request with a word of a
// workflow phrase added, which must stay the built-in command's and be refused.

#include "AI/Inspector/AIInspectorTabModel.h"
#include "AICommandPhrasingFixture.h"
#include "AICommandRowPhrasings.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AICommandUnusedWords.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/AICommands/InHouseWorkflowRow.h"
#include "Core/Store/Inspector/VideoInspectorCommands.h"

#include <set>
#include <span>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

QString normalized(const QString& typed)
{
    return AICommandText::from(typed).normalized;
}

QStringList unusedIn(const AICommandReads& reads, const QString& text, const Timeline& timeline)
{
    return AICommandUnusedWords::of(reads, AICommandText::from(text), &timeline).parts;
}

/// What may stand beside a request, and what the refusal names of it.
struct Extra {
    const char* typed;
    const char* named;
    /// A number alone: only a command that takes no number must refuse it.
    bool bareNumber = false;
    /// A clip or a role: a command that reads it (or lists the role) uses it.
    const char* role = nullptr;
    bool clip = false;
};

const Extra kExtras[] = {
    {" by 7", "7", true},
    {" with 7 stars", "7 stars"},
    {" or something else", "or"},
    {" and then 2 seconds", "then 2 seconds"},
    {" for the third clip from the end", "third clip from the end", false, nullptr, true},
    {" on clip 4", "clip 4", false, nullptr, true},
    {" for the music", "the music", false, "music", true},
    {" but not now", "not"},
    {" in seconds", "seconds"},
};

bool listsWord(const AICommandReads& reads, const char* word)
{
    return QString::fromLatin1(reads.words).split(u' ').contains(QString::fromLatin1(word));
}

/// Whether `extra` is what the command reads by a reader of its own (a name that runs to the end).
bool readItself(const AICommandReads& reads, const QString& typed, const Extra& extra, const Timeline& timeline)
{
    if (!reads.readsItself)
        return false;
    const QString last = QString::fromLatin1(extra.named).split(u' ').last();
    return !reads.readsItself(normalized(typed), &timeline).contains(last);
}

QString refusalOf(const QString& title, const AICommandReads& reads, const Extra& extra)
{
    const QString named = QString::fromLatin1(extra.named);
    const bool number = named.front().isDigit();
    if (number && QByteArrayView(reads.values).isEmpty() && !reads.readsItself)
        return title + u" takes no number, so \u201C"_s + named + u"\u201D would go unused; nothing was changed."_s;
    return title + u" could not use \u201C"_s + named + u"\u201D; nothing was changed."_s;
}

/// Whether the row needs the timeline's beat markers to take its request.
bool needsBeats(const InHouseWorkflowRow& row)
{
    return InHouseWorkflowRouter::rowFor(normalized(QString::fromUtf8(row.sample)), false) != &row;
}

TEST_F(AICommandPhrasingTable, EveryWorkflowRequestUsesItsValuesAndRefusesAnyOtherNamingIt)
{
    openTimeline();
    const Timeline timeline = *store().currentTimeline();
    QList<PhrasingRow> refused;
    for (const InHouseWorkflowRow& row : InHouseWorkflowRouter::rows()) {
        const QString sample = QString::fromUtf8(row.sample);
        SCOPED_TRACE(row.sample);
        const bool beats = needsBeats(row);
        ASSERT_EQ(InHouseWorkflowRouter::rowFor(normalized(sample), beats), &row) << "its request is its own";
        EXPECT_TRUE(AICommandUnusedWords::takesAnyWord(row.reads));
        EXPECT_EQ(unusedIn(row.reads, sample, timeline), QStringList());
        for (const char* around : {"please {}", "can you {} for me", "i'd like to {} thanks"}) {
            const QString wrapped = QString::fromLatin1(around).replace(u"{}"_s, sample);
            if (const InHouseWorkflowRow* taker = InHouseWorkflowRouter::rowFor(normalized(wrapped), beats)) {
                EXPECT_EQ(unusedIn(taker->reads, wrapped, timeline), QStringList()) << wrapped.toStdString();
            }
        }
        for (const Extra& extra : kExtras) {
            const QString typed = sample + QString::fromLatin1(extra.typed);
            SCOPED_TRACE(typed.toStdString());
            const InHouseWorkflowRow* taker = InHouseWorkflowRouter::rowFor(normalized(typed), beats);
            ASSERT_NE(taker, nullptr);
            if (extra.bareNumber && !QByteArrayView(taker->reads.values).isEmpty())
                continue;
            const bool used = readItself(taker->reads, typed, extra, timeline) || (extra.clip && taker->reads.clips)
                || (extra.role && listsWord(taker->reads, extra.role));
            EXPECT_EQ(unusedIn(taker->reads, typed, timeline),
                      used ? QStringList() : QStringList{QString::fromLatin1(extra.named)});
            // Through the router: refused with the row's name, nothing changed.
            const bool oneRequest = AICommandRouter::requestsIn(typed).isEmpty();
            if (!used && !beats && oneRequest
                && AICommandRouter::claimingRows(typed) == QList<int>{AICommandRouter::kInHouseRow}) {
                const QString title = QString::fromUtf8(taker->title);
                refused.append({typed, false, title, refusalOf(title, taker->reads, extra), {}, {}});
            }
        }
    }
    // The offset is a whole number of frames: one in another unit, or with a
    // fraction, would otherwise move the sound by the wrong amount or not at all.
    appendRefusals(
        refused,
        {
            {"sync audio offset 3 seconds", "Sync Offset",
             "Sync Offset could not use \u201Cseconds\u201D; nothing was changed."},
            {"sync audio offset 2.5", "Sync Offset", "Sync Offset could not use \u201C2.5\u201D; nothing was changed."},
            {"freeze frame 3s or 4s", "Freeze Frame",
             "Freeze Frame could not use \u201Cor 4s\u201D; nothing was changed."},
            {"duck the music by 6 dB", "Duck Music",
             "Duck Music takes no number, so \u201C6 db\u201D would go unused; nothing was changed."},
        });
    runRows(refused);
}

// The texts the editor's own controls send that the workflow takes are used in
// full by the workflow's row that takes them.
TEST_F(AICommandPhrasingTable, EveryWorkflowTextTheEditorsControlsSendUsesEveryValue)
{
    openTimeline();
    const Timeline timeline = *store().currentTimeline();
    QStringList sent;
    for (const AIInspectorActionTile& tile : AIInspectorTabModel::actionTiles())
        sent << QString::fromUtf8(tile.prefix) + (tile.appendsClipID ? u"c2"_s : QString());
    for (const auto commands :
         {AIInspectorTabModel::primaryQuickCommands(), AIInspectorTabModel::secondaryQuickCommands()})
        for (const AIQuickCommand& q : commands)
            sent << QString::fromUtf8(q.command);
    for (const AILegacyBundle& bundle : AIInspectorTabModel::legacyBundles())
        sent << QString::fromUtf8(bundle.restore) << QString::fromUtf8(bundle.upscale);
    // The video tab's controls, at the ends and the middle of their ranges.
    for (const double v : {0.0, 0.37, 1.0}) {
        for (const bool on : {true, false}) {
            sent << VideoInspectorCommands::stabilize(on);
            for (const std::optional<QString>& c :
                 {VideoInspectorCommands::reduceNoise(on, v), VideoInspectorCommands::sharpen(on, v),
                  VideoInspectorCommands::tapeRestore(v * 100, on, !on, v * 100)})
                if (c)
                    sent << *c;
        }
        for (const std::optional<QString>& c :
             {VideoInspectorCommands::reduceNoiseStrength(v), VideoInspectorCommands::reduceNoiseSharpness(v),
              VideoInspectorCommands::sharpenEdges(v)})
            if (c)
                sent << *c;
    }
    sent << VideoInspectorCommands::upscale(u"4K"_s, u"9:16"_s)
         << VideoInspectorCommands::upscale(u"720p"_s, u"original"_s);
    int swept = 0;
    for (const QString& text : sent) {
        if (AICommandRouter::claimingRows(text) != QList<int>{AICommandRouter::kInHouseRow})
            continue;
        const InHouseWorkflowRow* row = InHouseWorkflowRouter::rowFor(normalized(text), false);
        ASSERT_NE(row, nullptr) << text.toStdString();
        EXPECT_EQ(unusedIn(row->reads, text, timeline), QStringList()) << text.toStdString();
        ++swept;
    }
    EXPECT_GT(swept, 0);
}

// The commands that read a name take its words as they come, and every other
// word that carries a value must still be theirs.
TEST_F(AICommandPhrasingTable, ACommandThatReadsANameRefusesAValueBesideItNamingIt)
{
    openTimeline();
    const Timeline timeline = *store().currentTimeline();
    QList<PhrasingRow> refused;
    std::set<int> swept;
    for (const std::span<const RowPhrasing> list :
         {std::span<const RowPhrasing>(kEveryRowsText), std::span<const RowPhrasing>(kMoreRowTexts)})
        for (const RowPhrasing& p : list) {
            const AICommandRow& row = routerRow(p.row);
            if (row.tier != AICommandTier::grammar || !AICommandUnusedWords::takesAnyWord(row.reads))
                continue;
            swept.insert(p.row);
            const QString text = QString::fromUtf8(p.text);
            EXPECT_EQ(unusedIn(row.reads, text, timeline), QStringList()) << p.text;
            for (const Extra& extra : kExtras) {
                const QString typed = text + QString::fromLatin1(extra.typed);
                SCOPED_TRACE(typed.toStdString());
                if (AICommandRouter::claimingRows(typed) != QList<int>{p.row}
                    || (extra.bareNumber && !QByteArrayView(row.reads.values).isEmpty()))
                    continue;
                const bool used = readItself(row.reads, typed, extra, timeline) || (extra.clip && row.reads.clips)
                    || (extra.role && listsWord(row.reads, extra.role));
                EXPECT_EQ(unusedIn(row.reads, typed, timeline),
                          used ? QStringList() : QStringList{QString::fromLatin1(extra.named)});
                if (!used && AICommandRouter::requestsIn(typed).isEmpty()) {
                    const QString title = QString::fromLatin1(row.title);
                    refused.append({typed, false, title, refusalOf(title, row.reads, extra), {}, {}});
                }
            }
        }
    // Select by Role, Select Clip and the panel rows each have a request here.
    for (const AICommandRow& row : AICommandRouter::rows())
        if (row.tier == AICommandTier::grammar && AICommandUnusedWords::takesAnyWord(row.reads)) {
            EXPECT_TRUE(swept.count(row.id)) << row.title;
        }
    // A name in quotes ends at its quote; the words around it are read as any others.
    appendRefusals(
        refused,
        {
            {"select clip 'Shot' 3", "Select Clip", "Select Clip could not use \u201C3\u201D; nothing was changed."},
            {"select clip 'Shot' or 'Song'", "Select Clip",
             "Select Clip could not use \u201Cor\u201D; nothing was changed."},
            {"select all music 2", "Select by Role",
             "Select by Role takes no number, so \u201C2\u201D would go unused; nothing was changed."},
            {"select all music or dialogue", "Select by Role",
             "Select by Role could not use \u201Cor\u201D; nothing was changed."},
            {"select every clip but the last", "Select by Role",
             "Select by Role could not use \u201Clast\u201D; nothing was changed."},
        });
    runRows(refused);
    // Without quotes every word after "select" is the name, as typed.
    openTimeline();
    session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
    router.handleAICommand(u"select Shot 3 or 4"_s);
    ASSERT_TRUE(session->windowState().aiToastResult.has_value());
    EXPECT_EQ(session->windowState().aiToastResult->message, u"No clips found matching \"shot 3 or 4\"."_s);
}

// A word of a workflow phrase inside a request that a built-in command uses in
// every other word: the built-in command keeps the request and refuses the word,
// rather than the workflow's command taking the line and dropping the rest.
TEST_F(AICommandPhrasingTable, AWorkflowWordInsideABuiltInRequestLeavesItWithTheBuiltInCommand)
{
    openTimeline();
    const Timeline timeline = *store().currentTimeline();
    // The workflow's one-word phrases, from its rows.
    QStringList words;
    for (const InHouseWorkflowRow& row : InHouseWorkflowRouter::rows()) {
        const QString sample = QString::fromUtf8(row.sample);
        if (!sample.contains(u' ') && !needsBeats(row))
            words << sample;
    }
    words << u"smoothly"_s;
    ASSERT_GE(words.size(), 5);
    QList<PhrasingRow> refused;
    int swept = 0;
    for (const RowPhrasing& p : kEveryRowsText) {
        const AICommandRow& row = routerRow(p.row);
        if (row.tier != AICommandTier::grammar || !row.reads.words || AICommandUnusedWords::takesAnyWord(row.reads))
            continue;
        const QString text = QString::fromUtf8(p.text);
        if (!unusedIn(row.reads, text, timeline).isEmpty())
            continue;
        for (const QString& word : words) {
            const QString typed = text + u' ' + word;
            SCOPED_TRACE(typed.toStdString());
            if (!row.matches(AICommandText::from(typed).keywordsOnly()) || row.reads.words == nullptr
                || unusedIn(row.reads, typed, timeline) != QStringList{word})
                continue;
            EXPECT_EQ(AICommandRouter::claimingRows(typed), QList<int>{p.row});
            ++swept;
            if (word == u"smoothly"_s && AICommandRouter::requestsIn(typed).isEmpty()) {
                const QString title = QString::fromLatin1(row.title);
                refused.append({typed,
                                false,
                                title,
                                title + u" could not use \u201C"_s + word + u"\u201D; nothing was changed."_s,
                                {},
                                {}});
            }
        }
    }
    EXPECT_GT(swept, 0);
    appendRefusals(refused,
                   {
                       {"set clip 2 to 2x speed smoothly", "Speed",
                        "Speed could not use \u201Csmoothly\u201D; nothing was changed."},
                   });
    runRows(refused);
    // The workflow's own requests stay there, its phrase among other words.
    for (const char* typed : {"clean audio", "stabilize the shaky clips smoothly", "normalize audio levels"})
        EXPECT_EQ(AICommandRouter::claimingRows(QString::fromUtf8(typed)), QList<int>{AICommandRouter::kInHouseRow})
            << typed;
}

} // namespace
} // namespace oryn
