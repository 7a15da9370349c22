/*
 * Formats a backend failure as one line for display; the status appears only for server errors, as
 * in "Server 503: m".
 */
#include "Core/Services/BackendError.h"

namespace oryn {

QString BackendError::description() const
{
    switch (kind) {
    case Kind::transport: return QStringLiteral("Transport error: ") + message;
    case Kind::decoding: return QStringLiteral("Decoding error: ") + message;
    case Kind::server: return QStringLiteral("Server ") + QString::number(status) + QStringLiteral(": ") + message;
    }
    return message;
}

} // namespace oryn
