/*
 * Converts between the texts of the clip property sheets and the frame counts, percentages and
 * speeds behind them. The parsers work on the typed draft, leave reading the digits to CNumberText
 * and answer with an empty optional, or the caller's fallback, when no usable number results. The
 * writers share wholeSigned(), which is where a double becomes an integer. No function keeps
 * state, so a sheet and its apply handler get the same answer for the same draft and rate.
 */
#include "App/Editor/ClipPropertyDrafts.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/CNumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace oryn {
namespace ClipPropertyDrafts {

namespace {

// Just below 2^63: every double under it truncates into a qint64.
constexpr double kWholeLimit = 9.2e18;

using CNumberText::signedInteger;

// Computes a * b + c in 64 bits. Use out only when this returns true: after an overflow it may be
// unset or wrapped.
bool mulAdd(qint64 a, qint64 b, qint64 c, qint64& out)
{
    qint64 product = 0;
    return !__builtin_mul_overflow(a, b, &product) && !__builtin_add_overflow(product, c, &out);
}

} // namespace

std::optional<double> cNumber(QStringView text)
{
    return CNumberText::cNumber(text);
}

QString durationText(qint64 frames, double frameRate)
{
    return Timecode::readout(frames, frameRate, u"m:ss:ff");
}

std::optional<qint64> parseDuration(const QString& draft, double frameRate, qint64 current)
{
    // Read with the same frames per second the duration is shown with.
    const qint64 perSecond = Timecode::editorRate(frameRate).timecodeBase();
    qsizetype from = 0;
    qsizetype to = draft.size();
    const auto blank = [&draft](qsizetype i) { return draft[i] == u' ' || draft[i] == u'\t'; };
    while (from < to && blank(from))
        ++from;
    while (to > from && blank(to - 1))
        --to;
    const QList<QStringView> parts = QStringView(draft).mid(from, to - from).split(u':');
    const auto part = [&parts](int i) { return signedInteger(parts[i]).value_or(0); };
    qint64 result = 0;
    if (parts.size() == 3) {
        // Minutes fold into seconds before frames: with 25 frames per second, "1:02:10" gives 1 *
        // 60 + 2 = 62 seconds, then 62 * 25 + 10 = 1560 frames.
        qint64 seconds = 0;
        if (!mulAdd(part(0), 60, part(1), seconds) || !mulAdd(seconds, perSecond, part(2), result))
            return std::nullopt;
        return result;
    }
    if (parts.size() == 2) {
        if (!mulAdd(part(0), perSecond, part(1), result))
            return std::nullopt;
        return result;
    }
    // One part, or four and more, ends here; a text that is no integer keeps the current length,
    // so the caller sees no change.
    return signedInteger(draft).value_or(current);
}

std::optional<QString> durationRefusal(const QString& draft, double frameRate)
{
    return Timecode::entryRefusal(draft, Timecode::editorRate(frameRate));
}

std::optional<double> parsePercent(const QString& draft)
{
    qsizetype from = 0;
    qsizetype to = draft.size();
    const auto blank = [&draft](qsizetype i) { return draft[i] == u' ' || draft[i] == u'\t'; };
    while (from < to && blank(from))
        ++from;
    while (to > from && blank(to - 1))
        --to;
    QString cleaned = draft.mid(from, to - from);
    cleaned.remove(u'%');
    const auto value = cNumber(cleaned);
    if (!value || !std::isfinite(*value) || std::abs(*value) >= kWholeLimit)
        return std::nullopt;
    return value;
}

QString wholeMagnitude(double value)
{
    return wholeSigned(std::abs(value));
}

QString wholeSigned(double value)
{
    // Converting a double outside the qint64 range is undefined, so this check has to come before
    // the cast below.
    if (!std::isfinite(value) || std::abs(value) >= kWholeLimit)
        return QStringLiteral("0");
    return QString::number(qint64(std::trunc(value)));
}

QString speedReading(double percent)
{
    if (percent < 0)
        return QStringLiteral("Reverse ") + wholeMagnitude(percent) + u'%';
    return wholeSigned(percent) + u'%';
}

QString retimeStepName(double speed)
{
    if (speed < 0)
        return QStringLiteral("Reverse");
    if (speed == 1.0)
        return QStringLiteral("Normal Speed");
    return wholeSigned(speed * 100.0) + QStringLiteral("% Speed");
}

} // namespace ClipPropertyDrafts
} // namespace oryn
