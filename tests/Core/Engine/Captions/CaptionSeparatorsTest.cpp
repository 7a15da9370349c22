// The characters that break or pad a line without being CR or LF (Unicode's line
// and paragraph separators, NEL, vertical tab, form feed), NULs and byte-order
// marks, as caption files from other tools and damaged copies hold them: every
// reader of the importer's registry reads a file with a byte-order mark before it
// as the file itself, reads the same file the same way on every thread at once,
// and its work stays linear in any run of these characters, alone or between the
// blocks of a file.

#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionReadCost.h"
#include "Core/Engine/Captions/CaptionSamples.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

namespace oryn {
namespace {

using test::CaptionReading;
using test::readCaptionsAs;

/// Whole copies of `unit`, as many as fit in `size` bytes (a character is never cut).
QByteArray unitsOf(const QByteArray& unit, qsizetype size)
{
    return unit.repeated(size / unit.size());
}

/// Thread CPU time of one read of `bytes`: the least of `repeats` measures, each
/// over as many reads as make up 40 kB (a small file's time well above the clock's
/// grain). The heap is left as it is: the bound below leaves room for its faults.
qint64 readCpu(const QByteArray& bytes, const QString& extension, int repeats)
{
    const qsizetype reads = std::max<qsizetype>(1, 40'000 / std::max<qsizetype>(bytes.size(), 1));
    qint64 least = std::numeric_limits<qint64>::max();
    qsizetype cues = 0;
    for (int r = 0; r < repeats; ++r) {
        const qint64 start = test::threadCpuNanos();
        for (qsizetype i = 0; i < reads; ++i) {
            const auto read = CaptionFileReader::parse(bytes, extension);
            cues += read ? read->size() : 0;
        }
        least = std::min(least, (test::threadCpuNanos() - start) / reads);
    }
    EXPECT_GE(cues, 0);
    return least;
}

/// The separators, NUL and marks, in UTF-8, and mixes of them with CR and LF.
struct Kind {
    const char* name;
    QByteArray unit;
};
const Kind kKinds[] = {
    {"U+2028", "\xE2\x80\xA8"},
    {"U+2029", "\xE2\x80\xA9"},
    {"NEL", "\xC2\x85"},
    {"VT FF", "\v\f"},
    {"NUL", QByteArray(1, '\0')},
    {"byte-order marks", "\xEF\xBB\xBF"},
    {"U+2028 among CR and LF", "\r\xE2\x80\xA8\n\r\r\xE2\x80\xA8\r\n"},
    {"NUL among CR and LF", QByteArray("\r\0\n\r\r\0\r\n", 8)},
};

// A UTF-8 byte-order mark before a file is no part of it: each reader reads the
// sample with one as the sample, its cues and its notes.
TEST(CaptionSeparators, AByteOrderMarkBeforeAFileIsNoPartOfIt)
{
    for (const QString& extension : CaptionFileReader::extensions()) {
        SCOPED_TRACE(extension.toStdString());
        const QByteArray sample = test::captionSampleOf(CaptionFileReader::kindOf(extension), {}).toUtf8();
        const CaptionReading plain = readCaptionsAs(sample, extension);
        ASSERT_TRUE(plain.cues.has_value());
        ASSERT_GE(plain.cues->size(), 2);
        const CaptionReading marked = readCaptionsAs("\xEF\xBB\xBF" + sample, extension);
        ASSERT_TRUE(marked.cues.has_value());
        EXPECT_EQ(*marked.cues, *plain.cues);
        EXPECT_EQ(marked.notes, plain.notes);
    }
}

// Every reader on several threads at once, each reading every kind of run in the
// sample's middle: each read gives what the same read gives alone.
TEST(CaptionSeparators, EveryReaderReadsTheSameOnManyThreadsAtOnce)
{
    struct Case {
        QString extension;
        QByteArray file;
        CaptionReading alone;
    };
    std::vector<Case> cases;
    for (const QString& extension : CaptionFileReader::extensions()) {
        const QByteArray sample = test::captionSampleOf(CaptionFileReader::kindOf(extension), {}).toUtf8();
        const qsizetype middle = sample.indexOf('\n', sample.size() / 2) + 1;
        for (const Kind& kind : kKinds) {
            const QByteArray file = sample.left(middle) + unitsOf(kind.unit, 4096) + sample.mid(middle);
            cases.push_back({extension, file, readCaptionsAs(file, extension)});
        }
    }
    constexpr int kThreads = 8;
    std::vector<std::vector<std::string>> differences(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread starts at another case, so different readers run together.
            for (size_t i = 0; i < cases.size(); ++i) {
                const Case& c = cases[(i + size_t(t) * 7) % cases.size()];
                const CaptionReading read = readCaptionsAs(c.file, c.extension);
                const bool same = read.cues.has_value() == c.alone.cues.has_value()
                    && (!read.cues || *read.cues == *c.alone.cues) && read.notes == c.alone.notes;
                if (!same)
                    differences[size_t(t)].push_back(c.extension.toStdString());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_TRUE(differences[size_t(t)].empty())
            << "thread " << t << " read " << differences[size_t(t)].front() << " otherwise than alone";
}

// A run of each kind eight times as long, alone and between the blocks of a file,
// through every reader: at most sixteen times the thread's CPU time (a reader
// whose work grows as the square of the run takes sixty-four), the same file
// without the run taken off first. A pair above it is measured again, so a moment
// of load on the machine is not the reader's.
TEST(CaptionSeparatorScaling, EveryReaderIsLinearInEveryRunOfSeparatorsNulsAndMarks)
{
    constexpr qsizetype kShort = 40'000;
    constexpr qsizetype kLong = 8 * kShort;
    constexpr double kMost = 16.0;
    const Kind* const kinds[] = {&kKinds[0], &kKinds[2], &kKinds[4], &kKinds[5], &kKinds[6], &kKinds[7]};
    for (const QString& extension : CaptionFileReader::extensions()) {
        const QList<test::CaptionRunPlace> places = test::captionRunPlaces(extension);
        for (const Kind* kind : kinds) {
            for (const auto& place : places) {
                const auto fileOf = [&](qsizetype size) -> QByteArray {
                    return place.before + unitsOf(kind->unit, size) + place.after;
                };
                const QByteArray none = fileOf(0);
                const QByteArray shorter = fileOf(kShort);
                const QByteArray longer = fileOf(kLong);
                qint64 fixed = readCpu(none, extension, 2);
                qint64 small = readCpu(shorter, extension, 2);
                qint64 large = readCpu(longer, extension, 2);
                const auto ratio = [&] {
                    return double(std::max<qint64>(1, large - fixed)) / double(std::max<qint64>(1, small - fixed));
                };
                for (int round = 0; round < 4 && ratio() > kMost; ++round) {
                    fixed = std::min(fixed, readCpu(none, extension, 2));
                    small = std::min(small, readCpu(shorter, extension, 2));
                    large = std::min(large, readCpu(longer, extension, 2));
                }
                EXPECT_LE(ratio(), kMost) << extension.toStdString() << ", " << kind->name << " " << place.name << ": "
                                          << (small - fixed) / 1000 << " us for " << kShort << " bytes, "
                                          << (large - fixed) / 1000 << " us for " << kLong;
            }
        }
    }
}

} // namespace
} // namespace oryn
