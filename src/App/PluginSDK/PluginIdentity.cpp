#include "App/PluginSDK/PluginIdentity.h"

#include <QChar>

namespace oryn::PluginIdentity {

namespace {

/// Letters drawn alike in most fonts, by code point, and the Latin letter they pass for.
struct LookAlike {
    char32_t from;
    char to;
};

// Case is folded first, so only small letters appear on the left.
constexpr LookAlike kLookAlikes[] = {
    // Cyrillic
    {0x0430, 'a'},
    {0x0435, 'e'},
    {0x043E, 'o'},
    {0x0440, 'p'},
    {0x0441, 'c'},
    {0x0443, 'y'},
    {0x0445, 'x'},
    {0x0456, 'l'},
    {0x0458, 'j'},
    {0x0455, 's'},
    {0x0501, 'd'},
    {0x04BB, 'h'},
    {0x043A, 'k'},
    {0x043C, 'm'},
    {0x043D, 'h'},
    {0x0442, 't'},
    {0x0432, 'b'},
    {0x051B, 'q'},
    {0x051D, 'w'},
    {0x04CF, 'l'},
    // Greek
    {0x03B1, 'a'},
    {0x03B5, 'e'},
    {0x03BF, 'o'},
    {0x03C1, 'p'},
    {0x03BD, 'v'},
    {0x03B9, 'l'},
    {0x03BA, 'k'},
    {0x03C7, 'x'},
    {0x03C5, 'u'},
    {0x03C4, 't'},
    {0x03B7, 'n'},
    {0x03BC, 'u'},
    {0x03B2, 'b'},
    {0x03B6, 'z'},
    {0x03C9, 'w'},
    // Latin and digits that pass for one another
    {U'0', 'o'},
    {U'1', 'l'},
    {U'i', 'l'},
    {U'|', 'l'},
    {0x0131, 'l'},
};

// Letters (by category) that draw nothing.
constexpr char32_t kBlankLetters[] = {0x115F, 0x1160, 0x3164, 0xFFA0, 0x2800, 0x180E, 0x034F};

} // namespace

std::optional<QString> invisibleCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        bool invisible = false;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            invisible = true; // unpaired
        }
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: invisible = true; break;
        default: break;
        }
        for (const char32_t blank : kBlankLetters)
            invisible = invisible || c == blank;
        if (invisible)
            return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return std::nullopt;
}

QString lookAlikeKey(const QString& text)
{
    const QString folded = text.normalized(QString::NormalizationForm_KC).toCaseFolded().simplified();
    QString key;
    key.reserve(folded.size());
    for (const char32_t c : folded.toUcs4()) {
        char32_t mapped = c;
        for (const LookAlike& pair : kLookAlikes) {
            if (pair.from == c) {
                mapped = char32_t(pair.to);
                break;
            }
        }
        key.append(QString::fromUcs4(&mapped, 1));
    }
    return key;
}

} // namespace oryn::PluginIdentity
