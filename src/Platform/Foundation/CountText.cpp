#include "Platform/Foundation/CountText.h"

namespace oryn::CountText {

QString noun(qint64 count, QStringView singular, QStringView plural)
{
    if (count == 1 || count == -1)
        return singular.toString();
    return plural.isEmpty() ? singular.toString() + u's' : plural.toString();
}

QString of(qint64 count, QStringView singular, QStringView plural)
{
    return QString::number(count) + u' ' + noun(count, singular, plural);
}

} // namespace oryn::CountText
