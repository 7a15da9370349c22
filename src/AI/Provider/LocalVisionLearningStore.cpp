#include "AI/Provider/LocalVisionLearningStore.h"

#include "AI/Provider/LocalAIPipeline.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"

#include <QFileInfo>

namespace oryn::LocalVisionLearningStore {

std::expected<QString, FileError> datasetPath()
{
    return LocalAIPipeline::projectStateFile(QStringLiteral("vision_learning_dataset.json"));
}

namespace {

LocalVisionLearningDataset loadFrom(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    const auto bytes = LocalVisionRecordCodec::readDocument(path);
    if (!bytes)
        return {};
    auto decoded = decodeValue<LocalVisionLearningDataset>(*bytes);
    return decoded ? std::move(*decoded) : LocalVisionLearningDataset{};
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
        LocalVisionLearningDataset dataset = loadFrom(*path);
        dataset.samples.append(sample);
        const qsizetype keep = std::max<qint64>(maxCount, 0);
        if (dataset.samples.size() > keep)
            dataset.samples.remove(0, dataset.samples.size() - keep);
        count = dataset.samples.size();
        return LocalVisionRecordCodec::writeDocument(*path, toJson(dataset));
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
    return config.autoTrainEveryNSamples < 1 || count % config.autoTrainEveryNSamples == 0;
}

} // namespace oryn::LocalVisionLearningStore
