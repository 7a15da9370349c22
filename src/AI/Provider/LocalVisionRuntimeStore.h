#pragma once

#include "Core/Models/LocalVision/LocalVisionBenchmarkLog.h"
#include "Core/Models/LocalVision/LocalVisionRuntimeConfig.h"
#include "Platform/Foundation/FileError.h"

#include <expected>

/// The runtime configuration and the benchmark log beside the active project's
/// project file. Readers never fail (a missing or bad file gives the defaults);
/// writers raise the file system's error and leave the previous file intact.
namespace oryn::LocalVisionRuntimeStore {

LocalVisionRuntimeConfig loadRuntimeConfig();
std::expected<void, FileError> saveRuntimeConfig(const LocalVisionRuntimeConfig& config);

LocalVisionBenchmarkLog loadBenchmarkLog();
std::expected<void, FileError> saveBenchmarkLog(const LocalVisionBenchmarkLog& log);
/// Appends one record and keeps the newest `maxCount`, under a lock file so that
/// two processes appending at once lose nothing.
std::expected<void, FileError> appendBenchmarkRecord(const LocalVisionBenchmarkRecord& record, qint64 maxCount);
LocalVisionBenchmarkSummary benchmarkSummary();

} // namespace oryn::LocalVisionRuntimeStore
