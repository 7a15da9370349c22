/*
 * Derives the delivery's file name, tests names against the rules of common file systems and turns
 * FFmpeg's colour names into titles.
 */
#include "Export/DeliveryMeasurements.h"

#include <array>

namespace oryn {

QString DeliveryMeasurements::deliveryFileName() const
{
    if (!hasTimeline || timelineName.isEmpty())
        return {};
    return timelineName + QStringLiteral(".mp4");
}

std::optional<QString> DeliveryMeasurements::fileNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("no name");
    // The first offending character ends the test, so only one problem is reported per name.
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("control character");
        if (QStringView(u"<>:\"/\\|?*").contains(c))
            return QStringLiteral("\u201c%1\u201d not allowed").arg(c);
    }
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return QStringLiteral("ends in a dot or space");
    if (name.startsWith(u' '))
        return QStringLiteral("starts with a space");
    static constexpr std::array<const char16_t*, 22> kReserved{
        u"CON",  u"PRN",  u"AUX",  u"NUL",  u"COM1", u"COM2", u"COM3", u"COM4", u"COM5", u"COM6", u"COM7",
        u"COM8", u"COM9", u"LPT1", u"LPT2", u"LPT3", u"LPT4", u"LPT5", u"LPT6", u"LPT7", u"LPT8", u"LPT9"};
    // Only the part before the first dot counts, in any case: "con.tar.mp4" gives "con" and is
    // refused, while "Console.mp4" passes. Trimming also catches "NUL .mp4".
    const QString stem = name.section(u'.', 0, 0).trimmed();
    for (const char16_t* reserved : kReserved)
        if (stem.compare(QStringView(reserved), Qt::CaseInsensitive) == 0)
            return QStringLiteral("reserved name");
    // Counted in UTF-8 bytes, not characters: 128 letters "é" take 256 bytes and are refused.
    if (name.toUtf8().size() > 255)
        return QStringLiteral("longer than 255 bytes");
    return std::nullopt;
}

QString DeliveryMeasurements::colorSpaceTitle(const QString& ffmpegName)
{
    if (ffmpegName == u"bt709")
        return QStringLiteral("Rec.709");
    if (ffmpegName == u"bt470bg" || ffmpegName == u"smpte170m" || ffmpegName == u"bt601")
        return QStringLiteral("Rec.601");
    // A prefix test, so names such as "bt2020nc" get the same title.
    if (ffmpegName.startsWith(u"bt2020"))
        return QStringLiteral("Rec.2020");
    return ffmpegName;
}

} // namespace oryn
