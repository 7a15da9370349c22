// The Info inspector's "Transcribe" inside the assembled editor window: it opens
// the transcript panel and transcribes the timeline once; with a transcript there,
// it only shows it.

#include "EditorLayoutTestFixture.h"

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/Captions/TranscriptStore.h"
#include "Core/Store/EditorStore.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Inspector/ORYNInfoInspector.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Panels/Captions/Transcript/ORYNTranscriptPanel.h"

#include <QTest>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>

namespace oryn {
namespace {

using test::EditorLayoutTest;
using test::MediaFixtures;

TEST_F(EditorLayoutTest, TranscribeInTheInfoInspectorOpensTheTranscriptAndFillsItOnce)
{
    const QString speech = fixtures.make(QStringLiteral("inspector_transcribe_speech_v1.wav"), [](const QString& out) {
        return MediaFixtures::run(
            QStringLiteral("flite"),
            {"-voice", "rms", "-t", "Please call your mother before the end of the week.", "-o", out});
    });
    ASSERT_FALSE(speech.isEmpty());
    Project project = mediaProject(2);
    project.mediaAssets[1].filePath = speech;
    project.mediaAssets[1].name = QStringLiteral("Voice");
    Clip& voice = project.timelines[0].primaryStoryline[1];
    voice.durationFrames = 120;
    voice.sourceOutFrame = 120;
    project.timelines[0].durationFrames = project.timelines[0].primaryStoryline[0].durationFrames + 120;
    openWindow(project, QSize(1440, 900));
    ASSERT_TRUE(waitForOpen());
    EditorStore& store = session->store();
    store.setSelectedClipIDs({QStringLiteral("clip1")});
    session->updateWindowState([](EditorWindowState& w) { w.inspectorTab = ORYNInspectorTab::info; });
    window->syncNow();
    auto* inspector = window->findChild<ORYNInspectorPanel*>();
    ASSERT_NE(inspector, nullptr);
    const auto transcribeButton = [&] {
        inspector->syncNow();
        auto* info = inspector->findChild<ORYNInfoInspector*>();
        if (info)
            info->syncNow();
        // Rows rebuilt by the sync leave their old buttons to be deleted later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return inspector->findChild<QAbstractButton*>(QStringLiteral("transcribe"));
    };
    auto* button = transcribeButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    const qsizetype steps = store.undoStack().size();

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(session->windowState().isFlagSet(QStringLiteral("showTranscriptPanel")));
    TranscriptStore& transcript = TranscriptStore::of(store);
    ASSERT_TRUE(transcript.isTranscribing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !transcript.isTranscribing(); }, kWaitMs));
    ASSERT_FALSE(transcript.transcriptError()) << transcript.transcriptError()->toStdString();
    const QList<TranscriptWord> words = store.analysis().transcriptWords();
    ASSERT_GE(words.size(), 5);
    EXPECT_EQ(transcript.totalWords(), words.size());
    // The words lie on the voice clip, which starts after the first clip.
    EXPECT_GE(words.first().startFrame, project.timelines[0].primaryStoryline[0].durationFrames - 1);
    // Transcribing is no edit.
    EXPECT_EQ(store.undoStack().size(), steps);
    // The panel the flag opened shows the window's transcript.
    window->syncNow();
    auto* panel = window->findChild<ORYNTranscriptPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(&panel->transcriptStore(), &transcript);
    panel->syncNow();
    const QString renders = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(renders);
    for (const qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(
            panel, renders + QStringLiteral("/inspector_transcribe@%1x.png").arg(int(dpr)), dpr));

    // With a transcript there, the button shows it again and starts nothing.
    session->updateWindowState([](EditorWindowState& w) { w.setFlag(QStringLiteral("showTranscriptPanel"), false); });
    window->syncNow();
    button = transcribeButton();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(session->windowState().isFlagSet(QStringLiteral("showTranscriptPanel")));
    EXPECT_FALSE(transcript.isTranscribing());
    EXPECT_EQ(store.analysis().transcriptWords(), words);
}

} // namespace
} // namespace oryn
