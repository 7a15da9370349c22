/*
 * Turns a mix error into one sentence for display, with the cycle's buses joined by arrows: A → B
 * → A.
 */
#include "Core/Engine/Audio/TimelineAudioMixError.h"

namespace oryn {

QString TimelineAudioMixError::description() const
{
    switch (kind) {
    case Kind::sendCycle:
        return QStringLiteral("The buses feed each other in a loop: %1. Remove one of these sends or outputs.")
            .arg(busNames.join(QStringLiteral(" \u2192 ")));
    }
    return {};
}

} // namespace oryn
