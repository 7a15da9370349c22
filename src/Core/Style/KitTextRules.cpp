/*
 * Turns plain values into the strings and colours that small widgets show. The functions keep no
 * state, so a result depends on the arguments and, for some colours, on ZODColor. The toast look
 * is chosen by a chain of early returns, where the order of the tests decides which case wins.
 */
#include "Core/Style/KitTextRules.h"

#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/CountText.h"

#include <cmath>

namespace oryn {

QString KitTextRules::toolbarFullTooltip(const QString& tooltip, const std::optional<QString>& disabledReason,
                                         const QString& shortcut)
{
    QString text = tooltip;
    // Tests whether a reason is present, not whether it has text, so an empty reason still adds ":
    // ". With all parts the result reads like "Cut: No clip (C)".
    if (disabledReason)
        text += QStringLiteral(": ") + *disabledReason;
    if (!shortcut.isEmpty())
        text += QStringLiteral(" (") + shortcut + QStringLiteral(")");
    return text;
}

QString KitTextRules::toolbarToggleHelp(const QString& tooltip, bool active)
{
    if (!tooltip.isEmpty())
        return tooltip;
    return active ? QStringLiteral("Hide panel") : QStringLiteral("Show panel");
}

QString KitTextRules::draftSummary(qsizetype operationCount, const QString& title)
{
    return CountText::of(operationCount, u"operation") + QStringLiteral(" · ") + title;
}

QString KitTextRules::trendPercent(double trend)
{
    // Truncation drops the fraction and the output drops the sign: -0.256 gives -25 and then
    // "25%". The direction has to come from trendIsUp().
    const auto p = truncatedInt64(trend * 100.0);
    if (!p)
        return QStringLiteral("—%");
    // |INT64_MIN| does not fit, so print the magnitude from the unsigned value.
    const quint64 magnitude = *p < 0 ? 0ULL - static_cast<quint64>(*p) : static_cast<quint64>(*p);
    return QString::number(magnitude) + QStringLiteral("%");
}

QString KitTextRules::keyframeHelp(bool hasKeyframeAtPlayhead)
{
    return hasKeyframeAtPlayhead ? QStringLiteral("Remove keyframe at playhead")
                                 : QStringLiteral("Add keyframe at playhead");
}

QString KitTextRules::hudFps(double fps)
{
    // Rounds to a whole number, so 59.94 reads "60".
    return QString::asprintf("%.0f", fps);
}
QString KitTextRules::hudMemory(double memoryMB)
{
    return QString::asprintf("%.0f MB", memoryMB);
}

QString KitTextRules::hudAI(double lastAIInferenceMs)
{
    // Zero, negative and NaN times show the dash; a small positive time such as 0.2 still reads "0
    // ms".
    return lastAIInferenceMs > 0 ? QString::asprintf("%.0f ms", lastAIInferenceMs) : QStringLiteral("—");
}

QColor KitTextRules::hudFpsColor(double fps)
{
    // Both limits are exclusive: exactly 50 is a warning and exactly 30 is destructive, as is NaN,
    // which fails both tests. The colour uses the unrounded rate, so 49.6 and 50.4 both read "50"
    // in different colours.
    if (fps > 50)
        return ZODColor::primary();
    if (fps > 30)
        return ZODColor::warning();
    return ZODColor::destructive();
}

// The platform's standard named colours in their dark appearance.
QColor AIResultToastLook::platformRed()
{
    return QColor(255, 69, 58);
}
QColor AIResultToastLook::platformYellow()
{
    return QColor(255, 214, 10);
}
QColor AIResultToastLook::platformGreen()
{
    return QColor(50, 215, 75);
}

AIResultToastLook AIResultToastLook::classify(bool success, qsizetype affectedCount, qsizetype skippedCount)
{
    // Failure is tested first, so the counts don't matter once an edit has failed.
    if (!success)
        return {QStringLiteral("xmark.circle.fill"), platformRed(), ZODColor::borderSubtle()};
    if (affectedCount > 0 && skippedCount > 0)
        return {QStringLiteral("checkmark.circle.fill"), platformYellow(), ZODColor::borderSubtle()};
    if (affectedCount > 0)
        return {QStringLiteral("checkmark.circle.fill"), platformGreen(), ZODColor::borderSubtle()};
    // Reached by a success that affected nothing, even if clips were skipped. Only this case
    // derives its border from the symbol colour.
    const QColor info = ZODColor::literal(0.45, 0.65, 0.95);
    return {QStringLiteral("info.circle.fill"), info, ZODColor::withOpacity(info, 0.45)};
}

} // namespace oryn
