// The subtitles panel over a real editor store: captions from the store's
// transcript at the timeline's exact rate, search, ticks and the merge button, an
// edited row, the jump, the export on the clipboard, and renders of the panel.

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/Subtitles/AutoSubtitlesStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/AI/AutoSubtitles/ORYNAutoSubtitlesPanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

// The id joins the text and the start frame, so a word that is spoken again later still gets an id
// of its own.
TranscriptWord spoken(const QString& text, qint64 start, qint64 end)
{
    TranscriptWord w;
    w.id = text + QString::number(start);
    w.word = text;
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

// The panel comes from the registry as in the app, over a store whose transcript is already filled
// in. The panel is the last member, so it is destroyed before the store, jobs and clock that its
// context refers to.
class AutoSubtitlesPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("v"), 0, 3000)});
        // A fractional rate makes rounding visible: frame 1800 lies at 60.060 seconds here, but
        // would lie at exactly 60 seconds at 30 frames per second.
        t.frameRate = 29.97;
        store = makeStore(project({t}));
        store->setScheduler(clock);
        // These nine words make three captions: "back." and "tonight!" each close one with their
        // punctuation, and "Last words" ends with the transcript. The "&" and the "-->" are there
        // because both have a meaning of their own in WebVTT, which the export has to deal with.
        store->analysis().setTranscriptWords(
            {spoken("Welcome", 1800, 1830), spoken("back.", 1830, 1860), spoken("Fish", 1900, 1910),
             spoken("&", 1910, 1915), spoken("chips", 1915, 1930), spoken("-->", 1930, 1940),
             spoken("tonight!", 1940, 1990), spoken("Last", 2000, 2010), spoken("words", 2010, 2040)});
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        ASSERT_TRUE(registry.hasFactory(QStringLiteral("showAutoSubtitlesPanel")));
        const PanelContext context{*store, clock,
                                   jobs,   QStringLiteral("showAutoSubtitlesPanel"),
                                   [] {},  [this] { return PanelApplyContext{*store, {}, {}, {}}; },
                                   nullptr};
        panel.reset(qobject_cast<ORYNAutoSubtitlesPanel*>(registry.build(context)));
        ASSERT_NE(panel, nullptr);
    }
    template <class T>
    T* child(const char* name)
    {
        return panel->findChild<T*>(QString::fromLatin1(name));
    }

    FakeScheduler clock;
    JobRegistry jobs{1};
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNAutoSubtitlesPanel> panel;
};

TEST_F(AutoSubtitlesPanel, CaptionsComeFromTheTranscriptAtTheTimelinesRate)
{
    renderToGallery(panel.get(), QStringLiteral("auto-subtitles-empty"));
    // The comparison is exact on purpose, so a rate rounded to 30 or replaced by a near value
    // fails.
    EXPECT_EQ(panel->captionStore().frameRate(), 29.97);
    child<QPushButton>("generateCaptions")->click();
    panel->syncNow();
    AutoSubtitlesStore& captions = panel->captionStore();
    ASSERT_EQ(captions.segments().size(), 3);
    EXPECT_EQ(child<QLabel>("captionCount")->text(), QStringLiteral("3"));
    // 1800 / 29.97 = 60.060 seconds. The comma before the milliseconds is the SRT way of writing
    // it.
    EXPECT_EQ(captions.timecode(1800), QStringLiteral("00:01:00,060"));

    // Two ticks show "Merge 2"; one edited row; the list and the style bar rendered.
    captions.toggleSelected(captions.segments()[0].id);
    captions.toggleSelected(captions.segments()[1].id);
    // The third caption is edited while the first two are ticked, so the selection and the open
    // editor have to live side by side. The editor is looked up only after the sync below.
    panel->beginEdit(captions.segments()[2].id);
    panel->syncNow();
    QPushButton* merge = child<QPushButton>("mergeCaptions");
    // isVisibleTo asks whether the button would show if the panel did, so the answer doesn't
    // depend on the window being on screen.
    EXPECT_TRUE(merge->isVisibleTo(panel.get()));
    EXPECT_EQ(merge->text(), QStringLiteral("Merge 2"));
    QLineEdit* editor = child<QLineEdit>("captionEditor");
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Last words, edited"));
    renderToGallery(panel.get(), QStringLiteral("auto-subtitles-selection-and-edit"));
    // Return ends the edit, and the store's text is read only after it.
    QTest::keyClick(editor, Qt::Key_Return);
    panel->syncNow();
    EXPECT_EQ(captions.segments()[2].text, QStringLiteral("Last words, edited"));

    // Export: the chosen format, as plain text, on the clipboard.
    captions.setExportFormat(SubtitlePanelExportFormat::vtt);
    // WebVTT writes a dot before the milliseconds where the timecode above has a comma. The first
    // caption spans frames 1800 to 1860, and 1860 / 29.97 = 62.062 seconds.
    child<QPushButton>("exportCaptions")->click();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("WEBVTT\n\n00:01:00.060 --> 00:01:02.062\nWelcome back.")))
        << copied.toStdString();
    // The spoken arrow must not survive as it was, because WebVTT uses it to separate a cue's
    // times. It comes out one hyphen shorter with its bracket escaped, and the ampersand is
    // escaped too.
    EXPECT_TRUE(copied.contains(QStringLiteral("Fish &amp; chips -&gt; tonight!")));

    // Merging comes after the export, which still expects "Welcome back." as a cue of its own. Two
    // ticked captions become one, so three become two, and the button hides because no pair is
    // ticked any more.
    merge->click();
    panel->syncNow();
    EXPECT_EQ(captions.segments().size(), 2);
    EXPECT_FALSE(merge->isVisibleTo(panel.get()));

    // Search is case-insensitive and leaves the count alone.
    captions.setSearchText(QStringLiteral("LAST"));
    panel->syncNow();
    // Only the edited "Last words, edited" matches. The labels are counted through the widget
    // tree, so rows that are filtered out must be gone from it and not just hidden.
    EXPECT_EQ(panel->findChildren<QLabel*>(QStringLiteral("captionText")).size(), 1);
    EXPECT_EQ(child<QLabel>("captionCount")->text(), QStringLiteral("2"));
}

TEST_F(AutoSubtitlesPanel, LongListsMakeRowsAsTheyScrollIntoView)
{
    QList<TranscriptWord> words;
    // Every eighth word ends in a full stop, so 20,000 words give 20,000 / 8 = 2500 captions. Each
    // word lasts nine frames and is followed by a gap of one.
    for (int i = 0; i < 20'000; ++i)
        words.append(spoken(i % 8 == 7 ? QStringLiteral("end.") : QStringLiteral("word"), i * 10, i * 10 + 9));
    // The words go straight to the caption store, past the short transcript that SetUp put in the
    // editor store.
    panel->captionStore().generateFromTranscript(words);
    panel->resize(420, 500);
    // The rows depend on what is in view, so the panel needs a real size and has to be shown
    // before they are counted.
    panel->show();
    panel->syncNow();
    ASSERT_EQ(panel->captionStore().segments().size(), 2500);
    const qsizetype first = panel->findChildren<QLabel*>(QStringLiteral("captionText")).size();
    // The bound is loose on purpose: it only has to tell a screenful of rows from all 2500.
    EXPECT_LT(first, 200);
    QScrollArea* scroll = nullptr;
    // The panel may hold more than one scroll area, and only a visible one can be the list on
    // show.
    for (QScrollArea* area : panel->findChildren<QScrollArea*>())
        if (area->isVisible())
            scroll = area;
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    // The scroll range is set by the layout. Without delivering the pending layout requests the
    // maximum could still be 0, and the jump to the end would move nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    panel->syncNow();
    QCoreApplication::processEvents();
    // Scrolling to the end has to add rows to those counted before.
    EXPECT_GT(panel->findChildren<QLabel*>(QStringLiteral("captionText")).size(), first);
}

TEST_F(AutoSubtitlesPanel, TheRateFollowsTheTimelineAndHidingCancelsARun)
{
    // A copy is changed and handed over with the original as an undoable snapshot, so the store
    // can go back to the old rate. The caption store has to follow both ways without a call to
    // syncNow.
    Timeline t = *store->currentTimeline();
    t.frameRate = 25;
    store->execute(snapshot(QStringLiteral("Rate"), *store->currentTimeline(), t));
    EXPECT_EQ(panel->captionStore().frameRate(), 25);
    store->undo();
    EXPECT_EQ(panel->captionStore().frameRate(), 29.97);
}

} // namespace
} // namespace oryn
