// A typed line is offered to every row that claims it, in the table's order, and
// the first whose command uses every word runs; a line no claiming row uses in
// full is refused by the closest one, naming the words it could not use. Swept
// over texts generated from the rows' own word lists, and over requests that
// once reached the wrong row or were refused for a wrong reason.

#include "AICommandPhrasingFixture.h"
#include "AICommandRowPhrasings.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AICommandUnusedWords.h"

#include <QRegularExpression>
#include <QSet>

#include <set>

namespace oryn::test {
namespace {

/// Every plain word of the built-in rows' word lists ("transcri*" as "transcript").
QStringList rowWords()
{
    std::set<QString> words;
    for (const AICommandRow& row : AICommandRouter::rows()) {
        if (row.tier != AICommandTier::grammar || !row.reads.words)
            continue;
        for (QString w : QString::fromLatin1(row.reads.words).split(u' ', Qt::SkipEmptyParts)) {
            if (w == u"*"_s)
                continue;
            if (w.endsWith(u'*'))
                w = w.chopped(1) + u"pt"_s;
            words.insert(w);
        }
    }
    return QStringList(words.begin(), words.end());
}

/// The first word of each row's known text: its verb.
QStringList rowVerbs()
{
    std::set<QString> verbs;
    for (const RowPhrasing& p : kEveryRowsText)
        if (const QStringList words = QString::fromUtf8(p.text).split(u' ', Qt::SkipEmptyParts); !words.isEmpty())
            verbs.insert(words.first().toLower());
    return QStringList(verbs.begin(), verbs.end());
}

class AICommandClaims : public AICommandPhrasingTable {
protected:
    /// Counts a text two rows would take, and a claimed text whose refusal names
    /// anything the text does not hold or the refusing row's own words.
    void sweep(const QString& text, const Timeline& timeline, QStringList& twoTakers, QStringList& untrue)
    {
        const QList<int> claims = AICommandRouter::claimingRows(text);
        if (claims.isEmpty())
            return;
        const AICommandText read = AICommandText::from(text);
        const AICommandRouter::Offer offer = AICommandRouter::offer(claims, read, &timeline, false);
        if (offer.takers.size() > 1) {
            QStringList ids;
            for (const int id : offer.takers)
                ids.append(QString::number(id));
            twoTakers.append(text + u" ("_s + ids.join(u',') + u')');
            return;
        }
        if (!offer.takers.isEmpty())
            return;
        // Refused: the closest row names what it cannot use, each part out of the text.
        static const QRegularExpression quotedPart(u"\u201C([^\u201D]*)\u201D"_s);
        // As the commands read it: lower case, punctuation as spaces, numbers as digits.
        QString plain = read.normalized;
        plain.replace(u'_', u' ');
        plain.remove(u'\'');
        const QString digits = AICommandNumbers::withDigits(plain);
        bool honest = offer.best != AICommandRouter::kNoRow && !offer.refusal.isEmpty();
        for (auto it = quotedPart.globalMatch(offer.refusal); honest && it.hasNext();) {
            const QString part = it.next().captured(1).remove(u'\'');
            honest = text.contains(part, Qt::CaseInsensitive) || plain.contains(part, Qt::CaseInsensitive)
                || digits.contains(part, Qt::CaseInsensitive);
        }
        if (!honest)
            untrue.append(text + u" ["_s + offer.refusal + u']');
    }
};

TEST_F(AICommandClaims, EveryClaimReachesARow)
{
    openTimeline();
    const Timeline timeline = *store().currentTimeline();
    const QStringList words = rowWords();
    ASSERT_GT(words.size(), 100);
    QStringList texts = words;
    for (const QString& a : words)
        for (const QString& b : words)
            texts.append(a + u' ' + b);
    // Each row's own text with every other row's verb before it.
    for (const RowPhrasing& p : kEveryRowsText)
        for (const QString& verb : rowVerbs())
            texts.append(verb + u' ' + QString::fromUtf8(p.text));
    QStringList twoTakers;
    QStringList untrue;
    for (const QString& text : texts)
        sweep(text, timeline, twoTakers, untrue);
    EXPECT_TRUE(twoTakers.isEmpty()) << twoTakers.size() << " texts taken by two rows, such as \""
                                     << twoTakers.mid(0, 12).join(u"\", \""_s).toStdString() << "\"";
    EXPECT_TRUE(untrue.isEmpty()) << untrue.size() << " refusals with a wrong reason, such as \""
                                  << untrue.mid(0, 12).join(u"\", \""_s).toStdString() << "\"";
}

// Requests that reached a row that could not use them while the row written for
// them was never tried, or were refused naming a word the command reads.
TEST_F(AICommandClaims, RequestsReachTheRowWrittenForThem)
{
    const struct {
        const char* typed;
        int row;
        const char* message; ///< empty: the command finishes later
    } cases[] = {
        {"silence the music", 29, "Muted 1 clip: Song."},
        {"silence all audio", 29, "Muted 1 clip: Song."},
        {"normalize everything to negative fourteen LUFS", 25, ""},
        {"normlize the audio to -14 lufs", 25, ""},
        {"duplicate clip 1 one time", 39, "Duplicated 1 clip \u2014 placed after originals: Shot 1."},
        {"fade in clip 2 ovr 10 frames", 26, "Fades applied to 1 clip (10 frames): Shot 2."},
        {"shorten clip 4 to 45 frames", 52, "Trimmed 1 clip to 45 frames (45 frames): Shot 4."},
        {"normalize between minus 18 and minus 20 lufs", 25,
         "\u201Cbetween -18 and -20 lufs\u201D is a range; name one loudness target; nothing was changed."},
        {"trim clip 2 to between 1 and 2 seconds", 52,
         "\u201Cbetween 1 and 2 seconds\u201D is a range; name one time; nothing was changed."},
        {"go to between 5 and 10 seconds", 34,
         "\u201Cbetween 5 and 10 seconds\u201D is a range; name one time; the playhead did not move."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openTimeline();
        session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
        EXPECT_EQ(router.handleAICommand(QString::fromUtf8(c.typed)), c.row);
        const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
        if (!*c.message) {
            EXPECT_FALSE(toast.has_value()) << toast->message.toStdString();
            continue;
        }
        ASSERT_TRUE(toast.has_value());
        EXPECT_EQ(toast->message.toStdString(), std::string(c.message));
    }
}

} // namespace
} // namespace oryn::test
