#include "Export/CaptionExporter.h"

#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timecode.h"
#include "Platform/Foundation/Checked.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace oryn::CaptionExporter {

namespace {

RationalFrameRate rateOf(double fps)
{
    return RationalFrameRate::fromFramesPerSecond(std::isfinite(fps) ? std::max(fps, 1.0) : fps);
}

/// `frame` at the exact rate as the nearest whole millisecond (halves up), so the
/// time reads back on its frame; never negative. As whole seconds and the
/// milliseconds after them: the count of milliseconds itself may pass 64 bits, its
/// seconds never do.
std::pair<qint64, int> exactMilliseconds(qint64 frame, double fps)
{
    const RationalFrameRate r = rateOf(fps).normalized();
    const qint64 clamped = std::max<qint64>(frame, 0);
    const unsigned __int128 ms =
        (static_cast<unsigned __int128>(clamped) * 2000 * r.denominator + r.numerator) / (2 * r.numerator);
    return {qint64(ms / 1000), int(ms % 1000)};
}

// One line of cue text that cannot end the cue or open another.
QString cueText(const CaptionTextRules& rules, const CaptionChunk& chunk)
{
    QStringList words;
    for (const TranscriptWord& w : chunk.words)
        words.append(w.word);
    const QString text = CaptionFileFormats::cueLines(rules, words.join(QLatin1Char(' '))).join(QLatin1Char(' '));
    return text.isEmpty() ? QStringLiteral(" ") : text; // an empty line would end the cue before its text
}

QString render(const CaptionTextRules& rules, const QList<CaptionChunk>& chunks, double fps)
{
    QStringList lines;
    for (const CaptionChunk& c : chunks) {
        lines << QString::number(c.index);
        lines << timestamp(rules, c.startFrame, fps) + QStringLiteral(" --> ") + timestamp(rules, c.endFrame, fps);
        lines << cueText(rules, c);
        lines << QString();
    }
    return CaptionFileFormats::headerOf(rules) + lines.join(QLatin1Char('\n'));
}

const CaptionTextRules& rulesOf(CaptionFileKind kind)
{
    return *CaptionFileFormats::of(kind).text;
}

} // namespace

QList<CaptionChunk> buildChunks(QList<TranscriptWord> words, double frameRate, int wordsPerChunk,
                                double maxChunkSeconds)
{
    QList<CaptionChunk> chunks;
    if (words.isEmpty())
        return chunks;
    std::stable_sort(words.begin(), words.end(),
                     [](const TranscriptWord& a, const TranscriptWord& b) { return a.startFrame < b.startFrame; });
    const double rate = std::isfinite(frameRate) ? frameRate : rateOf(frameRate).framesPerSecond();
    const qint64 maxFrames = truncatedInt64(rate * maxChunkSeconds).value_or(0);
    qint64 chunkStart = words.first().startFrame;
    QList<TranscriptWord> current;
    const auto close = [&](qint64 endFrame) {
        CaptionChunk c;
        c.index = chunks.size() + 1;
        c.words = std::move(current);
        c.startFrame = chunkStart;
        c.endFrame = std::max(endFrame, chunkStart);
        chunks.append(std::move(c));
        current.clear();
        chunkStart = chunks.last().endFrame;
    };
    for (const TranscriptWord& w : words) {
        current.append(w);
        if (current.size() >= wordsPerChunk || saturatingSub(w.endFrame, chunkStart) >= maxFrames)
            close(w.endFrame);
    }
    if (!current.isEmpty())
        close(current.last().endFrame);
    return chunks;
}

QString timestamp(const CaptionTextRules& rules, qint64 frame, double fps)
{
    const auto [seconds, ms] = exactMilliseconds(frame, fps);
    return CaptionFileFormats::timeText(rules, seconds, ms);
}

QString srtTimestamp(qint64 frame, double fps)
{
    return timestamp(rulesOf(CaptionFileKind::subRip), frame, fps);
}

QString vttTimestamp(qint64 frame, double fps)
{
    return timestamp(rulesOf(CaptionFileKind::webVTT), frame, fps);
}

QString exportCaptions(const QList<TranscriptWord>& words, double frameRate, const CaptionFileFormat& format)
{
    const QList<CaptionChunk> chunks = buildChunks(words, frameRate, kWordsPerChunk, kMaxChunkSeconds);
    if (format.text)
        return chunks.isEmpty() ? CaptionFileFormats::headerOf(*format.text) : render(*format.text, chunks, frameRate);
    if (!format.write)
        return {};
    // Another format: the cues at their exact times, by the format's own writer.
    QList<CaptionCue> cues;
    for (const CaptionChunk& c : chunks) {
        QStringList text;
        for (const TranscriptWord& w : c.words)
            text.append(w.word);
        const auto [startSeconds, startMs] = exactMilliseconds(c.startFrame, frameRate);
        const auto [endSeconds, endMs] = exactMilliseconds(c.endFrame, frameRate);
        cues.append({text.join(QLatin1Char(' ')), double(startSeconds) + startMs / 1000.0,
                     double(endSeconds) + endMs / 1000.0, 0});
    }
    return QString::fromUtf8(format.write(cues, {}));
}

} // namespace oryn::CaptionExporter
