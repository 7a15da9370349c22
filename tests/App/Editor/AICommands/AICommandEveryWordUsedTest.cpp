// A typed request runs only when the command it goes to uses every word and value
// in it: a second value, or a word no part of the command reads, refuses the
// request and names what would have gone unused. Swept over every router row
// whose words are checked, from the texts each row is known to take.

#include "AI/Inspector/AIInspectorTabModel.h"
#include "AICommandPhrasingFixture.h"
#include "AICommandRowPhrasings.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AICommandUnusedWords.h"

#include <set>
#include <span>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

/// Every known text of each row whose words are checked one by one (a row that
/// takes any word, such as a name, is swept by the workflow words test).
QList<RowPhrasing> checkedTexts()
{
    QList<RowPhrasing> texts;
    for (const std::span<const RowPhrasing> list :
         {std::span<const RowPhrasing>(kEveryRowsText), std::span<const RowPhrasing>(kMoreRowTexts)})
        for (const RowPhrasing& p : list) {
            const AICommandReads& reads = routerRow(p.row).reads;
            if (p.row != AICommandRouter::kFreeTextRow && reads.words && !AICommandUnusedWords::takesAnyWord(reads))
                texts.append(p);
        }
    return texts;
}

/// Texts a row claims although it cannot use all of them: the router refuses them, naming what is left.
const QHash<QString, QString> kClaimedButNotUsed{{u"remove the grade after 10s"_s, u"after 10s"_s}};

QStringList unusedIn(const AICommandReads& reads, const QString& text, const Timeline& timeline)
{
    return AICommandUnusedWords::of(reads, AICommandText::from(text), &timeline).parts;
}

TEST_F(AICommandPhrasingTable, EveryTextARowIsKnownToTakeUsesEveryWordAndAFillerChangesNothing)
{
    openTimeline();
    const Timeline timeline = *store().currentTimeline();
    const QList<RowPhrasing> texts = checkedTexts();
    std::set<int> rowsSeen;
    for (const RowPhrasing& p : texts) {
        const QString text = QString::fromUtf8(p.text);
        SCOPED_TRACE(p.text);
        const AICommandReads& reads = routerRow(p.row).reads;
        rowsSeen.insert(p.row);
        const QStringList expected =
            kClaimedButNotUsed.contains(text) ? QStringList{kClaimedButNotUsed.value(text)} : QStringList();
        EXPECT_EQ(unusedIn(reads, text, timeline), expected);
        for (const char* around : {"please {}", "can you {} please", "could you just {} for me", "i want to {}"}) {
            QString wrapped = QString::fromLatin1(around);
            wrapped.replace(u"{}"_s, text);
            EXPECT_EQ(unusedIn(reads, wrapped, timeline), expected) << wrapped.toStdString();
        }
    }
    // Every row whose words are checked has a text here.
    for (const AICommandRow& row : AICommandRouter::rows()) {
        if (row.reads.words && !AICommandUnusedWords::takesAnyWord(row.reads) && row.tier == AICommandTier::grammar) {
            EXPECT_TRUE(rowsSeen.count(row.id)) << "row " << row.id << " (" << row.title << ") has no text";
        }
    }
}

// The texts the editor's own controls send (the inspector's tiles and quick
// commands, the colour match buttons) are used in full by the row that takes them.
TEST_F(AICommandPhrasingTable, EveryTextTheEditorsControlsSendUsesEveryWord)
{
    openTimeline();
    const Timeline timeline = *store().currentTimeline();
    QStringList sent{u"sample color match"_s, u"apply color match"_s};
    for (const AIInspectorActionTile& tile : AIInspectorTabModel::actionTiles())
        sent << QString::fromUtf8(tile.prefix) + (tile.appendsClipID ? u"c2"_s : QString());
    for (const auto commands :
         {AIInspectorTabModel::primaryQuickCommands(), AIInspectorTabModel::secondaryQuickCommands()})
        for (const AIQuickCommand& q : commands)
            sent << QString::fromUtf8(q.command);
    for (const QString& text : sent) {
        const QList<int> claims = AICommandRouter::claimingRows(text);
        if (claims.size() != 1)
            continue;
        EXPECT_EQ(unusedIn(routerRow(claims.first()).reads, text, timeline), QStringList()) << text.toStdString();
    }
}

// A word no part of the command reads, and a value of a kind it does not take,
// are named in the refusal, and the request changes nothing.
TEST_F(AICommandPhrasingTable, AWordOrValueTheCommandCannotUseRefusesTheRequestNamingIt)
{
    const struct {
        const char* kind;
        const char* typed;
        const char* shown;
    } values[] = {{"time", "for 3 seconds", "3 seconds"},
                  {"speed", "at 3x", "3x"},
                  {"volume", "by 4 dB", "4 db"},
                  {"rating", "with 2 stars", "2 stars"}};
    QList<PhrasingRow> rows;
    for (const RowPhrasing& p : checkedTexts()) {
        const AICommandRow& row = routerRow(p.row);
        const QString title = QString::fromLatin1(row.title);
        const QString text = QString::fromUtf8(p.text);
        if (kClaimedButNotUsed.contains(text))
            continue;
        // The claim stays with the row, so the refusal is its own.
        if (AICommandRouter::claimingRows(text + u" sideways"_s) == QList<int>{p.row})
            rows.append({text + u" sideways"_s,
                         false,
                         title,
                         title + u" could not use \u201Csideways\u201D; nothing was changed."_s,
                         {},
                         {}});
        const QStringList kinds = QString::fromLatin1(row.reads.values).split(u' ', Qt::SkipEmptyParts);
        for (const auto& v : values) {
            if (kinds.contains(QString::fromLatin1(v.kind))
                || (QByteArrayView(v.kind) == "volume" && kinds.contains(u"loudness"_s)))
                continue;
            const QString typed = text + u' ' + QString::fromLatin1(v.typed);
            if (AICommandRouter::claimingRows(typed) != QList<int>{p.row})
                continue;
            rows.append({typed,
                         false,
                         title,
                         kinds.isEmpty() ? title + u" takes no number, so \u201C"_s + QString::fromLatin1(v.shown)
                                 + u"\u201D would go unused; nothing was changed."_s
                                         : title + u" could not use \u201C"_s + QString::fromLatin1(v.shown)
                                 + u"\u201D; nothing was changed."_s,
                         {},
                         {}});
            break;
        }
    }
    // A one-value command given a second value, and words that carry no value.
    appendRefusals(
        rows,
        {
            {"set clip 2 to 2x speed for 3 seconds", "Speed",
             "Speed could not use \u201C3 seconds\u201D; nothing was changed."},
            {"set clip 2 to 2x speed and 3x", "Speed", "Speed could not use \u201C3x\u201D; nothing was changed."},
            {"trim clip 2 to 2 seconds at 3x", "Trim", "Trim could not use \u201C3x\u201D; nothing was changed."},
            {"fade in clip 2 over 10 frames for 2 seconds", "Fades",
             "Fades could not use \u201C2 seconds\u201D; nothing was changed."},
            {"lower the volume of clip 2 by 3 dB for 2 seconds", "Volume",
             "Volume could not use \u201C2 seconds\u201D; nothing was changed."},
            {"don't mute clip 2", "Mute", "Mute could not use \u201Cdon't\u201D; nothing was changed."},
            {"lock clip 3 or clip 4", "Lock", "Lock could not use \u201Cor\u201D; nothing was changed."},
            {"mute every clip except the music", "Mute",
             "Mute could not use \u201Cevery\u201D, \u201Cexcept\u201D; nothing was changed."},
            {"delete clip 2 tomorrow", "Delete", "Delete could not use \u201Ctomorrow\u201D; nothing was changed."},
            {"set clip 2 to 2x speed gradually", "Speed",
             "Speed could not use \u201Cgradually\u201D; nothing was changed."},
            {"go to start of clip 3", "Go to Start",
             "Go to Start could not use \u201Cclip 3\u201D; nothing was changed."},
            {"split the second clip at 15 seconds from the end", "Split",
             "Split could not use \u201Cend\u201D; nothing was changed."},
        });
    runRows(rows);
}

// The filler list is small and harmless: each of its words leaves a request as
// it was, and no word that could change what a command does is on it.
TEST(AICommandUnusedWords, FillerWordsAreGlueAndNeverAWordThatChangesTheRequest)
{
    const QStringList filler = [] {
        QStringList words;
        for (const char* w : AICommandUnusedWords::fillerWords())
            words << QString::fromLatin1(w);
        return words;
    }();
    for (const char* meaningful :
         {"not", "no",    "don't", "never",  "all",   "every", "each", "except",  "only",  "but",
          "or",  "then",  "now",   "later",  "again", "twice", "half", "up",      "down",  "out",
          "off", "left",  "right", "before", "after", "under", "over", "between", "first", "last",
          "end", "start", "until", "more",   "less",  "undo",  "keep"})
        EXPECT_FALSE(filler.contains(QString::fromLatin1(meaningful))) << meaningful;
    AICommandReads mute{"mute clip", "", true};
    for (const QString& f : filler)
        EXPECT_TRUE(
            AICommandUnusedWords::of(mute, AICommandText::from(u"mute "_s + f + u" clip 2"_s), nullptr).parts.isEmpty())
            << f.toStdString();
}

} // namespace
} // namespace oryn
