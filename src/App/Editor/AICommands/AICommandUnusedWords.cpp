#include "App/Editor/AICommands/AICommandUnusedWords.h"

#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandNumbers.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace oryn::AICommandUnusedWords {

namespace {

// Grammatical glue and politeness only: a word that could change what a command
// does ("not", "all", "up", "out", "then", "now") is never here, so a command that
// does not read it refuses the request rather than drop it.
// "somewhere" hedges a value ("somewhere between 1 and 2 seconds"): the value's
// own reader judges it.
constexpr std::array<const char*, 38> kFiller = {
    "please", "kindly", "the",  "a",   "an",  "to",    "of",    "for",  "on",  "in",     "at",    "by",       "with",
    "from",   "into",   "onto", "and", "can", "could", "would", "will", "you", "me",     "my",    "i",        "i'd",
    "want",   "like",   "just", "it",  "its", "this",  "that",  "is",   "be",  "thanks", "thank", "somewhere"};

/// What a number's unit makes it, for the values a command takes.
enum class Unit { bare, time, factor, times, percent, decibels, loudness, copies, stars, other };

Unit unitOf(QStringView unit)
{
    static constexpr const char* kTime[] = {
        "s",     "sec", "secs", "second", "seconds", "ms", "msec", "millisecond", "milliseconds",
        "m",     "min", "mins", "minute", "minutes", "h",  "hr",   "hrs",         "hour",
        "hours", "f",   "fr",   "frame",  "frames"};
    if (unit.isEmpty())
        return Unit::bare;
    if (std::any_of(std::begin(kTime), std::end(kTime), [&](const char* t) { return unit == QLatin1String(t); }))
        return Unit::time;
    if (unit == QLatin1String("x") || unit == QStringView(u"\u00D7"))
        return Unit::factor;
    if (unit == QLatin1String("times"))
        return Unit::times;
    if (unit == QLatin1String("%") || unit == QLatin1String("percent"))
        return Unit::percent;
    if (unit == QLatin1String("db") || unit == QLatin1String("decibel") || unit == QLatin1String("decibels"))
        return Unit::decibels;
    if (unit == QLatin1String("lufs") || unit == QLatin1String("lkfs") || unit == QLatin1String("lu"))
        return Unit::loudness;
    if (unit == QLatin1String("copies") || unit == QLatin1String("copy"))
        return Unit::copies;
    if (unit == QLatin1String("star") || unit == QLatin1String("stars"))
        return Unit::stars;
    return Unit::other;
}

/// Whether a value of the kind a command names takes a number with `unit`. A bare
/// number goes to any kind: the command's own reader says when it needs a unit.
bool takes(QStringView kind, Unit unit)
{
    if (unit == Unit::bare)
        return true;
    if (kind == QLatin1String("time"))
        return unit == Unit::time;
    if (kind == QLatin1String("speed"))
        return unit == Unit::factor || unit == Unit::times || unit == Unit::percent;
    if (kind == QLatin1String("volume"))
        return unit == Unit::decibels || unit == Unit::percent;
    if (kind == QLatin1String("loudness"))
        return unit == Unit::loudness || unit == Unit::decibels;
    if (kind == QLatin1String("copies"))
        return unit == Unit::times || unit == Unit::copies || unit == Unit::factor;
    if (kind == QLatin1String("rating"))
        return unit == Unit::stars;
    return false;
}

struct Token {
    QString text;
    /// What the refusal names: the words as written for a clip reference, else `text`.
    QString shown;
    bool number = false;
    /// A number's own unit ("2x", "0:15"); bare when written apart or none.
    Unit unit = Unit::bare;
    qsizetype start = 0;
    qsizetype end = 0;
    /// Index of the value (number group) it belongs to, -1 for a word.
    int value = -1;
    bool used = false;
};

struct Value {
    Unit unit = Unit::bare;
    QList<qsizetype> tokens;
};

bool isJoiner(const QString& word)
{
    return word == QLatin1String("or") || word == QLatin1String("and") || word == QLatin1String("to")
        || word == QLatin1String("through") || word == QLatin1String("-");
}

// Words that carry a value even where a command takes any word: each changes what
// the request asks for, so a command that does not list it leaves it unused.
// ("second" is also a unit, and "end" counts only in "from the end".)
constexpr const char* kValueWords[] = {"or",    "then",     "not",    "don't",  "dont",  "never",    "except",
                                       "minus", "negative", "plus",   "first",  "third", "fourth",   "fifth",
                                       "sixth", "seventh",  "eighth", "ninth",  "tenth", "eleventh", "twelfth",
                                       "last",  "half",     "twice",  "thrice", "once",  "double",   "quarter"};

bool takesAnyWord(const QStringList& own)
{
    return own.contains(QStringLiteral("*"));
}

/// The text the command reads its values from: quoted words and what the command
/// reads itself blanked, numbers as digits, and (for a command that reads them, or
/// takes any word) each clip reference one word, written as typed into `references`.
QString readable(const AICommandReads& reads, const QStringList& own, const AICommandText& text,
                 const Timeline* timeline, QStringList& references)
{
    QString rest = text.keywordsOnly().normalized;
    if (reads.readsItself)
        rest = reads.readsItself(rest, timeline);
    if (!reads.clips && takesAnyWord(own))
        return AICommandGrammarSupport::markedClipReferences(timeline, rest, references);
    if (!reads.clips)
        return AICommandNumbers::withDigits(rest);
    // A clip's name ("the clip called Take 2") is the clip's, not a value: a quoted
    // one ends at its quote (already blanked), an unquoted one runs to the end.
    static const QRegularExpression quotedName(
        QStringLiteral(R"RE(\b(?:that says|saying|called|named)\s*(?:""|\x{201C}\x{201D}))RE"));
    static const QRegularExpression name(QStringLiteral(R"(\b(?:that says|saying|called|named)\b.*$)"));
    rest.replace(quotedName, QStringLiteral(" "));
    rest.remove(name);
    if (takesAnyWord(own))
        return AICommandGrammarSupport::markedClipReferences(timeline, rest, references);
    return timeline ? AICommandGrammarSupport::withoutClipReferences(*timeline, rest)
                    : AICommandGrammarSupport::withoutClipReferences(rest);
}

/// The reference a marked clip reference ("cliprefb") stands for, empty for another word.
QString referenceOf(const QString& word, const QStringList& references)
{
    const qsizetype prefix = qsizetype(qstrlen(AICommandGrammarSupport::kClipReference));
    if (!word.startsWith(QLatin1String(AICommandGrammarSupport::kClipReference)) || word.size() == prefix)
        return {};
    qsizetype index = 0;
    for (const QChar c : QStringView(word).mid(prefix)) {
        if (c < u'a' || c > u'z')
            return {};
        index = index * 26 + (c.unicode() - u'a') + 1;
    }
    return index - 1 < references.size() ? references.at(index - 1) : QString();
}

QList<Token> tokensOf(const QString& readableText)
{
    static const QRegularExpression token(QStringLiteral(
        R"(([+-]?(?:\d+(?:\.\d+)?|\.\d+)(?:e[+-]?\d+)?(?:[:;]\d+(?:\.\d+)?)*)([a-z%\x{00D7}]*)|([a-z][a-z0-9'\x{2019}-]*)|(?<=\s)(-)(?=\s))"));
    QList<Token> tokens;
    for (auto it = token.globalMatch(readableText); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        Token t;
        t.text = m.captured();
        t.start = m.capturedStart();
        t.end = m.capturedEnd();
        t.number = m.capturedStart(1) >= 0;
        if (t.number)
            t.unit = m.captured(1).contains(u':') || m.captured(1).contains(u';') ? Unit::time : unitOf(m.captured(2));
        if (!t.number) {
            t.text.replace(QChar(0x2019), u'\'');
            if (t.text.endsWith(QLatin1String("'s")))
                t.text.chop(2);
            while (t.text.endsWith(u'-') && t.text.size() > 1)
                t.text.chop(1);
        }
        tokens.append(t);
    }
    return tokens;
}

/// Groups numbers with their units into values: "3 seconds", "frame 450",
/// "2 min 10 sec", and "10 or 12 seconds", "2x to 3x" as one value each.
QList<Value> valuesOf(QList<Token>& tokens, bool joinAlternatives)
{
    QList<Value> values;
    const auto unitWordAt = [&](qsizetype i) {
        return i < tokens.size() && !tokens.at(i).number ? unitOf(tokens.at(i).text) : Unit::other;
    };
    const auto isUnitWord = [&](qsizetype i) {
        const Unit u = unitWordAt(i);
        return u != Unit::other && u != Unit::bare;
    };
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const bool framePrefix = !tokens.at(i).number
            && (tokens.at(i).text == QLatin1String("frame") || tokens.at(i).text == QLatin1String("frames"))
            && i + 1 < tokens.size() && tokens.at(i + 1).number && tokens.at(i + 1).unit == Unit::bare
            && !isUnitWord(i + 2);
        if (!tokens.at(i).number && !framePrefix)
            continue;
        Value value;
        // One number with its unit, from `at`; returns the index after it.
        const auto take = [&](qsizetype at) {
            value.tokens.append(at);
            Unit unit = tokens.at(at).unit;
            if (unit == Unit::bare && isUnitWord(at + 1)) {
                unit = unitWordAt(at + 1);
                value.tokens.append(at + 1);
                ++at;
            }
            if (unit != Unit::bare)
                value.unit = unit;
            return at + 1;
        };
        qsizetype next = 0;
        if (framePrefix) {
            value.tokens.append(i);
            value.tokens.append(i + 1);
            value.unit = Unit::time;
            next = i + 2;
        } else {
            next = take(i);
        }
        // "between 1 and 2 seconds": the range is the value's, for its reader to judge.
        if (joinAlternatives && i > 0 && !tokens.at(i - 1).number && tokens.at(i - 1).text == QLatin1String("between"))
            value.tokens.prepend(i - 1);
        for (;;) {
            // "1-2 seconds", "2-3x": a range written with a hyphen.
            if (joinAlternatives && next < tokens.size() && tokens.at(next).number
                && tokens.at(next).text.startsWith(u'-') && tokens.at(next).start == tokens.at(next - 1).end) {
                next = take(next);
            } else if (joinAlternatives && next + 1 < tokens.size() && !tokens.at(next).number
                       && isJoiner(tokens.at(next).text) && tokens.at(next + 1).number) {
                value.tokens.append(next);
                next = take(next + 1);
            } else if (value.unit == Unit::time && next < tokens.size() && tokens.at(next).number
                       && (tokens.at(next).unit == Unit::time || unitWordAt(next + 1) == Unit::time)) {
                next = take(next);
            } else {
                break;
            }
        }
        for (const qsizetype k : value.tokens)
            tokens[k].value = int(values.size());
        values.append(value);
        i = next - 1;
    }
    return values;
}

bool isOwnWord(const QStringList& own, const QString& word)
{
    for (const QString& w : own) {
        if (w == QLatin1String("*") || w == word)
            return true;
        if (w.endsWith(u'*') && word.startsWith(QStringView(w).chopped(1)))
            return true;
    }
    // A slip of the keys in one of the command's own words is that word.
    return std::any_of(own.cbegin(), own.cend(),
                       [&](const QString& w) { return !w.endsWith(u'*') && oneSlipFrom(word, w); });
}

bool isFiller(const QString& word)
{
    return std::any_of(kFiller.begin(), kFiller.end(), [&](const char* f) { return word == QLatin1String(f); });
}

/// One of the words a command that takes any word lists by name.
bool isListed(const QStringList& own, const QString& word)
{
    QStringList listed = own;
    listed.removeAll(QStringLiteral("*"));
    return isOwnWord(listed, word);
}

bool isValueWord(const QString& word)
{
    return std::any_of(std::begin(kValueWords), std::end(kValueWords),
                       [&](const char* v) { return word == QLatin1String(v); });
}

/// A unit a value is counted in ("seconds", "frames", "db", "lufs", "x"), standing
/// without its number.
bool isUnitWord(const QString& word)
{
    const Unit unit = unitOf(word);
    return unit == Unit::time || unit == Unit::decibels || unit == Unit::loudness || unit == Unit::factor
        || unit == Unit::percent;
}

bool usedWord(const AICommandReads& reads, const QStringList& own, const QString& word, const QString& reference)
{
    if (reads.clips && word.startsWith(QLatin1String(AICommandGrammarSupport::kClipReference)))
        return true;
    if (takesAnyWord(own)) {
        // A reference is used where the command lists one of its words ("the music").
        if (!reference.isEmpty()) {
            static const QRegularExpression apart(QStringLiteral(R"([\s-]+)"));
            const QStringList words = reference.split(apart, Qt::SkipEmptyParts);
            return std::any_of(words.begin(), words.end(), [&](const QString& w) { return isListed(own, w); });
        }
        return !(isValueWord(word) || isUnitWord(word)) || isListed(own, word);
    }
    if (isFiller(word) || isOwnWord(own, word))
        return true;
    // "rough-cut", "cross-fade": each part one of its words.
    if (!word.contains(u'-'))
        return false;
    const QStringList parts = word.split(u'-', Qt::SkipEmptyParts);
    return !parts.isEmpty()
        && std::all_of(parts.begin(), parts.end(), [&](const QString& p) { return isFiller(p) || isOwnWord(own, p); });
}

} // namespace

// Whether `typed` is `word` with one slip of the keys: a letter left out, one
/// too many, one wrong, or two swapped ("normlize", "ovr", "voulme"). Only for
/// words of four letters or more, beginning with the same letter, so a short
/// word never stands for another.
bool oneSlipFrom(QStringView typed, QStringView word)
{
    if (word.size() < 4 || typed.size() < 3 || typed.isEmpty() || typed.front() != word.front() || typed == word)
        return false;
    const qsizetype a = typed.size(), b = word.size();
    if (std::abs(a - b) > 1)
        return false;
    qsizetype i = 0;
    while (i < std::min(a, b) && typed[i] == word[i])
        ++i;
    if (a == b) {
        if (typed.mid(i + 1) == word.mid(i + 1))
            return true; // one wrong letter
        return i + 1 < a && typed[i] == word[i + 1] && typed[i + 1] == word[i] && typed.mid(i + 2) == word.mid(i + 2);
    }
    return a < b ? typed.mid(i) == word.mid(i + 1) : typed.mid(i + 1) == word.mid(i);
}

bool takesAnyWord(const AICommandReads& reads)
{
    return reads.words && takesAnyWord(QString::fromLatin1(reads.words).split(u' ', Qt::SkipEmptyParts));
}

std::span<const char* const> fillerWords()
{
    return kFiller;
}

Unused of(const AICommandReads& reads, const AICommandText& text, const Timeline* timeline)
{
    if (!reads.words)
        return {};
    const QStringList own = QString::fromLatin1(reads.words).split(u' ', Qt::SkipEmptyParts);
    const QString kinds = QString::fromLatin1(reads.values);
    const bool anyNumber = kinds == QLatin1String("*");
    const bool anyWord = takesAnyWord(own);
    QStringList references;
    QList<Token> tokens = tokensOf(readable(reads, own, text, timeline, references));
    for (Token& t : tokens) {
        const QString reference = t.number ? QString() : referenceOf(t.text, references);
        t.shown = reference.isEmpty() ? t.text : reference;
    }
    // A command that takes any word reads one value of each kind it names, never
    // an alternative or a range ("3s or 4s" is two values).
    const QList<Value> values = valuesOf(tokens, !anyWord);
    // Each value fills the first of the command's values that takes it.
    QStringList open = anyNumber ? QStringList() : kinds.split(u' ', Qt::SkipEmptyParts);
    QList<bool> valueUsed(values.size(), anyNumber);
    for (qsizetype v = 0; v < values.size() && !anyNumber; ++v)
        for (qsizetype k = 0; k < open.size(); ++k)
            if (takes(open.at(k), values.at(v).unit)) {
                valueUsed[v] = true;
                open.removeAt(k);
                break;
            }
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        const QString reference = t.shown != t.text ? t.shown : QString();
        t.used = t.value >= 0 ? valueUsed.at(t.value) : usedWord(reads, own, t.text, reference);
        // "from the end" counts from the end: a command that takes any word must list "end".
        if (anyWord && t.used && t.text == QLatin1String("end") && i >= 2
            && tokens.at(i - 1).text == QLatin1String("the") && tokens.at(i - 2).text == QLatin1String("from")
            && !isListed(own, t.text))
            t.used = false;
    }
    // Where a command's value should stand ("go to the intro", "fade over a while")
    // and it was given none, its own reader says what it needs.
    if (!anyNumber && !kinds.isEmpty() && open.size() == kinds.split(u' ', Qt::SkipEmptyParts).size()) {
        static constexpr const char* kBeforeValue[] = {"over",  "to",    "at",   "by",    "for", "every",
                                                       "after", "until", "from", "under", "than"};
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            if (tokens.at(i).used || tokens.at(i).value >= 0)
                continue;
            qsizetype before = i - 1;
            while (before >= 0 && !tokens.at(before).number
                   && (tokens.at(before).text == QLatin1String("the") || tokens.at(before).text == QLatin1String("a")
                       || tokens.at(before).text == QLatin1String("an")))
                --before;
            const bool valuePlace = before >= 0 && !tokens.at(before).number
                && std::any_of(std::begin(kBeforeValue), std::end(kBeforeValue),
                               [&](const char* w) { return tokens.at(before).text == QLatin1String(w); });
            for (qsizetype k = i; valuePlace && k < tokens.size() && !tokens.at(k).used && tokens.at(k).value < 0; ++k)
                tokens[k].used = true;
        }
    }
    Unused unused;
    // A command that reads a name, an option or a count of its own may take a number there.
    unused.takesNoNumber = kinds.isEmpty() && !reads.readsItself;
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            unused.parts.append(run);
        run.clear();
    };
    for (const Token& t : tokens) {
        if (t.used) {
            flush();
            continue;
        }
        run += (run.isEmpty() ? QString() : QStringLiteral(" ")) + t.shown;
        ++unused.words;
        if (t.value < 0)
            unused.onlyNumbers = false;
    }
    flush();
    return unused;
}

bool namesClips(const AICommandText& text)
{
    static const QRegularExpression reference(
        QStringLiteral(R"(\b%1)").arg(QLatin1String(AICommandGrammarSupport::kClipReference)));
    QStringList references;
    return readable(AICommandReads{"", "", true}, {}, text, nullptr, references).contains(reference);
}

QString refusal(const QString& title, const Unused& unused)
{
    const QString parts = unused.parts.join(QStringLiteral("\u201D, \u201C")).left(200);
    if (unused.onlyNumbers && unused.takesNoNumber)
        return QStringLiteral(
                   "%1 takes no number, so \u201C%2\u201D would go unused; nothing was changed.") // not a count
            .arg(title, parts);
    return QStringLiteral("%1 could not use \u201C%2\u201D; nothing was changed.").arg(title, parts);
}

} // namespace oryn::AICommandUnusedWords
