/*
 * Runs the built program as a child process with its vision switches and checks the exit status,
 * the printed lines and the files it leaves under HOME. The tests that start it make one
 * VisionUser each, whose folders outlive the single runs, so what one run stores is there for the
 * next and the order of runs matters. Results are compared with fixed lines or, for training, with
 * the trainer called in this process on the same file. The last test starts no child: it calls the
 * checks directly and looks at the environment variable and active project afterwards.
 */
#include "AI/Provider/LocalVisionPhase2Checks.h"
#include "AI/Provider/LocalVisionTrainer.h"
#include "Core/Engine/Project/AppProjectStore.h"
#include "Core/Models/LocalVision/LocalVisionLearningDataset.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The path leads from the build folder into its sibling src folder. Nothing here checks that the
// file exists; SKIP_WITHOUT_PROGRAM does that at the start of each test that needs it.
QString program()
{
    return test::buildDir() + QStringLiteral("/../src/oryn");
}

/// A user of their own: an empty HOME that is also the working directory.
struct VisionUser {
    // Owned by the VisionUser and reused by each run(), so settings and models written by one run
    // are found by the next.
    std::unique_ptr<QTemporaryDir> home = test::makeTempDir();
    /// The program's temporary folder, its own so that other runs at the same moment never show up in it.
    std::unique_ptr<QTemporaryDir> temp = test::makeTempDir();
    // This is where Linux keeps application data when XDG_DATA_HOME is unset, which is why run()
    // removes that variable. The folder is not created here: a test that puts files into it must
    // first create it or let the program do so.
    QString appFolder() const { return home->path() + QStringLiteral("/.local/share/ORYN"); }
    QString runtimeFile() const { return appFolder() + QStringLiteral("/vision_runtime.json"); }

    struct Run {
        // Stays -1 when the program does not start, crashes or runs out of time. The tests expect
        // only 0 or 1, so such a run cannot pass for a normal refusal.
        int status = -1;
        QStringList out;
        QStringList err;
    };
    // Starts the program once and blocks until it ends. Arguments go over as a list without a
    // shell, so spaces, a tilde or an empty string arrive exactly as written.
    Run run(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child's environment starts as a copy of this process's, so the developer's session
        // would leak in. The XDG folders could lead the program away from the temporary HOME, and
        // ORYN_VISION_PROVIDER is set by a test in this very file.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                                 "XDG_CACHE_HOME", "ORYN_VISION_PROVIDER"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home->path());
        // German writes a decimal comma. Expected lines such as "teacher_weight: 0.3500" therefore
        // also show that figures are printed the same way whatever the user's locale.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        // Qt takes its temporary folder from TMPDIR on Unix, so the program's scratch files land
        // where a test can list them.
        env.insert(QStringLiteral("TMPDIR"), temp->path());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home->path());
        process.start(program(), arguments);
        // Ten minutes in milliseconds. On a timeout the result has status -1 and no lines, and the
        // QProcess destructor kills a child that is still running.
        if (!process.waitForFinished(600'000))
            return {};
        // Dropping empty parts removes the piece after the final newline, but blank lines in
        // between vanish too: "a\n\nb\n" gives two lines. A line like "teacher_model_path: "
        // stays, since it still holds its label.
        auto lines = [](const QByteArray& bytes) { return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts); };
        // exitCode() means something only after a normal exit, so a crash is reported as -1
        // instead.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                lines(process.readAllStandardOutput()), lines(process.readAllStandardError())};
    }
    /// Every file below HOME with its bytes.
    QMap<QString, QByteArray> files() const
    {
        // Keyed by path, so two snapshots compare equal whatever order the folder was read in. A
        // file added, removed or changed makes them differ; empty folders do not appear.
        QMap<QString, QByteArray> all;
        // Hidden is needed because the application folder lies below .local, which the iterator
        // would otherwise not enter.
        QDirIterator it(home->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                all.insert(path, f.readAll());
        }
        return all;
    }
    // A missing file reads as empty bytes, so a snapshot taken before anything was stored can
    // still be compared with a later one.
    QByteArray runtime() const
    {
        QFile f(runtimeFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would go on.
#define SKIP_WITHOUT_PROGRAM()                                                                                         \
    if (!QFileInfo::exists(program()))                                                                                 \
    GTEST_SKIP() << "oryn is not built in this tree"

// What --vision-runtime-show prints for a user who has stored nothing, compared line by line and
// in this order. The teacher_model_path line ends in a space because its value is empty.
const QStringList kDefaultShow{
    QStringLiteral("PASS vision-runtime-show"),
    QStringLiteral("runtime_mode: shadow"),
    QStringLiteral("active_milestone: m1_ranking"),
    QStringLiteral("teacher_model_id: oss_vision_teacher"),
    QStringLiteral("teacher_model_version: v1"),
    QStringLiteral("teacher_model_path: "),
    QStringLiteral("enforce_local_runtime_only: true"),
    QStringLiteral("teacher_weight: 0.3500"),
    QStringLiteral("human_weight: 0.6500"),
    QStringLiteral("auto_train_enabled: true"),
    QStringLiteral("auto_train_minimum_samples: 50"),
    QStringLiteral("auto_train_every_n_samples: 5"),
};

// One user serves the whole table, so the rows are a sequence and not independent cases. The
// refusals and the reports on defaults come first; moving a writing row above them would change
// what --vision-runtime-show prints.
TEST(VisionSwitch, SettersShowAndReportOverTheRealProgram)
{
    SKIP_WITHOUT_PROGRAM();
    const QString positive = QStringLiteral("expected positive integer");
    // The rows pin how values are read. Modes are case-sensitive ("Shadow" is refused) while
    // switches are not ("Off", "YES"). Counts may carry a plus sign or leading zeros, so "+7" and
    // "007" both store 7, but "7.0", an empty text and 9223372036854775808, one above the largest
    // signed 64-bit number, are refused. Given two set-mode switches the first one wins, and
    // set-mode together with show leaves the stored mode as it was.
    const struct {
        QStringList arguments;
        int status;
        QStringList out; // empty: nothing on standard output
        QString err; // empty: nothing on standard error
        // Null leaves the file's content unchecked. The text must match the written form exactly,
        // with spaces around the colon and slashes escaped; the tilde in the model path is stored
        // as typed, not expanded.
        const char* stored = nullptr; // a text the runtime file must then hold
    } cases[] = {
        {{QStringLiteral("--vision-runtime-set-mode"), QStringLiteral("Shadow")},
         1,
         {},
         QStringLiteral("FAIL vision-runtime-set-mode: invalid mode 'Shadow'")},
        {{QStringLiteral("--vision-runtime-set-auto-train-enabled"), QStringLiteral("2")},
         1,
         {},
         QStringLiteral("FAIL vision-runtime-set-auto-train-enabled: expected true/false")},
        {{QStringLiteral("--vision-runtime-set-auto-train-every"), QStringLiteral("0")},
         1,
         {},
         QStringLiteral("FAIL vision-runtime-set-auto-train-every: ") + positive},
        {{QStringLiteral("--vision-runtime-set-auto-train-every"), QStringLiteral("-3")},
         1,
         {},
         QStringLiteral("FAIL vision-runtime-set-auto-train-every: ") + positive},
        {{QStringLiteral("--vision-runtime-set-auto-train-every"), QStringLiteral("7.0")},
         1,
         {},
         QStringLiteral("FAIL vision-runtime-set-auto-train-every: ") + positive},
        {{QStringLiteral("--vision-runtime-set-auto-train-every"), QString()},
         1,
         {},
         QStringLiteral("FAIL vision-runtime-set-auto-train-every: ") + positive},
        {{QStringLiteral("--vision-runtime-set-auto-train-minimum-samples"), QStringLiteral("9223372036854775808")},
         1,
         {},
         QStringLiteral("FAIL vision-runtime-set-auto-train-minimum-samples: ") + positive},
        // One argument can hold at most 128 KiB; larger values are checked in-process.
        {{QStringLiteral("--vision-runtime-set-mode"), QStringLiteral("x").repeated(100'000)},
         1,
         {},
         QStringLiteral("FAIL vision-runtime-set-mode: invalid mode '") + QStringLiteral("x").repeated(100'000)
             + u'\''},
        {{QStringLiteral("--vision-runtime-show")}, 0, kDefaultShow, {}},
        {{QStringLiteral("--vision-benchmark-report")},
         0,
         {QStringLiteral("PASS vision-benchmark-report"), QStringLiteral("samples: 0"),
          QStringLiteral("top_k_average: 0.000000"), QStringLiteral("in_house_median_edit_delta: 0.000000"),
          QStringLiteral("teacher_median_edit_delta: 0.000000"), QStringLiteral("takeover_should_take_over: false"),
          QStringLiteral("takeover_reason: Need at least 50 labeled sessions."),
          QStringLiteral("takeover_qualified_sessions: 0"), QStringLiteral("takeover_consecutive_pass_count: 0")},
         {}},
        // Writing starts here; each case sees what the earlier ones stored.
        {{QStringLiteral("--vision-runtime-set-mode"), QStringLiteral("teacher_primary")},
         0,
         {QStringLiteral("PASS vision-runtime-set-mode"), QStringLiteral("runtime_mode: teacher_primary")},
         {},
         "\"runtimeMode\" : \"teacher_primary\""},
        {{QStringLiteral("--vision-runtime-set-mode"), QStringLiteral("shadow"),
          QStringLiteral("--vision-runtime-show")},
         0,
         {},
         {},
         "\"runtimeMode\" : \"teacher_primary\""},
        {{QStringLiteral("--vision-runtime-set-auto-train-enabled"), QStringLiteral("Off")},
         0,
         {QStringLiteral("PASS vision-runtime-set-auto-train-enabled"), QStringLiteral("auto_train_enabled: false")},
         {},
         "\"autoTrainEnabled\" : false"},
        {{QStringLiteral("--vision-runtime-set-auto-train-enabled"), QStringLiteral("YES")},
         0,
         {QStringLiteral("PASS vision-runtime-set-auto-train-enabled"), QStringLiteral("auto_train_enabled: true")},
         {},
         "\"autoTrainEnabled\" : true"},
        {{QStringLiteral("--vision-runtime-set-auto-train-every"), QStringLiteral("+7")},
         0,
         {QStringLiteral("PASS vision-runtime-set-auto-train-every"), QStringLiteral("auto_train_every_n_samples: 7")},
         {},
         "\"autoTrainEveryNSamples\" : 7"},
        {{QStringLiteral("--vision-runtime-set-auto-train-minimum-samples"), QStringLiteral("007")},
         0,
         {QStringLiteral("PASS vision-runtime-set-auto-train-minimum-samples"),
          QStringLiteral("auto_train_minimum_samples: 7")},
         {},
         "\"autoTrainMinimumSamples\" : 7"},
        {{QStringLiteral("--vision-runtime-set-mode"), QStringLiteral("shadow"),
          QStringLiteral("--vision-runtime-set-mode"), QStringLiteral("in_house_primary")},
         0,
         {QStringLiteral("PASS vision-runtime-set-mode"), QStringLiteral("runtime_mode: shadow")},
         {},
         "\"runtimeMode\" : \"shadow\""},
        {{QStringLiteral("--vision-runtime-set-teacher-model-path"), QStringLiteral("~/models/t.bin")},
         0,
         {QStringLiteral("PASS vision-runtime-set-teacher-model-path"),
          QStringLiteral("teacher_model_path: ~/models/t.bin")},
         {},
         "\"teacherModelPath\" : \"~\\/models\\/t.bin\""},
    };
    VisionUser user;
    for (const auto& c : cases) {
        // Taken anew for each row, because earlier rows may have changed the file; a refusal is
        // measured against the state just before it.
        const QByteArray before = user.runtime();
        const auto run = user.run(c.arguments);
        // Cut to 80 characters because one row passes an argument of 100,000, which would flood
        // the failure message.
        const std::string label = c.arguments.join(u' ').left(80).toStdString();
        EXPECT_EQ(run.status, c.status) << label;
        // An empty list skips this comparison. That standard output is really empty is checked
        // further down, for the refusals only.
        if (!c.out.isEmpty()) {
            EXPECT_EQ(run.out, c.out) << label;
        }
        // The whole error output must be this one line, so an extra warning fails the row as well.
        if (!c.err.isEmpty()) {
            EXPECT_EQ(run.err, QStringList{c.err}) << label;
        }
        if (c.stored) {
            EXPECT_TRUE(user.runtime().contains(c.stored)) << label << "\n" << user.runtime().toStdString();
        }
        // A refusal must leave no trace: nothing on standard output, and the runtime file byte for
        // byte as before, or still absent.
        if (c.status != 0) {
            EXPECT_TRUE(run.out.isEmpty()) << label;
            EXPECT_EQ(user.runtime(), before) << label << ": a refused value writes nothing";
        }
    }
    EXPECT_EQ(user.run({QStringLiteral("--vision-runtime-show")}).out.at(1), QStringLiteral("runtime_mode: shadow"));
}

// Follows one user from a reset model through training on a missing, an empty and a small dataset.
// The runs build on each other: the reset also creates the application folder that the learning
// dataset is written into.
TEST(VisionSwitch, ResetAndTrainWriteTheModelAndReportTheirFigures)
{
    SKIP_WITHOUT_PROGRAM();
    VisionUser user;
    const QString model = user.appFolder() + QStringLiteral("/vision_model.json");
    const auto reset = user.run({QStringLiteral("--vision-reset-model")});
    EXPECT_EQ(reset.status, 0);
    EXPECT_EQ(reset.out,
              (QStringList{QStringLiteral("PASS vision-reset-model"), QStringLiteral("saved_model: ") + model}));
    EXPECT_TRUE(QFileInfo::exists(model));

    // Training from the project's learning dataset: none yet, then an empty one.
    const auto none = user.run({QStringLiteral("--vision-auto-train-now")});
    // The model exists by now, so its absence cannot be the cause; what is lacking is the learning
    // dataset. Only the start of the message is pinned, not its reason.
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.isEmpty());
    // Must stop the test here, since first() on an empty list is undefined.
    ASSERT_EQ(none.err.size(), 1);
    EXPECT_TRUE(none.err.first().startsWith(QStringLiteral("FAIL vision-auto-train-now: ")));
    {
        // The inner block closes the file before the program starts; without it the bytes could
        // still sit in this process's buffer.
        QFile learning(user.appFolder() + QStringLiteral("/vision_learning_dataset.json"));
        ASSERT_TRUE(learning.open(QIODevice::WriteOnly));
        learning.write(R"({"schemaVersion":"vision-learning-v1","samples":[]})");
    }
    const auto now = user.run({QStringLiteral("--vision-auto-train-now")});
    EXPECT_EQ(now.status, 0) << now.err.join(u'\n').toStdString();
    // An empty dataset is not an error: the run succeeds, scores zero and saves a model. The
    // number of evaluated models is the same as with the three samples below, so it does not
    // depend on the data.
    EXPECT_EQ(now.out,
              (QStringList{QStringLiteral("PASS vision-auto-train-now"), QStringLiteral("evaluated_models: 12151"),
                           QStringLiteral("best_score: 0.000000"), QStringLiteral("teacher_alignment_score: 0.000000"),
                           QStringLiteral("human_outcome_score: 0.000000"), QStringLiteral("saved_model: ") + model}));

    // A small generated dataset: three projects whose preferred clip is the busiest.
    LocalVisionTrainingDataset dataset;
    dataset.schemaVersion = QStringLiteral("vision-training-v1");
    for (int p = 0; p < 3; ++p) {
        LocalVisionTrainingSample sample;
        sample.analysis.schemaVersion = QStringLiteral("phase2-analysis-v2");
        // Within a project the signals rise with i and the low energy ratio falls: item 0 has 0,
        // 0, 0.9, 0 and a ratio of 0.3, item 3 has 0.3, 0.6, 0.9, 3 and a ratio of 0. The third
        // signal is equal throughout and separates nothing.
        for (int i = 0; i < 4; ++i) {
            LocalAnalysisMediaItem item;
            // Ids are new on each run, but the preference below names its clip by file URL, so it
            // does not depend on them.
            item.id = QUuid::createUuid();
            item.fileName = QStringLiteral("p%1_%2.mov").arg(p).arg(i);
            item.fileURL = QStringLiteral("file:///media/") + item.fileName;
            // Ranges from 3 seconds (first item, first project) to 8 seconds (last item, last
            // project: 3 + 3 + 2).
            item.durationSeconds = 3 + i + p;
            item.visualSignals = {0.1 * i, 0.2 * i, 0.9, i};
            item.audioEnergyProfile.lowEnergyRatio = 0.1 * (3 - i);
            sample.analysis.mediaItems.append(item);
        }
        // The last item is i = 3, the one with the strongest signals. Changing the order of the
        // items would change the preferred clip.
        sample.preferredMediaFileURLs = {sample.analysis.mediaItems.last().fileURL};
        dataset.samples.append(sample);
    }
    // The space in the name is deliberate input: the path must survive as one argument and be
    // printed back unchanged.
    const QString path = user.home->filePath(QStringLiteral("train set.json"));
    ASSERT_TRUE(LocalVisionRecordCodec::writeDocument(path, toJson(dataset)));
    // Read back from the file instead of using the dataset in memory, so this process and the
    // program train on the same decoded records.
    const auto records = LocalVisionTrainer::loadTrainingRecords(path, LocalVisionRuntimeConfig{});
    ASSERT_TRUE(records);
    // The weights must equal those the program uses, or the best scores part. 0.35 and 0.65 are
    // the teacher and human weights a fresh user is shown, and no run in this test changes them.
    const auto expected = LocalVisionTrainer::train(*records, 0.35, 0.65);

    const auto train = user.run({QStringLiteral("--vision-train"), path});
    EXPECT_EQ(train.status, 0) << train.err.join(u'\n').toStdString();
    // The score is compared as text with six decimals, so smaller differences do not count. The
    // model goes to the same path the reset used.
    EXPECT_EQ(train.out,
              (QStringList{QStringLiteral("PASS vision-train"), QStringLiteral("dataset: ") + path,
                           QStringLiteral("evaluated_models: 12151"),
                           QStringLiteral("best_score: ") + QString::number(expected.bestScore, 'f', 6),
                           QStringLiteral("saved_model: ") + model}));
}

// Feeds --vision-train five unusable paths, and each must end in status 1 with a single FAIL line,
// with no crash and no partial output.
TEST(VisionSwitch, TrainRefusesBadDatasetsWithOneFailLine)
{
    SKIP_WITHOUT_PROGRAM();
    VisionUser user;
    // Uses EXPECT_TRUE because a failing ASSERT_TRUE does a bare return, which does not compile in
    // a lambda that returns a path. The file is closed on return, before any run reads it.
    auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = user.home->filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    // Well-formed JSON of about 4.4 MB with 100,000 minimal samples, so a syntax error cannot be
    // what refuses it. The first sample goes in without a leading comma.
    QByteArray many = R"({"schemaVersion":"x","samples":[)";
    for (int i = 0; i < 100'000; ++i)
        many +=
            i ? R"(,{"analysis":{},"preferredMediaFileURLs":[]})" : R"({"analysis":{},"preferredMediaFileURLs":[]})";
    many += "]}";
    const QString huge = user.home->filePath(QStringLiteral("huge.json"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 537,919,488 bytes, 1 MiB more than half a GiB. Reading it would yield only zero bytes.
        ASSERT_TRUE(f.resize(513LL * 1024 * 1024)); // sparse: nothing is really written
    }
    // In order: no JSON at all, brackets balanced but nested 100,000 deep, too many samples, a
    // huge file, and a path that was never created.
    const QString paths[] = {
        write("not.json", "this is not JSON"),
        write("deep.json", QByteArray(100'000, '[') + QByteArray(100'000, ']')),
        write("many.json", many),
        huge,
        user.home->filePath(QStringLiteral("missing.json")),
    };
    for (const QString& path : paths) {
        const auto run = user.run({QStringLiteral("--vision-train"), path});
        EXPECT_EQ(run.status, 1) << path.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // However the file is bad, the user gets one line. The assertion also guards first()
        // below.
        ASSERT_EQ(run.err.size(), 1) << run.err.join(u'\n').toStdString();
        EXPECT_TRUE(run.err.first().startsWith(QStringLiteral("FAIL vision-train: "))) << run.err.first().toStdString();
    }
    // This user never reset the model, so a model file here could only come from one of the
    // refused runs.
    EXPECT_FALSE(QFileInfo::exists(user.appFolder() + QStringLiteral("/vision_model.json")));
}

// Fills a user's project, runs --phase2-checks many times and compares all of HOME before and
// after. The checks must work in temporary folders of their own and remove them.
TEST(VisionSwitch, ChecksRunInAScratchProjectAndLeaveTheUsersUntouched)
{
    SKIP_WITHOUT_PROGRAM();
    VisionUser user;
    // The user's project: a trained model, fifty benchmark records and a dataset.
    QDir().mkpath(user.appFolder());
    // The lambda returns nothing, so ASSERT_TRUE is allowed here; a failure leaves only the lambda
    // and the test goes on.
    auto put = [&](const char* name, const QByteArray& bytes) {
        QFile f(user.appFolder() + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    put("vision_model.json", R"({"schemaVersion":"vision-model-v1","trainedAtISO8601":"2026-01-01T00:00:00.000Z"})");
    QByteArray log = R"({"schemaVersion":"vision-benchmark-v1","records":[)";
    // Fifty is the number of sessions that the takeover_reason line in the first test asks for.
    // The comma is written before each record except the first, and the closing brackets are added
    // when the file is stored.
    for (int i = 0; i < 50; ++i)
        log += QByteArray(i ? "," : "")
            + R"({"recordedAtISO8601":"2026-04-30T10:00:00Z","topKAgreement":0.95,)"
              R"("inHouseEditDelta":0.2,"teacherEditDelta":0.22,"inHouseBetterOrEqual":true,"humanOutcomeCount":4})";
    put("vision_benchmark_log.json", log + "]}");
    put("vision_learning_dataset.json", R"({"schemaVersion":"vision-learning-v1","samples":[]})");
    // Must come after the last put(), so that the snapshot holds the complete project.
    const auto before = user.files();

    // The same names in the same order are expected from each run, so a check that is added,
    // renamed or moved has to be changed here too.
    const QStringList names{
        QStringLiteral("PASS deterministic_draft_ordering_and_trims"),
        QStringLiteral("PASS heuristic_signals_affect_scores_and_suggestions"),
        QStringLiteral("PASS compatibility_decodes_older_analysis_with_defaults"),
        QStringLiteral("PASS compatibility_decodes_older_draft_with_provenance_defaults"),
        QStringLiteral("PASS generate_artifacts_contract_includes_local_only_provenance"),
        QStringLiteral("PASS policy_guard_rejects_non_local_provider"),
        QStringLiteral("PASS provider_mode_shadow_produces_teacher_outputs"),
        QStringLiteral("PASS provider_mode_teacher_primary_fallback"),
        QStringLiteral("PASS provider_mode_teacher_primary_uses_teacher_outputs"),
        QStringLiteral("PASS takeover_gate_boundary_evaluation"),
        QStringLiteral("PASS learning_sample_written_from_teacher_and_human_signals"),
        QStringLiteral("PASS phase2_runtime_has_no_network_client_references"),
    };
    // Repeated so that a result or an order that varies between runs has a chance to show. The
    // first deviating run ends the test and is named in the message.
    for (int i = 0; i < 25; ++i) {
        const auto run = user.run({QStringLiteral("--phase2-checks")});
        ASSERT_EQ(run.status, 0) << "run " << i << ": " << run.err.join(u'\n').toStdString();
        ASSERT_EQ(run.out, names) << "run " << i;
    }
    EXPECT_EQ(user.files(), before) << "the user's project is byte for byte as it was";
    // Lists hidden entries as well, so a leftover dot folder counts. One look after the loop is
    // enough, since all runs share this temporary folder.
    EXPECT_EQ(QDir(user.temp->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "the scratch projects are gone";
}

// Here the checks run inside the test process, where a changed variable or active project would
// carry over into whatever runs next. They are run once with the variable set and once with it
// unset, as the two have to be restored differently.
TEST(VisionSwitch, AnInProcessRunPutsTheEnvironmentBack)
{
    const QByteArray provider = "in_house";
    qputenv("ORYN_VISION_PROVIDER", provider);
    const auto project = AppProjectStore::activeProjectID();
    const auto package = AppProjectStore::activePackagePath();
    const auto result = LocalVisionPhase2Checks::runAll();
    // Compared before the result is asserted, so the project is checked even when runAll() fails.
    EXPECT_EQ(AppProjectStore::activeProjectID(), project);
    EXPECT_EQ(AppProjectStore::activePackagePath(), package);
    ASSERT_TRUE(result) << result.error().description().toStdString();
    EXPECT_EQ(result->size(), 12);
    EXPECT_EQ(qgetenv("ORYN_VISION_PROVIDER"), provider);
    qunsetenv("ORYN_VISION_PROVIDER");
    ASSERT_TRUE(LocalVisionPhase2Checks::runAll());
    // qgetenv() returns empty bytes both for an unset variable and for an empty one, so only this
    // call shows that the variable was removed again and not left empty.
    EXPECT_FALSE(qEnvironmentVariableIsSet("ORYN_VISION_PROVIDER"));
}

} // namespace
} // namespace oryn
