/*
 * Puts an apostrophe before a cell that opens with a formula character and returns any other cell,
 * even an empty one, unchanged.
 */
#include "Export/SpreadsheetCell.h"

namespace oryn {

QString spreadsheetText(QString cell)
{
    if (!cell.isEmpty()) {
        const QChar first = cell.front();
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
            || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
            cell.prepend(QLatin1Char('\''));
    }
    return cell;
}

} // namespace oryn
