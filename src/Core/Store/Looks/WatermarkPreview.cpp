#include "Core/Store/Looks/WatermarkPreview.h"

namespace oryn::WatermarkPreview {

QStringList lines(const WatermarkSettings& settings, const QString& timecode)
{
    QStringList out;
    if (settings.type == WatermarkType::timecode) {
        out.append(timecode);
    } else {
        out.append(settings.text);
        if (settings.showTimecode)
            out.append(timecode);
    }
    if (settings.showDate)
        out.append(QString::fromLatin1(kSampleDate));
    return out;
}

QColor colourNamed(const QString& name)
{
    if (name == QLatin1String("black"))
        return Qt::black;
    if (name == QLatin1String("red"))
        return Qt::red;
    if (name == QLatin1String("yellow"))
        return Qt::yellow;
    return Qt::white;
}

QList<QPointF> tileCentres(QSizeF size)
{
    QList<QPointF> out;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            out.append({size.width() / 12 + size.width() * c / 6, size.height() / 12 + size.height() * r / 6});
    return out;
}

} // namespace oryn::WatermarkPreview
