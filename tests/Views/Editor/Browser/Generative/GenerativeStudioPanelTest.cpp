/*
 * Drives the generative studio panel through its three tabs, B-roll, audio and titles, against a
 * real store and client. The client talks to a loopback server whose music route stalls, so a
 * started request stays busy without any outside service. Results are mostly placed straight into
 * the store, and the panel is flushed so that its rows catch up before they are read. Inserts and
 * applied titles come back through callbacks into lists on the fixture. Previews run on a fake
 * clock, which lets their end be checked to the millisecond.
 */
#include "AI/Director/MediaGenerationClient.h"
#include "AI/Studio/GenerativeAudioPreview.h"
#include "AI/Studio/GenerativeStudioStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Browser/Generative/AudioResultRow.h"
#include "Views/Editor/Browser/Generative/BRollResultRow.h"
#include "Views/Editor/Browser/Generative/GenerativeAspectPill.h"
#include "Views/Editor/Browser/Generative/GenerativeSkeletonRow.h"
#include "Views/Editor/Browser/Generative/ORYNGenerativeStudioPanel.h"
#include "Views/Editor/Browser/Generative/TitleTemplateCard.h"
#include "Views/GalleryRender.h"

#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Tab = ORYNGenerativeStudioPanel::StudioTab;

// Fields that are not passed in keep their defaults. The length belongs to the request here,
// unlike in audioRow, where it is set on the result itself.
GenerativeBRollResult brollRow(const QString& id, GenerativeStatus status, double seconds,
                               GenerativeBRollRequest::GenerativeAspectRatio ratio, const QString& prompt)
{
    GenerativeBRollResult row;
    row.id = id;
    row.request.prompt = prompt;
    row.request.durationSeconds = seconds;
    row.request.aspectRatio = ratio;
    row.status = status;
    return row;
}

// The seconds go to the result's own durationSeconds, and the request inside keeps its default
// length.
AudioGenerationResult audioRow(const QString& id, GenerativeStatus status, double seconds, AudioGenerationType type,
                               const QString& prompt)
{
    AudioGenerationResult row;
    row.id = id;
    row.request.type = type;
    row.request.prompt = prompt;
    row.status = status;
    row.durationSeconds = seconds;
    return row;
}

// Builds the chain from server to panel anew for each test. The store holds a plain pointer to the
// client and the panel takes the store by reference, so construction runs from client to store to
// panel and teardown runs the other way.
class GenerativeStudioPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        // A fatal failure here makes the test body be skipped. The server must be listening before
        // its address is asked for below.
        ASSERT_TRUE(server.listen());
        // Submissions never answer, so a request stays in flight for as long as a test needs.
        LoopbackResponse stall;
        stall.behaviour = LoopbackResponse::Behaviour::stall;
        server.route("POST", "/media-gen/music/generate", stall);
        client = std::make_unique<MediaGenerationClient>(
            http, clock, server.url(QStringLiteral("/media-gen")).toString(), QString());
        GenerativeStudioStore::StudioServices services;
        // Only a raw pointer is handed over; the fixture keeps ownership and must keep the client
        // alive as long as the store.
        services.client = client.get();
        services.scheduler = &clock;
        store = std::make_unique<GenerativeStudioStore>(std::move(services));
        preview = std::make_unique<GenerativeAudioPreview>(clock);
        GenerativeStudioCallbacks callbacks;
        // The callbacks capture the fixture and record what was handed on, so a test can check
        // both the item and how often it was sent.
        callbacks.onInsertBRoll = [this](const GenerativeBRollResult& r) { insertedBRoll << r.id; };
        callbacks.onInsertAudio = [this](const AudioGenerationResult& r) { insertedAudio << r.id; };
        callbacks.onApplyTitle = [this](const QString& text, TitleMotionTemplate value, const QColor& colour) {
            titles << std::tuple{text, value, colour};
        };
        panel = std::make_unique<ORYNGenerativeStudioPanel>(*store, preview.get(), clock, callbacks);
        panel->resize(320, 720);
    }

    void TearDown() override
    {
        // The panel refers to the store, so it must go first. The store then goes while the client
        // and the clock it was given still exist.
        panel.reset();
        store.reset();
    }

    // Members are destroyed in reverse order, so the server, the HTTP client and the clock outlive
    // the objects declared below that use them.
    LoopbackHttpServer server;
    HttpClient http;
    FakeScheduler clock;
    std::unique_ptr<MediaGenerationClient> client;
    std::unique_ptr<GenerativeStudioStore> store;
    std::unique_ptr<GenerativeAudioPreview> preview;
    std::unique_ptr<ORYNGenerativeStudioPanel> panel;
    QStringList insertedBRoll;
    QStringList insertedAudio;
    QList<std::tuple<QString, TitleMotionTemplate, QColor>> titles;
};

TEST_F(GenerativeStudioPanel, OpensOnBRollWithTheInitialChoices)
{
    EXPECT_EQ(panel->tab(), Tab::broll);
    const GenerativeBRollRequest broll = panel->brollRequest();
    EXPECT_EQ(broll.prompt, u"Cinematic outdoor");
    EXPECT_DOUBLE_EQ(broll.durationSeconds, 5);
    EXPECT_EQ(broll.aspectRatio, GenerativeBRollRequest::GenerativeAspectRatio::landscape);
    // One check covers four fields: if any of them held a value, the whole expression would be
    // true.
    EXPECT_FALSE(broll.stylePresetID || broll.referenceClipID || broll.negativePrompt || broll.seed);
    const AudioGenerationRequest audio = panel->audioRequest();
    EXPECT_EQ(audio.prompt, u"Cinematic");
    EXPECT_DOUBLE_EQ(audio.durationSeconds, 30);
    EXPECT_EQ(audio.type, AudioGenerationType::backgroundMusic);
    EXPECT_EQ(audio.mood, MoodTag::cinematic);
    // Each call builds a request with a new id, so two requests from an unchanged form can still
    // be told apart.
    EXPECT_NE(panel->audioRequest().id, audio.id);

    struct PromptCase {
        const char* genre;
        MoodTag mood;
        QString prompt;
    };
    // The mood is appended after a middle dot unless it repeats the genre: "Pop" with cinematic
    // gives both words, but "Cinematic" with cinematic gives the word once.
    const PromptCase prompts[] = {{"Ambient", MoodTag::calm, QStringLiteral("Ambient \u00B7 Calm")},
                                  {"Cinematic", MoodTag::epic, QStringLiteral("Cinematic \u00B7 Epic")},
                                  {"Pop", MoodTag::cinematic, QStringLiteral("Pop \u00B7 Cinematic")},
                                  {"Cinematic", MoodTag::cinematic, QStringLiteral("Cinematic")}};
    for (const PromptCase& c : prompts)
        EXPECT_EQ(ORYNGenerativeStudioPanel::audioPrompt(QLatin1String(c.genre), c.mood), c.prompt);

    // Only the selected aspect pill is the purple one.
    int selected = 0;
    for (GenerativeAspectPill* pill : panel->aspectPills())
        selected += pill->isSelectedRatio() ? 1 : 0;
    EXPECT_EQ(selected, 1);
}

// The B-roll values are set before leaving the tab and read after returning, and the genre is
// changed in between. This shows that a switch resets neither form.
TEST_F(GenerativeStudioPanel, KeepsEachFormAcrossTabSwitches)
{
    panel->setBRollStyle(QStringLiteral("Night city"));
    panel->setBRollDuration(12);
    panel->setBRollAspect(GenerativeBRollRequest::GenerativeAspectRatio::portrait);
    QTest::mouseClick(panel->tabButton(Tab::audio), Qt::LeftButton);
    EXPECT_EQ(panel->tab(), Tab::audio);
    panel->setAudioGenre(QStringLiteral("Jazz"));
    QTest::mouseClick(panel->tabButton(Tab::broll), Qt::LeftButton);
    EXPECT_EQ(panel->brollStyle(), u"Night city");
    EXPECT_DOUBLE_EQ(panel->brollDuration(), 12);
    EXPECT_EQ(panel->brollAspect(), GenerativeBRollRequest::GenerativeAspectRatio::portrait);
    EXPECT_EQ(panel->audioGenre(), u"Jazz");
}

TEST_F(GenerativeStudioPanel, ShowsTwoLoadingRowsOnlyWhileBusyWithAnEmptyList)
{
    panel->setTab(Tab::audio);
    panel->flush();
    // The list is empty but nothing is running, so an empty list alone must not bring up the
    // placeholders.
    EXPECT_TRUE(panel->loadingRows(Tab::audio).isEmpty());
    EXPECT_FALSE(panel->hasResultsHeader(Tab::audio));

    // The request gets a row in the list at once, and the stalled route keeps the store busy. That
    // gives the state of being busy with a list that is not empty.
    QTest::mouseClick(panel->generateButton(Tab::audio), Qt::LeftButton);
    panel->flush();
    EXPECT_TRUE(store->isGeneratingAudio());
    EXPECT_FALSE(panel->generateButton(Tab::audio)->isEnabled());
    EXPECT_EQ(panel->generateButton(Tab::audio)->text(), QString::fromUtf8("Generating\u2026"));
    // Being busy counts per kind: a running audio request leaves the B-roll button usable.
    EXPECT_TRUE(panel->generateButton(Tab::broll)->isEnabled());
    EXPECT_TRUE(panel->loadingRows(Tab::audio).isEmpty()); // the row is there already
    EXPECT_EQ(panel->resultRows(Tab::audio).size(), 1);

    // Clearing removes the row but does not end the busy state, so the list is now empty while a
    // request runs, and two placeholders appear. They are not results, so the header stays away.
    panel->clearAudio();
    panel->flush();
    ASSERT_EQ(panel->loadingRows(Tab::audio).size(), 2);
    EXPECT_DOUBLE_EQ(panel->loadingRows(Tab::audio).first()->phase(), 0);
    EXPECT_FALSE(panel->hasResultsHeader(Tab::audio));
    test::renderToGallery(panel.get(), QStringLiteral("generative-studio-busy"));
}

TEST_F(GenerativeStudioPanel, ClearsOnlyItsOwnListAndCancelsEveryRowOfAnId)
{
    store->setBRollRequests({brollRow(QStringLiteral("b1"), GenerativeStatus::failed, 5, {}, QStringLiteral("x"))});
    // Two rows share the id a1, one on each side of a2, so that cancelling by id can be told apart
    // from cancelling by position.
    store->setAudioRequests(
        {audioRow(QStringLiteral("a1"), GenerativeStatus::queued, 30, {}, QStringLiteral("p")),
         audioRow(QStringLiteral("a2"), GenerativeStatus::completed, 30, {}, QStringLiteral("q")),
         audioRow(QStringLiteral("a1"), GenerativeStatus::generating, 30, {}, QStringLiteral("r"))});
    panel->flush();
    ASSERT_EQ(panel->resultRows(Tab::audio).size(), 3);
    // Cancelling the last row also removes the first, because both carry a1. Only a2 remains.
    panel->resultRows(Tab::audio).last()->pressCancel();
    ASSERT_EQ(store->audioRequests().size(), 1);
    EXPECT_EQ(store->audioRequests().first().id, u"a2");
    // The store has changed, so the panel is flushed and its rows are fetched again; the first one
    // now stands for a2.
    panel->flush();
    panel->resultRows(Tab::audio).first()->pressInsert();
    EXPECT_EQ(insertedAudio, QStringList{QStringLiteral("a2")});

    panel->clearAudio();
    EXPECT_TRUE(store->audioRequests().isEmpty());
    EXPECT_EQ(store->brollRequests().size(), 1);
}

TEST_F(GenerativeStudioPanel, RowsShowTheirStatusAndOfferWhatItAllows)
{
    using A = GenerativeBRollRequest::GenerativeAspectRatio;
    // Expected look and buttons for one status. A row that is queued or generating can only be
    // cancelled, a completed one can be previewed or inserted, and a failed one offers nothing.
    struct Case {
        GenerativeStatus status;
        const char* symbol;
        QColor colour;
        QStringList controls;
    };
    const Case cases[] = {
        {GenerativeStatus::queued, "clock", QColor::fromRgbF(0.5f, 0.5f, 0.5f), {QStringLiteral("cancel")}},
        {GenerativeStatus::generating,
         "circle.dotted",
         QColor::fromRgbF(0.95f, 0.68f, 0.08f),
         {QStringLiteral("cancel")}},
        {GenerativeStatus::completed,
         "checkmark.circle.fill",
         QColor::fromRgbF(0.06f, 0.72f, 0.44f),
         {QStringLiteral("preview"), QStringLiteral("insert")}},
        {GenerativeStatus::failed, "xmark.circle.fill", ZODColor::red(), {}},
    };
    for (const Case& c : cases) {
        // The inputs are chosen to be cut: 7.9 seconds must read "7s", not be rounded to 8, and a
        // prompt of 45 characters must shrink to 40 with no ellipsis added.
        BRollResultRow row(brollRow(QStringLiteral("b"), c.status, 7.9, A::portrait, QString(45, u'p')), clock, {}, {});
        EXPECT_EQ(row.statusSymbol(), QLatin1String(c.symbol));
        EXPECT_EQ(row.statusColor(), c.colour);
        EXPECT_EQ(row.controls(), c.controls);
        EXPECT_EQ(row.promptText(), QString(40, u'p'));
        EXPECT_EQ(row.summaryText(), QStringLiteral("7s \u00B7 9:16 \u00B7 ") + rawValue(c.status));
    }
    AudioResultRow audio(audioRow(QStringLiteral("a"), GenerativeStatus::completed, 30,
                                  AudioGenerationType::backgroundMusic, QStringLiteral("short")),
                         preview.get(), {}, {});
    EXPECT_EQ(audio.summaryText(), QStringLiteral("Background Music \u00B7 30s \u00B7 Completed"));
    EXPECT_EQ(audio.promptText(), u"short");
    EXPECT_EQ(audio.previewTooltip(), u"Preview audio");
}

TEST_F(GenerativeStudioPanel, PreviewsAudioForTheSoundsLengthAndStopsOnRequest)
{
    AudioGenerationResult result =
        audioRow(QStringLiteral("a"), GenerativeStatus::completed, 30, AudioGenerationType::sfx, QStringLiteral("hit"));
    // The probed length differs from the 30 seconds stated on the result, and the probed one
    // decides how long the preview lasts.
    result.probedDurationSeconds = 12.5; // nothing was fetched here, so only its length plays a part
    AudioResultRow row(result, preview.get(), {}, {});
    row.pressPreview();
    EXPECT_TRUE(row.isPreviewing());
    EXPECT_EQ(row.statusSymbol(), u"waveform");
    EXPECT_EQ(row.previewTooltip(), u"Stop preview");
    // 12.5 seconds is 12,500 ms: at 12,499 the preview still runs, and one millisecond more ends
    // it.
    clock.advance(12'499);
    EXPECT_TRUE(row.isPreviewing());
    clock.advance(1);
    EXPECT_FALSE(row.isPreviewing());
    EXPECT_EQ(row.statusSymbol(), u"checkmark.circle.fill");

    // Stopping and starting again gives a full new preview.
    row.pressPreview();
    clock.advance(5000);
    row.pressPreview();
    EXPECT_FALSE(row.isPreviewing());
    row.pressPreview();
    clock.advance(10'000);
    EXPECT_TRUE(row.isPreviewing());
    clock.advance(2500);
    EXPECT_FALSE(row.isPreviewing());

    // The B-roll highlight lasts 3 s.
    BRollResultRow broll(brollRow(QStringLiteral("b"), GenerativeStatus::completed, 5, {}, QStringLiteral("x")), clock,
                         {}, {});
    broll.pressPreview();
    EXPECT_TRUE(broll.isPreviewing());
    clock.advance(3000);
    EXPECT_FALSE(broll.isPreviewing());
}

TEST_F(GenerativeStudioPanel, AppliesATitleOnlyWhenThereIsText)
{
    panel->setTab(Tab::titles);
    panel->flush();
    ASSERT_EQ(panel->templateCards().size(), 12);
    EXPECT_TRUE(panel->templateCards().first()->isSelectedCard());
    EXPECT_EQ(panel->templateCards().first()->text(), u"Fade In");
    // The panel itself is never shown here, so isVisible would be false in any case. isVisibleTo
    // tells whether the preview would appear if the panel did.
    EXPECT_FALSE(panel->titlePreview()->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->applyButton()->isEnabled());

    // Spaces count as text in this form: they are not trimmed, they enable the button, and they
    // reach the callback unchanged.
    panel->setTitleText(QStringLiteral("   "));
    EXPECT_TRUE(panel->titlePreview()->isVisibleTo(panel.get()));
    EXPECT_TRUE(panel->applyButton()->isEnabled());
    QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(std::get<0>(titles.first()), u"   ");
    EXPECT_EQ(std::get<1>(titles.first()), TitleMotionTemplate::fadeIn);
    EXPECT_EQ(std::get<2>(titles.first()), QColor(255, 255, 255, 255));
    panel->setTitleText(QString());
    EXPECT_FALSE(panel->applyButton()->isEnabled());
    // Calling the method directly goes round the disabled button. The count stays at 1, so
    // applyTitle checks for empty text itself.
    panel->applyTitle();
    EXPECT_EQ(titles.size(), 1);

    // Choosing a card moves the selection: card 8 becomes the selected one and the first card
    // loses its mark.
    panel->templateCards()[8]->click();
    EXPECT_EQ(panel->titleTemplate(), TitleMotionTemplate::wordByWord);
    EXPECT_TRUE(panel->templateCards()[8]->isSelectedCard());
    EXPECT_FALSE(panel->templateCards().first()->isSelectedCard());
}

TEST_F(GenerativeStudioPanel, SweepsTheLoadingBandAcrossEachBlock)
{
    struct Case {
        double phase;
        std::array<double, 3> stops;
    };
    // The three stops are phase - 0.3, phase and phase + 0.3, each held within 0 to 1. Phase 0.5
    // gives 0.2, 0.5 and 0.8, while phase 0 would start at -0.3 and is held at 0.
    const Case cases[] = {{0, {0, 0, 0.3}}, {1, {0.7, 1, 1}}, {0.5, {0.2, 0.5, 0.8}}};
    for (const Case& c : cases) {
        const auto stops = GenerativeSkeletonRow::stops(c.phase);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(stops[std::size_t(i)], c.stops[std::size_t(i)], 1e-9);
    }
    GenerativeSkeletonRow row;
    EXPECT_EQ(row.animation()->duration(), 1200);
    // A loop count of -1 makes a Qt animation repeat until it is stopped.
    EXPECT_EQ(row.animation()->loopCount(), -1);
}

TEST_F(GenerativeStudioPanel, RendersEachTabAndState)
{
    using A = GenerativeBRollRequest::GenerativeAspectRatio;
    // Drawn before the store is filled, so this picture shows the B-roll tab with no results.
    test::renderToGallery(panel.get(), QStringLiteral("generative-studio-broll"));
    store->setBRollRequests({brollRow(QStringLiteral("b1"), GenerativeStatus::failed, 5, A::landscape,
                                      QStringLiteral("Cinematic outdoor"))});
    // The rows cover the four statuses, and one prompt runs past 40 characters so that the cut
    // shows in the picture.
    store->setAudioRequests(
        {audioRow(QStringLiteral("q"), GenerativeStatus::queued, 30, AudioGenerationType::backgroundMusic,
                  QStringLiteral("Cinematic")),
         audioRow(QStringLiteral("g"), GenerativeStatus::generating, 15, AudioGenerationType::sfx,
                  QStringLiteral("transition_whoosh")),
         audioRow(QStringLiteral("c"), GenerativeStatus::completed, 30, AudioGenerationType::voiceoverScript,
                  QStringLiteral("Lo-fi \u00B7 Calm, a long prompt that runs past forty characters")),
         audioRow(QStringLiteral("p"), GenerativeStatus::completed, 12, AudioGenerationType::ambienceBed,
                  QStringLiteral("Ambient \u00B7 Calm")),
         audioRow(QStringLiteral("f"), GenerativeStatus::failed, 30, AudioGenerationType::backgroundMusic,
                  QStringLiteral("Pop \u00B7 Epic"))});
    // The id matches the completed ambience row below the long prompt, and 12 is that row's own
    // length.
    preview->play(QStringLiteral("p"), QString(), 12);
    panel->flush();
    test::renderToGallery(panel.get(), QStringLiteral("generative-studio-broll-results"));
    panel->setTab(Tab::audio);
    test::renderToGallery(panel.get(), QStringLiteral("generative-studio-audio"));
    panel->setTab(Tab::titles);
    // The hover is set by hand, as no pointer is involved. Card 1 is used because card 0 is
    // selected at the start, so the two looks appear side by side.
    panel->templateCards()[1]->setHovering(true);
    test::renderToGallery(panel.get(), QStringLiteral("generative-studio-titles"));
    panel->setTitleText(QStringLiteral("Welcome to the channel, friends of fine cutting"));
    panel->setTitleColor(QColor(255, 200, 40));
    test::renderToGallery(panel.get(), QStringLiteral("generative-studio-titles-preview"));
}

} // namespace
} // namespace oryn
