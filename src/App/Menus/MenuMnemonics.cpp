/*
 * Picks an access letter for each of a set of sibling menu titles, marks it with an ampersand, and
 * reads such a letter back. Titles are served in list order and earlier ones keep their letters,
 * so reordering the list can change the letters of later titles.
 */
#include "App/Menus/MenuMnemonics.h"

namespace oryn {

namespace {

// Candidate positions of a title in order of preference: word starts first, then the
// other letters and digits.
QList<qsizetype> candidates(const QString& title)
{
    QList<qsizetype> starts;
    QList<qsizetype> rest;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title[i];
        // Only ASCII letters and digits qualify; a title without any gets no mnemonic.
        if (!c.isLetterOrNumber() || c.unicode() > 0x7f)
            continue;
        const bool wordStart = i == 0 || !title[i - 1].isLetterOrNumber();
        (wordStart ? starts : rest).append(i);
    }
    return starts + rest;
}

} // namespace

QStringList withMnemonics(const QStringList& titles, const QSet<QChar>& avoid)
{
    QSet<QChar> used;
    QStringList out;
    out.reserve(titles.size());
    for (const QString& title : titles) {
        const QList<qsizetype> positions = candidates(title);
        qsizetype chosen = -1;
        // The second pass ignores the avoid set, but a letter already used by a sibling is still
        // refused. With nothing to avoid, Cut, Copy and Clear become &Cut, C&opy and C&lear.
        for (const bool honourAvoid : {true, false}) {
            for (qsizetype i : positions) {
                const QChar letter = title[i].toLower();
                if (used.contains(letter) || (honourAvoid && avoid.contains(letter)))
                    continue;
                chosen = i;
                break;
            }
            if (chosen >= 0)
                break;
        }
        QString marked;
        for (qsizetype i = 0; i < title.size(); ++i) {
            if (i == chosen)
                marked += QLatin1Char('&');
            marked += title[i];
            if (title[i] == QLatin1Char('&'))
                marked += QLatin1Char('&');
        }
        if (chosen >= 0)
            used.insert(title[chosen].toLower());
        out.append(marked);
    }
    return out;
}

QChar mnemonicLetter(const QString& titleWithMnemonic)
{
    for (qsizetype i = 0; i + 1 < titleWithMnemonic.size(); ++i) {
        if (titleWithMnemonic[i] != QLatin1Char('&'))
            continue;
        if (titleWithMnemonic[i + 1] == QLatin1Char('&')) {
            // Steps over the second half of a doubled ampersand, so that R&&D &Tools gives t;
            // without it the second one would be read as a marker and give d.
            ++i;
            continue;
        }
        return titleWithMnemonic[i + 1].toLower();
    }
    return {};
}

} // namespace oryn
