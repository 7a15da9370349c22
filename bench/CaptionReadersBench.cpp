// Reading caption files at the size the importer accepts (8 MB), ours against
// ffmpeg reading the same file and writing it as SubRip to nowhere: ordinary files
// of each format ffmpeg reads, and the hostile line of unclosed ASS braces, which
// ffmpeg's reader takes the square of the line over (more than six minutes of CPU
// at 8 MB): there both read a line of 256 KB, and we read the 8 MB one as well.
#include "BenchHarness.h"

#include "Core/Engine/Captions/CaptionFileReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace oryn;

// One generated input: what to write, the suffix to write it under, and how ffmpeg is told to read
// it.
struct CaptionFile {
    QString extension;
    QByteArray bytes;
    QString ffmpegFormat; ///< ffmpeg's demuxer, named because its probe would pass over some
};

// Adds whole units only, counting the tail, so the result stays within `size` unless head and tail
// alone exceed it. With a head of 10 bytes, a unit of 4, a tail of 1 and a size of 21 it adds two
// units and returns 19 bytes. `unit` must not be empty, or the loop would not end.
QByteArray repeatedTo(QByteArray head, const QByteArray& unit, qsizetype size, const QByteArray& tail = {})
{
    while (head.size() + unit.size() + tail.size() <= size)
        head += unit;
    return head + tail;
}

// The kinds are the benchmark's argument: 0 is SubRip, 1 WebVTT, 2 ordinary ASS, and the default,
// reached with 3, the line of braces.
CaptionFile captionFile(int kind, qsizetype size)
{
    switch (kind) {
    case 0: {
        // Gives SubRip's time form, with a comma before the milliseconds: 3,723,004 ms becomes
        // 01:02:03,004.
        const auto time = [](qint64 ms) {
            return QStringLiteral("%1:%2:%3,%4")
                .arg(ms / 3600000, 2, 10, QChar(u'0'))
                .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
                .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
                .arg(ms % 1000, 3, 10, QChar(u'0'));
        };
        QByteArray srt;
        // A cue with a five-digit number takes 112 bytes, so stopping 128 short of the size keeps
        // the last one whole and the file within the limit. Cue 1 runs from 3 s to 5.5 s.
        for (qint64 n = 1; srt.size() < size - 128; ++n)
            srt += QStringLiteral(
                       "%1\n%2 --> %3\nCaption number %1, which says what is being said on screen, and by whom\n\n")
                       .arg(n)
                       .arg(time(n * 3000), time(n * 3000 + 2500))
                       .toUtf8();
        return {QStringLiteral("srt"), srt, QStringLiteral("srt")};
    }
    case 1: {
        QByteArray vtt = "WEBVTT\n\n";
        // Start and end fall in the same second, so they share the hour, minute and second
        // arguments: cue 1 runs from 00:00:03.000 to 00:00:03.500.
        for (qint64 n = 1; vtt.size() < size - 128; ++n) {
            const qint64 s = n * 3;
            vtt += QStringLiteral("%1:%2:%3.000 --> %1:%2:%3.500\nCaption number %4, which says what is being said on "
                                  "screen, and by whom\n\n")
                       .arg(s / 3600, 2, 10, QChar(u'0'))
                       .arg(s / 60 % 60, 2, 10, QChar(u'0'))
                       .arg(s % 60, 2, 10, QChar(u'0'))
                       .arg(n)
                       .toUtf8();
        }
        return {QStringLiteral("vtt"), vtt, QStringLiteral("webvtt")};
    }
    case 2: {
        // The events are identical, times included. Text is the last field of the Format line, so
        // the comma in the sentence belongs to the text and does not start another field.
        const QByteArray head = "[Script Info]\nScriptType: v4.00+\n\n[Events]\nFormat: Layer, Start, End, Style, "
                                "Name, MarginL, MarginR, MarginV, Effect, Text\n";
        return {QStringLiteral("ass"),
                repeatedTo(head,
                           "Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,{\\i1}Caption{\\i0} that says what is "
                           "being said on screen, and by whom\n",
                           size),
                QStringLiteral("ass")};
    }
    default: {
        // One event whose text is a line of unclosed braces.
        const QByteArray head = "[Script Info]\nScriptType: v4.00+\n\n[Events]\nFormat: Layer, Start, End, Style, "
                                "Name, MarginL, MarginR, MarginV, Effect, Text\n"
                                "Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,";
        return {QStringLiteral("ass"), repeatedTo(head, "{", size, "\n"), QStringLiteral("ass")};
    }
    }
}

void CaptionFileReadVsFfmpeg(benchmark::State& state)
{
    const qsizetype size = bench::pick<qsizetype>(CaptionFileReader::kMaxBytes, 256 * 1024);
    const bool braces = state.range(0) == 3;
    // The file both tools read is capped at 256 KB for the braces. The full-size line goes to a
    // second file that only our reader opens; in a smoke run the two have the same size.
    const CaptionFile file = captionFile(int(state.range(0)), braces ? std::min<qsizetype>(size, 256 * 1024) : size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("captions.") + file.extension);
    const QString largest = dir.filePath(QStringLiteral("largest.") + file.extension);
    // A short write counts as failure, so a truncated file is not measured. The file is closed
    // when the lambda returns, before a reader opens it.
    const auto write = [](const QString& at, const QByteArray& bytes) {
        QFile out(at);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
    if (!write(path, file.bytes) || (braces && !write(largest, captionFile(3, size).bytes))) {
        state.SkipWithError("cannot write the caption file");
        return;
    }
    for (auto _ : state) {
        const QString loadBefore = bench::loadAverage();
        bench::Tool ours{QStringLiteral("oryn"), {}}, ffmpeg{QStringLiteral("ffmpeg"), {}};
        const std::vector<bench::Goal> goals{{QStringLiteral("ffmpeg"), QStringLiteral("cpu"), 1.0}};
        // Set by the measured lambda and overwritten each round, so the title shows the last
        // round's count, or -1 if that read failed.
        qsizetype cues = 0;
        bench::Tool oursLargest{QStringLiteral("oryn, 8 MB line"), {}};
        for (int round = 0; !bench::roundsSettled(round, bench::rounds(3), {&ours, &ffmpeg}, goals); ++round) {
            // These runs are not passed to roundsSettled, so they neither prolong the rounds nor
            // count towards the goal.
            if (braces)
                oursLargest.runs.push_back(bench::measureInProcess([&] {
                    const auto read = CaptionFileReader::read(largest);
                    // The braces belong to a single event, so anything but exactly one cue fails
                    // the run.
                    return read.has_value() && read->size() == 1;
                }));
            ours.runs.push_back(bench::measureInProcess([&] {
                // From the file, as the importer reads it.
                const auto read = CaptionFileReader::read(path);
                cues = read ? read->size() : -1;
                // An empty result is a failure too, so a reader that finds no captions cannot pass
                // as a fast one.
                return read.has_value() && !read->isEmpty();
            }));
            if (bench::peers())
                ffmpeg.runs.push_back(bench::measureProcess(
                    QStringLiteral("ffmpeg"),
                    {"-nostdin", "-v", "error", "-y", "-f", file.ffmpegFormat, "-i", path, "-f", "srt", "/dev/null"}));
        }
        if (braces && oursLargest.allOk())
            std::printf("   ours on a line of %lld KB: cpu %.2f s, wall %.2f s (medians)\n",
                        static_cast<long long>(size / 1024), oursLargest.medianCpu(), oursLargest.medianWall());
        // SetIterationTime is reached only when both of our series succeeded; the failure on the
        // shared file is reported ahead of one on the largest line.
        if (!ours.allOk())
            state.SkipWithError(qPrintable(ours.firstFailure()));
        else if (braces && !oursLargest.allOk())
            state.SkipWithError(qPrintable(oursLargest.firstFailure()));
        else
            state.SetIterationTime(ours.medianWall());
        bench::printComparison(
            QStringLiteral("%1 captions read from %2 KB of %3")
                .arg(cues)
                .arg(file.bytes.size() / 1024)
                .arg(state.range(0) == 3 ? QStringLiteral("unclosed ASS braces") : file.extension.toUpper()),
            ours, {ffmpeg}, goals, loadBefore,
            QStringLiteral("ffmpeg also writes what it read as SubRip, to /dev/null"));
    }
}
// The range includes both ends, which makes four cases, one for each kind of file.
BENCHMARK(CaptionFileReadVsFfmpeg)->DenseRange(0, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
