/*
 * Carries out the vision switches of the command line and turns each into output lines, error
 * lines and an exit status. `run` picks a handler by switch name; the handlers work through the
 * runtime store, the trainer and the model pipeline, and return at the first step that fails.
 * Success lines are built only after the work and any saving are done. The switches that change
 * one runtime setting share `runSetter`, which also receives whatever name no other branch took.
 */
#include "App/VisionCommandLine.h"

#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionPhase2Checks.h"
#include "AI/Provider/LocalVisionRuntimeStore.h"
#include "AI/Provider/LocalVisionTrainer.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QDir>

namespace oryn::app::VisionCommandLine {

namespace {

// The number of decimals is fixed, so 0.5 with six decimals prints as "0.500000" and the lines
// keep one format.
QString fixed(double value, int decimals)
{
    // QString::number never uses the user's locale.
    return QString::number(value, 'f', decimals);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Drops the two leading dashes: "--vision-train" becomes "vision-train". The name must have at
// least two characters, since `substr` throws when the start lies past the end. Latin-1 is enough
// because switch names are plain ASCII.
QString bare(std::string_view name)
{
    const std::string_view b = name.substr(2);
    return QString::fromLatin1(b.data(), static_cast<qsizetype>(b.size()));
}

// Gives one line on standard error, such as "FAIL vision-train: ...", and exit status 1. Standard
// output gets nothing from here, so a failed run prints no partial report.
SwitchOutcome failure(std::string_view name, const QString& description)
{
    SwitchOutcome outcome;
    outcome.standardError.append(QStringLiteral("FAIL ") + bare(name) + QStringLiteral(": ") + description);
    outcome.exitStatus = 1;
    return outcome;
}

// Sets only the output lines; the exit status stays as `SwitchOutcome` initialises it.
SwitchOutcome success(QStringList lines)
{
    SwitchOutcome outcome;
    outcome.standardOutput = std::move(lines);
    return outcome;
}

/// "vision_model.json" in the active project's folder.
std::expected<QString, FileError> modelPath()
{
    // Only the folder lookup can fail here. The path is put together without looking whether the
    // file exists, so callers use it for the line that names the saved model.
    auto folder = LocalAIPipeline::resolvedOutputDirectoryURL(std::nullopt);
    if (!folder)
        return std::unexpected(folder.error());
    return QDir(*folder).filePath(QStringLiteral("vision_model.json"));
}

// Case is ignored, but spaces are not trimmed. Any other text, the empty string included, counts
// as false: "YES" is true, while "2" and " on" are false.
bool truthWord(const QString& value)
{
    const QString word = value.toLower();
    return word == QLatin1String("1") || word == QLatin1String("true") || word == QLatin1String("yes")
        || word == QLatin1String("on");
}

// Removes a leading plus before converting, so "+25" gives 25. It does no checking of its own and
// relies on the value having been validated before; text that is no number would come out as 0.
qint64 positiveInteger(const QString& value)
{
    // Checked already: an optional sign, digits, within 64 bits, at least 1.
    return value.startsWith(u'+') ? value.mid(1).toLongLong() : value.toLongLong();
}

// Trains on the dataset the switch names and saves the best model found. The runtime configuration
// is loaded first because both the record loader and the trainer's two weights depend on it.
SwitchOutcome runTrain(const SwitchMatch& match)
{
    const QString path = match.value.value_or(QString());
    const LocalVisionRuntimeConfig config = LocalVisionRuntimeStore::loadRuntimeConfig();
    const auto records = LocalVisionTrainer::loadTrainingRecords(path, config);
    if (!records)
        return failure(match.name, records.error().message());
    // Tested before training starts, so a dataset that is too large costs no training time and
    // leaves the saved model as it was. Exactly `kMaxTrainingSamples` records still pass.
    if (records->size() > kMaxTrainingSamples)
        return failure(match.name,
                       QStringLiteral("the dataset holds %1 samples; at most %2 can be trained at once")
                           .arg(records->size())
                           .arg(kMaxTrainingSamples));
    const LocalVisionTrainingResult result =
        LocalVisionTrainer::train(*records, config.teacherWeight, config.humanWeight);
    // Saving comes before the report, so a PASS line means that the new model was stored.
    if (auto saved = LocalAIPipeline::saveModelConfig(result.bestModel); !saved)
        return failure(match.name, saved.error().message());
    // Needed only for the last printed line; the model is already saved at this point.
    const auto model = modelPath();
    if (!model)
        return failure(match.name, model.error().message());
    return success({QStringLiteral("PASS vision-train"), QStringLiteral("dataset: ") + path,
                    QStringLiteral("evaluated_models: ") + QString::number(result.evaluatedModelCount),
                    QStringLiteral("best_score: ") + fixed(result.bestScore, 6),
                    QStringLiteral("saved_model: ") + *model});
}

// Replaces the saved model with the default one, through the same save call as training uses. The
// runtime configuration, with its weights and training settings, is not touched.
SwitchOutcome runResetModel(const SwitchMatch& match)
{
    if (auto saved = LocalAIPipeline::saveModelConfig(LocalVisionModelConfig::defaults()); !saved)
        return failure(match.name, saved.error().message());
    const auto model = modelPath();
    if (!model)
        return failure(match.name, model.error().message());
    return success({QStringLiteral("PASS vision-reset-model"), QStringLiteral("saved_model: ") + *model});
}

// Takes no match because it has no failure to report under the switch's name: it only reads the
// summary and prints it.
SwitchOutcome runBenchmarkReport()
{
    const LocalVisionBenchmarkSummary s = LocalVisionRuntimeStore::benchmarkSummary();
    // Refers into `s`, so the summary has to stay a local that lives until the lines are built.
    const LocalVisionTakeoverStatus& t = s.latestTakeoverStatus;
    return success({QStringLiteral("PASS vision-benchmark-report"),
                    QStringLiteral("samples: ") + QString::number(s.sampleCount),
                    QStringLiteral("top_k_average: ") + fixed(s.topKAverage, 6),
                    QStringLiteral("in_house_median_edit_delta: ") + fixed(s.inHouseMedianEditDelta, 6),
                    QStringLiteral("teacher_median_edit_delta: ") + fixed(s.teacherMedianEditDelta, 6),
                    QStringLiteral("takeover_should_take_over: ") + boolText(t.shouldTakeOver),
                    QStringLiteral("takeover_reason: ") + t.reason,
                    QStringLiteral("takeover_qualified_sessions: ") + QString::number(t.qualifiedSessions),
                    QStringLiteral("takeover_consecutive_pass_count: ") + QString::number(t.consecutivePassCount)});
}

SwitchOutcome runShow()
{
    const LocalVisionRuntimeConfig c = LocalVisionRuntimeStore::loadRuntimeConfig();
    // The printed keys are text of their own and need not match the field names:
    // `enforce_local_runtime_only` shows `enforceAppleSiliconOnly`. Renaming a field therefore
    // leaves the output unchanged. The two weights print with four decimals, while scores
    // elsewhere have six.
    return success({QStringLiteral("PASS vision-runtime-show"),
                    QStringLiteral("runtime_mode: ") + rawValue(c.runtimeMode),
                    QStringLiteral("active_milestone: ") + rawValue(c.activeMilestone),
                    QStringLiteral("teacher_model_id: ") + c.teacherModelID,
                    QStringLiteral("teacher_model_version: ") + c.teacherModelVersion,
                    QStringLiteral("teacher_model_path: ") + c.teacherModelPath,
                    QStringLiteral("enforce_local_runtime_only: ") + boolText(c.enforceAppleSiliconOnly),
                    QStringLiteral("teacher_weight: ") + fixed(c.teacherWeight, 4),
                    QStringLiteral("human_weight: ") + fixed(c.humanWeight, 4),
                    QStringLiteral("auto_train_enabled: ") + boolText(c.autoTrainEnabled),
                    QStringLiteral("auto_train_minimum_samples: ") + QString::number(c.autoTrainMinimumSamples),
                    QStringLiteral("auto_train_every_n_samples: ") + QString::number(c.autoTrainEveryNSamples)});
}

/// Loads, sets the one field, saves; the printed line names the field as stored.
SwitchOutcome runSetter(const SwitchMatch& match)
{
    const QString value = match.value.value_or(QString());
    // The whole configuration is loaded so that saving it back keeps every field other than the
    // one being set.
    LocalVisionRuntimeConfig config = LocalVisionRuntimeStore::loadRuntimeConfig();
    QString line;
    const std::string_view name = match.name;
    if (name == "--vision-runtime-set-mode") {
        // Text that names no mode ends the run before the save, so the stored configuration stays
        // unchanged. The milestone branch works the same way.
        const auto mode = enumFromRaw<LocalVisionRuntimeMode>(value);
        if (!mode)
            return failure(match.name, QStringLiteral("invalid mode '") + value + u'\'');
        config.runtimeMode = *mode;
        line = QStringLiteral("runtime_mode: ") + rawValue(config.runtimeMode);
    } else if (name == "--vision-runtime-set-milestone") {
        const auto milestone = enumFromRaw<LocalVisionMilestone>(value);
        if (!milestone)
            return failure(match.name, QStringLiteral("invalid milestone '") + value + u'\'');
        config.activeMilestone = *milestone;
        line = QStringLiteral("active_milestone: ") + rawValue(config.activeMilestone);
    } else if (name == "--vision-runtime-set-teacher-model-path") {
        // Stored as given, without a look at the file system.
        config.teacherModelPath = value;
        line = QStringLiteral("teacher_model_path: ") + value;
    } else if (name == "--vision-runtime-set-auto-train-enabled") {
        // No word is refused here: one that `truthWord` does not know switches automatic training
        // off. The line prints the resulting value, so "YES" is reported as "true".
        config.autoTrainEnabled = truthWord(value);
        line = QStringLiteral("auto_train_enabled: ") + boolText(config.autoTrainEnabled);
    } else if (name == "--vision-runtime-set-auto-train-minimum-samples") {
        // The range is not tested again here; `positiveInteger` counts on the earlier check.
        config.autoTrainMinimumSamples = positiveInteger(value);
        line = QStringLiteral("auto_train_minimum_samples: ") + QString::number(config.autoTrainMinimumSamples);
    } else {
        // This last branch tests no name. A new setter needs its own branch above, or its value
        // would be written to this field.
        config.autoTrainEveryNSamples = positiveInteger(value);
        line = QStringLiteral("auto_train_every_n_samples: ") + QString::number(config.autoTrainEveryNSamples);
    }
    // One save serves all the branches, and the confirming line is returned only once it has
    // succeeded.
    if (auto saved = LocalVisionRuntimeStore::saveRuntimeConfig(config); !saved)
        return failure(match.name, saved.error().message());
    return success({QStringLiteral("PASS ") + bare(match.name), line});
}

SwitchOutcome runAutoTrainNow(const SwitchMatch& match)
{
    // Unlike `runTrain`, this passes no dataset path and makes no save call of its own; the
    // trainer's single call stands for loading, training and storing. Its error is reported like
    // any other failure.
    const auto result = LocalVisionTrainer::trainFromLearningDatasetAndPersist();
    if (!result)
        return failure(match.name, result.error().message());
    const auto model = modelPath();
    if (!model)
        return failure(match.name, model.error().message());
    return success({QStringLiteral("PASS vision-auto-train-now"),
                    QStringLiteral("evaluated_models: ") + QString::number(result->evaluatedModelCount),
                    QStringLiteral("best_score: ") + fixed(result->bestScore, 6),
                    QStringLiteral("teacher_alignment_score: ") + fixed(result->teacherAlignmentScore, 6),
                    QStringLiteral("human_outcome_score: ") + fixed(result->humanOutcomeScore, 6),
                    QStringLiteral("saved_model: ") + *model});
}

} // namespace

// Claims switches by prefix, which is wider than the list of names in `run`: a new switch starting
// with "--vision-" arrives there without a change here.
bool handles(std::string_view switchName)
{
    return switchName == "--phase2-checks" || switchName.starts_with("--vision-");
}

SwitchOutcome run(const SwitchMatch& match)
{
    const std::string_view name = match.name;
    if (name == "--phase2-checks") {
        // A run that could not finish and one that did both go through `suiteOutcome`; the error
        // is first turned into its description, wrapped as an unexpected value.
        auto result = LocalVisionPhase2Checks::runAll();
        if (!result)
            return suiteOutcome(name, std::unexpected(result.error().description()));
        return suiteOutcome(name, *result);
    }
    if (name == "--vision-train")
        return runTrain(match);
    if (name == "--vision-reset-model")
        return runResetModel(match);
    if (name == "--vision-benchmark-report")
        return runBenchmarkReport();
    if (name == "--vision-runtime-show")
        return runShow();
    if (name == "--vision-auto-train-now")
        return runAutoTrainNow(match);
    // Reached by every name not matched above, so a switch that is not a setter must be given its
    // branch before this line.
    return runSetter(match);
}

} // namespace oryn::app::VisionCommandLine
