/*
 * Recognises verbs typed with one slip of the keys, with a fixed table as the dictionary. Two
 * paths share that table and the same slip test. corrections() builds whole lines with one word
 * put right and keeps those the router gives to a command, and offer() phrases them as a question.
 * mended() instead rewrites slipped verbs for one command whose own words are known, and returns a
 * text to read in place of the first.
 */
#include "App/Editor/AICommands/AICommandVerbs.h"

#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AICommandUnusedWords.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace oryn::AICommandVerbs {

namespace {

// Order matters: both searches walk the table from the top, so for one word an earlier verb is
// offered first, and in mended() the first match wins. Verbs may share a row, as the six volume
// verbs from raise to decrease share 48.
constexpr std::array kVerbs = {
    AICommandVerb{"mute", "mute clip 2", 29},
    AICommandVerb{"unmute", "unmute the music", 29},
    AICommandVerb{"silence", "silence the music", 29},
    AICommandVerb{"lock", "lock clip 2", 37},
    AICommandVerb{"unlock", "unlock clip 2", 37},
    AICommandVerb{"delete", "delete clip 2", 50},
    AICommandVerb{"remove", "remove clip 2", 50},
    AICommandVerb{"split", "split clip 2 at 15 seconds", 51},
    AICommandVerb{"blade", "blade clip 2 at 15 seconds", 51},
    AICommandVerb{"trim", "trim clip 2 to 5 seconds", 52},
    AICommandVerb{"shorten", "shorten clip 2 to 5 seconds", 52},
    AICommandVerb{"reverse", "reverse clip 2", 53},
    AICommandVerb{"speed", "speed up clip 2 by 2x", 30},
    AICommandVerb{"duplicate", "duplicate clip 2", 39},
    AICommandVerb{"nudge", "nudge right 2 frames", 27},
    AICommandVerb{"fade", "fade in clip 2", 26},
    AICommandVerb{"raise", "raise the volume of clip 2 by 3 db", 48},
    AICommandVerb{"lower", "lower the volume of clip 2 by 3 db", 48},
    AICommandVerb{"boost", "boost the volume of clip 2 by 3 db", 48},
    AICommandVerb{"reduce", "reduce the volume of clip 2 by 3 db", 48},
    AICommandVerb{"increase", "increase the volume of clip 2 by 3 db", 48},
    AICommandVerb{"decrease", "decrease the volume of clip 2 by 3 db", 48},
    AICommandVerb{"reset", "reset the grade of clip 2", 31},
    AICommandVerb{"clear", "clear the grade of clip 2", 31},
    AICommandVerb{"detach", "detach audio from clip 2", 38},
    AICommandVerb{"select", "select clip 2", 35},
    AICommandVerb{"zoom", "zoom to selection", 28},
    AICommandVerb{"jump", "jump to start", 32},
    AICommandVerb{"describe", "describe the project", 42},
    AICommandVerb{"summarize", "summarize the project", 42},
    AICommandVerb{"tighten", "tighten pacing", 11},
    AICommandVerb{"balance", "balance color of clip 2", 45},
    AICommandVerb{"enhance", "enhance color of clip 2", 20},
    AICommandVerb{"improve", "improve sound of clip 2", 21},
    AICommandVerb{"normalize", "normalize clip 2 to -16 lufs", 25},
};

} // namespace

std::span<const AICommandVerb> table()
{
    return kVerbs;
}

// Puts each verb in the place of each unquoted word it is one slip from. In "mtue clip 2" two
// letters of "mute" are swapped, so "mute clip 2" is put to the router. Results follow the
// position of the word in the line, then the table.
QStringList corrections(const AICommandText& text, const Timeline* timeline, bool hasBeatMarkers)
{
    // Words as typed, with what stands between them kept: the line offered is the
    // user's own with one word spelt right.
    static const QRegularExpression word(QStringLiteral(R"([a-z]+)"));
    const QString& line = text.normalized;
    QStringList found;
    for (auto it = word.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Words in quotes are the user's data, never a verb.
        qsizetype quotes = 0;
        // Straight and curly quotes are counted alike from the start of the line; an odd count
        // means a quotation is still open at this word.
        for (const QChar c : QStringView(line).left(m.capturedStart()))
            quotes += c == u'"' || c == QChar(0x201C) || c == QChar(0x201D);
        if (quotes % 2 != 0)
            continue;
        for (const AICommandVerb& verb : kVerbs) {
            const QString right = QString::fromLatin1(verb.verb);
            if (!AICommandUnusedWords::oneSlipFrom(m.captured(), right))
                continue;
            // The change is made on a copy, so the match offsets stay valid for the next verb.
            const QString fixed = QString(line).replace(m.capturedStart(), m.capturedLength(), right);
            if (found.contains(fixed))
                continue;
            // The line spelt right is a whole request of a command (never a refusal of
            // what no command does yet, nor a window's token).
            const QList<int> takers = AICommandRouter::takingRows(fixed, timeline, hasBeatMarkers);
            // The router answers with row numbers, so the tier is looked up in its rows. One taker
            // of the right tier is enough; a number without a row counts as no command.
            const bool command = std::any_of(takers.cbegin(), takers.cend(), [](int id) {
                for (const AICommandRow& row : AICommandRouter::rows())
                    if (row.id == id)
                        return row.tier == AICommandTier::grammar || row.tier == AICommandTier::workflow;
                return false;
            });
            if (command)
                found.append(fixed);
        }
    }
    return found;
}

AICommandText mended(const AICommandReads& reads, const AICommandText& text)
{
    if (!reads.words)
        return text;
    const QStringList own = QString::fromLatin1(reads.words).split(u' ', Qt::SkipEmptyParts);
    // A word counts only when no letter, digit, underscore, apostrophe or hyphen touches it, so no
    // part of "don't" is tried as a verb.
    static const QRegularExpression word(QStringLiteral(R"((?<![\w'-])[A-Za-z]+(?![\w'-]))"));
    const QString& original = text.command;
    QString command = original;
    // Matches come from the original while edits go into a copy, so shift holds the length gained
    // so far. Mending "lwer" at 0 adds one letter, and a word found at 9 is then replaced at 10.
    qsizetype shift = 0;
    qsizetype quotes = 0;
    qsizetype scanned = 0;
    for (auto it = word.globalMatch(original); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (; scanned < m.capturedStart(); ++scanned) {
            const QChar c = original.at(scanned);
            quotes += c == u'"' || c == QChar(0x201C) || c == QChar(0x201D);
        }
        const QString typed = m.captured().toLower();
        // A word the command already knows stays as typed, even when it is one slip from a verb.
        if (quotes % 2 != 0 || own.contains(typed))
            continue;
        for (const AICommandVerb& verb : kVerbs) {
            const QString right = QString::fromLatin1(verb.verb);
            if (own.contains(right) && AICommandUnusedWords::oneSlipFrom(typed, right)) {
                command.replace(m.capturedStart() + shift, m.capturedLength(), right);
                shift += right.size() - m.capturedLength();
                // A second replacement here would use a length that no longer fits the copy.
                break;
            }
        }
    }
    if (command == original)
        return text;
    // from() is given only the string, so the marker flag and the text as typed are carried over
    // by hand.
    AICommandText fixed = AICommandText::from(command);
    fixed.hasBeatMarkers = text.hasBeatMarkers;
    fixed.asTyped = text.asTyped;
    return fixed;
}

// Expects at least one line. Two read as “a” or “b”, three as “a”, “b” or “c”; later ones are
// dropped, and each is cut at 120 UTF-16 units.
QString offer(const QStringList& corrections)
{
    constexpr qsizetype kShown = 3;
    QStringList quoted;
    for (const QString& c : corrections.mid(0, kShown))
        quoted.append(QStringLiteral("\u201C%1\u201D").arg(c.left(120)));
    const QString options = quoted.size() < 2 ? quoted.value(0)
                                              : QStringList(quoted.mid(0, quoted.size() - 1)).join(QStringLiteral(", "))
            + QStringLiteral(" or ") + quoted.back();
    return QStringLiteral("Did you mean %1? Nothing was changed.").arg(options);
}

} // namespace oryn::AICommandVerbs
