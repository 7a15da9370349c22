/*
 * Runs the marker, edit list and caption exports of a timeline against scripted save panels and
 * checks what each leaves behind. A test opens a project, queues paths in the dialogs' answers,
 * calls an action, then compares the recorded save request, the bytes on disk and the session's
 * workspace status. With no answer queued a panel counts as cancelled, yet its request is still
 * recorded, which lets the proposed names be checked without writing a file. Status stays on the
 * session between calls, so each check has to follow its own action directly.
 */
#include "App/Editor/TimelineFileActions.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Store/AnalysisResults.h"
#include "Platform/Foundation/ProposedFileName.h"
#include "SessionHandlerFixture.h"

#include <QFile>

namespace oryn {
namespace {

class TimelineFileActionsTest : public test::SessionHandlerTest {
protected:
    // Collects the paths handed to the reveal callback. It is declared before the actions, whose
    // callback appends to it, so it is built first and destroyed last.
    QStringList revealed;
    TimelineFileActions actions{*session, [this](const QString& path) { revealed.append(path); }};

    // Stores a project with one 25 fps timeline holding a single 50-frame clip, two seconds long.
    // A second call replaces the whole project, which is how a test goes from one marker to none.
    void openProject(QList<Marker> markers = {}, const QString& name = QStringLiteral("Harbour"))
    {
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.name = QStringLiteral("Main");
        timeline.frameRate = 25;
        Clip c;
        c.id = QStringLiteral("c1");
        c.name = QStringLiteral("Shot");
        c.assetId = QStringLiteral("a1");
        c.durationFrames = 50;
        c.sourceOutFrame = 50;
        timeline.primaryStoryline = {c};
        timeline.markers = std::move(markers);
        Project project;
        project.id = QStringLiteral("p1");
        project.name = name;
        project.timelines = {timeline};
        store().setProject(project);
        // The ID is selected after the project that contains it is in the store.
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }

    // A file that cannot be opened reads as empty, the same as an empty file, so a missing export
    // shows up as a failed comparison.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The assertion keeps an absent status from being dereferenced. It leaves only this helper, so
    // the calling test carries on after a failure.
    void expectStatus(const QString& message, WorkspaceActionTone tone)
    {
        ASSERT_TRUE(session->workspaceStatus().has_value());
        EXPECT_EQ(session->workspaceStatus()->message, message);
        EXPECT_EQ(session->workspaceStatus()->tone, tone);
    }
};

TEST_F(TimelineFileActionsTest, MarkersAreWrittenAsCSVAndCounted)
{
    Marker m;
    m.id = QStringLiteral("m1");
    // At 25 fps frame 50 is 50 / 25 = 2 seconds, hence 00:00:02:00 in the expected row.
    m.frame = 50;
    m.name = QStringLiteral("Cut");
    openProject({m});
    const QString path = dir->filePath(QStringLiteral("out.csv"));
    dialogs.saveAnswers = {path};
    actions.exportMarkersAsCSV();
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].title, QStringLiteral("Export Markers as CSV"));
    EXPECT_EQ(dialogs.saveRequests[0].suggestedName, QStringLiteral("Harbour Markers.csv"));
    // The comparison is exact: the marker was given no notes, so its row ends in a bare comma, and
    // no line break follows the last row.
    EXPECT_EQ(read(path), QByteArray("Timecode,Name,Type,Notes\n00:00:02:00,Cut,Standard,"));
    expectStatus(QStringLiteral("Exported 1 marker to CSV."), WorkspaceActionTone::success);
    // Exporting only reads the timeline, so it must leave no undo step.
    EXPECT_TRUE(store().undoStack().isEmpty());
    EXPECT_TRUE(revealed.isEmpty());

    // The second export goes to the same path, so it also shows that old content is replaced: with
    // no markers just the header row remains.
    openProject();
    dialogs.saveAnswers = {path};
    actions.exportMarkersAsCSV();
    EXPECT_EQ(read(path), QByteArray("Timecode,Name,Type,Notes"));
    expectStatus(QStringLiteral("Exported 0 markers to CSV."), WorkspaceActionTone::success);
}

TEST_F(TimelineFileActionsTest, CancelledPanelsSayNothingAndFailedWritesKeepNoFile)
{
    openProject();
    actions.exportMarkersAsCSV(); // cancelled
    actions.exportTimelineAsEDL(); // cancelled
    // Checked before the failing writes below, because those do set a status.
    EXPECT_FALSE(session->workspaceStatus().has_value());

    // The folder is never created, so neither file can be opened for writing. The answers are used
    // in order, the CSV path first and then the EDL path.
    const QString missingFolder = dir->filePath(QStringLiteral("nowhere/out"));
    dialogs.saveAnswers = {missingFolder + u".csv", missingFolder + u".edl"};
    actions.exportMarkersAsCSV();
    expectStatus(QString::fromUtf8("Failed to write CSV — check disk space and permissions."),
                 WorkspaceActionTone::warning);
    actions.exportTimelineAsEDL();
    expectStatus(QString::fromUtf8("EDL export failed — check disk space and write permissions."),
                 WorkspaceActionTone::warning);
    EXPECT_FALSE(QFile::exists(missingFolder + u".csv"));
    EXPECT_FALSE(QFile::exists(missingFolder + u".edl"));
}

TEST_F(TimelineFileActionsTest, WithoutATimelineNothingIsAskedFor)
{
    // No project is opened here, so each action has to stop before its panel. The caption export
    // reports the absent transcript, not the absent timeline.
    actions.exportMarkersAsCSV();
    expectStatus(QStringLiteral("No timeline to export."), WorkspaceActionTone::blocked);
    actions.exportTimelineAsEDL();
    expectStatus(QStringLiteral("No timeline to export."), WorkspaceActionTone::blocked);
    actions.exportCaptionFile(CaptionFileKind::subRip);
    expectStatus(QString::fromUtf8("No transcript — transcribe a clip first."), WorkspaceActionTone::blocked);
    EXPECT_TRUE(dialogs.saveRequests.isEmpty());
}

TEST_F(TimelineFileActionsTest, EDLAndCaptionsAreWrittenAndCaptionsRevealed)
{
    openProject();
    const QString edl = dir->filePath(QStringLiteral("cut.edl"));
    dialogs.saveAnswers = {edl};
    actions.exportTimelineAsEDL();
    EXPECT_EQ(dialogs.saveRequests.last().suggestedName, QStringLiteral("Harbour.edl"));
    expectStatus(QString::fromUtf8("EDL exported — 1 event."), WorkspaceActionTone::success);
    EXPECT_TRUE(read(edl).startsWith("TITLE: Harbour"));

    // The first word ends at 12, where the second begins, and the caption file is expected to hold
    // both as one run of text, "Hello there".
    TranscriptWord hello{QStringLiteral("w1"), QStringLiteral("Hello"), 0, 12};
    TranscriptWord there{QStringLiteral("w2"), QStringLiteral("there"), 12, 25};
    store().analysis().setTranscriptWords({hello, there});
    const QString vtt = dir->filePath(QStringLiteral("cut.vtt"));
    dialogs.saveAnswers = {vtt};
    actions.exportCaptionFile(CaptionFileKind::webVTT);
    EXPECT_EQ(dialogs.saveRequests.last().title, QStringLiteral("Export WebVTT Captions"));
    EXPECT_EQ(dialogs.saveRequests.last().nameFilters, QStringList{QStringLiteral("WebVTT captions (*.vtt)")});
    EXPECT_EQ(dialogs.saveRequests.last().suggestedName, QStringLiteral("Harbour.vtt"));
    expectStatus(QString::fromUtf8("WebVTT exported — 2 words."), WorkspaceActionTone::success);
    EXPECT_TRUE(read(vtt).startsWith("WEBVTT"));
    EXPECT_TRUE(read(vtt).contains("Hello there"));
    // The EDL written earlier in this test added nothing to the list: of the two exports only the
    // captions are revealed.
    EXPECT_EQ(revealed, QStringList{QFileInfo(vtt).absoluteFilePath()});
}

TEST_F(TimelineFileActionsTest, TheEDLStatusNamesConnectedTracksAndWhatWasLeftOut)
{
    openProject();
    Project project = *store().project();
    // Copying the primary clip keeps its asset and 50-frame length, so only the identity, lane and
    // parent need to change.
    Clip over = project.timelines[0].primaryStoryline[0];
    over.id = QStringLiteral("c2");
    over.name = QStringLiteral("Cutaway");
    over.layerIndex = 1;
    over.parentClipId = QStringLiteral("c1");
    // Copied after the parent was set, so the adjustment clip hangs on c1 as well and differs in
    // name, type and lane.
    Clip grade = over;
    grade.id = QStringLiteral("c3");
    grade.name = QStringLiteral("Grade");
    grade.type = NLEClipType::adjustment;
    grade.layerIndex = 2;
    project.timelines[0].connectedClips = {over, grade};
    store().setProject(project);
    store().setSelectedTimelineID(QStringLiteral("t1"));

    const QString edl = dir->filePath(QStringLiteral("layers.edl"));
    dialogs.saveAnswers = {edl};
    // The expected count of 1 covers the primary clip alone. The tone is a warning although both
    // lists are written, since the adjustment clip is in neither.
    actions.exportTimelineAsEDL();
    // A list has one picture channel: the cutaway's lane is a list of its own beside it.
    expectStatus(QString::fromUtf8("EDL exported — 1 event, connected pictures in “layers.V2.edl”. "
                                   "Not in the list: adjustment clip “Grade”."),
                 WorkspaceActionTone::warning);
    EXPECT_FALSE(read(edl).contains(" V2 "));
    // The second list numbers its events from 001 again and puts the cutaway on the plain V
    // channel.
    EXPECT_TRUE(read(dir->filePath(QStringLiteral("layers.V2.edl"))).contains("001  A1       V     C  "));
}

TEST_F(TimelineFileActionsTest, TheSlotsReachTheActions)
{
    openProject();
    // A local of the test body, so it is destroyed before the fixture's actions that its slots
    // were bound to.
    EditorCommandCenter commands;
    actions.bindSlots(commands);
    for (const QString& slot : TimelineFileActions::boundSlotNames())
        EXPECT_TRUE(commands.hasAction(slot)) << slot.toStdString();
    dialogs.saveAnswers = {dir->filePath(QStringLiteral("m.csv"))};
    EXPECT_TRUE(commands.call(QStringLiteral("exportMarkersCSV")));
    expectStatus(QStringLiteral("Exported 0 markers to CSV."), WorkspaceActionTone::success);
}

// A project's name is outside text: every save panel of the timeline's files
// (markers, the edit list, each caption format) proposes a file name made from it,
// never a path, a hidden file or a name with a line break or a bidi override.
TEST_F(TimelineFileActionsTest, EverySavePanelProposesAFileNameWhateverTheProjectIsCalled)
{
    // The names cover parent folders, absolute paths, both kinds of slash, control characters, dot
    // names and excessive length. The override character U+202E makes the text after it display
    // right to left, so that "gpj.exe" would look like "exe.jpg".
    const QString hostile[] = {
        QStringLiteral("../../../../tmp/x"),
        QStringLiteral("/root/.bashrc"),
        QStringLiteral("a\\b"),
        QStringLiteral("two\nlines\r"),
        QString::fromUtf8("evil\u202Egpj.exe"),
        QStringLiteral(".."),
        QStringLiteral(".hidden"),
        QStringLiteral("\t\x01"),
        QString(300, u'x'),
    };
    for (const QString& name : hostile) {
        SCOPED_TRACE(name.toStdString());
        // Emptied for each name so that the count below covers this round alone.
        dialogs.saveRequests.clear();
        openProject({}, name);
        // Without at least one word the caption exports would stop at the transcript message and
        // open no panel.
        store().analysis().setTranscriptWords({{QStringLiteral("w1"), QStringLiteral("Hello"), 0, 12}});
        actions.exportMarkersAsCSV();
        actions.exportTimelineAsEDL();
        for (const CaptionFileFormat& format : CaptionFileFormats::all())
            actions.exportCaptionFile(format.kind);
        // One request each for markers and the edit list, plus one per caption format. Without
        // this count, a panel that never opened would go unnoticed in the loop below.
        ASSERT_EQ(dialogs.saveRequests.size(), 2 + qsizetype(CaptionFileFormats::all().size()));
        for (const auto& request : std::as_const(dialogs.saveRequests)) {
            const QString proposed = request.suggestedName;
            EXPECT_EQ(ProposedFileName::problem(proposed), std::nullopt)
                << request.title.toStdString() << ": " << proposed.toStdString();
            EXPECT_FALSE(proposed.contains(QStringLiteral("\u202E")));
            // Cleaning must settle in one pass: running it on its own result changes nothing.
            EXPECT_EQ(ProposedFileName::of(proposed), proposed) << "a proposal is its own cleaning";
        }
    }
}

} // namespace
} // namespace oryn
