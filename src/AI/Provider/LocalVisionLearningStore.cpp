/*
 * Keeps the learning samples in one JSON file and tells from their number when training is due. An
 * append reads the file, adds the sample, drops the oldest beyond the limit and writes the result
 * back, all under one file lock. Loading takes no lock and turns a failed read into an empty
 * dataset; an append cannot do that, since it would then write over what it failed to read.
 */
#include "AI/Provider/LocalVisionLearningStore.h"

#include "AI/Provider/LocalAIPipeline.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Core/Models/Project/PackageFormats.h"

#include <QFileInfo>

namespace oryn::LocalVisionLearningStore {

std::expected<QString, FileError> datasetPath()
{
    return LocalAIPipeline::projectStateFile(QStringLiteral("vision_learning_dataset.json"));
}

namespace {

/// The dataset at `path` (empty when there is no file), or why a file there cannot be read.
std::expected<LocalVisionLearningDataset, LocalVisionRecordCodec::VersionedReadError> readFrom(const QString& path)
{
    if (!QFileInfo::exists(path))
        return LocalVisionLearningDataset{};
    return LocalVisionRecordCodec::decodeVersioned<LocalVisionLearningDataset>(path,
                                                                               PackageFormats::visionLearningDataset());
}

LocalVisionLearningDataset loadFrom(const QString& path)
{
    return readFrom(path).value_or(LocalVisionLearningDataset{});
}

} // namespace

LocalVisionLearningDataset loadDataset()
{
    const auto path = datasetPath();
    return path ? loadFrom(*path) : LocalVisionLearningDataset{};
}

std::expected<qint64, FileError> appendSampleAndReturnCount(const LocalVisionLearningSample& sample, qint64 maxCount)
{
    const auto path = datasetPath();
    if (!path)
        return std::unexpected(path.error());
    qint64 count = 0;
    auto written = LocalVisionRecordCodec::withFileLock(*path, [&]() -> std::expected<void, FileError> {
        auto existing = readFrom(*path);
        if (!existing && existing.error().newer)
            return std::unexpected(existing.error().error); // the later build's samples stay as they are
        if (!existing) {
            // Keep what an unreadable file held instead of writing over it.
            if (auto moved = LocalVisionRecordCodec::setAside(*path); !moved)
                return std::unexpected(moved.error());
            existing = LocalVisionLearningDataset{};
        }
        LocalVisionLearningDataset dataset = std::move(*existing);
        dataset.samples.append(sample);
        const qsizetype keep = std::max<qint64>(maxCount, 0);
        // Appends go to the end, so the oldest samples are at the front: with a limit of 100 and
        // 100 stored, the first one goes. A limit of 0 or less stores an empty dataset and returns
        // 0.
        if (dataset.samples.size() > keep)
            dataset.samples.remove(0, dataset.samples.size() - keep);
        count = dataset.samples.size();
        return LocalVisionRecordCodec::writeVersioned(*path, toJson(dataset), PackageFormats::visionLearningDataset());
    });
    if (!written)
        return std::unexpected(written.error());
    return count;
}

bool autoTrainingDue(const LocalVisionRuntimeConfig& config, qint64 count)
{
    if (!config.autoTrainEnabled)
        return false;
    const qint64 minimum = config.autoTrainMinimumSamples < 1 ? 1 : config.autoTrainMinimumSamples;
    if (count < minimum)
        return false;
    // With a minimum of 20 and a step of 5, training is due at 20, 25 and 30 but not at 22. A step
    // below 1 makes each count from the minimum on due, and testing it first avoids a division by
    // zero.
    return config.autoTrainEveryNSamples < 1 || count % config.autoTrainEveryNSamples == 0;
}

} // namespace oryn::LocalVisionLearningStore
