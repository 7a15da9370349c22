#pragma once

// Names as a hostile document holds them, and the check that a view shows them as
// data: each carries a bidi override, a Hangul filler, a stack of marks and a line
// break whose second line would pass for the program's own words.

#include <QString>
#include <QStringList>

#include <algorithm>

namespace oryn::test {

/// A name with one of each hostile kind, "Zq<what>…LINE2 <what>".
inline QString hostileName(const QString& what)
{
    return QStringLiteral("Zq") + what + QStringLiteral(u"\u202Edrow\u3164") + QString(8, QChar(0x0301))
        + QStringLiteral("\nLINE2 ") + what;
}

/// The texts of `shown` that show a hostile name as it is, rather than as data.
inline QStringList shownRaw(const QStringList& shown)
{
    QStringList raw;
    for (const QString& run : shown) {
        const bool turned = run.contains(QChar(0x202E)) || run.contains(QChar(0x3164));
        const bool stacked = run.contains(QString(5, QChar(0x0301)));
        // The line after the break, shown as a line of its own.
        const bool ownLine = run.contains(QStringLiteral("LINE2")) && !run.contains(QStringLiteral("\\nLINE2"));
        if (turned || stacked || ownLine)
            raw << run;
    }
    return raw;
}

/// Whether some text of `shown` shows a hostile name at all (escaped or not).
inline bool showsAName(const QStringList& shown)
{
    return std::any_of(shown.cbegin(), shown.cend(),
                       [](const QString& run) { return run.contains(QStringLiteral("Zq")); });
}

} // namespace oryn::test
