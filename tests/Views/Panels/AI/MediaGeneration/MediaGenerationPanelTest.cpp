/*
 * Drives the media generation panel through its widgets while a real HTTP client talks to a
 * loopback server in the same process. A press on a button sends a request, the reply changes the
 * client or the panel's model, and settle() brings the widgets up to date before a check reads
 * them. Tests replace single routes on the server to delay a reply or make it fail. Replies arrive
 * through the event loop, so turnUntil() has to run before their effect can be checked. The panel
 * is also saved as images along the way.
 */
#include "AI/Director/MediaGenerationClient.h"
#include "AI/Director/MediaGenerationPanelModel.h"
#include "Core/Models/MediaGeneration/MusicGenerationRequest.h"
#include "Core/Models/MediaGeneration/SFXGenerationRequest.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Theme/OrynIcons.h"
#include "Tools/Standins/MediaGenerationStandin.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/AI/MediaGeneration/ORYNMediaGenerationPanel.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

class MediaGenerationPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        ASSERT_TRUE(server.listen());
        standin = std::make_unique<MediaGenerationStandin>(
            server, MediaGenerationStandin::Options{.token = {}, .pollsToComplete = 2, .slowReplyMs = 0});
        client = std::make_unique<MediaGenerationClient>(http, clock, standin->baseURL(), QString());
        panel = std::make_unique<ORYNMediaGenerationPanel>(*client, clock);
        panel->resize(440, 520);
    }

    void show()
    {
        panel->show();
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        settle();
    }
    // Runs waiting events, makes the panel take over the current state at once, then delivers the
    // layout requests this posted. Without the last step, sizes and scroll ranges could still
    // belong to the state before.
    void settle()
    {
        QCoreApplication::processEvents();
        panel->syncNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    void render(const QString& name, bool atEnd = false)
    {
        settle();
        if (atEnd) {
            // The scroll range is read after settle(), so the maximum already covers rows that
            // were just added.
            auto* scroll = panel->findChild<QScrollArea*>();
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
        (void)WidgetSnapshot::render(panel.get(), 1.0);
        // The snapshot above is thrown away. It makes the panel lay itself out, and the requests
        // that posts are delivered here so that both saved images show the final layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + QStringLiteral("/media-generation-%1-1x.png").arg(name),
                                            1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + QStringLiteral("/media-generation-%1-2x.png").arg(name),
                                            2.0, Qt::black));
    }
    // Turns the event loop in waits of up to 10 ms until the condition holds, for at most 600,000
    // ms, or ten minutes. The condition is asked again for the result, so it must be cheap to
    // repeat, and a timeout comes back as false.
    static bool turnUntil(const std::function<bool()>& done)
    {
        QElapsedTimer guard;
        guard.start();
        while (!done() && guard.elapsed() < 600'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        QCoreApplication::processEvents();
        return done();
    }
    template <class W>
    W* child(const QString& name)
    {
        W* found = panel->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // isVisibleTo() asks whether the widget would show if the panel did, so the answer does not
    // depend on the window being open. A widget that does not exist also gives false, so false
    // does not tell hidden from absent.
    bool visible(const QString& name)
    {
        settle();
        auto* w = panel->findChild<QWidget*>(name);
        return w && w->isVisibleTo(panel.get());
    }
    void openTab(const QString& raw)
    {
        child<QPushButton>(QStringLiteral("tab_") + raw)->click();
        settle();
    }
    // The labels of the visible job rows' status lines.
    QStringList statuses()
    {
        settle();
        QStringList list;
        // The rows' labels share one object name, and those on a hidden page are still found, so
        // the visibility test is what keeps them out of the list.
        for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("jobStatus")))
            if (label->isVisibleTo(panel.get()))
                list << label->text();
        return list;
    }

    QString out;
    LoopbackHttpServer server;
    HttpClient http;
    FakeScheduler clock;
    std::unique_ptr<MediaGenerationStandin> standin;
    std::unique_ptr<MediaGenerationClient> client;
    std::unique_ptr<ORYNMediaGenerationPanel> panel;
};

TEST_F(MediaGenerationPanel, OpensOfflineOnMusicAndChecksHealthWhenShown)
{
    EXPECT_EQ(panel->model().activeTab, MediaGenTab::music);
    // The panel has not been shown yet, so no health check has run and the label has to start as
    // offline.
    EXPECT_EQ(child<QLabel>(QStringLiteral("serviceHealth"))->text(), u"Service Offline");
    render(QStringLiteral("offline"));
    show();
    // The health reply comes over HTTP after the panel is shown, so the label cannot be checked
    // straight away.
    ASSERT_TRUE(turnUntil([&] { return client->serviceHealthy(); }));
    settle();
    EXPECT_EQ(child<QLabel>(QStringLiteral("serviceHealth"))->text(), u"Service Online");
    EXPECT_FALSE(visible(QStringLiteral("activeJobs")));
    EXPECT_FALSE(visible(QStringLiteral("busySpinner")));
    render(QStringLiteral("music"));
}

TEST_F(MediaGenerationPanel, ChipsSlidersAndPromptReachTheRequestAndSurviveTabs)
{
    show();
    // The two chips belong to different groups: lofi sets the genre and epic the mood, so the
    // second press must not undo the first.
    child<QPushButton>(QStringLiteral("chip_lofi"))->click();
    child<QPushButton>(QStringLiteral("chip_epic"))->click();
    auto* duration = child<QSlider>(QStringLiteral("musicDuration"));
    // The sliders go to opposite ends, which also pins their limits: at most 180 seconds of music
    // and at least 60 beats per minute.
    duration->setValue(duration->maximum());
    auto* bpm = child<QSlider>(QStringLiteral("musicBPM"));
    bpm->setValue(bpm->minimum());
    QTest::keyClicks(child<QLineEdit>(QStringLiteral("musicPrompt")), QStringLiteral("warm strings"));
    // Going to another tab and back checks that both the model and the text in the field keep what
    // was entered.
    openTab(QStringLiteral("Sound FX"));
    EXPECT_FALSE(visible(QStringLiteral("musicView")));
    EXPECT_TRUE(visible(QStringLiteral("sfxView")));
    openTab(QStringLiteral("Music"));
    const MediaGenerationPanelModel& m = panel->model();
    EXPECT_EQ(m.musicMood, u"epic");
    EXPECT_EQ(m.musicGenre, u"lofi");
    EXPECT_EQ(m.musicRequest().durationSeconds, 180);
    EXPECT_EQ(m.musicRequest().bpm, 60);
    EXPECT_EQ(m.musicPrompt, u"warm strings");
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("musicPrompt"))->text(), u"warm strings");
    auto* chip = child<QPushButton>(QStringLiteral("chip_lofi"));
    EXPECT_EQ(chip->text(), u"Lofi");
}

TEST_F(MediaGenerationPanel, GeneratingDisablesEveryGenerateButtonAndListsTheJob)
{
    show();
    openTab(QStringLiteral("Voiceover"));
    // An empty script leaves nothing to speak, so both voice buttons start off and come on once
    // text is typed.
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("synthesize"))->isEnabled());
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("previewVoice"))->isEnabled());
    QTest::keyClicks(child<QPlainTextEdit>(QStringLiteral("voScript")), QStringLiteral("Hello"));
    settle();
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("synthesize"))->isEnabled());

    // The reply is held back so the busy state can be seen.
    server.route("POST", "/media-gen/music/generate", [](const LoopbackRequest&) {
        LoopbackResponse r =
            LoopbackResponse::json(201, R"({"id":"m1","kind":"music","status":"queued","progressPercent":40})");
        // The 300 ms delay keeps the request open long enough for settle() to show the busy state.
        r.delayMs = 300;
        return r;
    });
    openTab(QStringLiteral("Music"));
    child<QPushButton>(QStringLiteral("generateMusic"))->click();
    settle();
    // The buttons on the hidden tabs are checked as well, because one running request has to block
    // the other kinds of generation too.
    for (const char* name : {"generateMusic", "synthesize", "previewVoice", "generateSFX"})
        EXPECT_FALSE(child<QPushButton>(QString::fromUtf8(name))->isEnabled()) << name;
    EXPECT_TRUE(visible(QStringLiteral("busySpinner")));
    ASSERT_TRUE(turnUntil([&] { return !client->isGenerating(); }));
    settle();
    for (const char* name : {"generateMusic", "synthesize", "previewVoice", "generateSFX"})
        EXPECT_TRUE(child<QPushButton>(QString::fromUtf8(name))->isEnabled()) << name;
    EXPECT_EQ(statuses(), QStringList{QStringLiteral("queued")});
    EXPECT_EQ(panel->findChildren<QProgressBar*>(QStringLiteral("jobProgress")).size(), 1);
    // A finished job ends in the check mark, a failed one in the warning, in any letter case.
    for (const char* body : {R"({"id":"m2","kind":"voiceover","status":"Completed","progressPercent":100})",
                             R"({"id":"m3","status":"failed","progressPercent":0,"error":"The generator stopped."})"}) {
        // The new route takes the place of the delayed one, so these replies come back at once.
        // The second body has no kind and must still be listed as a job.
        server.route("POST", "/media-gen/music/generate", LoopbackResponse::json(201, body));
        // Waiting for the list to grow past its old size ties the wait to this press and not to a
        // job that was already there.
        const qsizetype before = client->activeJobs().size();
        child<QPushButton>(QStringLiteral("generateMusic"))->click();
        ASSERT_TRUE(turnUntil([&] { return client->activeJobs().size() > before; }));
    }
    // Jobs appear in the order they were started. A status is shown as it was received, capital
    // letter included, while the failed job shows its error text instead of the word failed.
    EXPECT_EQ(
        statuses(),
        (QStringList{QStringLiteral("queued"), QStringLiteral("Completed"), QStringLiteral("The generator stopped.")}));
    EXPECT_EQ(panel->findChildren<QWidget*>(QStringLiteral("jobDone")).size(), 1);
    EXPECT_EQ(panel->findChildren<QWidget*>(QStringLiteral("jobFailed")).size(), 1);
    render(QStringLiteral("jobs"), true);
    openTab(QStringLiteral("Library"));
    // The job rows belong to the generating tabs, so the Library tab shows none even though the
    // client still holds three jobs.
    EXPECT_TRUE(statuses().isEmpty());
}

TEST_F(MediaGenerationPanel, FailureAlertShowsTheClientTextUntilOK)
{
    show();
    server.route("POST", "/media-gen/music/generate", LoopbackResponse::json(500, R"({"error":"x"})"));
    child<QPushButton>(QStringLiteral("generateMusic"))->click();
    ASSERT_TRUE(turnUntil([&] { return panel->model().generationError.has_value(); }));
    settle();
    auto* message = child<QLabel>(QStringLiteral("alertMessage"));
    ASSERT_NE(message, nullptr);
    // The alert carries the client's own wording; the "x" in the server's reply does not reach the
    // user.
    EXPECT_EQ(message->text(), u"Music generation failed");
    render(QStringLiteral("alert"));
    child<QPushButton>(QStringLiteral("alertOK"))->click();
    settle();
    EXPECT_FALSE(panel->model().generationError.has_value());
    // Confirming removes the alert's widgets and does not just hide them, so the lookup finds
    // nothing.
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("alertMessage")), nullptr);
}

TEST_F(MediaGenerationPanel, VoiceoverAndSoundEffectTabs)
{
    show();
    openTab(QStringLiteral("Voiceover"));
    auto* style = child<QComboBox>(QStringLiteral("voStyle"));
    EXPECT_EQ(style->itemText(0), u"Narrator Warm");
    // Choosing by position checks that the list order matches the values behind it: index 8 has to
    // store storyteller.
    style->setCurrentIndex(8);
    EXPECT_EQ(panel->model().voStyle, u"storyteller");
    QTest::keyClicks(child<QPlainTextEdit>(QStringLiteral("voScript")), QStringLiteral("Welcome back to the channel."));
    render(QStringLiteral("voiceover"));
    openTab(QStringLiteral("Sound FX"));
    auto* category = child<QComboBox>(QStringLiteral("sfxCategory"));
    // The label is made readable from the raw value, ui_click becoming Ui Click, while the request
    // below must carry the raw form.
    EXPECT_EQ(category->itemText(10), u"Ui Click");
    category->setCurrentIndex(10);
    EXPECT_EQ(panel->model().sfxRequest().category, u"ui_click");
    render(QStringLiteral("sfx"));
}

TEST_F(MediaGenerationPanel, LibraryShowsTheErrorUnderTheButtonThenTheRows)
{
    show();
    openTab(QStringLiteral("Library"));
    EXPECT_TRUE(visible(QStringLiteral("loadLibrary")));
    EXPECT_FALSE(visible(QStringLiteral("libraryError")));
    // The failing reply has a body that is not JSON, so the error has to come through without a
    // readable error object.
    server.route("GET", "/media-gen/music/library", LoopbackResponse::json(503, "<b>down</b>"));
    child<QPushButton>(QStringLiteral("loadLibrary"))->click();
    ASSERT_TRUE(turnUntil([&] { return panel->model().libraryError.has_value(); }));
    EXPECT_TRUE(visible(QStringLiteral("libraryError")));
    EXPECT_TRUE(visible(QStringLiteral("loadLibrary")));
    render(QStringLiteral("library-error"));

    standin = std::make_unique<MediaGenerationStandin>(
        server, MediaGenerationStandin::Options{.token = {}, .pollsToComplete = 2, .slowReplyMs = 0});
    // The load button stays after a failure, so the same button serves as the retry.
    child<QPushButton>(QStringLiteral("loadLibrary"))->click();
    ASSERT_TRUE(turnUntil([&] { return !client->curatedTracks().isEmpty(); }));
    EXPECT_FALSE(visible(QStringLiteral("loadLibrary")));
    EXPECT_FALSE(visible(QStringLiteral("libraryError")));
    const auto badges = panel->findChildren<QLabel*>(QStringLiteral("trackLicense"));
    // An ASSERT, because the next line reads the first entry of both lists and needs them to be
    // filled.
    ASSERT_EQ(badges.size(), client->curatedTracks().size());
    EXPECT_EQ(badges.first()->text(), client->curatedTracks().first().license.toUpper());
    render(QStringLiteral("library"));
}

} // namespace
