#include "Core/Store/Inspector/VideoInspectorCommands.h"

#include <cmath>

namespace oryn::VideoInspectorCommands {

namespace {

std::optional<QString> prefixed(const QString& prefix, const std::optional<QString>& number)
{
    if (!number)
        return std::nullopt;
    return prefix + *number;
}

QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

std::optional<QString> wholeNumber(double value)
{
    // 2^63 is the first double a 64-bit integer cannot hold.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(value) || std::abs(value) >= limit)
        return std::nullopt;
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

std::optional<QString> percent(double fraction)
{
    return wholeNumber(fraction * 100.0);
}

QString stabilize(bool on)
{
    return on ? QStringLiteral("stabilize") : QStringLiteral("stabilize off");
}

QString rollingShutter(bool on)
{
    return on ? QStringLiteral("rolling shutter correct") : QStringLiteral("rolling shutter off");
}

QString subjectReframe()
{
    return QStringLiteral("subject reframe");
}

std::optional<QString> reduceNoise(bool on, double strength)
{
    return on ? reduceNoiseStrength(strength) : std::optional(QStringLiteral("reduce noise off"));
}

std::optional<QString> reduceNoiseStrength(double strength)
{
    return prefixed(QStringLiteral("reduce noise strength:"), percent(strength));
}

std::optional<QString> reduceNoiseSharpness(double sharpness)
{
    return prefixed(QStringLiteral("reduce noise sharpness:"), percent(sharpness));
}

std::optional<QString> sharpen(bool on, double edges)
{
    return on ? sharpenEdges(edges) : std::optional(QStringLiteral("sharpen off"));
}

std::optional<QString> sharpenEdges(double edges)
{
    return prefixed(QStringLiteral("sharpen edges:"), percent(edges));
}

std::optional<QString> tapeRestore(double denoise, bool trackingFix, bool chromaRestore, double sharpen)
{
    const std::optional<QString> d = wholeNumber(denoise);
    const std::optional<QString> s = wholeNumber(sharpen);
    if (!d || !s)
        return std::nullopt;
    return QStringLiteral("tape restore denoise:") + *d + QStringLiteral(" tracking:") + flag(trackingFix)
        + QStringLiteral(" chroma:") + flag(chromaRestore) + QStringLiteral(" sharpen:") + *s;
}

QString upscale(const QString& resolution, const QString& aspect)
{
    return QStringLiteral("upscale resolution:") + resolution + QStringLiteral(" aspect:") + aspect;
}

} // namespace oryn::VideoInspectorCommands
