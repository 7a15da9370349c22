/*
 * Capitalises words in one pass: whitespace sets a flag and the next character clears it, even
 * punctuation, so "(ab" stays "(ab".
 */
#include "Core/Models/TextCase.h"

namespace oryn::TextCase {

QString capitalizedWords(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool atWordStart = true;
    for (const QChar c : text) {
        if (c.isSpace()) {
            atWordStart = true;
            result.append(c);
            continue;
        }
        result.append(atWordStart ? c.toUpper() : c.toLower());
        atWordStart = false;
    }
    return result;
}

} // namespace oryn::TextCase
