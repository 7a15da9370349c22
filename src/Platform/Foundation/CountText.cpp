#include "Platform/Foundation/CountText.h"

namespace oryn::CountText {

namespace {

bool isOne(qint64 count)
{
    return count == 1 || count == -1;
}

bool isVowel(QChar c)
{
    return QStringView(u"aeiouAEIOU").contains(c);
}

/// The regular English plural: "-ies" after a consonant's "y", "-es" after a
/// hissing ending, "-s" otherwise (in the case the noun is written in).
QString regularPlural(QStringView singular)
{
    if (singular.isEmpty())
        return {};
    const bool upper = singular.back().isUpper();
    const auto ending = [upper](QStringView lower) { return upper ? lower.toString().toUpper() : lower.toString(); };
    if (singular.size() >= 2 && singular.back().toLower() == u'y' && !isVowel(singular[singular.size() - 2]))
        return singular.chopped(1).toString() + ending(u"ies");
    if (singular.endsWith(u"s", Qt::CaseInsensitive) || singular.endsWith(u"x", Qt::CaseInsensitive)
        || singular.endsWith(u"z", Qt::CaseInsensitive) || singular.endsWith(u"ch", Qt::CaseInsensitive)
        || singular.endsWith(u"sh", Qt::CaseInsensitive))
        return singular.toString() + ending(u"es");
    return singular.toString() + ending(u"s");
}

} // namespace

QString noun(qint64 count, QStringView singular, QStringView plural)
{
    if (isOne(count))
        return singular.toString();
    return plural.isEmpty() ? regularPlural(singular) : plural.toString();
}

QString of(qint64 count, QStringView singular, QStringView plural)
{
    return QString::number(count) + u' ' + noun(count, singular, plural);
}

QString verb(qint64 count, QStringView one, QStringView other)
{
    return (isOne(count) ? one : other).toString();
}

} // namespace oryn::CountText
