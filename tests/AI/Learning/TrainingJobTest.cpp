/*
 * Follows a training job from an approval request to submission, status reports, cancellation and
 * graduation, and checks what is kept in storage. Submission takes three steps in order: request,
 * approve, apply; the approval is bound to the exact configuration and is used up by a successful
 * apply. The stores of one fixture share the same defaults and clock, so tests can move time
 * forward and inspect or replace the stored bytes directly. Readiness is derived from the dataset
 * entries and the submitted jobs.
 */
#include "AI/Learning/DatasetSeed.h"
#include "AI/Learning/DatasetStore.h"
#include "AI/Learning/LifecycleFixture.h"
#include "AI/Learning/ModelVersionStore.h"
#include "AI/Learning/ModelVersioningSystem.h"
#include "AI/Learning/TrainingPipeline.h"
#include "AI/Learning/TrainingPipelineStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Tests read and overwrite the raw stored list through this key, so it has to match the one the
// job store uses.
const char* kKey = "oryn.training.jobs.v1";

// The pipeline is declared last because it is constructed from the stores above it; defaults and
// approvals come from the base and exist before any of them.
struct JobsFixture : test::LifecycleFixture {
    TrainingPipelineStore jobs{defaults, clock()};
    ModelVersionStore versions{defaults, clock()};
    DatasetStore dataset{defaults, clock()};
    TrainingPipeline pipeline{jobs, *approvals, versions, dataset};

    // The export id is filled in by default because a request without a dataset export is refused.
    TrainingConfig config(const char* exportID = "E")
    {
        TrainingConfig c = TrainingConfig::defaultConfig(ModelKind::localLLM);
        c.datasetExportID = QString::fromLatin1(exportID);
        return c;
    }
    // Runs the whole request, approve, apply sequence with one unchanged configuration. The id is
    // dereferenced only once approve() has reported success.
    std::optional<TrainingJob> submit(const TrainingConfig& c)
    {
        const auto id = pipeline.requestSubmit(c);
        return approve(id) ? pipeline.applySubmit(c, *id) : std::nullopt;
    }
};

TEST(TrainingJob, LearningRatesAreWrittenShortestWithTheirForm)
{
    // The form switches between 0.0001, which stays decimal, and 0.000025, which gets an exponent.
    // Exponents have two digits, and a whole rate keeps its ".0", so 1.0 is not written as "1".
    const struct {
        double rate;
        const char* text;
    } cases[] = {{0.00002, "2e-05"}, {0.000025, "2.5e-05"}, {0.001, "0.001"}, {1.0, "1.0"},
                 {0.0001, "0.0001"}, {0.5, "0.5"},          {1e-10, "1e-10"}};
    for (const auto& c : cases)
        EXPECT_EQ(TrainingConfig::learningRateText(c.rate), QString::fromLatin1(c.text)) << c.rate;
}

TEST(TrainingJob, SubmissionNeedsTheApprovedConfigurationAndUsesItOnce)
{
    JobsFixture f;
    const TrainingConfig defaults = TrainingConfig::defaultConfig(ModelKind::perceptionEncoder);
    EXPECT_EQ(defaults.targetLanguages, (QStringList{"hindi", "hinglish", "english"}));
    EXPECT_FALSE(f.pipeline.requestSubmit(defaults)) << "no dataset export";

    const TrainingConfig config = f.config();
    const auto request = f.pipeline.requestSubmit(config);
    const auto record = f.approvals->record(*request);
    EXPECT_EQ(record->summary, QStringLiteral("Submit training job: localLLM"));
    EXPECT_EQ(record->detail, QStringLiteral("Dataset: E. Epochs: 3. LR: 2e-05."));
    // Compares the beginning of the payload as text, so the order of these first keys matters as
    // well as their values.
    EXPECT_TRUE(record->payloadJSON->startsWith(QStringLiteral(
        R"({"action":"trainSubmit","modelKind":"localLLM","datasetExportID":"E","rawFootageIncluded":false)")));
    EXPECT_FALSE(f.pipeline.applySubmit(config, *request)) << "pending";
    EXPECT_TRUE(f.jobs.jobs().isEmpty());

    f.approve(request);
    TrainingConfig changed = config;
    // The approval covers the configuration as requested. A changed one is refused, and that
    // refusal does not use the approval up: the original still goes through on the next call.
    changed.epochs = 300;
    EXPECT_FALSE(f.pipeline.applySubmit(changed, *request)) << "not what was approved";
    const auto job = f.pipeline.applySubmit(config, *request);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->status, TrainingJobStatus::pending);
    EXPECT_EQ(job->approvalRecordID, *request);
    EXPECT_FALSE(job->rawFootageIncluded);
    EXPECT_EQ(f.jobs.jobs().first().id, job->id);
    EXPECT_FALSE(f.pipeline.applySubmit(config, *request)) << "replayed";
    EXPECT_EQ(f.jobs.jobs().size(), 1);

    // The payload states what is submitted, and the job carries it.
    const auto raw = f.pipeline.requestSubmit(config, true);
    EXPECT_TRUE(f.approvals->record(*raw)->payloadJSON->contains(QStringLiteral(R"("rawFootageIncluded":true)")));
    f.approve(raw);
    EXPECT_TRUE(f.pipeline.applySubmit(config, *raw)->rawFootageIncluded);
    // Readiness looks at submitted jobs too: one job carrying raw footage is enough to clear this
    // flag.
    EXPECT_FALSE(f.pipeline.readinessCheck().noRawFootage);
}

TEST(TrainingJob, StatusReportsMoveJobsAndTheListKeepsAHundred)
{
    JobsFixture f;
    std::optional<TrainingJob> first;
    // Jobs are listed newest first with export ids 0 to 100. The 101st submission pushes out the
    // oldest, so the first job can no longer be found by id.
    for (int i = 0; i < 101; ++i) {
        // The temporary byte array lives until the end of this statement, and config() has copied
        // the text into a QString by then.
        auto job = f.submit(f.config(QByteArray::number(i).constData()));
        ASSERT_TRUE(job);
        if (!first)
            first = job;
    }
    EXPECT_EQ(f.jobs.jobs().size(), 100);
    EXPECT_EQ(f.jobs.jobs().first().config.datasetExportID, QStringLiteral("100"));
    EXPECT_FALSE(f.jobs.job(first->id));

    const QString id = f.jobs.jobs().first().id;
    f.pipeline.updateStatus({id, TrainingJobStatus::running, {{QStringLiteral("loss"), 0.5}}, std::nullopt});
    EXPECT_EQ(f.jobs.job(id)->startedAt, QStringLiteral("2026-12-19T10:00:00Z"));
    // Moves the fixture's clock so that the completion time can be told apart from the start time.
    f.now = f.now.addSecs(10);
    f.pipeline.updateStatus({id, TrainingJobStatus::completed, {{QStringLiteral("acc"), 0.9}}, QStringLiteral("V1")});
    auto job = *f.jobs.job(id);
    EXPECT_EQ(job.completedAt, QStringLiteral("2026-12-19T10:00:10Z"));
    EXPECT_EQ(job.outputModelVersionID, QStringLiteral("V1"));
    // Metrics from a later report replace the earlier ones; "loss" is gone rather than merged with
    // "acc".
    EXPECT_EQ(job.evalMetrics, (QMap<QString, double>{{QStringLiteral("acc"), 0.9}}));
    // A report without an output version clears the one recorded before. The next report shows
    // that a finished job may go back to running, and that its completion time then stays.
    f.pipeline.updateStatus({id, TrainingJobStatus::failed, {}, std::nullopt});
    EXPECT_FALSE(f.jobs.job(id)->outputModelVersionID);
    f.pipeline.updateStatus({id, TrainingJobStatus::running, {}, std::nullopt});
    EXPECT_EQ(f.jobs.job(id)->status, TrainingJobStatus::running);
    EXPECT_TRUE(f.jobs.job(id)->completedAt);

    const QString other = f.jobs.jobs().at(1).id;
    // A cancelled status arriving as a report sets no completion time, whereas cancelJob() does.
    f.pipeline.updateStatus({other, TrainingJobStatus::cancelled, {}, std::nullopt});
    EXPECT_FALSE(f.jobs.job(other)->completedAt);
    const QString pending = f.jobs.jobs().at(2).id;
    f.pipeline.cancelJob(pending);
    EXPECT_EQ(f.jobs.job(pending)->status, TrainingJobStatus::cancelled);
    EXPECT_TRUE(f.jobs.job(pending)->completedAt);
    f.pipeline.updateStatus({pending, TrainingJobStatus::completed, {}, std::nullopt});
    const QByteArray before = f.stored(kKey);
    // The stored bytes are compared, so this also rules out a rewrite that changes something other
    // than the status.
    f.pipeline.cancelJob(pending);
    EXPECT_EQ(f.stored(kKey), before) << "a completed job is not cancelled";
}

TEST(TrainingJob, GraduationAsksToActivateARegisteredOutput)
{
    JobsFixture f;
    const auto job = f.submit(f.config());
    ModelVersion v;
    v.id = QStringLiteral("V1");
    v.semanticVersion = QStringLiteral("1.0");
    ModelVersioningSystem(f.versions, *f.approvals).registerVersion(v);
    EXPECT_FALSE(f.pipeline.requestGraduation(job->id, {})) << "still pending";
    // A completed job is not enough: its output must also be a registered version. Reporting
    // completion again with V1 replaces V2 and makes the request possible.
    f.pipeline.updateStatus({job->id, TrainingJobStatus::completed, {}, QStringLiteral("V2")});
    EXPECT_FALSE(f.pipeline.requestGraduation(job->id, {})) << "V2 is not registered";
    f.pipeline.updateStatus({job->id, TrainingJobStatus::completed, {}, QStringLiteral("V1")});
    const auto request = f.pipeline.requestGraduation(job->id, QStringLiteral("good"));
    ASSERT_TRUE(request);
    EXPECT_EQ(f.approvals->record(*request)->summary, QStringLiteral("Activate model: localLLM v1.0"));
}

TEST(TrainingJob, ReadinessCountsReadyEntriesAndRawFootage)
{
    {
        JobsFixture f;
        // With no entries and no jobs the first two flags are false and the third is true. Below,
        // the first turns true with 999 ready entries and the second needs 1000.
        EXPECT_EQ(f.pipeline.readinessCheck(), (TrainingReadiness{false, false, true}));
    }
    for (const auto& [ready, met] : {std::pair{999, false}, std::pair{1000, true}}) {
        JobsFixture f;
        test::seedReadyEntries(f.defaults, ready, DatasetKind::hookExample);
        // One approved entry that is not redacted does not count.
        DatasetStore dataset(f.defaults, f.clock());
        DatasetEntry unredacted =
            DatasetEntry::make(DatasetKind::hookExample, DatasetEntryLanguage::hindi, {}, {}, {}, {});
        // Were this entry counted, the round with 999 would reach 1000 and report the second flag
        // as met.
        dataset.add(unredacted);
        dataset.approve(unredacted.id);
        TrainingPipeline pipeline(f.jobs, *f.approvals, f.versions, dataset);
        EXPECT_EQ(pipeline.readinessCheck(), (TrainingReadiness{true, met, true})) << ready;
    }
}

TEST(TrainingJob, StoredJobsKeepAbsentKeysAndUnreadableJobs)
{
    JobsFixture f;
    f.submit(f.config());
    const QByteArray stored = f.stored(kKey);
    for (const char* absent : {"startedAt", "completedAt", "cloudJobID", "outputModelVersionID"})
        EXPECT_FALSE(stored.contains(absent)) << absent;
    // Builds a list of three: the good job, one with an unknown status and one lacking its
    // metrics. Both spoiled ones are copies of the good first element.
    Json list = *parseJson(stored);
    Json bad = list[0];
    bad["status"] = "exploded";
    list.push_back(bad);
    Json noMetrics = list[0];
    noMetrics.erase("evalMetrics");
    list.push_back(noMetrics);
    f.defaults.setData(QString::fromLatin1(kKey), *encodeJson(list));
    TrainingPipelineStore reopened(f.defaults, f.clock());
    EXPECT_EQ(reopened.jobs().size(), 1);
    // Cancelling makes the store write its list again. The unreadable job is hidden from jobs()
    // but must survive that write.
    reopened.cancel(reopened.jobs().first().id);
    EXPECT_TRUE(f.stored(kKey).contains("exploded"));
}

} // namespace
} // namespace oryn
