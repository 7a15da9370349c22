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

QString timestamp(qint64 frame, double fps, char separator)
{
    const RationalFrameRate r = rateOf(fps).normalized();
    const qint64 clamped = std::max<qint64>(frame, 0);
    // The nearest whole millisecond (halves up), so the time reads back on its frame.
    const unsigned __int128 ms =
        (static_cast<unsigned __int128>(clamped) * 2000 * r.denominator + r.numerator) / (2 * r.numerator);
    // Whole seconds and the milliseconds after them: the count of milliseconds itself
    // may pass 64 bits, its seconds never do.
    Timecode::ClockFields fields = Timecode::unitFields(qint64(ms / 1000));
    fields.frames = qint64(ms % 1000);
    return Timecode::clockText(fields,
                               QString(QStringLiteral("hh:mm:ss") + QLatin1Char(separator) + QStringLiteral("fff")));
}

// One line of cue text that cannot end the cue or open another.
QString cueText(const CaptionChunk& chunk, bool webVTT)
{
    QStringList words;
    for (const TranscriptWord& w : chunk.words)
        words.append(w.word);
    QString text = words.join(QLatin1Char(' '));
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85))
            c = QLatin1Char(' ');
    }
    while (text.contains(QLatin1String("-->")))
        text.replace(QLatin1String("-->"), QLatin1String("->"));
    if (webVTT) {
        text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    }
    if (text.trimmed().isEmpty())
        text = QStringLiteral(" "); // an empty line would end the cue before its text
    return text;
}

QString render(const QList<CaptionChunk>& chunks, double fps, bool webVTT)
{
    QStringList lines;
    if (webVTT)
        lines << QStringLiteral("WEBVTT") << QString();
    const char separator = webVTT ? '.' : ',';
    for (const CaptionChunk& c : chunks) {
        lines << QString::number(c.index);
        lines << timestamp(c.startFrame, fps, separator) + QStringLiteral(" --> ")
                + timestamp(c.endFrame, fps, separator);
        lines << cueText(c, webVTT);
        lines << QString();
    }
    return lines.join(QLatin1Char('\n'));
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

QString srtTimestamp(qint64 frame, double fps)
{
    return timestamp(frame, fps, ',');
}

QString vttTimestamp(qint64 frame, double fps)
{
    return timestamp(frame, fps, '.');
}

QString exportCaptions(const QList<TranscriptWord>& words, double frameRate, CaptionFileExportFormat format)
{
    const QList<CaptionChunk> chunks = buildChunks(words, frameRate, kWordsPerChunk, kMaxChunkSeconds);
    const bool webVTT = format == CaptionFileExportFormat::webVTT;
    if (chunks.isEmpty())
        return webVTT ? QStringLiteral("WEBVTT\n\n") : QString();
    return render(chunks, frameRate, webVTT);
}

} // namespace oryn::CaptionExporter
