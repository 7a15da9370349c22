/*
 * Checks that a dataset export writes just the file its approval was given for, and that hand-offs
 * of projects with very long names still get folder and file names the disk accepts. The export
 * tests obtain an approval, then apply the export with the same id and a different path, an alias
 * or a moved link. The hand-off tests call the bundle writer directly with a fixed time, then run
 * a whole send through a render queue. Output stays under the fixtures' own directories.
 */
#include "AI/Learning/DatasetCurationAssistant.h"
#include "AI/Learning/DatasetSeed.h"
#include "AI/Learning/DatasetStore.h"
#include "AI/Learning/LifecycleFixture.h"
#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/HandoffBundle.h"
#include "Export/SendToApplicationStore.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

QStringList filesIn(const QString& folder)
{
    // Hidden and system entries are listed too, so a temporary file or a dangling link left by a
    // refused write shows up as well.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Built inside a test body rather than used as its fixture: it seeds 1000 ready entries, then puts
// a store and an assistant over them. The base brings dir, defaults, clock and approvals. The
// assistant is made from the store, so it is declared after it and destroyed before it.
struct ApprovedExport : test::LifecycleFixture {
    std::unique_ptr<DatasetStore> store;
    std::unique_ptr<DatasetCurationAssistant> assistant;
    QString folder = dir->filePath(u"out"_s);

    ApprovedExport()
    {
        test::seedReadyEntries(defaults, 1000, DatasetKind::hookExample, DatasetEntryLanguage::english);
        store = std::make_unique<DatasetStore>(defaults, clock());
        assistant = std::make_unique<DatasetCurationAssistant>(*store, *approvals);
        QDir().mkpath(folder);
    }
    // Asks for an export to the path and grants it, returning the id that applyExport needs.
    // Without an id, approve is not called; the test is marked failed and gets an empty string.
    QString approved(const QString& path)
    {
        const auto id = assistant->requestExport({}, path);
        EXPECT_TRUE(id && approve(id));
        return id.value_or(QString());
    }
};

/// Approvals of dataset exports, and hand-offs named after projects whose names
/// take far more bytes than characters.
class ApprovedPathsAndSentNames : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        queue = std::make_unique<RenderQueue>(m_dir->filePath(u"queue"_s), registry);
        folder = m_dir->filePath(u"ORYN Handoffs"_s);
    }
    // The queue works through the registry, so it goes first; the wait then lets running jobs end
    // before the base takes down its part.
    void TearDown() override
    {
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
    }
    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    QString folder;
};

TEST_F(ApprovedPathsAndSentNames, AnApprovalLetsTheWriteGoOnlyToTheFileItNames)
{
    ApprovedExport f;
    const QString path = QDir(f.folder).filePath(u"export.jsonl"_s);
    // One approval serves the whole test: the three refused writes leave it usable, as the last
    // write with the same id shows.
    const QString id = f.approved(path);
    // Each of these differs from the approved file only in quotes; none is written.
    const QString others[] = {QDir(f.folder).filePath(u"export\".jsonl"_s),
                              QDir(f.folder).filePath(u"\"export.jsonl\""_s),
                              QDir(f.folder).filePath(u"export.jsonl\""_s)};
    for (const QString& other : others) {
        const auto written = f.assistant->applyExport(id, other);
        ASSERT_FALSE(written) << other.toStdString();
        EXPECT_EQ(written.error(), DatasetExportError::destinationMismatch) << other.toStdString();
    }
    EXPECT_TRUE(filesIn(f.folder).isEmpty()) << filesIn(f.folder).join(u", ").toStdString();
    EXPECT_TRUE(f.store->exports().isEmpty());
    // The same file under a link to it is the approved file.
    const QString alias = QDir(f.folder).filePath(u"alias.jsonl"_s);
    {
        // The approved file has to exist for the alias to lead to something. It starts empty, so a
        // size above 1000 bytes later shows that the export was written through the link, while
        // the alias is still a link and not a file put in its place.
        QFile made(path);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(path, alias));
    const auto manifest = f.assistant->applyExport(id, alias);
    ASSERT_TRUE(manifest) << description(manifest.error()).toStdString();
    EXPECT_GT(QFileInfo(path).size(), 1000);
    EXPECT_TRUE(QFileInfo(alias).isSymLink());
}

TEST_F(ApprovedPathsAndSentNames, ALinkMovedAfterTheApprovalDoesNotCarryIt)
{
    ApprovedExport f;
    const QString first = f.dir->filePath(u"first"_s);
    const QString second = f.dir->filePath(u"second"_s);
    QDir().mkpath(first);
    QDir().mkpath(second);
    const QString through = QDir(f.folder).filePath(u"linked"_s);
    ASSERT_TRUE(QFile::link(first, through));
    const QString path = through + u"/export.jsonl"_s;
    const QString id = f.approved(path);
    // The link now leads elsewhere: the same text names another file.
    ASSERT_TRUE(QFile::remove(through));
    ASSERT_TRUE(QFile::link(second, through));
    const auto written = f.assistant->applyExport(id, path);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), DatasetExportError::destinationMismatch);
    EXPECT_TRUE(filesIn(second).isEmpty());
    EXPECT_TRUE(filesIn(first).isEmpty());
}

QString repeated(const QString& piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST_F(ApprovedPathsAndSentNames, ALongNameIsShortenedByItsBytesForEveryTarget)
{
    const QString names[] = {repeated(u"映画"_s, 65), // 130 CJK characters, 390 bytes
                             repeated(u"\U0001F3AC"_s, 120), // 120 four-byte characters
                             u"Trip "_s + repeated(u"é"_s, 200)};
    const SendToApp targets[] = {SendToApp::encoderWorkflow, SendToApp::motionGraphics, SendToApp::vfxCompositor};
    const QDateTime now(QDate(2026, 3, 1), QTime(9, 30, 5), Qt::UTC);
    int run = 0;
    for (const QString& name : names) {
        for (const SendToApp target : targets) {
            SCOPED_TRACE(QString(name.left(3) + u' ' + rawValue(target)).toStdString());
            HandoffBundleRequest request;
            request.target = target;
            request.xml = u"<fcpxml/>"_s;
            request.projectName = name;
            request.timeline = test::timeline(u"T1"_s, {test::clip(u"A"_s, 0, 30, NLEClipType::title)});
            // Each of the nine pairs of name and target writes into a folder of its own, so the "
            // 2" comes from the second write at the same time stamp and not from an earlier pair.
            request.folder = folder + u'/' + QString::number(++run);
            request.now = now;
            // Twice, so the second folder has its " 2" too.
            for (int n = 0; n < 2; ++n) {
                const auto written = HandoffBundle::write(request);
                ASSERT_TRUE(written) << written.error().toStdString();
                EXPECT_TRUE(QFileInfo(*written).isFile());
                // Common file systems allow 255 bytes for one name, so the encoded form is
                // measured. The first project name takes 390 bytes by itself; in the folder's name
                // the time stamp adds 21 and the " 2" another 2.
                EXPECT_LE(QFile::encodeName(QFileInfo(*written).fileName()).size(), 255);
                const QString stem = QFileInfo(QFileInfo(*written).absolutePath()).fileName();
                EXPECT_TRUE(stem.endsWith(n == 0 ? u"_2026-03-01T09-30-05Z"_s : u"_2026-03-01T09-30-05Z 2"_s))
                    << stem.toStdString();
                // Cut at a character: the name is the start of the project's name, whole characters.
                EXPECT_TRUE(HandoffBundle::safeProjectName(name).startsWith(stem.left(stem.indexOf(u"_2026"_s))));
            }
        }
    }
}

TEST_F(ApprovedPathsAndSentNames, ASendOfAProjectWithALongNameArrives)
{
    Project p = test::project({test::timeline(u"T1"_s, {test::clip(u"A"_s, 0, 30, NLEClipType::title)})});
    p.name = repeated(u"東京の夜"_s, 32); // 128 characters
    auto store = makeStore(p);
    SendToApplicationStore send(
        *queue, registry, [](const QString&) { return true; }, [](const QString&) {}, folder);
    QStringList completed;
    send.setSelectedApp(SendToApp::encoderWorkflow);
    send.send(*store, [&](SendToApp, const QString& file) { completed << file; });
    // The wait runs the event loop and ends as soon as the send is over; ten minutes is just the
    // upper bound.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !send.isSending(); }, 600'000));
    EXPECT_FALSE(send.errorMessage().has_value()) << send.errorMessage()->toStdString();
    ASSERT_EQ(completed.size(), 1);
    EXPECT_TRUE(QFileInfo(completed.first()).isFile());
    EXPECT_TRUE(QFileInfo(completed.first()).fileName().startsWith(u"東京の夜"_s));
}

} // namespace
} // namespace oryn
