/*
 * Picks the message prefix by the kind of error; a cancel shows no detail.
 */
#include "Core/Engine/Audio/Repair/ORYNAudioRenderError.h"

namespace oryn {

QString ORYNAudioRenderError::description() const
{
    switch (kind) {
    case Kind::sourceUnreadable: return QStringLiteral("Source audio unreadable: ") + detail;
    case Kind::engineSetupFailed: return QStringLiteral("Audio engine setup failed: ") + detail;
    case Kind::renderFailed: return QStringLiteral("Render failed: ") + detail;
    case Kind::writerFailed: return QStringLiteral("Output writer failed: ") + detail;
    case Kind::cancelled: return QStringLiteral("Render cancelled");
    }
    // Reached only if `kind` holds a value outside the enum, for example through a cast.
    return detail;
}

} // namespace oryn
