#pragma once

// What reading a caption file costs the reading thread, measured so that how the
// cost grows with the file can be held as ratios: thread CPU time (not the clock
// on the wall), the least of a few measures, each read starting from a heap that
// has given its free memory back.

#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionSamples.h"
#include "support/ThreadCpu.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <expected>
#include <limits>

namespace oryn::test {

inline constexpr qsizetype kSmallestRun = 10'000;
inline constexpr int kDoublings = 7; // to 1,280,000 bytes
inline constexpr double kMostPerDoubling = 2.5;

/// Thread CPU time of reading `bytes` once (CaptionFileReader::parse, with notes):
/// the least of `repeats` measures, each over as many reads as make up 40 kB, so
/// that a small file's time is well above the clock's grain. The heap gives its
/// free memory back before each read, so that every read, of any size, pays for
/// the pages it touches: otherwise small reads reuse pages the heap kept and large
/// ones (beyond what it keeps) fault each page in afresh, and that difference is
/// the allocator's, not the reader's.
inline qint64 captionReadCost(const QByteArray& bytes, const QString& extension, int repeats)
{
    const qsizetype reads = std::max<qsizetype>(1, 40'000 / std::max<qsizetype>(bytes.size(), 1));
    qint64 least = std::numeric_limits<qint64>::max();
    qsizetype cues = 0;
    for (int r = 0; r < repeats; ++r) {
        qint64 spent = 0;
        for (qsizetype i = 0; i < reads; ++i) {
            releaseFreeHeap();
            CaptionReadNotes notes;
            const qint64 start = threadCpuNanos();
            const auto read = CaptionFileReader::parse(bytes, extension, nullptr, &notes);
            spent += threadCpuNanos() - start;
            cues += read ? read->size() : 0;
        }
        least = std::min(least, spent / reads);
    }
    // What was read is used, so no read can be left out.
    EXPECT_GE(cues, 0);
    return least;
}

struct CaptionReadDoublings {
    /// The work of each size's file, less the file's of size 0 (its fixed cost), in
    /// nanoseconds.
    QList<qint64> work;
    /// Each size's work over the one's before.
    QList<double> ratios;
};

/// The work of reading `fileOf(size)` for sizes from kSmallestRun doubling
/// kDoublings times, less the fixed cost (`fileOf(0)`'s), so what is compared is
/// the growing part's own work even where it is small. A doubling above
/// kMostPerDoubling is measured again (the least of more reads), so a moment of
/// load on the machine is not the reader's; a reader whose work grows faster than
/// its input stays above it however often it is measured.
template <class FileOf>
CaptionReadDoublings captionReadDoublings(FileOf fileOf, const QString& extension)
{
    constexpr int kRepeats = 2;
    constexpr int kRounds = 6;
    const qint64 fixed = captionReadCost(fileOf(0), extension, kRepeats);
    QList<QByteArray> files;
    QList<qint64> cost;
    for (int k = 0; k <= kDoublings; ++k) {
        files.append(fileOf(kSmallestRun << k));
        cost.append(captionReadCost(files.back(), extension, kRepeats));
    }
    const auto work = [&](int k) { return std::max<qint64>(1, cost[k] - fixed); };
    for (int round = 0; round < kRounds; ++round) {
        bool high = false;
        for (int k = 0; k < kDoublings; ++k) {
            if (double(work(k + 1)) / double(work(k)) <= kMostPerDoubling)
                continue;
            high = true;
            cost[k] = std::min(cost[k], captionReadCost(files[k], extension, kRepeats));
            cost[k + 1] = std::min(cost[k + 1], captionReadCost(files[k + 1], extension, kRepeats));
        }
        if (!high)
            break;
    }
    CaptionReadDoublings d;
    for (int k = 0; k <= kDoublings; ++k)
        d.work.append(work(k));
    for (int k = 0; k < kDoublings; ++k)
        d.ratios.append(double(work(k + 1)) / double(work(k)));
    return d;
}

/// The work in microseconds, for a failure's message.
inline std::string shownWork(const CaptionReadDoublings& d)
{
    std::string out;
    for (const qint64 w : d.work)
        out += (out.empty() ? "" : ", ") + QString::number(double(w) / 1000.0, 'f', 1).toStdString();
    return out;
}

/// Where a scaling sweep puts its run in a sample file of the format `extension`
/// reads: the run alone, and between the sample's first two blocks (after its first
/// blank line, or its first line in a file without blank lines).
struct CaptionRunPlace {
    const char* name;
    QByteArray before;
    QByteArray after;
};

inline QList<CaptionRunPlace> captionRunPlaces(const QString& extension)
{
    const QByteArray sample = captionSampleOf(CaptionFileReader::kindOf(extension), {}).toUtf8();
    qsizetype between = sample.indexOf("\n\n");
    between = between < 0 ? sample.indexOf('\n') + 1 : between + 2;
    return {{"alone", {}, {}}, {"between blocks", sample.left(between), sample.mid(between)}};
}

/// A caption file read as a reader of the format `extension` names reads it, with
/// the reader's notes.
struct CaptionReading {
    std::expected<QList<CaptionCue>, CaptionFileError> cues;
    CaptionReadNotes notes;
};

inline CaptionReading readCaptionsAs(const QByteArray& bytes, const QString& extension)
{
    CaptionReading reading{{}, {}};
    reading.cues = CaptionFileReader::parse(bytes, extension, nullptr, &reading.notes);
    return reading;
}

} // namespace oryn::test
