#include "Export/EDLExporter.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/Checked.h"

#include <QStringList>

#include <algorithm>

namespace oryn::EDLExporter {

namespace {

constexpr qsizetype kReelWidth = 8;

bool breaksLines(QChar c)
{
    switch (c.unicode()) {
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default: return c.category() == QChar::Other_Control;
    }
}

// Trimmed, on one line: every line break or control character becomes a space.
QString oneLine(const QString& text)
{
    QString result = text.trimmed();
    for (QChar& c : result) {
        if (breaksLines(c))
            c = QLatin1Char(' ');
    }
    return result.trimmed();
}

RationalFrameRate rateOf(const Timeline& timeline)
{
    const double fps = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : timeline.frameRate;
    return RationalFrameRate::fromFramesPerSecond(fps);
}

QString code(qint64 frame, RationalFrameRate rate, bool drop)
{
    return Timecode::format(frame, drop ? TimecodeFormat::hmsfDrop : TimecodeFormat::hmsf, rate);
}

QString paddedReel(const QString& reel)
{
    QString cut = reel.left(kReelWidth);
    // Never split a character written as two UTF-16 units.
    if (cut.size() == kReelWidth && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut.leftJustified(kReelWidth, QLatin1Char(' '));
}

} // namespace

QString timecode(qint64 frame, double fps, bool dropFrame)
{
    const RationalFrameRate rate = RationalFrameRate::fromFramesPerSecond(fps);
    return code(frame, rate, dropFrame && rate.supportsDropFrame());
}

QString reelName(const Clip& clip)
{
    const QString source = clip.assetId.value_or(clip.name);
    QString reel;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c.isSpace() || c.isPunct() || breaksLines(c) || c.category() == QChar::Other_Format)
            continue;
        reel.append(c);
    }
    reel = reel.toUpper();
    // Eight characters, a pair of UTF-16 units counting as one.
    qsizetype end = 0;
    for (int kept = 0; end < reel.size() && kept < kReelWidth; ++kept)
        end += reel[end].isHighSurrogate() && end + 1 < reel.size() ? 2 : 1;
    reel.truncate(end);
    return reel.isEmpty() ? QStringLiteral("REEL0001") : reel;
}

QString generate(const Timeline& timeline, const QString& projectName)
{
    const RationalFrameRate rate = rateOf(timeline);
    const bool drop = rate.supportsDropFrame();
    QStringList lines;
    lines << QStringLiteral("TITLE: ") + oneLine(projectName);
    lines << (drop ? QStringLiteral("FCM: DROP FRAME") : QStringLiteral("FCM: NON-DROP FRAME"));
    lines << QString();

    QList<const Clip*> events;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (clip.type != NLEClipType::adjustment && clip.type != NLEClipType::gap)
            events.append(&clip);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Clip* a, const Clip* b) { return a->timelineStartFrame < b->timelineStartFrame; });

    qint64 number = 0;
    for (const Clip* clip : events) {
        number = number % 999 + 1;
        const qint64 sourceOut = frames::plus(clip->sourceInFrame, clip->durationFrames);
        const qint64 recordOut = frames::plus(clip->timelineStartFrame, clip->durationFrames);
        lines << QString::asprintf("%03lld", static_cast<long long>(number)) + QStringLiteral("  ")
                + paddedReel(reelName(*clip)) + QStringLiteral("  ")
                + (clip->type == NLEClipType::audio ? QStringLiteral("A ") : QStringLiteral("V "))
                + QStringLiteral(" C  ") + code(clip->sourceInFrame, rate, drop) + QLatin1Char(' ')
                + code(sourceOut, rate, drop) + QLatin1Char(' ') + code(clip->timelineStartFrame, rate, drop)
                + QLatin1Char(' ') + code(recordOut, rate, drop);
        lines << QStringLiteral("* FROM CLIP NAME:  ") + oneLine(clip->name);
        if (clip->details().speed && *clip->details().speed != 1.0) {
            if (const auto percent = truncatedInt64(*clip->details().speed * 100.0))
                lines << QStringLiteral("* SPEED: ") + QString::number(*percent) + QLatin1Char('%');
        }
        if (clip->disabled)
            lines << QStringLiteral("* DISABLED");
        if (clip->details().transitionOut
            && (clip->details().transitionOut->type.contains(QLatin1String("crossfade"))
                || clip->details().transitionOut->type.contains(QLatin1String("dissolve"))))
            lines << QStringLiteral("* TRANSITION: D ")
                    + code(clip->details().transitionOut->durationFrames, rate, drop);
        lines << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

QString proposedFileName(const QString& projectName)
{
    return oneLine(projectName) + QStringLiteral(".edl");
}

std::expected<void, FileError> save(const Timeline& timeline, const QString& projectName, const QString& path)
{
    return AtomicFile::write(path, generate(timeline, projectName).toUtf8());
}

} // namespace oryn::EDLExporter
