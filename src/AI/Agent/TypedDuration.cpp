#include "AI/Agent/TypedDuration.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/SpelledNumbers.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

/// A number as typed: sign, digits, decimals, an exponent.
#define ORYN_TYPED_NUMBER R"([+-]?(?:\d+(?:\.\d+)?|\.\d+)(?:e[+-]?\d+)?)"
/// Units, longest spelling first so "ms" is never "m" and "min" never "m".
#define ORYN_TIME_UNIT                                                                                                 \
    R"((milliseconds?|msecs?|ms|minutes?|mins?|m|hours?|hrs?|hr|h|seconds?|secs?|sec|s|frames?|f)(?![a-z]))"

/// One time found in the text, before its neighbours are looked at.
struct Found {
    qsizetype start = 0;
    qsizetype end = 0;
    TypedDuration value;
};

/// Larger units first: a run goes from larger to smaller ("2 min 10 sec"), so a
/// unit that does not get smaller starts another time ("2 seconds and 3 seconds").
int unitRank(const QString& unit)
{
    if (unit.startsWith(QLatin1String("ms")) || unit.startsWith(QLatin1String("milli")))
        return 3;
    if (unit.startsWith(u'm'))
        return 1;
    if (unit.startsWith(u'h'))
        return 0;
    if (unit.startsWith(u'f'))
        return 4;
    return 2;
}

double unitSeconds(const QString& unit, double fps)
{
    if (unit.startsWith(QLatin1String("ms")) || unit.startsWith(QLatin1String("milli")))
        return 0.001;
    if (unit.startsWith(u'm'))
        return 60;
    if (unit.startsWith(u'h'))
        return 3600;
    if (unit.startsWith(u'f'))
        return 1.0 / fps;
    return 1;
}

QString spanOf(const QString& text, qsizetype start, qsizetype end)
{
    return text.mid(start, end - start).trimmed();
}

/// "1:30", "1:02:03", "1:30.5": minutes and seconds, or hours, minutes and seconds.
std::optional<Found> clockAt(const QString& text, double fps)
{
    static const QRegularExpression timecode(
        QStringLiteral(R"((?<![\w:.])([+-]?)(\d{1,4}):(\d{1,2}):(\d{1,2})[:;](\d{1,3})(?![\w:.]))"));
    static const QRegularExpression clock(
        QStringLiteral(R"((?<![\w:.])([+-]?)(\d{1,6}):(\d{1,2})(?::(\d{1,2}))?(\.\d+)?(?![\w:]))"));
    if (const QRegularExpressionMatch m = timecode.match(text); m.hasMatch()) {
        Found found{m.capturedStart(), m.capturedEnd(), {}};
        found.value.typed = m.captured();
        const RationalFrameRate rate = Timecode::editorRate(fps);
        const QString body = m.captured().mid(m.captured(1).size());
        if (const std::optional<QString> why = Timecode::entryRefusal(body, rate)) {
            found.value.refusal = why->endsWith(u'.') ? why->chopped(1) : *why;
            return found;
        }
        // ";" before the frames counts drop-frame where the rate has it, as the toolbar reads it.
        const std::optional<qint64> frames = body.contains(u';') && rate.normalized().supportsDropFrame()
            ? Timecode::parseTypedDropFrame(body, rate)
            : Timecode::parse(body, TimecodeFormat::hmsf, rate);
        if (!frames) {
            found.value.refusal = QStringLiteral("%1 is not a timecode at %2 fps (minutes and seconds run 0 to 59, "
                                                 "frames 0 to %3)")
                                      .arg(found.value.typed, QString::number(fps, 'g', 6))
                                      .arg(rate.normalized().timecodeBase() - 1);
            return found;
        }
        const qint64 signedFrames = m.captured(1) == QLatin1String("-") ? -*frames : *frames;
        found.value.exactFrames = signedFrames;
        found.value.seconds = double(signedFrames) / fps;
        return found;
    }
    const QRegularExpressionMatch m = clock.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    Found found{m.capturedStart(), m.capturedEnd(), {}};
    found.value.typed = m.captured();
    const bool hours = m.capturedStart(4) >= 0;
    const double first = m.captured(2).toDouble();
    const double second = m.captured(3).toDouble();
    const double third = hours ? m.captured(4).toDouble() : 0;
    const double fraction = m.capturedStart(5) >= 0 ? m.captured(5).toDouble() : 0;
    if (second >= 60 || (hours && third >= 60)) {
        found.value.refusal =
            QStringLiteral("%1 is not a time (minutes and seconds run 0 to 59)").arg(found.value.typed);
        return found;
    }
    const double seconds = hours ? Timecode::clockSeconds(first, second, third + fraction)
                                 : Timecode::clockSeconds(0, first, second + fraction);
    found.value.seconds = m.captured(1) == QLatin1String("-") ? -seconds : seconds;
    return found;
}

/// "frame 95", "frame -3".
std::optional<Found> frameNumberAt(const QString& text, double fps)
{
    static const QRegularExpression frame(QStringLiteral(R"(\bframe\s+()" ORYN_TYPED_NUMBER R"()(?![\w.]))"));
    const QRegularExpressionMatch m = frame.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    Found found{m.capturedStart(), m.capturedEnd(), {}};
    found.value.typed = m.captured();
    const double n = m.captured(1).toDouble();
    if (!std::isfinite(n) || n != std::trunc(n) || std::abs(n) > 9.0e15) {
        found.value.refusal = QStringLiteral("%1 is not a whole frame").arg(found.value.typed);
        return found;
    }
    found.value.exactFrames = qint64(n);
    found.value.seconds = n / fps;
    return found;
}

/// Runs of numbers with units: "2 min 10 sec", "1.5 s", "-5 seconds", "95 frames".
QList<Found> unitRuns(const QString& text, double fps)
{
    static const QRegularExpression unit(QStringLiteral(R"((?<![\w.])()" ORYN_TYPED_NUMBER R"()\s*)" ORYN_TIME_UNIT));
    static const QRegularExpression joiner(QStringLiteral(R"(^\s*(?:,|and)?\s*$)"));
    QList<Found> runs;
    bool framesOnly = true;
    int lastRank = -1;
    for (QRegularExpressionMatchIterator it = unit.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double n = m.captured(1).toDouble();
        const QString name = m.captured(2);
        const bool frames = name.startsWith(u'f');
        const double seconds = n * unitSeconds(name, fps);
        const int rank = unitRank(name);
        const bool joins = !runs.isEmpty() && rank > lastRank && !m.captured(1).startsWith(u'-')
            && !m.captured(1).startsWith(u'+')
            && joiner.match(text.mid(runs.last().end, m.capturedStart() - runs.last().end)).hasMatch();
        lastRank = rank;
        if (joins) {
            TypedDuration& v = runs.last().value;
            // A sign before the first part is the whole run's.
            v.seconds += v.seconds < 0 ? -std::abs(seconds) : seconds;
            framesOnly = framesOnly && frames;
            if (!framesOnly)
                v.exactFrames.reset();
            else if (v.exactFrames)
                *v.exactFrames += qint64(n);
            runs.last().end = m.capturedEnd();
            v.typed = spanOf(text, runs.last().start, runs.last().end);
            continue;
        }
        Found found{m.capturedStart(), m.capturedEnd(), {}};
        found.value.typed = m.captured();
        found.value.seconds = seconds;
        framesOnly = frames;
        if (frames) {
            if (!std::isfinite(n) || n != std::trunc(n) || std::abs(n) > 9.0e15)
                found.value.refusal = QStringLiteral("%1 is not a whole number of frames").arg(found.value.typed);
            else
                found.value.exactFrames = qint64(n);
        }
        runs.append(found);
    }
    return runs;
}

/// "1 to 2 seconds", "between 2 and 3 s", "1-2 seconds", and the alternatives "10 or 12 seconds".
std::optional<Found> rangeAt(const QString& text)
{
    static const QRegularExpression range(
        QStringLiteral(R"((?<![\w.])(?<!clip )(?:(between\s+)?)()" ORYN_TYPED_NUMBER R"()\s*(?:)" ORYN_TIME_UNIT
                       R"()?\s*(to|through|-|–|\band\b|\bor\b)\s*(\d+(?:\.\d+)?|\.\d+)\s*)" ORYN_TIME_UNIT));
    const QRegularExpressionMatch m = range.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // "and" makes a range only after "between": "2 min and 10 sec" is one time.
    if (m.captured(4) == QLatin1String("and") && m.capturedStart(1) < 0)
        return std::nullopt;
    Found found{m.capturedStart(), m.capturedEnd(), {}};
    found.value.typed = m.captured().trimmed();
    found.value.refusal = m.captured(4) == QLatin1String("or")
        ? QStringLiteral("\u201C%1\u201D names two times; name one").arg(found.value.typed)
        : QStringLiteral("\u201C%1\u201D is a range; name one time").arg(found.value.typed);
    return found;
}

} // namespace

std::optional<qint64> TypedDuration::framesAt(double fps) const
{
    if (exactFrames)
        return exactFrames;
    const double frames = seconds * fps;
    if (!std::isfinite(frames) || std::abs(frames) > 9.0e15)
        return std::nullopt;
    // Toward zero, as a time between two frames shows the earlier one; a product
    // a hair below a whole frame (0.1 s at 30 fps) is that frame.
    return qint64(std::trunc(frames + (frames >= 0 ? 1e-6 : -1e-6)));
}

std::optional<TypedDuration> TypedDuration::find(const QString& lowerText, double fps)
{
    const double rate = std::isfinite(fps) && fps >= 1 ? fps : 30.0;
    const QString text = SpelledNumbers::withDigits(lowerText);
    if (std::optional<Found> range = rangeAt(text))
        return range->value;
    QList<Found> found;
    if (std::optional<Found> clock = clockAt(text, rate))
        found.append(*clock);
    if (std::optional<Found> frame = frameNumberAt(text, rate))
        found.append(*frame);
    for (const Found& run : unitRuns(text, rate))
        // A unit inside a clock ("1:30.5 s") belongs to the clock.
        if (std::none_of(found.cbegin(), found.cend(),
                         [&](const Found& f) { return run.start < f.end && f.start < run.end; }))
            found.append(run);
    if (found.isEmpty())
        return std::nullopt;
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.start < b.start; });
    TypedDuration first = found.first().value;
    if (first.refusal.isEmpty() && found.size() > 1)
        first.refusal = QStringLiteral("the command names two times (%1 and %2); name one")
                            .arg(first.typed, found.at(1).value.typed);
    return first;
}

#undef ORYN_TYPED_NUMBER
#undef ORYN_TIME_UNIT

} // namespace oryn
