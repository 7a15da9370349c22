#pragma once

#include "Core/Models/Export/SocialPlatform.h"

#include <QColor>
#include <QString>

namespace oryn {

/// One platform's card of the social cut-down panel: whether the timeline already
/// fits the platform's target length.
struct SocialCutdownCard {
    SocialPlatform platform = SocialPlatform::tiktok;
    /// The platform's shown name, which the command ends in.
    QString name;
    QString icon;
    QColor accent;
    QString aspect;
    qint64 targetSeconds = 60;
    /// The current timeline's length in whole seconds.
    qint64 currentSeconds = 0;
    bool fits = true;

    QString buttonLabel() const { return fits ? QStringLiteral("Fits") : QStringLiteral("Generate"); }
    bool operator==(const SocialCutdownCard&) const = default;
};

} // namespace oryn
