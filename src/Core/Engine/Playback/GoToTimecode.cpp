#include "Core/Engine/Playback/GoToTimecode.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/CNumberText.h"
#include "Platform/Foundation/Checked.h"

#include <QStringList>

#include <cmath>

namespace oryn {

namespace {

bool isHorizontalSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString trimmedHorizontally(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text[begin]))
        ++begin;
    while (end > begin && isHorizontalSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

double usableRate(double frameRate)
{
    return std::isfinite(frameRate) && frameRate >= 1 ? frameRate : 1.0;
}

bool digitsOnly(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool looksRelative(const QString& text)
{
    return text.startsWith(u'+') || (text.startsWith(u'-') && digitsOnly(QStringView(text).mid(1)));
}

/// What one rule makes of the text: not its form, a target, or its form with a
/// value that fits no 64-bit frame (no target, and no later rule either).
struct GoToReading {
    bool matched = false;
    std::optional<qint64> target;
};

GoToReading matchedWith(std::optional<qint64> target)
{
    return {true, target};
}

GoToReading colonTimecode(const QString& text, double frameRate)
{
    const QStringList pieces = text.split(u':', Qt::SkipEmptyParts);
    if (pieces.size() < 2 || pieces.size() > 4)
        return {};
    QList<qint64> values;
    for (const QString& piece : pieces) {
        const auto value = CNumberText::signedInteger(piece);
        if (!value)
            return {};
        values.append(*value);
    }
    // A timecode second holds as many frames as the toolbar counts (30 at 29.97),
    // so the toolbar's own text typed here lands on the frame it shows.
    while (values.size() < 4)
        values.prepend(0);
    return matchedWith(
        Timecode::clockFrames(values[0], values[1], values[2], values[3], Timecode::editorRate(frameRate)));
}

GoToReading dropFrameTimecode(const QString& text, double frameRate)
{
    if (!text.contains(u';'))
        return {};
    // A label drop-frame counting skips names no frame: it is refused, never read
    // by a later rule as something else.
    if (Timecode::dropFrameRefusal(text, Timecode::editorRate(frameRate)))
        return matchedWith(std::nullopt);
    const auto frame = Timecode::parseTypedDropFrame(text, Timecode::editorRate(frameRate));
    return frame ? matchedWith(frame) : GoToReading{};
}

GoToReading seconds(const QString& text, double frameRate)
{
    QStringView number(text);
    if (number.endsWith(u's'))
        number.chop(1);
    const auto value = CNumberText::cNumber(number);
    if (!value)
        return {};
    return matchedWith(truncatedInt64(std::trunc(usableRate(frameRate) * *value)));
}

GoToReading frameWord(const QString& text)
{
    static const QString kWord = QStringLiteral("frame");
    if (!text.startsWith(kWord, Qt::CaseInsensitive))
        return {};
    const QString rest = trimmedHorizontally(text.mid(kWord.size()));
    if (!digitsOnly(rest))
        return {};
    return matchedWith(CNumberText::signedInteger(rest));
}

GoToReading relative(const QString& text, qint64 currentFrame)
{
    if (!looksRelative(text))
        return {};
    const auto offset = CNumberText::signedInteger(text);
    if (!offset)
        return {};
    return matchedWith(checkedAdd(currentFrame, *offset));
}

} // namespace

bool GoToTimecode::isRelativeText(const QString& draft)
{
    return looksRelative(trimmedHorizontally(draft));
}

std::optional<qint64> GoToTimecode::parse(const QString& draft, double frameRate, qint64 currentFrame)
{
    const QString text = trimmedHorizontally(draft);
    // A label the rate cannot have is refused, never read by a later rule as something else.
    if (text.isEmpty() || refusal(text, frameRate))
        return std::nullopt;
    for (const GoToReading& reading : {relative(text, currentFrame), dropFrameTimecode(text, frameRate),
                                       colonTimecode(text, frameRate), seconds(text, frameRate), frameWord(text)}) {
        if (!reading.matched)
            continue;
        if (!reading.target)
            return std::nullopt;
        return std::max<qint64>(0, *reading.target);
    }
    return std::nullopt;
}

std::optional<QString> GoToTimecode::refusal(const QString& draft, double frameRate)
{
    return Timecode::entryRefusal(trimmedHorizontally(draft), Timecode::editorRate(frameRate));
}

QString GoToTimecode::examples(double frameRate)
{
    // The frame named is the one the first example lands on at this rate.
    static const QString kClock = QStringLiteral("0:01:23:00");
    const auto frame = parse(kClock, frameRate, 0);
    return QStringLiteral("Examples: %1  •  83.0s  •  frame %2  •  +100  •  -25").arg(kClock).arg(frame.value_or(0));
}

QString GoToTimecode::readout(const QString& draft, qint64 target, double frameRate, qint64 currentFrame)
{
    // The toolbar's hours, minutes and seconds of the target, so the readout names
    // the second the toolbar will show once the playhead is there.
    const QString clock = Timecode::readout(target, frameRate, u"hh:mm:ss");
    QString text = QStringLiteral("→ frame %1  (%2)").arg(target).arg(clock);
    if (isRelativeText(draft))
        text += QStringLiteral("  [from %1]").arg(currentFrame);
    return text;
}

} // namespace oryn
