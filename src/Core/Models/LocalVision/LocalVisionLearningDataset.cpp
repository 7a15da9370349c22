/*
 * Converts two kinds of dataset to and from JSON: the learning samples gathered from pipeline runs
 * and the training samples a person supplies. Each dataset is a version string plus a list, and
 * its samples are converted through their own field table in turn. Both kinds embed an analysis
 * snapshot, so a change to the snapshot's format reaches both files.
 */
#include "Core/Models/LocalVision/LocalVisionLearningDataset.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<LocalVisionLearningSample>)
{
    using L = LocalVisionLearningSample;
    // Keys are camel case at this level, but the ranking items and teacher outputs nested inside
    // keep their own snake case keys, such as `media_file_url`. `teacherOutputs` is optional, so a
    // sample can be read without it.
    return std::tuple{
        field("createdAtISO8601", &L::createdAtISO8601),         field("analysis", &L::analysis),
        field("inHouseRankings", &L::inHouseRankings),           field("teacherOutputs", &L::teacherOutputs),
        field("humanOutcomeTimeline", &L::humanOutcomeTimeline), field("inHouseEditDelta", &L::inHouseEditDelta),
        field("teacherEditDelta", &L::teacherEditDelta)};
}

Json toJson(const LocalVisionLearningSample& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionLearningSample& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LocalVisionLearningDataset>)
{
    using L = LocalVisionLearningDataset;
    return std::tuple{field("schemaVersion", &L::schemaVersion), field("samples", &L::samples)};
}

Json toJson(const LocalVisionLearningDataset& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionLearningDataset& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LocalVisionTrainingSample>)
{
    using L = LocalVisionTrainingSample;
    // `topK` is optional; the other two keys must be there. A learning sample has no
    // `preferredMediaFileURLs`, so it does not read as a training sample although both have
    // `analysis`.
    return std::tuple{field("analysis", &L::analysis), field("preferredMediaFileURLs", &L::preferredMediaFileURLs),
                      field("topK", &L::topK)};
}

Json toJson(const LocalVisionTrainingSample& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionTrainingSample& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LocalVisionTrainingDataset>)
{
    using L = LocalVisionTrainingDataset;
    // Same two keys as the learning dataset, so the outer shape does not tell the files apart; the
    // samples do.
    return std::tuple{field("schemaVersion", &L::schemaVersion), field("samples", &L::samples)};
}

Json toJson(const LocalVisionTrainingDataset& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LocalVisionTrainingDataset& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
