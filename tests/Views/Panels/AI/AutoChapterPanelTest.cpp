// The legacy chapter panel over a real editor store: a proposal from the
// storyline, a retitled and an unticked chapter, the jump at 25 fps, the export
// sheet's preview and Copy, and "Insert Chapters" as one AI-marked undo step.

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/Chapters/AutoChapterStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/AI/AutoChapter/ORYNAutoChapterPanel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

// Opens the panel through the registry over a three-clip storyline and records its status messages
// and close requests. The panel is declared last because it uses the members above it.
class AutoChapterPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        Clip a = clip(QStringLiteral("a"), 0, 1000);
        a.name = QStringLiteral("Arrival");
        Clip b = clip(QStringLiteral("b"), 1000, 1000);
        b.name = QStringLiteral("Briefing");
        Clip c = clip(QStringLiteral("c"), 2000, 1500);
        c.name = QStringLiteral("Climb");
        Timeline t = timeline(QStringLiteral("T"), {a, b, c});
        // Set before the project goes into the store. At 25 fps the clips, starting at frames 0,
        // 1000 and 2000, begin at 0, 40 and 80 seconds; at another rate the expected times below
        // would be wrong.
        t.frameRate = 25;
        store = makeStore(project({t}));
        store->setScheduler(clock);
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        ASSERT_TRUE(registry.hasFactory(QStringLiteral("showAutoChapterPanel")));
        const PanelContext context{*store,
                                   clock,
                                   jobs,
                                   QStringLiteral("showAutoChapterPanel"),
                                   [] {},
                                   [this] {
                                       // Made anew on each call; the two callbacks write to the
                                       // fixture, where the test reads them.
                                       return PanelApplyContext{
                                           *store,
                                           {},
                                           [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                           [this](const QString&) { ++closed; }};
                                   },
                                   nullptr};
        // The registry returns a bare pointer, which the fixture takes over. The cast gives null
        // if another kind of panel was built, and the next line stops the test then.
        panel.reset(qobject_cast<ORYNAutoChapterPanel*>(registry.build(context)));
        ASSERT_NE(panel, nullptr);
    }
    template <class T>
    T* child(const char* name)
    {
        return panel->findChild<T*>(QString::fromLatin1(name));
    }

    FakeScheduler clock;
    JobRegistry jobs{1};
    QStringList statuses;
    int closed = 0;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNAutoChapterPanel> panel;
};

TEST_F(AutoChapterPanel, KeptChaptersAreCopiedAndInsertedAsOneStep)
{
    panel->syncNow();
    // There is no count to show until chapters have been proposed.
    EXPECT_FALSE(child<QLabel>("chapterSelectedCount")->isVisibleTo(panel.get()));
    child<QPushButton>("generateChapters")->click();
    panel->syncNow();
    AutoChapterStore& chapters = panel->chapterStore();
    // One chapter per clip, titled with the clip's name and starting where the clip starts.
    ASSERT_EQ(chapters.chapters().size(), 3);
    EXPECT_EQ(chapters.chapters()[0].title, QStringLiteral("Arrival"));
    EXPECT_EQ(chapters.chapters()[1].startSeconds, 40);
    EXPECT_EQ(child<QLabel>("chapterSelectedCount")->text(), QStringLiteral("3 of 3"));

    // Retitle the second in its field; untick the third.
    QList<QLineEdit*> titles = panel->findChildren<QLineEdit*>(QStringLiteral("chapterTitleField"));
    ASSERT_EQ(titles.size(), 3);
    // With everything selected, the typed text replaces the old title. Its "&" and quotes are
    // there to test escaping in the export.
    titles[1]->selectAll();
    QTest::keyClicks(titles[1], QStringLiteral("Briefing & \"plan\""));
    panel->syncNow();
    // The sync must keep the same field: replacing it while someone types would lose the focus and
    // the cursor.
    EXPECT_EQ(panel->findChildren<QLineEdit*>(QStringLiteral("chapterTitleField"))[1], titles[1]);
    // Goes through the chapter store by id, not through the tick box, so the panel shows the
    // change only after the sync.
    chapters.setSelected(chapters.chapters()[2].id, false);
    panel->syncNow();
    EXPECT_EQ(child<QLabel>("chapterSelectedCount")->text(), QStringLiteral("2 of 3"));
    renderToGallery(panel.get(), QStringLiteral("auto-chapter-legacy-list"));

    // Jump at 25 fps: 40 s is frame 1000.
    panel->findChildren<QPushButton*>(QStringLiteral("jumpToChapter"))[1]->click();
    EXPECT_EQ(store->playheadFrame(), 1000);

    child<QPushButton>("showChapterExport")->click();
    chapters.setExportFormat(ChapterExportFormat::navx);
    panel->syncNow();
    EXPECT_TRUE(panel->showsExport());
    // Only the two ticked chapters are exported. Times have one decimal, "&" becomes &amp; and
    // each quote becomes &quot;, so that the title stays a valid attribute.
    EXPECT_EQ(child<QPlainTextEdit>("chapterExportPreview")->toPlainText(),
              QStringLiteral("<navx>\n  <chapter time=\"0.0\" title=\"Arrival\"/>\n  <chapter time=\"40.0\" "
                             "title=\"Briefing &amp; &quot;plan&quot;\"/>\n</navx>"));
    renderToGallery(panel.get(), QStringLiteral("auto-chapter-legacy-export-sheet"));
    child<QPushButton>("copyChapters")->click();
    // Copy has to give the same text as the store's export, in the format chosen above.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), chapters.exportText());
    child<QPushButton>("closeChapterExport")->click();
    panel->syncNow();
    EXPECT_FALSE(panel->showsExport());

    // Counted after the edits above, so that only the insertion is measured.
    const qsizetype steps = store->undoStack().size();
    child<QPushButton>("insertChapters")->click();
    const Timeline marked = *store->currentTimeline();
    // The unticked third chapter gets no marker.
    ASSERT_EQ(marked.markers.size(), 2);
    EXPECT_EQ(marked.markers[1].frame, 1000);
    // Marker names hold the title as typed; the escaping belongs to the export alone.
    EXPECT_EQ(marked.markers[1].name, QStringLiteral("Briefing & \"plan\""));
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Insert 2 Chapters"));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("2 chapter markers inserted.")});
    // Inserting also closes the panel, and asks for it just once.
    EXPECT_EQ(closed, 1);
    // One undo has to remove both markers together.
    store->undo();
    EXPECT_TRUE(store->currentTimeline()->markers.isEmpty());
}

} // namespace
} // namespace oryn
