#include "App/PluginSDK/PluginIdentity.h"

#include "Platform/Foundation/ConfusableSkeleton.h"
#include "Platform/Foundation/ShownText.h"

#include <QChar>

namespace oryn::PluginIdentity {

namespace {

// Letters (by category) that draw nothing.
constexpr char32_t kBlankLetters[] = {0x115F, 0x1160, 0x3164, 0xFFA0, 0x2800, 0x180E, 0x034F};

} // namespace

std::optional<QString> invisibleCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        // What no text shown as data may hold (controls, format and bidi
        // characters, separators, unpaired surrogates), and what draws nothing.
        bool invisible = ShownText::isUnshowable(c);
        switch (QChar::category(c)) {
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned: invisible = true; break;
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
    return ConfusableSkeleton::caseless(text);
}

} // namespace oryn::PluginIdentity
