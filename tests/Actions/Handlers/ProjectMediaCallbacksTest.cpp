/*
 * Checks how media files enter a project, get their paths repaired after going offline, and how
 * one macro step is run. A typical test writes real files into a temporary directory, opens a
 * project whose assets point at existing or missing paths, calls a static callback with context(),
 * then reads the result back from the store. The path and file checks are done against the disk,
 * so files a case needs must exist before the callback runs. Outcomes are judged from three sides:
 * asset paths in the project, messages collected in statuses, and the step or mutation counts. The
 * macro step test needs no project and records calls through two lambdas instead.
 */
#include "Actions/Handlers/ProjectMediaCallbacks.h"

#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/Media/IngestSource.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Workspace/MacroStep.h"

#include <QDir>
#include <QFile>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class ProjectMediaCallbacksTest : public PanelHandlerTest {
protected:
    void SetUp() override
    {
        PanelHandlerTest::SetUp();
        m_files = makeTempDir();
    }
    // Creates a small readable file and returns its full path. The local QFile closes when the
    // function returns, so the content is on disk before a caller hands the path to a callback.
    QString file(const QString& name)
    {
        const QString path = m_files->path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
        return path;
    }
    // Builds a path in a subdirectory that the fixture does not create, so an asset pointing there
    // counts as offline.
    QString gone(const QString& name) const { return m_files->path() + u"/gone/"_s + name; }
    // The name repeats the id, and the proxy path is derived from the id, so a test can tell
    // whether an operation on filePath also disturbed the proxy.
    static MediaAsset asset(const QString& id, const QString& path, NLEMediaAssetType type)
    {
        MediaAsset a;
        a.id = id;
        a.name = id;
        a.filePath = path;
        a.type = type;
        a.proxyFilePath = u"/proxies/"_s + id;
        return a;
    }
    // Reads the path from the current project, so it shows what was really stored. An unknown id
    // gives an empty string. A project must be open, because the result of project() is
    // dereferenced without a check.
    QString pathOf(const QString& id) const
    {
        for (const MediaAsset& a : store->project()->mediaAssets)
            if (a.id == id)
                return a.filePath;
        return {};
    }
    // Owns the directory behind file() and gone(); QTemporaryDir deletes it with its contents when
    // the fixture is destroyed.
    std::unique_ptr<QTemporaryDir> m_files;
};

IngestSource source(const QString& path)
{
    IngestSource s;
    s.path = path;
    return s;
}

TEST_F(ProjectMediaCallbacksTest, KindComesFromTheExtension)
{
    struct Case {
        QString path;
        NLEMediaAssetType kind;
    };
    // The extension is compared without regard to case, as WAV and Opus show. A path without an
    // extension falls back to video instead of being refused.
    for (const Case& c :
         {Case{u"/cards/CLIP.WAV"_s, NLEMediaAssetType::audio}, Case{u"/a/b.Opus"_s, NLEMediaAssetType::audio},
          Case{u"/a/b.heif"_s, NLEMediaAssetType::image}, Case{u"/a/b.png"_s, NLEMediaAssetType::image},
          Case{u"/a/noext"_s, NLEMediaAssetType::video}, Case{u"/a/A001_C002.MOV"_s, NLEMediaAssetType::video}})
        EXPECT_EQ(ProjectMediaCallbacks::kindOf(c.path), c.kind) << c.path.toStdString();
}

TEST_F(ProjectMediaCallbacksTest, IngestHandsOnEachNewPathOnceAndNamesUnusableOnes)
{
    // One asset is already in the project, so its path must be left out of the result without a
    // message.
    open(timeline(u"T"_s, {}), {asset(u"OLD"_s, u"/cards/known.mov"_s, NLEMediaAssetType::video)});
    // The name alone has over 5000 characters. The expected message begins with the letters of the
    // name and not with "/x/", so it quotes the file name and not the whole path.
    const QString tooLong = u"/x/"_s + QString(5000, u'a') + u".mov"_s;
    const QStringList paths = ProjectMediaCallbacks::ingestPaths(
        context(),
        {source(u"/cards/new.mov"_s), source(u"/cards/known.mov"_s), source(u"/cards/new.mov"_s), source(tooLong),
         source(u"/cards/b.wav"_s), source(QString())});
    // Order of first appearance is kept: of six sources, the known path, the repeat, the overlong
    // path and the empty path drop out, leaving two.
    EXPECT_EQ(paths, (QStringList{u"/cards/new.mov"_s, u"/cards/b.wav"_s}));
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses.first().second, WorkspaceActionTone::warning);
    EXPECT_TRUE(statuses.first().first.startsWith(u"Not ingested (not a usable file path): aaaa"_s));
    EXPECT_EQ(store->project()->mediaAssets.size(), 1) << "the import adds them once probed";
    EXPECT_EQ(steps(), 0);
}

TEST_F(ProjectMediaCallbacksTest, RelinkMovesOfflineAssetsByTheirOldPathOnly)
{
    const QString moved = file(u"a.mov"_s);
    const QString stillHere = file(u"here.mov"_s);
    const QString otherA = file(u"other-a.mov"_s);
    const QString sound = file(u"a.wav"_s);
    // A directory with a video extension passes a check by name, so only a look at the disk can
    // turn it down.
    QDir(m_files->path()).mkdir(u"folder.mov"_s);
    // Each asset stands for one rule. SAME-NAME shares only its file name with a relinked path,
    // and C is offline but has no entry in the list, so both must keep their paths.
    open(timeline(u"T"_s, {}),
         {asset(u"A"_s, gone(u"a.mov"_s), NLEMediaAssetType::video),
          asset(u"SAME-NAME"_s, u"/elsewhere/a.mov"_s, NLEMediaAssetType::video),
          asset(u"HERE"_s, stillHere, NLEMediaAssetType::video),
          asset(u"KIND"_s, gone(u"k.mov"_s), NLEMediaAssetType::video),
          asset(u"DIR"_s, gone(u"d.mov"_s), NLEMediaAssetType::video),
          asset(u"DEV"_s, gone(u"n.mov"_s), NLEMediaAssetType::video),
          asset(u"C"_s, gone(u"c.mov"_s), NLEMediaAssetType::video)});
    // Taken after open(), so that the later comparison counts only what relink does.
    const qint64 mutations = store->mutationCount();
    // The list pairs an old path with its replacement. Bad entries are skipped one by one and do
    // not stop the good one: A is relinked although three other replacements are refused.
    ProjectMediaCallbacks::relink(context(),
                                  {{gone(u"a.mov"_s), moved},
                                   {gone(u"a.mov"_s), otherA}, // a repeated key: the first wins
                                   {stillHere, otherA}, // not offline
                                   {gone(u"k.mov"_s), sound}, // the wrong kind
                                   {gone(u"d.mov"_s), m_files->path() + u"/folder.mov"_s},
                                   {gone(u"n.mov"_s), u"/dev/null"_s}});
    EXPECT_EQ(pathOf(u"A"_s), moved);
    EXPECT_EQ(pathOf(u"SAME-NAME"_s), u"/elsewhere/a.mov"_s) << "a file name alone relinks nothing";
    EXPECT_EQ(pathOf(u"HERE"_s), stillHere);
    EXPECT_EQ(pathOf(u"KIND"_s), gone(u"k.mov"_s));
    EXPECT_EQ(pathOf(u"DIR"_s), gone(u"d.mov"_s));
    EXPECT_EQ(pathOf(u"DEV"_s), gone(u"n.mov"_s));
    EXPECT_EQ(pathOf(u"C"_s), gone(u"c.mov"_s));
    EXPECT_EQ(store->project()->mediaAssets.first().proxyFilePath, u"/proxies/A"_s) << "only the path changes";
    EXPECT_EQ(store->mutationCount(), mutations + 1) << "one document change, saved by autosave";
    EXPECT_EQ(steps(), 0);
    // The three refusals are joined into a single status, which is why the checks below search
    // within one message.
    ASSERT_EQ(statuses.size(), 1);
    const QString& message = statuses.first().first;
    EXPECT_TRUE(message.contains(u"'a.wav' is not a video file."_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"'folder.mov' is not a readable file."_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"'null' is not a readable file."_s)) << message.toStdString();
}

// The single matching entry comes last, behind 100000 that fit no asset. Unmatched entries must
// produce no message, otherwise a large search result would flood the user.
TEST_F(ProjectMediaCallbacksTest, RelinkOfAHundredThousandEntriesTouchesOnlyWhatMatches)
{
    const QString moved = file(u"a.mov"_s);
    open(timeline(u"T"_s, {}), {asset(u"A"_s, gone(u"a.mov"_s), NLEMediaAssetType::video)});
    QList<std::pair<QString, QString>> found;
    found.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        found.append({u"/nowhere/"_s + QString::number(i), u"/nowhere/new"_s + QString::number(i)});
    found.append({gone(u"a.mov"_s), moved});
    ProjectMediaCallbacks::relink(context(), found);
    EXPECT_EQ(pathOf(u"A"_s), moved);
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(ProjectMediaCallbacksTest, ReconnectChecksTheNewFile)
{
    const QString good = file(u"clip.mov"_s);
    const QString loop = m_files->path() + u"/loop.mov"_s;
    // A symbolic link to itself exists as a directory entry but can never be resolved to a file,
    // so it has to be reported as unreadable.
    QFile::link(loop, loop);
    struct Case {
        QString id;
        QString path;
        // Path expected on asset A afterwards; empty stands for the unchanged old path, used where
        // the id matches no asset.
        QString result;
        QString message;
    };
    const Case cases[] = {
        {u"A"_s, good, good, {}},
        {u"NOBODY"_s, good, {}, {}},
        {u"A"_s, gone(u"x.mov"_s), gone(u"old.mov"_s), u"'x.mov' is not a readable file."_s},
        {u"A"_s, loop, gone(u"old.mov"_s), u"'loop.mov' is not a readable file."_s},
        {u"A"_s, file(u"pic.png"_s), gone(u"old.mov"_s), u"'pic.png' is not a video file."_s},
    };
    for (const Case& c : cases) {
        // Reopening for every case puts A back on its missing path, so a successful reconnect
        // cannot leak into the next case.
        open(timeline(u"T"_s, {}), {asset(u"A"_s, gone(u"old.mov"_s), NLEMediaAssetType::video)});
        ProjectMediaCallbacks::reconnect(context(), c.id, c.path);
        if (!c.result.isEmpty())
            EXPECT_EQ(pathOf(u"A"_s), c.result) << c.path.toStdString();
        else
            EXPECT_EQ(pathOf(u"A"_s), gone(u"old.mov"_s));
        if (c.message.isEmpty())
            EXPECT_TRUE(statuses.isEmpty());
        else
            EXPECT_EQ(statuses,
                      (QList<std::pair<QString, WorkspaceActionTone>>{{c.message, WorkspaceActionTone::blocked}}));
    }
}

TEST_F(ProjectMediaCallbacksTest, WithoutAProjectNothingHappens)
{
    // Replaces the fixture's store by one without a project. All three callbacks must then return
    // early and silently, without reading assets.
    store = makeStore(std::nullopt);
    EXPECT_TRUE(ProjectMediaCallbacks::ingestPaths(context(), {source(u"/a.mov"_s)}).isEmpty());
    ProjectMediaCallbacks::relink(context(), {{u"/a"_s, u"/b"_s}});
    ProjectMediaCallbacks::reconnect(context(), u"A"_s, u"/b"_s);
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(ProjectMediaCallbacksTest, AMacroStepRunsItsActionWhenItNamesASlot)
{
    struct Case {
        QString action, description;
        // Decides whether the slot runner below recognises the name. If not, it returns nullopt,
        // which differs from returning an error.
        bool slotKnown;
        QStringList ran;
        QString refusal; ///< empty: the step ran
    };
    const Case cases[] = {
        {u"bladeAtPlayhead"_s, u"Blade at playhead"_s, true, {u"slot bladeAtPlayhead"_s}, {}},
        // A slot that cannot run now is the step's failure: no typed command is tried.
        {u"addMarker"_s, u"addMarker"_s, true, {u"slot addMarker"_s}, u"slot refused"_s},
        {u"madeUp"_s, u"Make it warmer"_s, false, {u"text Make it warmer"_s}, {}},
        {u"madeUp"_s, QString(), false, {u"text madeUp"_s}, {}},
        {u"aiCommand"_s, u"cut the silences"_s, false, {u"text cut the silences"_s}, u"typed refused"_s},
        {QString(), u"Add a title"_s, false, {u"text Add a title"_s}, {}},
        {QString(), QString(), false, {u"text "_s}, {}},
    };
    for (const Case& c : cases) {
        MacroStep step;
        step.actionName = c.action;
        step.description = c.description;
        QStringList ran;
        // The two runners are tried in order. nullopt from the first means no such slot, and the
        // step goes on as typed text; a value, success or error, ends it there. The text is the
        // description, or the action name if the description is empty: "madeUp" without a
        // description runs as "text madeUp".
        const auto result = ProjectMediaCallbacks::executeMacroStep(
            step,
            [&](const QString& name) -> std::optional<std::expected<void, QString>> {
                if (!c.slotKnown)
                    return std::nullopt;
                ran << u"slot "_s + name;
                if (c.refusal.startsWith(u"slot"_s))
                    return std::unexpected(c.refusal);
                return std::expected<void, QString>{};
            },
            [&](const QString& text) -> std::expected<void, QString> {
                ran << u"text "_s + text;
                if (c.refusal.startsWith(u"typed"_s))
                    return std::unexpected(c.refusal);
                return {};
            });
        // Comparing the full list of calls also proves that a step never runs twice, once as a
        // slot and once as text.
        EXPECT_EQ(ran, c.ran) << c.action.toStdString();
        EXPECT_EQ(result ? QString() : result.error(), c.refusal) << c.action.toStdString();
    }
}

} // namespace
} // namespace oryn::test
