#include "Platform/Foundation/ProductVersion.h"

namespace oryn {

QString ProductVersion::text()
{
    return QStringLiteral(ORYN_VERSION);
}

} // namespace oryn
