/*
 * Turns one typed command into the forms the router's tests read, then answers phrase, prefix and
 * whole-word questions about them. Everything derives from `command`: `cut` is shortened and
 * trimmed, `normalized` is its lower case, and `words` is split from that. The tests compare
 * case-sensitively, so the phrases passed to them must be lower-case.
 */
#include "App/Editor/AICommands/AICommandText.h"

namespace oryn {

namespace {

QString trimSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// An apostrophe is not among these, so "don't" splits into "don" and "t".
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('%') || c == QLatin1Char(':')
        || c == QLatin1Char('-');
}

QStringList splitWords(const QString& text)
{
    QStringList words;
    QString word;
    const auto flush = [&] {
        // Only trailing marks go: "0:15." gives "0:15", "-16" keeps its sign, and a lone "-"
        // shrinks to nothing and is not added.
        while (word.endsWith(QLatin1Char('.')) || word.endsWith(QLatin1Char('-')) || word.endsWith(QLatin1Char(':')))
            word.chop(1);
        if (!word.isEmpty())
            words.append(word);
        word.clear();
    };
    for (const QChar c : text) {
        if (isWordCharacter(c))
            word.append(c);
        else
            flush();
    }
    // The last word has no separator after it to flush it.
    flush();
    return words;
}

} // namespace

AICommandText AICommandText::from(const QString& command)
{
    AICommandText text;
    text.command = command;
    // Cutting comes before trimming, so leading blanks count towards the tested length.
    text.cut = trimSpacesAndTabs(command.left(kTestedLength));
    text.normalized = text.cut.toLower();
    text.trimmed = trimSpacesAndTabs(command);
    text.words = splitWords(text.normalized);
    return text;
}

AICommandText AICommandText::keywordsOnly() const
{
    AICommandText keys = *this;
    QString blanked;
    blanked.reserve(normalized.size());
    bool quoted = false;
    for (const QChar c : normalized) {
        const bool mark = c == QLatin1Char('"') || c == QChar(0x201C) || c == QChar(0x201D);
        if (mark)
            quoted = !quoted;
        // Quoted characters are dropped, not replaced by spaces, so the two marks end up adjacent,
        // as the quoted-name pattern in AICommandUnusedWords expects. An unclosed quote drops the
        // rest.
        if (mark || !quoted)
            blanked.append(c);
    }
    keys.normalized = blanked;
    keys.words = splitWords(blanked);
    return keys;
}

bool AICommandText::contains(const char* phrase) const
{
    return normalized.contains(QLatin1String(phrase));
}

bool AICommandText::containsAny(std::initializer_list<const char*> phrases) const
{
    for (const char* phrase : phrases)
        if (contains(phrase))
            return true;
    return false;
}

bool AICommandText::startsWith(const char* prefix) const
{
    return normalized.startsWith(QLatin1String(prefix));
}

bool AICommandText::equals(const char* other) const
{
    return normalized == QLatin1String(other);
}

bool AICommandText::hasWord(const char* word) const
{
    return words.contains(QLatin1String(word));
}

bool AICommandText::hasAnyWord(std::initializer_list<const char*> list) const
{
    for (const char* word : list)
        if (hasWord(word))
            return true;
    return false;
}

} // namespace oryn
