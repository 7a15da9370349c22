/*
 * Collects the case names that static objects mark, then selects cases by them in two ways: a
 * direct test of one name, and a regular expression for the benchmark library. Both must accept
 * the same names, so change them together.
 */
#include "HeadlineSet.h"

#include <algorithm>

namespace oryn::bench {

namespace {

// Built on first use, since the initialisation order of static objects across source files is not
// fixed.
QStringList& marks()
{
    static QStringList names;
    return names;
}

} // namespace

bool headline(std::initializer_list<const char*> cases)
{
    for (const char* c : cases)
        marks().append(QString::fromLatin1(c));
    return true;
}

const QStringList& headlineCases()
{
    return marks();
}

bool inHeadline(const QString& caseName, const QStringList& marked)
{
    // The slash test lets "Key" select "Key/a" but not "Keyboard".
    for (const QString& m : marked)
        if (!m.isEmpty() && caseName.startsWith(m)
            && (caseName.size() == m.size() || caseName.at(m.size()) == QLatin1Char('/')))
            return true;
    return false;
}

QStringList unmatchedMarks(const QStringList& caseNames, const QStringList& marked)
{
    QStringList unmatched;
    for (const QString& m : marked)
        if (std::none_of(caseNames.begin(), caseNames.end(), [&](const QString& c) { return inHeadline(c, {m}); }))
            unmatched << m;
    return unmatched;
}

QString filterLiteral(const QString& text)
{
    static const QString special = QStringLiteral(".[]{}()\\*+?|^$");
    QString out;
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Marks A and B.c give ^(A|B\.c)(/.*)?$.
QString headlineFilter(const QStringList& marked)
{
    QStringList escaped;
    for (const QString& m : marked)
        if (!m.isEmpty())
            escaped << filterLiteral(m);
    // No name at all selects nothing rather than everything.
    if (escaped.isEmpty())
        return QStringLiteral("^$");
    return QStringLiteral("^(%1)(/.*)?$").arg(escaped.join(QLatin1Char('|')));
}

} // namespace oryn::bench
