#include "App/Editor/ToolbarTimecode.h"

#include "Core/Models/Timecode.h"
#include "Platform/Foundation/Checked.h"

#include <QStringList>

#include <cmath>

namespace oryn {

namespace {

bool isLineBreak(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Pieces between colons lose their spaces and tabs but keep line breaks, so a
// piece that holds one is not a number.
QString trimSpacesOnly(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].isSpace() && !isLineBreak(text[start].unicode()))
        ++start;
    while (end > start && text[end - 1].isSpace() && !isLineBreak(text[end - 1].unicode()))
        --end;
    return text.mid(start, end - start);
}

// A decimal integer of ASCII digits with an optional sign; none when it is not
// one or does not fit 64 bits.
std::optional<qint64> readInteger(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const auto shifted = checkedMul(value, 10);
        // Accumulating negatively reaches the one value with no positive twin.
        const auto next =
            shifted ? (negative ? checkedSub(*shifted, c - u'0') : checkedAdd(*shifted, c - u'0')) : std::nullopt;
        if (!next)
            return std::nullopt;
        value = *next;
    }
    return value;
}

std::optional<qint64> parseTimecodePieces(const QString& text, qint64 base)
{
    const QStringList raw = text.split(u':', Qt::KeepEmptyParts);
    if (raw.size() > 4)
        return std::nullopt;
    QList<qint64> p;
    for (const QString& piece : raw)
        p.append(readInteger(trimSpacesOnly(piece)).value_or(0));
    // seconds = ((h × 60) + m) × 60 + s, by piece count; every step is checked.
    std::optional<qint64> seconds = 0;
    for (qsizetype i = 0; i + 1 < p.size() && seconds; ++i) {
        const auto scaled = i == 0 ? std::optional<qint64>(0) : checkedMul(*seconds, 60);
        seconds = scaled ? checkedAdd(*scaled, p[i]) : std::nullopt;
    }
    if (!seconds)
        return std::nullopt;
    const auto frames = checkedMul(*seconds, base);
    return frames ? checkedAdd(*frames, p.last()) : std::nullopt;
}

std::optional<qint64> parseFrameNumber(const QString& text)
{
    QString digits;
    bool foreignNumeral = false;
    for (const char32_t c : text.toUcs4()) {
        if (!QChar::isNumber(c))
            continue;
        if (c < U'0' || c > U'9')
            foreignNumeral = true;
        digits.append(QChar(static_cast<char16_t>(c < 0x10000 ? c : u'?')));
    }
    if (digits.isEmpty() || foreignNumeral)
        return std::nullopt;
    return readInteger(digits);
}

} // namespace

std::optional<qint64> ToolbarTimecode::base(double frameRate)
{
    if (!std::isfinite(frameRate) || !exactInt64(std::round(frameRate)))
        return std::nullopt;
    return Timecode::editorRate(frameRate).timecodeBase();
}

QString ToolbarTimecode::format(qint64 frame, double frameRate)
{
    return Timecode::format(std::max<qint64>(frame, 0), TimecodeFormat::hmsf, Timecode::editorRate(frameRate));
}

std::optional<qint64> ToolbarTimecode::parse(const QString& text, double frameRate)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || refusal(trimmed, frameRate))
        return std::nullopt;
    // A drop-frame timecode pasted from an EDL or another tool ("01:00:00;02")
    // names the frame it names there, not the same digits counted non-drop.
    if (const auto drop = Timecode::parseTypedDropFrame(trimmed, Timecode::editorRate(frameRate)))
        return drop;
    if (trimmed.contains(u':')) {
        const auto b = base(frameRate);
        return b ? parseTimecodePieces(trimmed, *b) : std::nullopt;
    }
    return parseFrameNumber(trimmed);
}

std::optional<QString> ToolbarTimecode::refusal(const QString& text, double frameRate)
{
    return Timecode::entryRefusal(text, Timecode::editorRate(frameRate));
}

std::optional<qint64> ToolbarTimecode::commitTarget(const QString& text, double frameRate)
{
    const auto frame = parse(text, frameRate);
    if (!frame)
        return std::nullopt;
    return std::max<qint64>(*frame, 0);
}

} // namespace oryn
