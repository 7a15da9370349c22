/*
 * Checks what a render queue makes of the journal and the files that an earlier session left
 * behind. The tests put a journal on disk, written by hand or by a queue that is then destroyed,
 * build a new RenderQueue over the same folder and look at its jobs, its load message and the
 * files that remain. Loading and cleaning up happen while the queue is constructed, so journal and
 * leftovers must be in place before that. Only one live queue can own a journal, which is why
 * queues are scoped or reset before the next one opens. The last test starts this same executable
 * as a child process, kills it during an export and lets a new queue finish the work.
 */
#include "Core/Services/RenderQueue.h"

#include "Export/QueuedExport.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PartialFile.h"
#include "Platform/Foundation/RegularFile.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

namespace oryn {
namespace {

class RenderQueueRecovery : public ::testing::Test {
protected:
    // Declared before the folder, whose initializer uses it: members are initialized in the order
    // of their declaration. Outputs lie directly in this directory, the journal in a subfolder.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    QString folder = dir->filePath(QStringLiteral("queue"));
    JobRegistry registry;

    // Members are destroyed after this body, so the temporary directory is not removed while a job
    // may still use it.
    ~RenderQueueRecovery() override { registry.waitForIdle(); }

    QString journal() const { return folder + QStringLiteral("/RenderQueue.json"); }
    // Replaces a journal that is already there. A failed assertion returns only from this helper;
    // the calling test records the failure and goes on.
    void writeJournal(const QByteArray& bytes) const
    {
        QDir().mkpath(folder);
        QFile file(journal());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Builds the outer frame around the entries and keeps their order. The entries are raw JSON,
    // so a test can damage one before it goes in.
    static QByteArray journalOf(const QList<Json>& entries)
    {
        Json root = Json::object();
        root["version"] = 1;
        root["jobs"] = Json::array();
        for (const Json& e : entries)
            root["jobs"].push_back(e);
        return *encodeJson(root);
    }
    // Id and output path follow from the name: "Cut" gives the id "Cut-id" and the output
    // "Cut.mp4" in the temporary directory. Names must therefore differ within one journal.
    // Progress is 1.0 for a complete job and 0.0 for the others; a test that needs another value
    // sets it afterwards.
    RenderQueueJob job(const QString& name, RenderJobState state) const
    {
        RenderQueueJob j;
        j.id = name + QStringLiteral("-id");
        j.name = name;
        j.outputPath = dir->filePath(name + QStringLiteral(".mp4"));
        j.state = state;
        j.attempts = 1;
        j.progress = state == RenderJobState::complete ? 1.0 : 0.0;
        return j;
    }
    QStringList asideFiles() const
    {
        return QDir(folder).entryList({QStringLiteral("RenderQueue.json.damaged-*")}, QDir::Files);
    }
    // Hidden files are included because the names of partial files begin with a dot.
    QStringList filesIn(const QString& path) const
    {
        return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(RenderQueueRecovery, ARunningJobComesBackQueuedForOneMoreAttemptWithoutItsPartialFile)
{
    RenderQueueJob running = job(QStringLiteral("Cut"), RenderJobState::running);
    running.progress = 0.4;
    running.attempts = 1;
    // This creates the file on disk as well as its name, so there is something for the queue to
    // remove.
    const auto partial = PartialFile::create(running.outputPath, RenderQueue::kPartialSuffix);
    ASSERT_TRUE(partial);
    // Files that only look alike are not the queue's to delete.
    for (const QString& foreign : {QStringLiteral(".Cut.mp4.notours"), QStringLiteral("Cut.mp4.partial"),
                                   QStringLiteral(".Cut.mp4.1234567.partial"), QStringLiteral("Cut.mp4")}) {
        QFile file(dir->filePath(foreign));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    writeJournal(journalOf({toJson(running), toJson(job(QStringLiteral("Next"), RenderJobState::queued)),
                            toJson(job(QStringLiteral("Held"), RenderJobState::paused)),
                            toJson(job(QStringLiteral("Done"), RenderJobState::complete))}));

    // Constructing the queue reads the journal, changes the interrupted job and removes its
    // partial file; start() is not needed for this.
    RenderQueue queue(folder, registry);
    EXPECT_TRUE(queue.loadMessage().isEmpty()) << queue.loadMessage().toStdString();
    ASSERT_EQ(queue.jobs().size(), 4);
    const RenderQueueJob& back = queue.jobs()[0];
    EXPECT_EQ(back.state, RenderJobState::queued);
    // The interrupted run counts as the first attempt and the one to come as the second. The job
    // that was merely queued keeps its count of 1.
    EXPECT_EQ(back.attempts, 2);
    EXPECT_EQ(back.progress, 0.0);
    EXPECT_FALSE(QFileInfo::exists(*partial));
    // "Cut.mp4" stays too, although the job that writes to this path will run again.
    QStringList expected{QStringLiteral(".Cut.mp4.notours"), QStringLiteral("Cut.mp4.partial"),
                         QStringLiteral(".Cut.mp4.1234567.partial"), QStringLiteral("Cut.mp4")};
    // Both lists are sorted the same way, so the order in which the directory lists its files does
    // not matter.
    expected.sort();
    QStringList left = filesIn(dir->path());
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(queue.jobs()[1].state, RenderJobState::queued);
    EXPECT_EQ(queue.jobs()[1].attempts, 1);
    EXPECT_EQ(queue.jobs()[2].state, RenderJobState::paused);
    EXPECT_EQ(queue.jobs()[3].state, RenderJobState::complete);

    // The recovered states are what the journal says from now on.
    queue.flushJournal();
    // The file is read while the queue is still alive, so the flush before it is what brings the
    // new states to disk.
    const auto reread = parseJson(*RegularFile::read(journal(), RegularFile::kJournalCap));
    ASSERT_TRUE(reread);
    EXPECT_EQ((*reread)["jobs"][0]["state"], "queued");
    EXPECT_EQ((*reread)["jobs"][0]["attempts"], 2);
}

TEST_F(RenderQueueRecovery, HistoryIsCappedWhileUnfinishedJobsStay)
{
    QList<Json> entries;
    for (int i = 0; i < RenderQueue::kMaxHistory + 50; ++i)
        entries.append(toJson(job(QStringLiteral("old%1").arg(i), RenderJobState::complete)));
    // Position 10 lies between "old9" and "old10", in the middle of the entries that are dropped,
    // so the job survives because of its state and not its place.
    entries.insert(10, toJson(job(QStringLiteral("waiting"), RenderJobState::queued)));
    writeJournal(journalOf(entries));
    RenderQueue queue(folder, registry);
    // Of the kMaxHistory + 50 complete jobs the first 50, "old0" to "old49", go. The queued job
    // does not count towards the cap, hence the one extra.
    ASSERT_EQ(queue.jobs().size(), RenderQueue::kMaxHistory + 1);
    EXPECT_EQ(queue.jobs().first().name, QStringLiteral("waiting"));
    EXPECT_EQ(queue.jobs()[1].name, QStringLiteral("old50")); // the oldest went first
}

TEST_F(RenderQueueRecovery, AnUnreadableJournalIsKeptAsideAndTheQueueStartsEmpty)
{
    const QByteArray whole = journalOf({toJson(job(QStringLiteral("A"), RenderJobState::queued))});
    // The "not JSON" bytes are given with their length of 9 because they begin with a zero byte,
    // at which a constructor looking for the terminator would stop. An empty file counts as
    // unreadable too.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"truncated", whole.left(whole.size() / 2)},
        {"not JSON", QByteArray("\x00\x01garbage", 9)},
        {"no list of jobs", "{\"version\":1,\"jobs\":{}}"},
        {"a list at the top", "[1,2,3]"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the copy kept by the case before, so that exactly one is expected each time.
        QDir(folder).removeRecursively();
        writeJournal(c.bytes);
        // Held by pointer so that it can be destroyed before another queue opens the same journal.
        auto queue = std::make_unique<RenderQueue>(folder, registry);
        EXPECT_TRUE(queue->jobs().isEmpty());
        EXPECT_TRUE(queue->loadMessage().contains(QStringLiteral("could not be read")))
            << queue->loadMessage().toStdString();
        // Stops here if there is no copy, since the next line takes the first entry of the list.
        ASSERT_EQ(asideFiles().size(), 1);
        QFile aside(folder + u'/' + asideFiles().first());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        // The copy holds the damaged bytes unchanged, so nothing that might still be recovered is
        // lost.
        EXPECT_EQ(aside.readAll(), c.bytes);
        // The next change writes a journal of its own and leaves the kept copy alone.
        RenderQueueJob fresh = job(QStringLiteral("B"), RenderJobState::queued);
        queue->add(fresh);
        queue->flushJournal();
        queue.reset();
        EXPECT_EQ(asideFiles().size(), 1);
        // The new journal holds only the added job, and the earlier damage is not reported a
        // second time.
        RenderQueue again(folder, registry);
        EXPECT_EQ(again.jobs().size(), 1);
        EXPECT_TRUE(again.loadMessage().isEmpty());
    }
}

TEST_F(RenderQueueRecovery, UnreadableAndOversizedEntriesAreLeftOutAndReported)
{
    Json bad = toJson(job(QStringLiteral("bad"), RenderJobState::queued));
    bad["state"] = "exploded";
    Json huge = toJson(job(QStringLiteral("huge"), RenderJobState::queued));
    // This one text is already longer than the limit for a whole entry, so the entry is too large
    // whatever else it holds.
    huge["source"]["blob"] = std::string(RenderQueue::kMaxEntryBytes + 10, 'x');
    Json noId = toJson(job(QStringLiteral("noid"), RenderJobState::queued));
    noId["id"] = "";
    // The good entry stands between the damaged ones, which shows that reading goes on after a bad
    // entry and that a later one does not undo it.
    writeJournal(journalOf({bad, toJson(job(QStringLiteral("good"), RenderJobState::queued)), huge, noId}));
    RenderQueue queue(folder, registry);
    ASSERT_EQ(queue.jobs().size(), 1);
    EXPECT_EQ(queue.jobs().first().name, QStringLiteral("good"));
    // The three are the unknown state, the oversized entry and the empty id.
    EXPECT_TRUE(queue.loadMessage().startsWith(QStringLiteral("3 jobs of the render queue could not be read")))
        << queue.loadMessage().toStdString();
    // The journal is kept aside even though part of it was usable, because the entries left out
    // exist nowhere else.
    EXPECT_EQ(asideFiles().size(), 1);
}

// ---- what a killed sound-only delivery leaves beside its output -------------

class QueueDebris : public RenderQueueRecovery {
protected:
    // The byte count is checked as well, so a short write shows up here and not as a puzzling
    // difference later.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

// A sound-only delivery writes "Mix.m4a" through a partial that ends in ".m4a";
// killed at 55 % (running, or held there by a pause), its partial must go at the
// next start, with the names earlier versions used, while the finished output of
// another job, that job's own partial-looking file and the user's look-alikes stay.
TEST_F(QueueDebris, AKilledSoundOnlyDeliveryLeavesNoPartialAfterTheNextStart)
{
    for (const RenderJobState state : {RenderJobState::running, RenderJobState::paused}) {
        SCOPED_TRACE(int(state));
        // Each state gets its own output folder, so the files of the first round cannot be
        // mistaken for those of the second.
        const QString outputs = dir->filePath(QStringLiteral("out-%1").arg(int(state)));
        ASSERT_TRUE(QDir().mkpath(outputs));
        RenderQueueJob killed = job(QStringLiteral("Mix"), state);
        killed.outputPath = outputs + QStringLiteral("/Mix.m4a");
        killed.progress = 0.55;
        RenderQueueJob earlier = job(QStringLiteral("Earlier"), RenderJobState::complete);
        earlier.outputPath = outputs + QStringLiteral("/Earlier.m4a");
        const QByteArray finished(4096, 'm');
        write(earlier.outputPath, finished);

        // As the worker names its partial file today, and as earlier versions did.
        const auto partial =
            PartialFile::create(killed.outputPath, PartialFile::suffixWithExtension(killed.outputPath, u"partial"));
        ASSERT_TRUE(partial);
        // The output's extension stays at the end of the partial name, which gives the cleanup a
        // form to recognize besides the two that follow.
        EXPECT_TRUE(QFileInfo(*partial).fileName().endsWith(QLatin1String(".partial.m4a")));
        write(*partial, QByteArray(55 * 1024, 'p'));
        // This form has the base name without its extension, then 32 lowercase hexadecimal digits.
        const QString legacy = outputs + QStringLiteral("/.Mix.0123456789abcdef0123456789abcdef.partial.m4a");
        write(legacy, QByteArray(1024, 'p'));
        const auto plain = PartialFile::create(killed.outputPath, RenderQueue::kPartialSuffix);
        ASSERT_TRUE(plain);

        // Names that must survive. The look-alikes miss the older form in one point each: text in
        // place of the digits, no digits at all, 16 digits in place of 32, capital letters, or the
        // base name of another output. The second entry is a real partial file, but it belongs to
        // a job that is complete.
        const QStringList kept{QStringLiteral("Earlier.m4a"),
                               QFileInfo(*PartialFile::create(earlier.outputPath, u"partial.m4a")).fileName(),
                               QStringLiteral(".Mix.m4a.notours.partial.m4a"),
                               QStringLiteral("Mix.partial.m4a"),
                               QStringLiteral(".Mix.0123456789abcdef.partial.m4a"),
                               QStringLiteral(".Mix.0123456789ABCDEF0123456789ABCDEF.partial.m4a"),
                               QStringLiteral(".Other.0123456789abcdef0123456789abcdef.partial.m4a")};
        // The first two names are skipped because they exist already: the finished output was
        // written above, and PartialFile::create made the other.
        for (const QString& name : kept.mid(2))
            write(outputs + u'/' + name, "user");

        writeJournal(journalOf({toJson(earlier), toJson(killed)}));
        {
            // The inner scope destroys the queue before the folder is examined and frees the
            // journal for the next round.
            RenderQueue queue(folder, registry);
            ASSERT_EQ(queue.jobs().size(), 2);
            // With the partial file gone nothing is left to continue from, so 0.55 falls back to
            // zero, for the paused job as well.
            EXPECT_EQ(queue.job(killed.id)->progress, 0.0);
        }
        QStringList left = filesIn(outputs);
        left.sort();
        QStringList expected = kept;
        expected.sort();
        EXPECT_EQ(left, expected);
        // The limit of 1 << 20 bytes is far above the 4096 written, so the whole file is compared.
        EXPECT_EQ(*RegularFile::read(earlier.outputPath, 1 << 20), finished);
    }
}

// ---- a process killed while it exports -------------------------------------

constexpr auto kCrashRootVariable = "ORYN_RENDER_QUEUE_CRASH_ROOT";

// Helper mode for the kill test below: only in a child process started with the
// queue's folder in the environment. It runs the queue and prints its progress
// until it is killed.
TEST(RenderQueueRecoveryHelper, RunTheQueueUntilKilled)
{
    // In an ordinary test run the variable is not set and the helper is skipped.
    const QByteArray root = qgetenv(kCrashRootVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "helper mode of the kill test";
    JobRegistry registry;
    RenderQueue queue(QString::fromLocal8Bit(root), registry);
    // The parent must have destroyed its own queue by now; while another one holds the journal
    // this queue would be read-only and run nothing.
    ASSERT_FALSE(queue.isReadOnly());
    QueuedExport::install(queue);
    // Standard output is a pipe here and would be buffered in blocks, so each line is flushed for
    // the parent to see the progress in time.
    QObject::connect(&queue, &RenderQueue::progressChanged, [&](const QString& id) {
        std::printf("progress %.3f\n", queue.job(id)->progress);
        std::fflush(stdout);
    });
    QEventLoop loop;
    // The loop ends with the first job that ends. The parent takes the line printed after it as a
    // sign that the kill came too late.
    QObject::connect(&queue, &RenderQueue::jobEnded, &loop, &QEventLoop::quit);
    queue.start();
    loop.exec();
    std::printf("ended\n");
    std::fflush(stdout);
    registry.waitForIdle();
}

// Compares two videos with ffmpeg's psnr filter and returns the average in decibels. A failed run
// or missing figure gives 0, which fails the check of the caller. The channels are merged because
// ffmpeg writes its summary to standard error.
double averagePsnr(const QString& a, const QString& b)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("ffmpeg"),
                  {"-nostdin", "-hide_banner", "-nostats", "-i", a, "-i", b, "-lavfi", "psnr", "-f", "null", "-"});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return 0;
    const auto match =
        QRegularExpression(QStringLiteral("average:(inf|[0-9.]+)")).match(QString::fromUtf8(process.readAll()));
    if (!match.hasMatch())
        return 0;
    // Identical pictures have an infinite ratio, printed as "inf"; 99.0 stands for it so that the
    // result can be compared as a number.
    return match.captured(1) == QLatin1String("inf") ? 99.0 : match.captured(1).toDouble();
}

TEST_F(RenderQueueRecovery, AnExportKilledMidwayIsQueuedAgainAndThenDeliversTheWholeMovie)
{
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    const QString source = fixtures.silentH264Mp4(20);
    ASSERT_FALSE(source.isEmpty());
    const QString outputs = dir->filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(outputs));
    QueuedExportSettings settings;
    settings.renderSize = QSize(320, 180);
    settings.qualityMode = ExportQualityMode::standard;
    const QList<TimelineExportClip> clips{{source, 0, 20}};

    QString id;
    QString output;
    {
        // This queue only writes the journal and is never started. It has to be gone before the
        // child opens the same folder.
        RenderQueue queue(folder, registry);
        id = queue.add(QueuedExport::fromClips(clips, outputs + QStringLiteral("/Twenty.mp4"), settings,
                                               QStringLiteral("Twenty")));
        // The path is read back because the queue settles the final name, and copied because the
        // job goes away with the queue.
        output = queue.job(id)->outputPath;
        queue.flushJournal();
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kCrashRootVariable), folder);
    child.setProcessEnvironment(env);
    // Standard error passes through to the test's own output, while standard output stays readable
    // here for the progress lines.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RenderQueueRecoveryHelper.RunTheQueueUntilKilled")});
    ASSERT_TRUE(child.waitForStarted());
    double reached = 0;
    QByteArray pending;
    // Ends at 40 %, when the child stops or when no output comes; the assertion after the loop
    // tells these apart.
    while (reached < 0.4 && child.state() == QProcess::Running && child.waitForReadyRead(600'000)) {
        pending += child.readAllStandardOutput();
        qsizetype line;
        // A read can end in the middle of a line. From "progress 0.250\nprog" the first line is
        // handled and "prog" waits for the next read.
        while ((line = pending.indexOf('\n')) >= 0) {
            const QByteArray text = pending.left(line);
            pending.remove(0, line + 1);
            if (text.startsWith("progress "))
                reached = std::max(reached, text.mid(9).toDouble());
            ASSERT_NE(text, "ended") << "the export ended before it could be killed";
        }
    }
    ASSERT_GE(reached, 0.4);
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // The highest progress seen must also lie clearly before the end, or the kill would not have
    // interrupted the export.
    EXPECT_LT(reached, 0.9);
    // The child's partial file is there until the next launch cleans it up.
    EXPECT_FALSE(filesIn(outputs).isEmpty());

    // The child was killed and could not release anything itself, yet this queue must be able to
    // take over the journal.
    RenderQueue queue(folder, registry);
    QueuedExport::install(queue);
    const RenderQueueJob* back = queue.job(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->state, RenderJobState::queued);
    EXPECT_EQ(back->attempts, 2);
    // The folder is empty again before start(), so the new run begins from nothing and does not
    // build on the old partial file.
    EXPECT_TRUE(filesIn(outputs).isEmpty()) << filesIn(outputs).join(u' ').toStdString();

    queue.start();
    // Waits for an end of either kind, so a failed export is reported with its error at once and
    // not after the full timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return isFinishedRenderJobState(queue.job(id)->state); }, 600'000));
    ASSERT_EQ(queue.job(id)->state, RenderJobState::complete) << queue.job(id)->error.toStdString();
    EXPECT_EQ(filesIn(outputs), QStringList{QFileInfo(output).fileName()});
    EXPECT_EQ(queue.job(id)->outputBytes, QFileInfo(output).size());
    const double seconds = test::MediaFixtures::ffprobe(output, QStringLiteral("format=duration")).toDouble();
    // The length may be off by at most a thirtieth of a second, so a movie missing the part
    // exported before the kill would fail.
    EXPECT_NEAR(seconds, 20.0, 1.0 / 30);

    // The same export run straight through, for comparison.
    TimelineExportRequest direct;
    // Clips, size and quality match the queued export, so any difference comes from the
    // interruption or the queue.
    direct.clips = clips;
    direct.outputPath = dir->filePath(QStringLiteral("direct.mp4"));
    direct.renderSizeOverride = QSize(320, 180);
    direct.qualityMode = ExportQualityMode::standard;
    ASSERT_TRUE(TimelineExporter::run(direct));
    // With -count_frames the frames are decoded and counted, not taken from the file's header.
    EXPECT_EQ(
        test::MediaFixtures::ffprobe(output, QStringLiteral("stream=nb_read_frames"), {"-count_frames"}),
        test::MediaFixtures::ffprobe(direct.outputPath, QStringLiteral("stream=nb_read_frames"), {"-count_frames"}));
    // The pictures are compared by likeness, not byte by byte: 50 dB means that the two are nearly
    // identical.
    EXPECT_GE(averagePsnr(output, direct.outputPath), 50.0);
}

} // namespace
} // namespace oryn
