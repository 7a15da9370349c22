#pragma once

#include <QString>

namespace oryn::WordCase {

/// Every word with its first letter in upper case and the rest in lower case.
inline QString capitalisedWords(const QString& text)
{
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}

} // namespace oryn::WordCase
