#include "AI/Provider/LocalVisionRuntimeStore.h"

#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionTakeoverEvaluator.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"

#include <QFileInfo>

namespace oryn::LocalVisionRuntimeStore {

namespace {

const QString kRuntimeFileName = QStringLiteral("vision_runtime.json");
const QString kBenchmarkFileName = QStringLiteral("vision_benchmark_log.json");

enum class FileState { missing, unusable, read };

template <class T>
FileState readPath(const QString& path, T& out)
{
    if (!QFileInfo::exists(path))
        return FileState::missing;
    const auto bytes = LocalVisionRecordCodec::readDocument(path);
    if (!bytes)
        return FileState::unusable;
    auto decoded = decodeValue<T>(*bytes);
    if (!decoded)
        return FileState::unusable;
    out = std::move(*decoded);
    return FileState::read;
}

template <class T>
std::optional<T> readFile(const QString& fileName)
{
    const auto path = LocalAIPipeline::projectStateFile(fileName);
    if (!path)
        return std::nullopt;
    T value{};
    if (readPath(*path, value) != FileState::read)
        return std::nullopt;
    return value;
}

} // namespace

LocalVisionRuntimeConfig loadRuntimeConfig()
{
    return readFile<LocalVisionRuntimeConfig>(kRuntimeFileName).value_or(LocalVisionRuntimeConfig{});
}

std::expected<void, FileError> saveRuntimeConfig(const LocalVisionRuntimeConfig& config)
{
    const auto path = LocalAIPipeline::projectStateFile(kRuntimeFileName);
    if (!path)
        return std::unexpected(path.error());
    return LocalVisionRecordCodec::writeDocument(*path, toJson(config));
}

LocalVisionBenchmarkLog loadBenchmarkLog()
{
    return readFile<LocalVisionBenchmarkLog>(kBenchmarkFileName).value_or(LocalVisionBenchmarkLog{});
}

std::expected<void, FileError> saveBenchmarkLog(const LocalVisionBenchmarkLog& log)
{
    const auto path = LocalAIPipeline::projectStateFile(kBenchmarkFileName);
    if (!path)
        return std::unexpected(path.error());
    return LocalVisionRecordCodec::writeDocument(*path, toJson(log));
}

std::expected<void, FileError> appendBenchmarkRecord(const LocalVisionBenchmarkRecord& record, qint64 maxCount)
{
    const auto path = LocalAIPipeline::projectStateFile(kBenchmarkFileName);
    if (!path)
        return std::unexpected(path.error());
    return LocalVisionRecordCodec::withFileLock(*path, [&]() -> std::expected<void, FileError> {
        LocalVisionBenchmarkLog log;
        if (readPath(*path, log) == FileState::unusable) {
            // Keep what an unreadable log held instead of writing over it.
            if (auto moved = LocalVisionRecordCodec::setAside(*path); !moved)
                return std::unexpected(moved.error());
            log = {};
        }
        log.records.append(record);
        const qsizetype keep = std::max<qint64>(maxCount, 0);
        if (log.records.size() > keep)
            log.records.remove(0, log.records.size() - keep);
        return LocalVisionRecordCodec::writeDocument(*path, toJson(log));
    });
}

LocalVisionBenchmarkSummary benchmarkSummary()
{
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
