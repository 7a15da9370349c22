#include "Core/Engine/Audio/Repair/CleanupFindings.h"

#include <QStringList>

#include <cmath>

namespace oryn {

QString CleanupFindings::summary() const
{
    QString clipping = QStringLiteral("no clipping");
    if (!clippedChannels.isEmpty()) {
        QStringList names;
        for (int c : clippedChannels)
            names.append(QString::number(c));
        clipping = (clippedChannels.size() == 1 ? QStringLiteral("clipping in channel ")
                                                : QStringLiteral("clipping in channels "))
            + names.join(QStringLiteral(", "));
    }
    const QString hum = humHz ? QStringLiteral("hum %1 Hz").arg(std::lround(*humHz)) : QStringLiteral("hum none");
    return QStringLiteral("Found: %1 click%2 · %3 · %4 · noise floor %5 dBFS")
        .arg(clicks)
        .arg(clicks == 1 ? QString() : QStringLiteral("s"))
        .arg(clipping, hum)
        .arg(std::lround(noiseFloorDB));
}

} // namespace oryn
