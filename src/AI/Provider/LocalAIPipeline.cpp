// The pipeline driver: analyses the media, runs the teacher and learning cycle,
// builds and blends the draft, evaluates the takeover gate and writes the two
// artifacts. Also the files of the pipeline beside the active project.

#include "AI/Provider/LocalAIPipeline.h"

#include "AI/Learning/LocalOSSTeacherVision.h"
#include "AI/Provider/LocalVisionLearningStore.h"
#include "AI/Provider/LocalVisionMetrics.h"
#include "AI/Provider/LocalVisionRuntimeStore.h"
#include "AI/Provider/LocalVisionTakeoverEvaluator.h"
#include "AI/Provider/LocalVisionTrainer.h"
#include "Core/Engine/Project/AppProjectStore.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Core/Models/Media/ImportedMediaItem.h"
#include "Core/Models/Project/PackageFormats.h"
#include "Platform/Foundation/IsoDate.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace oryn {

// Shows the provider text held in the error; resolveSourcePolicy() puts it there already trimmed
// and in lower case.
QString LocalVisionPolicyError::description() const
{
    return QStringLiteral("Disallowed vision provider configured: ") + provider
        + QStringLiteral(". Only providers that run on this computer are allowed.");
}

// Gives one text for whichever error the variant holds, so callers need not tell a policy refusal,
// a cancelled run and a file failure apart.
QString LocalAIPipelineError::description() const
{
    return std::visit(
        [](const auto& e) -> QString {
            // Decided at compile time because FileError offers message() while the other
            // alternatives offer description(). A new alternative needs a description() or a
            // branch of its own.
            if constexpr (std::is_same_v<std::decay_t<decltype(e)>, FileError>)
                return e.message();
            else
                return e.description();
        },
        error);
}

namespace LocalAIPipeline {

using LocalVisionRecordCodec::finiteOrZero;

namespace {

const QString kAnalysisFileName = QStringLiteral("analysis.json");
const QString kDraftFileName = QStringLiteral("ai_draft.json");
const QString kModelFileName = QStringLiteral("vision_model.json");
// Serves both as a provider name accepted from the environment and as the entry written to
// providersUsed; kTeacher is used the same two ways.
const QString kInHouse = QStringLiteral("in_house");
const QString kTeacher = QStringLiteral("oss_teacher_local");
constexpr qint64 kMaxBenchmarkRecords = 500;
constexpr qint64 kMaxLearningSamples = 2000;

// Builds the path only and does not look at the disk. QDir::filePath returns an absolute file name
// unchanged, so pass a bare name.
QString joined(const QString& folder, const QString& fileName)
{
    return QDir(folder).filePath(fileName);
}

} // namespace

// A given folder is returned as it stands, without checking that it exists. Without one, the
// folder that holds the active project's file is used, and failing to find that file is the only
// error.
std::expected<QString, FileError> resolvedOutputDirectoryURL(const std::optional<QString>& folder)
{
    if (folder)
        return *folder;
    const auto projectFile = AppProjectStore::projectFileURL(AppProjectStore::activeProjectID());
    if (!projectFile)
        return std::unexpected(projectFile.error());
    // Drops the file name: a project file at /work/a/project.json gives /work/a.
    return QFileInfo(*projectFile).absolutePath();
}

// Looks beside the active project whatever output folder a run was given, so the model
// configuration stays with the project even when the artifacts go elsewhere.
std::expected<QString, FileError> projectStateFile(const QString& fileName)
{
    const auto folder = resolvedOutputDirectoryURL(std::nullopt);
    if (!folder)
        return std::unexpected(folder.error());
    return joined(*folder, fileName);
}

std::expected<void, FileError> save(const LocalAnalysisSnapshot& record, const QString& path)
{
    return LocalVisionRecordCodec::writeVersioned(path, toJson(record), PackageFormats::analysis());
}

std::expected<void, FileError> save(const LocalAIDraftSnapshot& record, const QString& path)
{
    return LocalVisionRecordCodec::writeVersioned(path, toJson(record), PackageFormats::aiDraft());
}

// The format passed here must be the one loadModelConfig() decodes with, or a saved configuration
// would not be read back as its own kind.
std::expected<void, FileError> save(const LocalVisionModelConfig& record, const QString& path)
{
    return LocalVisionRecordCodec::writeVersioned(path, toJson(record), PackageFormats::visionModel());
}

std::expected<void, FileError> saveModelConfig(const LocalVisionModelConfig& config)
{
    const auto path = projectStateFile(kModelFileName);
    if (!path)
        return std::unexpected(path.error());
    return save(config, *path);
}

// Falls back to the defaults in three cases: no project folder, no file, or a file that does not
// decode. The caller is not told which, so a result equal to the defaults does not prove that
// nothing was stored.
LocalVisionModelConfig loadModelConfig()
{
    const auto path = projectStateFile(kModelFileName);
    if (!path || !QFileInfo::exists(*path))
        return LocalVisionModelConfig::defaults();
    auto decoded =
        LocalVisionRecordCodec::decodeVersioned<LocalVisionModelConfig>(*path, PackageFormats::visionModel());
    return decoded ? *decoded : LocalVisionModelConfig::defaults();
}

// Checks the provider named in the environment. Every accepted name gives the same answer,
// "local_runtime_only", so the variable can stop a run but does not choose an engine. For example,
// " In_House " is trimmed and lowered to "in_house" and accepted, while "Remote" fails with
// "remote" in the error.
std::expected<QString, LocalVisionPolicyError> resolveSourcePolicy()
{
    const QString local = QStringLiteral("local_runtime_only");
    if (!qEnvironmentVariableIsSet("ORYN_VISION_PROVIDER"))
        return local;
    const QString value = qEnvironmentVariable("ORYN_VISION_PROVIDER").trimmed().toLower();
    static const QStringList allowed{QString(), kInHouse, QStringLiteral("local_only"), kTeacher, local};
    if (value.isEmpty() || allowed.contains(value))
        return local;
    return std::unexpected(LocalVisionPolicyError{value});
}

namespace {

LocalAnalysisStats statistics(const QList<LocalAnalysisMediaItem>& media, const QList<LocalAnalysisTimelineClip>& clips)
{
    LocalAnalysisStats stats;
    stats.mediaCount = media.size();
    stats.timelineClipCount = clips.size();
    // A negative media duration counts as 0, so durations of 10, -1 and 5 add up to 15. The clips
    // need no such clamp because analysedClip() has already applied it.
    for (const auto& item : media)
        stats.totalMediaDurationSeconds += std::max(item.durationSeconds, 0.0);
    for (const auto& clip : clips)
        stats.totalTimelineDurationSeconds += clip.durationSeconds;
    // An empty timeline gives 0 instead of dividing zero by zero. Clips of 2, 4 and 6 seconds
    // total 12 and average 4.
    stats.averageTimelineClipDurationSeconds =
        clips.isEmpty() ? 0.0 : stats.totalTimelineDurationSeconds / double(clips.size());
    return stats;
}

LocalAnalysisTimelineClip analysedClip(const LocalAnalysisTimelineClipInput& input)
{
    LocalAnalysisTimelineClip clip;
    clip.id = input.id;
    clip.mediaFileURL = input.mediaFileURL;
    clip.mediaName = input.mediaName;
    // Times from outside that are not numbers are read as 0, so the artifacts stay writable.
    clip.sourceStart = finiteOrZero(input.sourceStart);
    clip.sourceEnd = finiteOrZero(input.sourceEnd);
    // A range that ends before it starts has no length: 5 to 3 gives 0, while 2 to 6.5 gives 4.5.
    // Start and end themselves are kept as read.
    clip.durationSeconds = std::max(clip.sourceEnd - clip.sourceStart, 0.0);
    clip.laneID = input.laneID;
    return clip;
}

/// What the run says of the teacher: the run it made, or why it could not.
void noteTeacherRun(LocalAnalysisSnapshot& analysis, const LocalVisionRuntimeConfig& runtime,
                    const std::optional<LocalOSSTeacherInferenceResult>& teacher, const QString& teacherError)
{
    // A successful run adds the teacher after the in-house entry already in providersUsed. A
    // failed one leaves that list alone and is described only in teacherRun.
    if (teacher) {
        analysis.engine.providersUsed.append(kTeacher);
        analysis.teacherRun = teacher->metadata;
    } else if (runtime.runtimeMode != LocalVisionRuntimeMode::inHousePrimary) {
        // Built from the configuration, since there is no result to take it from. In in-house mode
        // the teacher was never asked, so neither branch applies and nothing is noted.
        LocalVisionTeacherRunMetadata fallback;
        fallback.teacherModelID = runtime.teacherModelID;
        fallback.teacherModelVersion = runtime.teacherModelVersion;
        fallback.teacherRuntime = QStringLiteral("local_oss_apple_silicon");
        fallback.usedAsPrimary = runtime.runtimeMode == LocalVisionRuntimeMode::teacherPrimary;
        fallback.fallbackReason = teacherError.isEmpty() ? QStringLiteral("Teacher unavailable.") : teacherError;
        analysis.teacherRun = fallback;
    }
}

/// The in-house draft weighed against the teacher's, kept as a benchmark record
/// and a learning sample; enough samples train the in-house model.
void recordAgainstTeacher(const QString& generatedText, const LocalAnalysisSnapshot& analysis,
                          const LocalVisionModelConfig& model, const LocalVisionRuntimeConfig& runtime,
                          const QList<LocalVisionTeacherRankingItem>& inHouseRankings,
                          const LocalAIDraftSnapshot& inHouseDraft, const LocalOSSTeacherInferenceResult& teacher)
{
    // Compares as many places as the longer ranking has, capped at the draft's clip count and
    // never below 1. With 12 in-house and 8 teacher entries and a clip count of 6, k is 6; with
    // two empty rankings it is 1.
    const qint64 k = std::max<qint64>(
        1, std::min<qint64>(std::max(inHouseRankings.size(), teacher.outputs.rankings.size()), model.draftClipCount));
    const double agreement = LocalVisionMetrics::topKAgreement(inHouseRankings, teacher.outputs.rankings, k);
    // Both deltas are measured from the same current timeline, which makes them comparable. The
    // teacher's outputs are first turned into a proposal for that purpose.
    const double inHouseDelta = LocalVisionMetrics::editDelta(analysis.timelineClips, inHouseDraft.recommendedTimeline);
    // The flag stored with the record is true on a tie: deltas of 0.3 and 0.3 count for the
    // in-house draft.
    const double teacherDelta = LocalVisionMetrics::editDelta(
        analysis.timelineClips, LocalVisionMetrics::proposalFromTeacherOutputs(teacher.outputs));
    (void)LocalVisionRuntimeStore::appendBenchmarkRecord({generatedText, agreement, inHouseDelta, teacherDelta,
                                                          inHouseDelta <= teacherDelta,
                                                          qint64(analysis.timelineClips.size())},
                                                         kMaxBenchmarkRecords);
    // Keeps the whole analysis and both sides' rankings with the deltas, where the benchmark
    // record holds only the figures.
    LocalVisionLearningSample sample{generatedText,          analysis,     inHouseRankings, teacher.outputs,
                                     analysis.timelineClips, inHouseDelta, teacherDelta};
    const auto count = LocalVisionLearningStore::appendSampleAndReturnCount(sample, kMaxLearningSamples);
    // Without a count, because the append failed, training is skipped. The drafts of this run are
    // made before this point, so training here does not change them.
    if (count && LocalVisionLearningStore::autoTrainingDue(runtime, *count))
        (void)LocalVisionTrainer::trainFromLearningDatasetAndPersist();
}

} // namespace

// Runs the whole pipeline in the calling thread's order of steps: policy, analysis, rankings and
// teacher, drafts, learning records, takeover gate, files, mode change. Policy, cancellation and
// file errors end the run with an error; a teacher that fails does not, and its reason is noted in
// the analysis instead. The learning records are stored before the artifacts are written, so they
// remain even when a later write fails.
std::expected<LocalAIPipelineResult, LocalAIPipelineError> generateArtifacts(
    const QList<ImportedMediaItem>& mediaItems, const QList<LocalAnalysisTimelineClipInput>& timelineClips,
    const LocalProjectSetupSummary& projectSetup, const std::optional<QString>& outputDirectoryURL,
    AppPerformanceMode performanceMode, const QDateTime& generatedAt, const LocalAIPipelineRunControl& control)
{
    // 1–2: the one runtime configuration of this run, then the policy guard.
    LocalVisionRuntimeConfig runtime = LocalVisionRuntimeStore::loadRuntimeConfig();
    // Checked before any media is analysed, so a refused provider costs no analysis and leaves no
    // files.
    const auto policy = resolveSourcePolicy();
    if (!policy)
        return std::unexpected(LocalAIPipelineError{policy.error()});
    // One text for the analysis, the benchmark record, the learning sample and the result, so that
    // those from the same run can be matched.
    const QString generatedText = IsoDate::toString(generatedAt, IsoDate::Form::milliseconds);

    // 4–7: the base analysis.
    const auto analysed = analyseMediaItems(mediaItems, VisualAnalysisTuning::forMode(performanceMode), control);
    // No value here means the run was cancelled. The steps below use the control only to report
    // the final progress.
    if (!analysed)
        return std::unexpected(LocalAIPipelineError{LocalAIPipelineCancelled{}});
    LocalAnalysisSnapshot analysis;
    analysis.schemaVersion = QStringLiteral("phase2-analysis-v2");
    analysis.generatedAtISO8601 = generatedText;
    analysis.engine = {
        QStringLiteral("oryn_local_vision_engine"), QStringLiteral("phase2-vision-v2"), *policy, {kInHouse}};
    analysis.projectSetup = projectSetup;
    analysis.mediaItems = *analysed;
    for (const auto& input : timelineClips)
        analysis.timelineClips.append(analysedClip(input));
    // Must follow both lists, because the counts and totals are read from them.
    analysis.stats = statistics(analysis.mediaItems, analysis.timelineClips);

    // 8: first half of the teacher and learning cycle.
    const LocalVisionModelConfig model = loadModelConfig();
    // The rankings are copied into the teacher's item type so that both sides can be compared
    // entry by entry.
    QList<LocalVisionTeacherRankingItem> inHouseRankings;
    for (const auto& ranking : rankMediaForDraft(analysis, model))
        inHouseRankings.append({ranking.mediaFileURL, ranking.mediaName, ranking.score});
    std::optional<LocalOSSTeacherInferenceResult> teacher;
    QString teacherError;
    if (runtime.runtimeMode != LocalVisionRuntimeMode::inHousePrimary) {
        // Failure is not passed on: the run continues with the in-house draft and keeps the error
        // text for noteTeacherRun().
        auto inferred = LocalOSSTeacherVision::infer(analysis, model, runtime);
        if (inferred)
            teacher = std::move(*inferred);
        else
            teacherError = inferred.error().description;
    }
    // The teacher leads only when the mode asks for it and it returned a result. In
    // teacher-primary mode with a failed teacher, the in-house engine takes over for this run.
    const PrimaryEngine primary = runtime.runtimeMode == LocalVisionRuntimeMode::teacherPrimary && teacher
        ? PrimaryEngine::teacher
        : PrimaryEngine::inHouse;
    // Comes before the draft, the learning sample and the save, which all read the analysis and
    // would otherwise miss the teacher's entry.
    noteTeacherRun(analysis, runtime, teacher, teacherError);

    // 9–10: the in-house draft, the blend and the learning bookkeeping.
    const LocalAIDraftSnapshot inHouseDraft = draft(analysis);
    // The blended draft is a separate value because the comparison below needs the in-house draft
    // without the teacher's influence.
    const LocalAIDraftSnapshot written =
        draftWithProviderContext(inHouseDraft, runtime, primary, teacher ? &*teacher : nullptr);
    // Done before the benchmark log is loaded for the gate, so a record stored by this run already
    // counts towards the takeover.
    if (teacher)
        recordAgainstTeacher(generatedText, analysis, model, runtime, inHouseRankings, inHouseDraft, *teacher);

    // 11: the gate is weighed here; the mode change is saved only once both
    // artifacts are written, so a run whose write fails promotes nothing.
    const LocalVisionTakeoverStatus takeover =
        LocalVisionTakeoverEvaluator::evaluate(LocalVisionRuntimeStore::loadBenchmarkLog(), runtime.takeoverGate);
    // A run already in in-house mode has nothing to promote, and its configuration is not saved
    // again.
    const bool promote = takeover.shouldTakeOver && runtime.runtimeMode != LocalVisionRuntimeMode::inHousePrimary;

    // 12–13: the two artifacts.
    const auto analysisFolder = resolvedOutputDirectoryURL(outputDirectoryURL);
    if (!analysisFolder)
        return std::unexpected(LocalAIPipelineError{analysisFolder.error()});
    const QString analysisPath = joined(*analysisFolder, kAnalysisFileName);
    const auto draftFolder = resolvedOutputDirectoryURL(outputDirectoryURL);
    if (!draftFolder)
        return std::unexpected(LocalAIPipelineError{draftFolder.error()});
    const QString draftPath = joined(*draftFolder, kDraftFileName);
    // Both are checked before either is written, so a pair a newer build left is
    // kept whole rather than half replaced.
    for (const auto& [path, format] :
         {std::pair{analysisPath, &PackageFormats::analysis()}, std::pair{draftPath, &PackageFormats::aiDraft()}}) {
        if (auto refused = LocalVisionRecordCodec::newerFileAt(path, *format))
            return std::unexpected(LocalAIPipelineError{std::move(*refused)});
    }
    // The first write that fails returns at once, before the mode change and the final progress
    // report.
    if (auto saved = save(analysis, analysisPath); !saved)
        return std::unexpected(LocalAIPipelineError{saved.error()});
    if (auto saved = save(written, draftPath); !saved)
        return std::unexpected(LocalAIPipelineError{saved.error()});

    if (promote) {
        // The local copy changes too, so the result reports the new mode even when saving it
        // fails.
        runtime.runtimeMode = LocalVisionRuntimeMode::inHousePrimary;
        (void)LocalVisionRuntimeStore::saveRuntimeConfig(runtime); // a failed save is ignored
    }
    // The callback is optional. It gets 1.0 only after both artifacts are written, so a failed run
    // never reports completion here.
    if (control.progress)
        control.progress(1.0);

    // 14.
    LocalAIPipelineResult result;
    result.analysisURL = analysisPath;
    result.aiDraftURL = draftPath;
    result.generatedAtISO8601 = generatedText;
    // Engine id and version are read back from the analysis, so the result agrees with the written
    // file.
    result.engineID = analysis.engine.engineID;
    result.engineVersion = analysis.engine.engineVersion;
    result.sourcePolicy = *policy;
    // This is the mode after a possible promotion, whereas the draft was built with the mode the
    // run started in.
    result.runtimeMode = rawValue(runtime.runtimeMode);
    result.activeMilestone = rawValue(runtime.activeMilestone);
    result.takeoverStatus = takeover;
    return result;
}

} // namespace LocalAIPipeline

} // namespace oryn
