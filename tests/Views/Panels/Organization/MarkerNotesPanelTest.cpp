#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Organization/MarkerNotes/ChapterExportSheet.h"
#include "Views/Panels/Organization/MarkerNotes/ORYNMarkerNotesPanel.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace oryn;
using namespace oryn::test;

namespace {

class MarkerNotesPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        Timeline t = timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 9000)});
        t.frameRate = 25;
        store = makeStore(project({t}));
    }
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    QList<Marker> markers() const { return store->currentTimeline()->markers; }
    QString count(QWidget& panel) const { return panel.findChild<QLabel*>(QStringLiteral("markerCount"))->text(); }

    QString out;
    std::unique_ptr<EditorStore> store;
};

TEST_F(MarkerNotesPanel, AddsEditsFiltersAndDeletesMarkersThroughTheStore)
{
    ORYNMarkerNotesPanel panel(*store);
    EXPECT_EQ(count(panel), "0");
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("exportChapters"))->isVisibleTo(&panel));
    render(&panel, QStringLiteral("marker-notes-empty"));

    store->seek(90);
    panel.findChild<QToolButton*>(QStringLiteral("add-chapter"))->click();
    store->seek(1500);
    panel.findChild<QToolButton*>(QStringLiteral("add-chapter"))->click();
    store->seek(40);
    panel.findChild<QToolButton*>(QStringLiteral("add-standard"))->click();
    panel.findChild<QToolButton*>(QStringLiteral("add-todoIncomplete"))->click();
    panel.syncNow();
    EXPECT_EQ(count(panel), "4");
    EXPECT_EQ(store->undoStack().size(), 4);
    ASSERT_EQ(panel.filteredMarkers()[2].frame, 90);
    EXPECT_EQ(panel.filteredMarkers()[2].timecodeString(25), "00:00:03:15");

    const QString todo = panel.filteredMarkers()[1].id;
    panel.toggleEditing(todo);
    auto* name = panel.findChild<QLineEdit*>(QStringLiteral("markerNameField"));
    auto* notes = panel.findChild<QPlainTextEdit*>(QStringLiteral("markerNotesField"));
    ASSERT_TRUE(name && notes);
    EXPECT_EQ(name->text(), "To-Do");
    // Saving unchanged fields records nothing; a change is one step.
    panel.findChild<QPushButton*>(QStringLiteral("saveMarker"))->click();
    EXPECT_EQ(store->undoStack().size(), 4);
    name->setText(QStringLiteral("Fix the audio dip"));
    notes->setPlainText(QStringLiteral("Room tone missing after the cut"));
    panel.findChild<QPushButton*>(QStringLiteral("saveMarker"))->click();
    EXPECT_EQ(store->undoStack().size(), 5);
    EXPECT_EQ(store->undoStack().last()->name(), "Update Marker");
    panel.syncNow();
    panel.setSearchText(QStringLiteral("ROOM"));
    panel.syncNow();
    EXPECT_EQ(count(panel), "1");
    panel.setSearchText(QString());
    panel.setFilter(MarkerKindFilter::chapter);
    panel.syncNow();
    EXPECT_EQ(count(panel), "2");
    panel.setFilter(MarkerKindFilter::all);
    panel.syncNow();
    render(&panel, QStringLiteral("marker-notes-list"));

    panel.jumpTo(panel.filteredMarkers()[3].id);
    EXPECT_EQ(store->playheadFrame(), 1500);

    panel.showChapterExport();
    EXPECT_EQ(panel.chapterSheet()->chapterList(), "0:03 Chapter 1\n1:00 Chapter 2");
    render(&panel, QStringLiteral("marker-notes-chapters"));
    panel.chapterSheet()->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0:03 Chapter 1\n1:00 Chapter 2");

    panel.showAddSheet();
    render(&panel, QStringLiteral("marker-notes-add-sheet"));
    panel.addFromSheet(QStringLiteral("Client note"), MarkerKind::todoIncomplete, QString());
    panel.syncNow();
    EXPECT_EQ(count(panel), "5");
    EXPECT_EQ(store->undoStack().last()->name(), "Add Marker");

    // Deleting the expanded marker leaves no row expanded; deleting the chapters hides the export.
    panel.remove(todo);
    panel.syncNow();
    EXPECT_FALSE(panel.editingMarkerID());
    EXPECT_EQ(store->undoStack().last()->name(), "Delete Marker");
    for (const Marker& m : markers())
        if (m.kind == MarkerKind::chapter)
            panel.remove(m.id);
    panel.syncNow();
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("exportChapters"))->isVisibleTo(&panel));

    const PanelRegistry& registry = LandedFloatingPanels::registry();
    ASSERT_TRUE(registry.hasFactory(QStringLiteral("showMarkerNotesPanel")));
    FakeScheduler builtClock;
    JobRegistry builtJobs(1);
    const PanelContext context{*store, builtClock, builtJobs, QStringLiteral("showMarkerNotesPanel"),
                               [] {},  {},         nullptr};
    std::unique_ptr<QWidget> built(registry.build(context));
    EXPECT_NE(qobject_cast<ORYNMarkerNotesPanel*>(built.get()), nullptr);
}

} // namespace
