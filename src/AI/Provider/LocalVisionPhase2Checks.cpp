/*
 * Runs the local vision pipeline against fixed inputs and returns the names of the passed checks,
 * or the first failure. runAll points the process at a scratch project and then calls the checks
 * in turn. Some draft from records built in memory or decode older JSON text, others generate
 * artifacts in scratch folders and read the files back, and the provider mode checks first change
 * the stored runtime configuration through withRuntime. The checks share the active project, one
 * environment variable and that configuration, so they have to run one after another.
 */
#include "AI/Provider/LocalVisionPhase2Checks.h"

#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionLearningStore.h"
#include "AI/Provider/LocalVisionRuntimeStore.h"
#include "AI/Provider/LocalVisionTakeoverEvaluator.h"
#include "Core/Engine/Project/AppProjectStore.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Core/Models/Media/ImportedMediaItem.h"
#include "Core/Models/Project/PackageFormats.h"
#include "Core/Services/AppPerformancePreferences.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUuid>

#include <functional>

// Q_INIT_RESOURCE declares the resource's initialiser at the place of use, so it has to be
// expanded outside any namespace; inside one, the name would not match at link time.
static void initPhase2Sources()
{
    Q_INIT_RESOURCE(Phase2Sources);
}

namespace oryn::LocalVisionPhase2Checks {

namespace {

using Phase2Failure = std::unexpected<LocalVisionPhase2CheckError>;
using Phase2Status = std::expected<void, LocalVisionPhase2CheckError>;

// The returned std::unexpected converts to a std::expected of any value type with this error, so
// the same call ends functions that return a status, a path or a decoded record.
Phase2Failure fail(const QString& message)
{
    return Phase2Failure(LocalVisionPhase2CheckError{message});
}

Phase2Failure fail(const char* message)
{
    return fail(QString::fromUtf8(message));
}

// The policy guard check sets and clears this variable, and Phase2ProcessRestore puts the earlier
// state back. Both have to use the same name, or the change would outlive the run.
const char* kProviderVariable = "ORYN_VISION_PROVIDER";

/// Folders the run made, removed when it ends.
struct Phase2Scratch {
    QStringList folders;
    // One entry per folder made, so a parent used by several checks appears several times. The
    // repeated removal of a parent already gone merely fails.
    QStringList parents;

    // The random folder name keeps two runs under the same parent apart. A folder is noted for
    // removal only once it exists, and mkpath creates the parent along with it.
    std::expected<QString, LocalVisionPhase2CheckError> make(const QString& parentName)
    {
        const QString parent = QDir::temp().filePath(parentName);
        const QString folder = parent + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("The folder \"%1\" could not be created.").arg(folder));
        folders.append(folder);
        parents.append(parent);
        return folder;
    }
    // Folders go before parents, because rmdir removes a directory only when it is empty.
    ~Phase2Scratch()
    {
        for (const QString& folder : folders)
            QDir(folder).removeRecursively();
        // A parent shared with another run at the same moment stays until it is empty.
        for (const QString& parent : parents)
            QDir().rmdir(parent);
    }
};

/// Puts the process as it was: the active project and the provider variable.
struct Phase2ProcessRestore {
    // These initialisers take their values when the object is constructed, so it has to exist
    // before the run changes the active project or the variable.
    std::optional<QUuid> id = AppProjectStore::activeProjectID();
    std::optional<QString> package = AppProjectStore::activePackagePath();
    // Kept beside the value because qgetenv returns an empty array both for an unset variable and
    // for one set to nothing. The destructor needs the difference to choose between setting and
    // unsetting.
    bool providerSet = qEnvironmentVariableIsSet(kProviderVariable);
    QByteArray provider = qgetenv(kProviderVariable);

    ~Phase2ProcessRestore()
    {
        AppProjectStore::setActiveProjectForThisProcess(id, package);
        if (providerSet)
            qputenv(kProviderVariable, provider);
        else
            qunsetenv(kProviderVariable);
    }
};

const LocalProjectSetupSummary kSetup{QStringLiteral("youtubeLong"), QStringLiteral("sixteenByNine"),
                                      QStringLiteral("p1080")};

// Builds an item whose size, frame rate and sample count are the same for all fixtures, so two
// items differ in ranking only through the arguments. Each score is written to the item's own
// field and to the nested record, the way analyseMediaItem fills them, so code reading either
// place sees the same number.
LocalAnalysisMediaItem signalItem(const char* name, double duration, double shot, double activity, double confidence,
                                  qint64 candidates, double lowEnergy)
{
    LocalAnalysisMediaItem item;
    item.id = QUuid::createUuid();
    item.fileName = QString::fromLatin1(name);
    item.fileURL = QStringLiteral("file:///tmp/") + item.fileName;
    item.durationSeconds = duration;
    item.width = 1920;
    item.height = 1080;
    item.frameRate = 30;
    item.hasAudio = true;
    item.waveformSampleCount = 48;
    item.waveformAverageAmplitude = 0.4;
    item.shotChangeScore = shot;
    item.activityScore = activity;
    item.confidenceScore = confidence;
    item.lowEnergyRatio = lowEnergy;
    // Filled by position: shot change, activity, confidence, then candidates. Reordering the
    // record's fields would change the meaning of the numbers, and the compiler may not object.
    item.visualSignals = {shot, activity, confidence, candidates};
    item.audioEnergyProfile = {0.4, lowEnergy, 0.4, 0.8};
    return item;
}

// A name that matches none of the comparisons yields energetic_cut.mp4, so a misspelt fixture name
// shows up as that clip and not as an error.
LocalAnalysisMediaItem fixtureItem(const QString& name)
{
    if (name == QLatin1String("b_roll.mp4"))
        return signalItem("b_roll.mp4", 10, 0.2, 0.2, 0.8, 2, 0.1);
    if (name == QLatin1String("hero.mp4"))
        return signalItem("hero.mp4", 10, 0.65, 0.7, 0.95, 7, 0.05);
    if (name == QLatin1String("talking_head.mp4"))
        return signalItem("talking_head.mp4", 5, 0.15, 0.3, 0.7, 2, 0.6);
    if (name == QLatin1String("quiet_interview.mp4"))
        return signalItem("quiet_interview.mp4", 20, 0.4, 0.35, 0.8, 4, 0.82);
    return signalItem("energetic_cut.mp4", 8, 0.9, 0.92, 0.98, 9, 0.1);
}

// The time and version texts are constants, which keeps the clock out of the drafts made from this
// record. The media count and total duration are derived from the items: b_roll, hero and
// talking_head give 3 items and 10 + 10 + 5 = 25 seconds. No timeline clips are added.
LocalAnalysisSnapshot makeAnalysis(const QList<LocalAnalysisMediaItem>& mediaItems)
{
    LocalAnalysisSnapshot a;
    a.schemaVersion = QStringLiteral("phase2-analysis-v2");
    a.generatedAtISO8601 = QStringLiteral("2026-04-30T10:00:00Z");
    a.engine = {QStringLiteral("oryn_local_vision_engine"),
                QStringLiteral("phase2-vision-v2"),
                QStringLiteral("local_only"),
                {QStringLiteral("in_house")}};
    a.projectSetup = kSetup;
    a.mediaItems = mediaItems;
    a.stats.mediaCount = mediaItems.size();
    for (const LocalAnalysisMediaItem& item : mediaItems)
        a.stats.totalMediaDurationSeconds += item.durationSeconds;
    return a;
}

LocalAnalysisSnapshot analysisOf(std::initializer_list<const char*> names)
{
    QList<LocalAnalysisMediaItem> items;
    for (const char* name : names)
        items.append(fixtureItem(QString::fromLatin1(name)));
    return makeAnalysis(items);
}

// Decodes one artifact from disk, checked against its format. With `text` given, the file's bytes
// are handed out too, so a caller can look at the keys as written; a decoded record cannot show
// whether a field was in the file or came from a default.
template <class T>
std::expected<T, LocalVisionPhase2CheckError> readRecord(const QString& path, const DocumentFormat& format,
                                                         QByteArray* text = nullptr)
{
    if (text) {
        const auto bytes = LocalVisionRecordCodec::readDocument(path);
        if (!bytes)
            return fail(bytes.error().message());
        *text = *bytes;
    }
    auto decoded = LocalVisionRecordCodec::decodeVersioned<T>(path, format);
    if (!decoded)
        return fail(decoded.error().error.message());
    return *std::move(decoded);
}

// The pipeline's own result next to the two records decoded from the files it wrote, so the checks
// judge what reached the disk.
struct Phase2Generation {
    LocalAIPipelineResult result;
    LocalAnalysisSnapshot analysis;
    LocalAIDraftSnapshot draft;
};

/// Runs generation on one empty clip in a new folder under `parentName`.
std::expected<LocalAIPipelineResult, LocalVisionPhase2CheckError> generate(Phase2Scratch& scratch,
                                                                           const QString& parentName,
                                                                           std::optional<QUuid> itemID,
                                                                           QList<float> waveform, bool withTimelineClip)
{
    const auto folder = scratch.make(parentName);
    if (!folder)
        return std::unexpected(folder.error());
    const QString clipPath = *folder + QStringLiteral("/clip.mp4");
    QFile clip(clipPath);
    // Opening for writing and closing again leaves a file of zero bytes. It has no frames, so
    // frameSignatures can return nothing for it, and the size, rate and waveform passed below are
    // what the item has to offer.
    if (!clip.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("The file \"%1\" could not be written.").arg(clipPath));
    clip.close();
    const QUrl url = QUrl::fromLocalFile(clipPath);
    // A caller may fix the item's id; otherwise each run gets a new one. The waveform was taken by
    // value, so it can be moved into the item.
    const ImportedMediaItem item(itemID.value_or(QUuid::createUuid()), url, QStringLiteral("clip.mp4"), 9.0, 1920, 1080,
                                 30, true, std::nullopt, std::move(waveform));
    QList<LocalAnalysisTimelineClipInput> clips;
    // This clip uses the same encoded URL text as the item. Files are matched by text, so another
    // encoding of the path would make the clip look like a different file.
    if (withTimelineClip)
        clips.append({QUuid::createUuid(), url.toString(QUrl::FullyEncoded), QStringLiteral("clip.mp4"), 0, 3,
                      QStringLiteral("videoLane1")});
    // The generation time is fixed at the epoch, so the artifacts do not depend on when the check
    // runs.
    auto result = LocalAIPipeline::generateArtifacts({item}, clips, kSetup, *folder,
                                                     AppPerformancePreferences::loadMode(UserDefaults::shared()),
                                                     QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    if (!result)
        return fail(result.error().description());
    return *std::move(result);
}

std::expected<Phase2Generation, LocalVisionPhase2CheckError> generateArtifactsForCheck(Phase2Scratch& scratch)
{
    // Unlike the contract check, this run has a timeline clip, seconds 0 to 3 of the file. Two of
    // the six waveform samples lie below the low energy level and two above the high one, so both
    // ratios are 2 / 6.
    auto result = generate(scratch, QStringLiteral("oryn-phase25-checks"), std::nullopt,
                           {0.05f, 0.1f, 0.2f, 0.8f, 0.7f, 0.15f}, true);
    if (!result)
        return std::unexpected(result.error());
    auto draft = readRecord<LocalAIDraftSnapshot>(result->aiDraftURL, PackageFormats::aiDraft());
    if (!draft)
        return std::unexpected(draft.error());
    // The draft is read from the path in the result, but the analysis by its fixed name in the
    // folder that analysisURL points into.
    auto analysis = readRecord<LocalAnalysisSnapshot>(
        QFileInfo(result->analysisURL).dir().filePath(QStringLiteral("analysis.json")), PackageFormats::analysis());
    if (!analysis)
        return std::unexpected(analysis.error());
    return Phase2Generation{*result, *analysis, *draft};
}

/// Runs `body` with the runtime configuration changed as given, then saves the
/// loaded configuration back whatever the outcome.
Phase2Status withRuntime(LocalVisionRuntimeMode mode, LocalVisionMilestone milestone, const QString& teacherPath,
                         const std::function<Phase2Status()>& body)
{
    // Kept whole, so the later save brings back the four changed fields together with all the
    // others.
    const LocalVisionRuntimeConfig loaded = LocalVisionRuntimeStore::loadRuntimeConfig();
    LocalVisionRuntimeConfig changed = loaded;
    changed.runtimeMode = mode;
    changed.activeMilestone = milestone;
    changed.teacherModelPath = teacherPath;
    // Fixed for each provider mode check, so the stored value of this setting does not decide the
    // outcome.
    changed.enforceAppleSiliconOnly = false;
    // If the changed configuration cannot be saved, the body does not run, since it would test
    // whatever mode was stored before.
    if (auto saved = LocalVisionRuntimeStore::saveRuntimeConfig(changed); !saved)
        return fail(saved.error().message());
    // Held in a variable so that the configuration is saved back before the outcome is returned,
    // whether the body passed or failed.
    const Phase2Status status = body();
    (void)LocalVisionRuntimeStore::saveRuntimeConfig(loaded);
    return status;
}

// Drafts the same analysis twice and compares file order, starts and ends as three separate lists,
// so the message can say which of them moved. The times are compared without a tolerance: the same
// input has to give equal doubles, not close ones.
Phase2Status deterministicDraftOrderingAndTrims()
{
    const LocalAnalysisSnapshot analysis = analysisOf({"b_roll.mp4", "hero.mp4", "talking_head.mp4"});
    const LocalAIDraftSnapshot first = LocalAIPipeline::draft(analysis);
    const LocalAIDraftSnapshot second = LocalAIPipeline::draft(analysis);
    QStringList urlsA, urlsB;
    QList<double> startsA, startsB, endsA, endsB;
    for (const LocalAIDraftClip& c : first.recommendedTimeline) {
        urlsA << c.mediaFileURL;
        startsA << c.sourceStart;
        endsA << c.sourceEnd;
    }
    for (const LocalAIDraftClip& c : second.recommendedTimeline) {
        urlsB << c.mediaFileURL;
        startsB << c.sourceStart;
        endsB << c.sourceEnd;
    }
    if (urlsA != urlsB)
        return fail("Determinism failed: recommended media order changed across runs.");
    if (startsA != startsB)
        return fail("Determinism failed: source starts changed across runs.");
    if (endsA != endsB)
        return fail("Determinism failed: source ends changed across runs.");
    // hero.mp4 is second in the input and leads both others in shot change, activity and
    // confidence (0.65, 0.7 and 0.95), so first place has to come from scoring and not from input
    // order. The emptiness test has to come before first(), which requires an element.
    if (first.recommendedTimeline.isEmpty() || first.recommendedTimeline.first().mediaName != QLatin1String("hero.mp4"))
        return fail("Expected hero.mp4 to rank first from stronger visual signals.");
    return {};
}

Phase2Status heuristicSignalsAffectScoresAndSuggestions()
{
    const LocalAIDraftSnapshot draft = LocalAIPipeline::draft(analysisOf({"quiet_interview.mp4", "energetic_cut.mp4"}));
    // Returns a pointer into the draft's own timeline, so it is valid only while `draft` lives and
    // its list stays unchanged. Null means that the draft has no clip of that name.
    auto clipNamed = [&](const char* name) -> const LocalAIDraftClip* {
        for (const LocalAIDraftClip& c : draft.recommendedTimeline)
            if (c.mediaName == QLatin1String(name))
                return &c;
        return nullptr;
    };
    const LocalAIDraftClip* quiet = clipNamed("quiet_interview.mp4");
    if (!quiet)
        return fail("Quiet clip was missing from draft timeline.");
    const LocalAIDraftClip* energetic = clipNamed("energetic_cut.mp4");
    if (!energetic)
        return fail("Energetic clip was missing from draft timeline.");
    // Written as a negated greater-than so that equal scores fail, and a NaN score too, which a
    // plain less-or-equal test would let pass.
    if (!(energetic->draftScore > quiet->draftScore))
        return fail("Expected higher visual activity clip to score above lower-energy option.");
    // Recognises a suggestion by its severity and by the file name in its message. Rewording a
    // message is harmless here as long as it names the file; changing a severity is not.
    auto hasSuggestion = [&](const char* severity) {
        for (const LocalPacingSuggestion& s : draft.pacingSuggestions)
            if (s.severity == QLatin1String(severity) && s.message.contains(QLatin1String("quiet_interview.mp4")))
                return true;
        return false;
    };
    // The fixture lasts 20 seconds and has a low energy ratio of 0.82, so two separate suggestions
    // are expected: a high one for its energy and a medium one for its length. One suggestion
    // cannot satisfy both tests, because the severities differ.
    if (!hasSuggestion("high"))
        return fail("Expected high-severity low-energy suggestion for quiet_interview.mp4.");
    if (!hasSuggestion("medium"))
        return fail("Expected medium-severity long-duration pacing suggestion for quiet_interview.mp4.");
    return {};
}

// Accepts two spellings for the defaults given to older records. The contract check for newly
// generated artifacts is stricter and accepts only local_runtime_only.
bool isLocalPolicy(const QString& policy)
{
    return policy == QLatin1String("local_only") || policy == QLatin1String("local_runtime_only");
}

// Decodes a record without engine, visual signals or audio profile and expects defaults in their
// place. A field added to the analysis later needs a default as well, or this decode fails and
// older projects could not be read.
Phase2Status compatibilityDecodesOlderAnalysisWithDefaults()
{
    const char* legacy = R"({
  "schemaVersion" : "phase2-analysis-v1",
  "generatedAtISO8601" : "2026-04-30T10:00:00Z",
  "projectSetup" : { "platformPreset" : "youtube_long", "aspectRatio" : "16:9", "resolutionPreset" : "1080p" },
  "mediaItems" : [ {
    "id" : "123E4567-E89B-12D3-A456-426614174000",
    "fileURL" : "file:///tmp/legacy.mov",
    "fileName" : "legacy.mov",
    "durationSeconds" : 12.0,
    "width" : 1920,
    "height" : 1080,
    "frameRate" : 30.0,
    "hasAudio" : true,
    "waveformSampleCount" : 48
  } ],
  "timelineClips" : [ ],
  "stats" : { "mediaCount" : 1, "timelineClipCount" : 0, "totalMediaDurationSeconds" : 12.0,
              "totalTimelineDurationSeconds" : 0.0, "averageTimelineClipDurationSeconds" : 0.0 }
})";
    // Decoded straight from memory, without the format check that readRecord applies to files, so
    // this covers the field defaults alone.
    auto decoded = decodeValue<LocalAnalysisSnapshot>(QByteArray(legacy));
    if (!decoded)
        return fail(decoded.error().message());
    if (decoded->engine.engineID != QLatin1String("oryn_local_vision_engine"))
        return fail("Legacy analysis did not receive default engine ID.");
    if (!isLocalPolicy(decoded->engine.sourcePolicy))
        return fail("Legacy analysis did not receive default source policy.");
    // An empty item list fails here as well, which also makes the call to first() in the next
    // check valid.
    if (decoded->mediaItems.isEmpty() || decoded->mediaItems.first().visualSignals.shotChangeScore != 0)
        return fail("Legacy analysis visual signal defaults not applied.");
    if (decoded->mediaItems.first().audioEnergyProfile.lowEnergyRatio != 0)
        return fail("Legacy analysis audio profile defaults not applied.");
    return {};
}

// The draft counterpart: the text has no provenance, and the decoder has to supply a local policy,
// the engine id and the scoring version. That version has to be exactly deterministic-v1, so
// raising the version of new drafts must not change the default for old ones.
Phase2Status compatibilityDecodesOlderDraftWithProvenanceDefaults()
{
    const char* legacy = R"({
  "schemaVersion" : "phase2-ai-draft-v1",
  "generatedAtISO8601" : "2026-04-30T10:00:00Z",
  "basedOnAnalysisGeneratedAtISO8601" : "2026-04-30T09:59:00Z",
  "strategy" : "phase2-vision-v1",
  "summary" : { "note" : "legacy", "recommendationCount" : 1, "targetPacingSeconds" : 3.0 },
  "pacingSuggestions" : [ { "id" : "pace-balanced", "message" : "ok", "severity" : "low" } ],
  "recommendedTimeline" : [ {
    "id" : "123E4567-E89B-12D3-A456-426614174001",
    "mediaFileURL" : "file:///tmp/legacy.mov",
    "mediaName" : "legacy.mov",
    "sourceStart" : 0.0,
    "sourceEnd" : 3.0,
    "laneHint" : "videoLane1",
    "rationale" : "legacy rationale",
    "draftScore" : 0.4
  } ]
})";
    auto decoded = decodeValue<LocalAIDraftSnapshot>(QByteArray(legacy));
    if (!decoded)
        return fail(decoded.error().message());
    if (!isLocalPolicy(decoded->generationProvenance.sourcePolicy))
        return fail("Legacy draft missing default source policy.");
    if (decoded->generationProvenance.engineID != QLatin1String("oryn_local_vision_engine"))
        return fail("Legacy draft missing default engine ID.");
    if (decoded->generationProvenance.scoringVersion != QLatin1String("deterministic-v1"))
        return fail("Legacy draft missing default scoring version.");
    return {};
}

// Checks the artifacts three ways: the returned result, the two decoded records and the raw text
// of both files. The run has no timeline clip, so the contract has to hold for a project whose
// timeline is still empty.
Phase2Status generateArtifactsContractIncludesLocalOnlyProvenance(Phase2Scratch& scratch)
{
    const auto result = generate(scratch, QStringLiteral("oryn-phase2-checks"),
                                 QUuid(QStringLiteral("123E4567-E89B-12D3-A456-426614174002")),
                                 {0.02f, 0.08f, 0.2f, 0.7f, 0.9f, 0.1f}, false);
    if (!result)
        return std::unexpected(result.error());
    if (result->sourcePolicy != QLatin1String("local_runtime_only"))
        return fail("Artifact generation returned non-local runtime source policy.");
    const QDir folder = QFileInfo(result->analysisURL).dir();
    QByteArray analysisText, draftText;
    const auto analysis = readRecord<LocalAnalysisSnapshot>(folder.filePath(QStringLiteral("analysis.json")),
                                                            PackageFormats::analysis(), &analysisText);
    if (!analysis)
        return std::unexpected(analysis.error());
    const auto draft = readRecord<LocalAIDraftSnapshot>(folder.filePath(QStringLiteral("ai_draft.json")),
                                                        PackageFormats::aiDraft(), &draftText);
    if (!draft)
        return std::unexpected(draft.error());
    if (analysis->engine.sourcePolicy != QLatin1String("local_runtime_only"))
        return fail("Analysis source policy contract failed.");
    if (!analysis->engine.providersUsed.contains(QStringLiteral("in_house")))
        return fail("Analysis providers_used contract failed.");
    if (draft->generationProvenance.sourcePolicy != QLatin1String("local_runtime_only"))
        return fail("Draft source policy contract failed.");
    if (draft->recommendedTimeline.isEmpty()
        || !draft->recommendedTimeline.first().rationale.contains(QLatin1String("Local vision score")))
        return fail("Draft explainability rationale missing.");
    if (draft->generationProvenance.scoringVersion.isEmpty())
        return fail("Draft scoring version is empty.");
    // Searches the raw text because decoding fills in missing fields and would hide a key that was
    // not written. The quotes belong to the search, so a longer key that merely contains the name
    // does not count.
    for (const char* key :
         {"engine_id", "source_policy", "shot_change_score", "activity_score", "confidence_score", "low_energy_ratio"})
        if (!analysisText.contains(QByteArray(QByteArray("\"") + key + "\"")))
            return fail(QStringLiteral("analysis.json missing %1 key.").arg(QLatin1String(key)));
    for (const char* key : {"generation_provenance", "explainability", "blend_strategy", "teacher_outputs"})
        if (!draftText.contains(QByteArray(QByteArray("\"") + key + "\"")))
            return fail(QStringLiteral("ai_draft.json missing %1 key.").arg(QLatin1String(key)));
    return {};
}

Phase2Status policyGuardRejectsNonLocalProvider()
{
    // The call gets no items, no clips and no folder, so the provider name is the input under
    // test.
    qputenv(kProviderVariable, "remote_vendor");
    const auto result = LocalAIPipeline::generateArtifacts({}, {}, kSetup, std::nullopt,
                                                           AppPerformancePreferences::loadMode(UserDefaults::shared()),
                                                           QDateTime::currentDateTimeUtc());
    // Cleared right after the call and before any return, so that the later checks do not inherit
    // the rejected provider. The value from before the run comes back when runAll ends.
    qunsetenv(kProviderVariable);
    if (result)
        return fail("Expected non-local provider policy guard to throw.");
    const QString description = result.error().description();
    // An error alone proves little, since the call could fail for another reason, so the message
    // has to name the disallowed provider.
    if (!description.contains(QLatin1String("Disallowed vision provider")))
        return fail(QStringLiteral("Policy guard threw unexpected error: ") + description);
    return {};
}

// The teacher path is empty, and teacher outputs are expected all the same; it is a path to a
// missing file that leads to the fallback. The mode has to show in three places: the result, the
// draft's blend strategy and the analysis's teacher run.
Phase2Status providerModeShadowProducesTeacherOutputs(Phase2Scratch& scratch)
{
    return withRuntime(LocalVisionRuntimeMode::shadow, LocalVisionMilestone::m2Trims, {}, [&]() -> Phase2Status {
        const auto g = generateArtifactsForCheck(scratch);
        if (!g)
            return std::unexpected(g.error());
        if (g->result.runtimeMode != QLatin1String("shadow"))
            return fail("Expected shadow mode in result.");
        if (!g->draft.teacherOutputs)
            return fail("Expected teacher outputs in shadow mode.");
        if (!g->draft.blendStrategy.contains(QLatin1String("shadow")))
            return fail("Expected shadow blend strategy.");
        if (!g->analysis.teacherRun)
            return fail("Expected teacher run metadata in analysis.");
        return {};
    });
}

// A teacher path that names no existing file has to end in a successful run without teacher
// outputs, not in an error. This differs from the next check only in that path, so the two
// together show what the path decides.
Phase2Status providerModeTeacherPrimaryFallsBackWhenTeacherMissing(Phase2Scratch& scratch)
{
    return withRuntime(LocalVisionRuntimeMode::teacherPrimary, LocalVisionMilestone::m3FullDraft,
                       QStringLiteral("/tmp/nonexistent_teacher_model.bin"), [&]() -> Phase2Status {
                           const auto g = generateArtifactsForCheck(scratch);
                           if (!g)
                               return std::unexpected(g.error());
                           if (g->draft.teacherOutputs)
                               return fail("Expected fallback to in-house when teacher model missing.");
                           // The teacher run has to be recorded even though the teacher gave
                           // nothing, because it carries the reason. It is tested first, as the
                           // reason can be read only when the run is present.
                           if (!g->analysis.teacherRun || !g->analysis.teacherRun->fallbackReason)
                               return fail("Expected fallback reason in analysis.");
                           // Compared as a whole list: a search for in_house alone would also pass
                           // if the teacher were still listed.
                           if (g->analysis.engine.providersUsed != QStringList{QStringLiteral("in_house")})
                               return fail("Expected providers_used to show in-house fallback only.");
                           return {};
                       });
}

Phase2Status providerModeTeacherPrimaryUsesTeacherOutputs(Phase2Scratch& scratch)
{
    return withRuntime(LocalVisionRuntimeMode::teacherPrimary, LocalVisionMilestone::m3FullDraft, {},
                       [&]() -> Phase2Status {
                           const auto g = generateArtifactsForCheck(scratch);
                           if (!g)
                               return std::unexpected(g.error());
                           if (!g->draft.teacherOutputs)
                               return fail("Expected teacher outputs in teacher-primary mode.");
                           if (!g->draft.blendStrategy.contains(QLatin1String("teacher_primary")))
                               return fail("Expected teacher_primary blend strategy.");
                           if (!g->analysis.engine.providersUsed.contains(QStringLiteral("oss_teacher_local")))
                               return fail("Expected oss_teacher_local in providers_used.");
                           // Both an absent and an empty full draft fail, the same two cases in
                           // which proposalFromTeacherOutputs would move on to the trim
                           // suggestions.
                           if (!g->draft.teacherOutputs->fullDraft || g->draft.teacherOutputs->fullDraft->isEmpty())
                               return fail("Expected full draft payload in m3 teacher-primary mode.");
                           return {};
                       });
}

// Each record meets the quality side of the gate, with an agreement of 0.95 against 0.9 and an
// in-house delta of 0.2 against the teacher's 0.22. That leaves the number of records as the
// reason for blocking, so the first half tests the session minimum by itself.
Phase2Status takeoverGateBoundaryEvaluation()
{
    const LocalVisionTakeoverGate gate{50, 0.9, 1.0, 3};
    LocalVisionBenchmarkLog log;
    auto record = [](const char* hour, int n) {
        LocalVisionBenchmarkRecord r;
        // The number becomes the minutes, padded to two digits: 7 gives 10:07:00Z. Padding keeps
        // the times in order when compared as text, and the number has to stay below 60.
        r.recordedAtISO8601 = QString::fromLatin1(hour) + QString::asprintf("%02d", n) + QStringLiteral(":00Z");
        r.topKAgreement = 0.95;
        r.inHouseEditDelta = 0.2;
        r.teacherEditDelta = 0.22;
        r.inHouseBetterOrEqual = true;
        r.humanOutcomeCount = 4;
        return r;
    };
    // Counts 0 to 48, which makes 49 records, one short of the 50 in the gate.
    for (int n = 0; n <= 48; ++n)
        log.records.append(record("2026-04-30T10:", n));
    if (LocalVisionTakeoverEvaluator::evaluate(log, gate).shouldTakeOver)
        return fail("Gate should block below minimum sessions.");
    // Adds six records for a total of 55. They carry the next hour, so they stay later than the
    // earlier ones and the list remains in time order.
    for (int n = 49; n <= 54; ++n)
        log.records.append(record("2026-04-30T11:", n));
    if (!LocalVisionTakeoverEvaluator::evaluate(log, gate).shouldTakeOver)
        return fail("Gate should pass once thresholds and stability window are met.");
    return {};
}

Phase2Status learningSampleWrittenFromTeacherAndHumanSignals(Phase2Scratch& scratch)
{
    return withRuntime(LocalVisionRuntimeMode::shadow, LocalVisionMilestone::m1Ranking, {}, [&]() -> Phase2Status {
        // Counted inside the changed configuration and just before generation, because the earlier
        // checks use the same scratch project and may have added samples of their own.
        const qsizetype before = LocalVisionLearningStore::loadDataset().samples.size();
        if (const auto g = generateArtifactsForCheck(scratch); !g)
            return std::unexpected(g.error());
        const LocalVisionLearningDataset after = LocalVisionLearningStore::loadDataset();
        // Growth can be seen only below the dataset's limit, since an append at the limit drops
        // the oldest sample and leaves the count unchanged. The scratch project starts without
        // samples, which keeps the count low.
        if (after.samples.size() <= before)
            return fail("Expected learning dataset sample append.");
        // Appends go to the end, so the last sample is the one this run added. The growth test
        // above ensures that there is one.
        if (!after.samples.last().teacherOutputs)
            return fail("Expected teacher outputs in learning sample.");
        return {};
    });
}

// A plain text search, so a marker in a comment or a string fails the check as surely as a real
// use. The markers are literals in this function, so this source must stay out of the embedded
// set, or the check would find its own list.
Phase2Status phase2RuntimeHasNoNetworkClientReferences()
{
    // Has to come before the first look at the resource path. Resources linked in from a static
    // library may not be registered by themselves, and the folder would then appear empty.
    initPhase2Sources();
    // The modules' sources as compiled into this program, so the check holds from
    // any working directory.
    const QDir sources(QStringLiteral(":/oryn/phase2-sources"));
    const QStringList names = sources.entryList(QDir::Files, QDir::Name);
    // Without this, an empty folder would pass, because a search through no text finds no marker.
    if (names.isEmpty())
        return fail("The pipeline's sources are not compiled into this program.");
    QStringList texts;
    for (const QString& name : names) {
        QFile file(sources.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("The source \"%1\" could not be read.").arg(name));
        texts.append(QString::fromUtf8(file.readAll()));
    }
    // The line break between files prevents the end of one and the start of the next from forming
    // a marker together.
    const QString joined = texts.join(u'\n');
    // QNetworkAccessManager is the HTTP client of this platform.
    for (const char* marker :
         {"URLSession", "QNetworkAccessManager", "NWConnection", "WebSocket", "OpenAI", "Anthropic"})
        if (joined.contains(QLatin1String(marker)))
            return fail(QStringLiteral("Phase 2 runtime contains forbidden network marker: ") + QLatin1String(marker));
    return {};
}

} // namespace

std::expected<QStringList, LocalVisionPhase2CheckError> runAll()
{
    // Declared before the scratch folders and therefore destroyed after them: the folders go
    // first, then the process returns to its earlier project. It also has to precede the switch to
    // the scratch project, or it would remember that one. Both destructors run on the early
    // returns too.
    const Phase2ProcessRestore restore;
    Phase2Scratch scratch;
    const auto project = scratch.make(QStringLiteral("oryn-phase2-project"));
    if (!project)
        return std::unexpected(project.error());
    // A package of its own: the user's model, evidence and settings stay as they are.
    AppProjectStore::setActiveProjectForThisProcess(std::nullopt, *project);
    (void)LocalAIPipeline::saveModelConfig(LocalVisionModelConfig::defaults());

    // The names are what a caller gets back, so renaming one changes the visible result. Checks
    // that need folders are wrapped in lambdas that borrow `scratch`, which outlives the array
    // because it is declared earlier.
    const std::pair<const char*, std::function<Phase2Status()>> checks[] = {
        {"deterministic_draft_ordering_and_trims", deterministicDraftOrderingAndTrims},
        {"heuristic_signals_affect_scores_and_suggestions", heuristicSignalsAffectScoresAndSuggestions},
        {"compatibility_decodes_older_analysis_with_defaults", compatibilityDecodesOlderAnalysisWithDefaults},
        {"compatibility_decodes_older_draft_with_provenance_defaults",
         compatibilityDecodesOlderDraftWithProvenanceDefaults},
        {"generate_artifacts_contract_includes_local_only_provenance",
         [&] { return generateArtifactsContractIncludesLocalOnlyProvenance(scratch); }},
        {"policy_guard_rejects_non_local_provider", policyGuardRejectsNonLocalProvider},
        {"provider_mode_shadow_produces_teacher_outputs",
         [&] { return providerModeShadowProducesTeacherOutputs(scratch); }},
        {"provider_mode_teacher_primary_fallback",
         [&] { return providerModeTeacherPrimaryFallsBackWhenTeacherMissing(scratch); }},
        {"provider_mode_teacher_primary_uses_teacher_outputs",
         [&] { return providerModeTeacherPrimaryUsesTeacherOutputs(scratch); }},
        {"takeover_gate_boundary_evaluation", takeoverGateBoundaryEvaluation},
        {"learning_sample_written_from_teacher_and_human_signals",
         [&] { return learningSampleWrittenFromTeacherAndHumanSignals(scratch); }},
        {"phase2_runtime_has_no_network_client_references", phase2RuntimeHasNoNetworkClientReferences},
    };
    QStringList passed;
    for (const auto& [name, check] : checks) {
        // The first failure ends the run and drops the names collected so far, so a returned list
        // contains every check in the table.
        if (auto status = check(); !status)
            return std::unexpected(status.error());
        passed.append(QString::fromLatin1(name));
    }
    return passed;
}

} // namespace oryn::LocalVisionPhase2Checks
