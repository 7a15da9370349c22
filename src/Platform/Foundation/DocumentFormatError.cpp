#include "Platform/Foundation/DocumentFormatError.h"

namespace oryn {

QString DocumentFormatError::description() const
{
    if (kind == Kind::newer)
        return QStringLiteral("This %1 was saved by a newer version of ORYN (format %2); this version reads formats "
                              "up to %3. It was left as it is.")
            .arg(what)
            .arg(found)
            .arg(current);
    return QStringLiteral("This %1 could not be brought up to format %2: %3").arg(what).arg(current).arg(reason);
}

} // namespace oryn
