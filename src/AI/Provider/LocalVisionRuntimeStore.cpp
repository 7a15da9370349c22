/*
 * Reads and writes the runtime configuration and the benchmark log as versioned JSON and keeps no
 * copy in memory: each call asks LocalAIPipeline for the path again and works on the file itself.
 * The loaders go through readFile, which turns a failed read into defaults, while appending uses
 * readPath directly because it must tell a missing log from an unusable or newer one. The summary
 * draws on both documents and leaves the takeover decision and the medians to
 * LocalVisionTakeoverEvaluator.
 */
#include "AI/Provider/LocalVisionRuntimeStore.h"

#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionTakeoverEvaluator.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Core/Models/Project/PackageFormats.h"

#include <QFileInfo>

namespace oryn::LocalVisionRuntimeStore {

namespace {

const QString kRuntimeFileName = QStringLiteral("vision_runtime.json");
const QString kBenchmarkFileName = QStringLiteral("vision_benchmark_log.json");

enum class FileState { missing, unusable, newer, read };

// `out` is assigned only for FileState::read, and `why` only for newer and unusable, so a missing
// file leaves both as the caller set them.
template <class T>
FileState readPath(const QString& path, const DocumentFormat& format, T& out, FileError* why = nullptr)
{
    if (!QFileInfo::exists(path))
        return FileState::missing;
    auto decoded = LocalVisionRecordCodec::decodeVersioned<T>(path, format);
    if (!decoded) {
        if (why)
            *why = decoded.error().error;
        return decoded.error().newer ? FileState::newer : FileState::unusable;
    }
    out = std::move(*decoded);
    return FileState::read;
}

template <class T>
std::optional<T> readFile(const QString& fileName, const DocumentFormat& format)
{
    const auto path = LocalAIPipeline::projectStateFile(fileName);
    if (!path)
        return std::nullopt;
    T value{};
    if (readPath(*path, format, value) != FileState::read)
        return std::nullopt;
    return value;
}

} // namespace

LocalVisionRuntimeConfig loadRuntimeConfig()
{
    return readFile<LocalVisionRuntimeConfig>(kRuntimeFileName, PackageFormats::visionRuntime())
        .value_or(LocalVisionRuntimeConfig{});
}

std::expected<void, FileError> saveRuntimeConfig(const LocalVisionRuntimeConfig& config)
{
    const auto path = LocalAIPipeline::projectStateFile(kRuntimeFileName);
    if (!path)
        return std::unexpected(path.error());
    return LocalVisionRecordCodec::writeVersioned(*path, toJson(config), PackageFormats::visionRuntime());
}

LocalVisionBenchmarkLog loadBenchmarkLog()
{
    return readFile<LocalVisionBenchmarkLog>(kBenchmarkFileName, PackageFormats::visionBenchmarkLog())
        .value_or(LocalVisionBenchmarkLog{});
}

std::expected<void, FileError> saveBenchmarkLog(const LocalVisionBenchmarkLog& log)
{
    const auto path = LocalAIPipeline::projectStateFile(kBenchmarkFileName);
    if (!path)
        return std::unexpected(path.error());
    return LocalVisionRecordCodec::writeVersioned(*path, toJson(log), PackageFormats::visionBenchmarkLog());
}

std::expected<void, FileError> appendBenchmarkRecord(const LocalVisionBenchmarkRecord& record, qint64 maxCount)
{
    const auto path = LocalAIPipeline::projectStateFile(kBenchmarkFileName);
    if (!path)
        return std::unexpected(path.error());
    // Reading, appending and writing all happen inside the lock. If the log were read before
    // taking it, another process could append in between and its record would be overwritten.
    return LocalVisionRecordCodec::withFileLock(*path, [&]() -> std::expected<void, FileError> {
        const DocumentFormat& format = PackageFormats::visionBenchmarkLog();
        LocalVisionBenchmarkLog log;
        FileError why;
        const FileState state = readPath(*path, format, log, &why);
        if (state == FileState::newer)
            return std::unexpected(why); // the later build's log stays as it is
        if (state == FileState::unusable) {
            // Keep what an unreadable log held instead of writing over it.
            if (auto moved = LocalVisionRecordCodec::setAside(*path); !moved)
                return std::unexpected(moved.error());
            log = {};
        }
        log.records.append(record);
        // A limit below zero counts as 0, which empties the log, the new record included. Records
        // are dropped from the front, where the oldest are: 5 stored records plus the new one
        // under a limit of 3 lose the first 3.
        const qsizetype keep = std::max<qint64>(maxCount, 0);
        if (log.records.size() > keep)
            log.records.remove(0, log.records.size() - keep);
        return LocalVisionRecordCodec::writeVersioned(*path, toJson(log), format);
    });
}

LocalVisionBenchmarkSummary benchmarkSummary()
{
    // The log is read once, so all figures describe the same state of it. The sample count,
    // average and medians cover all records, whereas the takeover status uses only those with a
    // human outcome; the medians here can therefore differ from those behind the gate's ratio.
    const LocalVisionBenchmarkLog log = loadBenchmarkLog();
    const LocalVisionRuntimeConfig config = loadRuntimeConfig();
    LocalVisionBenchmarkSummary summary;
    summary.latestTakeoverStatus = LocalVisionTakeoverEvaluator::evaluate(log, config.takeoverGate);
    summary.sampleCount = log.records.size();
    QList<double> inHouse;
    QList<double> teacher;
    double sum = 0;
    for (const auto& record : log.records) {
        sum += record.topKAgreement;
        inHouse.append(record.inHouseEditDelta);
        teacher.append(record.teacherEditDelta);
    }
    summary.topKAverage = log.records.isEmpty() ? 0.0 : sum / double(log.records.size());
    summary.inHouseMedianEditDelta = LocalVisionTakeoverEvaluator::median(inHouse);
    summary.teacherMedianEditDelta = LocalVisionTakeoverEvaluator::median(teacher);
    return summary;
}

} // namespace oryn::LocalVisionRuntimeStore
