#include "Platform/Foundation/FileError.h"

namespace oryn {

QString FileError::message() const
{
    if (path.isEmpty())
        return reason;
    return path + QStringLiteral(": ") + reason;
}

} // namespace oryn
