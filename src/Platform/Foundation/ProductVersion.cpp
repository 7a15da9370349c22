#include "Platform/Foundation/ProductVersion.h"

namespace oryn {

QString ProductVersion::full()
{
    return QStringLiteral(ORYN_VERSION);
}

QString ProductVersion::text()
{
    return full().section(QLatin1Char('.'), 0, 1);
}

} // namespace oryn
