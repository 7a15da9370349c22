#include "Core/Engine/Audio/Repair/CleanupFindings.h"

#include "Platform/Foundation/CountText.h"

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
        clipping = QStringLiteral("clipping in ") + CountText::noun(clippedChannels.size(), u"channel") + u' '
            + names.join(QStringLiteral(", "));
    }
    const QString hum = humHz ? QStringLiteral("hum %1 Hz").arg(std::lround(*humHz)) : QStringLiteral("hum none");
    return QStringLiteral("Found: %1 · %2 · %3 · noise floor %4 dBFS")
        .arg(CountText::of(clicks, u"click"), clipping, hum)
        .arg(std::lround(noiseFloorDB));
}

} // namespace oryn
