/*
 * Turns a tracking error into fixed, untranslated English text.
 */
#include "Platform/Vision/ObjectTrackingError.h"

namespace oryn {

QString description(ObjectTrackingError error)
{
    switch (error) {
    case ObjectTrackingError::cannotStartHere:
        return QStringLiteral("The object could not be tracked from this frame.");
    }
    // A value outside the enumerators yields a null string.
    return {};
}

} // namespace oryn
