/*
 * Matches palette rows against a query by testing whether the query's characters occur in the
 * row's text in order, gaps allowed. filtered() compares both sides in lower case, keeps the rows'
 * order and returns them all for a blank query.
 */
#include "Core/Store/Palette/CommandPaletteSearch.h"

#include <QTextBoundaryFinder>

namespace oryn {

namespace {

QList<QString> graphemes(const QString& text)
{
    // Composing first makes a letter plus combining accent equal to the single accented letter.
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QList<QString> clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, composed);
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        if (end > start)
            clusters.append(composed.mid(start, end - start));
        start = end;
    }
    return clusters;
}

} // namespace

QString CommandPaletteSearch::normalizedQuery(const QString& query)
{
    return query.trimmed().toLower();
}

QString CommandPaletteSearch::searchedText(const CommandPaletteItem& item)
{
    return (item.title + QLatin1Char(' ') + item.subtitle + QLatin1Char(' ') + rawValue(item.category)).toLower();
}

bool CommandPaletteSearch::isSubsequence(const QString& needle, const QString& haystack)
{
    const QList<QString> wanted = graphemes(needle);
    if (wanted.isEmpty())
        return true;
    const QList<QString> text = graphemes(haystack);
    qsizetype next = 0;
    for (const QString& cluster : text) {
        // Taking the earliest match never costs a later one, so one pass is enough: "rac" is found
        // in "run ai check". Returning at the last match keeps next in range.
        if (cluster == wanted[next] && ++next == wanted.size())
            return true;
    }
    return false;
}

QList<CommandPaletteItem> CommandPaletteSearch::filtered(const QList<CommandPaletteItem>& items, const QString& query)
{
    const QString q = normalizedQuery(query);
    if (q.isEmpty())
        return items;
    QList<CommandPaletteItem> matching;
    for (const CommandPaletteItem& item : items)
        if (isSubsequence(q, searchedText(item)))
            matching.append(item);
    return matching;
}

} // namespace oryn
