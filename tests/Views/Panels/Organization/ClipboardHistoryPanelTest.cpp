/*
 * Tests that the clipboard history panel lists recorded copies and passes the chosen one to a
 * callback, and that the panel registry can build the same panel. The fixture makes a timeline
 * with a graded clip a and a plain clip b. The test records entries from a, refreshes the panel
 * with syncNow() and clicks Paste; the callback then applies the entry to b through the history
 * store, which leaves a named undo step.
 */
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ClipboardHistoryStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Organization/ClipboardHistory/ORYNClipboardHistoryPanel.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class ClipboardHistoryPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        Clip source = clip(QStringLiteral("a"), 0, 60);
        source.name = QStringLiteral("Drone Shot 04");
        Effect grade;
        grade.id = QStringLiteral("g");
        grade.type = EffectTypeName::colorGrade;
        grade.parameters.insert(QStringLiteral("exposure"), CodableValue(0.4));
        grade.parameters.insert(QStringLiteral("saturation"), CodableValue(1.2));
        source.editDetails().effects = {grade};
        store = makeStore(project({timeline(QStringLiteral("T1"), {source, clip(QStringLiteral("b"), 60, 60)})}));
    }
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        // ASSERT_TRUE only returns from render(), so after a failure here the calling test still
        // goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel, 1.0);
        // The snapshot above is thrown away. Rendering may post new layout requests, which are
        // sent here so that the saved pictures show the settled layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }

    QString out;
    std::unique_ptr<EditorStore> store;
};

TEST_F(ClipboardHistoryPanel, ShowsTheSessionsCopiesAndHandsOneToPaste)
{
    ClipboardHistoryStore& history = ClipboardHistoryStore::of(*store);
    QList<ClipboardEntry> pasted;
    ORYNClipboardHistoryPanel panel(history, [&](const ClipboardEntry& e) {
        pasted.append(e);
        ClipboardHistoryStore::paste(*store, e, {QStringLiteral("b")});
    });
    render(&panel, QStringLiteral("clipboard-history-empty"));

    const Clip source = store->currentTimeline()->primaryStoryline[0];
    history.record(ClipboardHistoryStore::gradeOf(source, source.details().effects[0]));
    history.record(ClipboardHistoryStore::attributesOf(source));
    // The newest entry comes first, so index 1 is the grade recorded before the attributes.
    // Pinning lifts it to the top, which the click on the first Paste button relies on.
    history.pin(history.entries()[1].id);
    panel.syncNow();
    render(&panel, QStringLiteral("clipboard-history-list"));

    // The pinned grade is listed first; its Paste hands it on.
    panel.findChildren<QPushButton*>(QStringLiteral("pasteClipboardEntry")).first()->click();
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0].type, ClipboardEntryType::colorGrade);
    EXPECT_EQ(store->undoStack().last()->name(), "Paste Color Grade");
    // Clip b started without effects, so the one effect is the grade pasted from a.
    EXPECT_EQ(store->currentTimeline()->primaryStoryline[1].details().effects.size(), 1);

    const PanelRegistry& registry = LandedFloatingPanels::registry();
    ASSERT_TRUE(registry.hasFactory(QStringLiteral("showClipboardHistoryPanel")));
    FakeScheduler builtClock;
    JobRegistry builtJobs(1);
    const PanelContext context{*store, builtClock, builtJobs, QStringLiteral("showClipboardHistoryPanel"),
                               [] {},  {},         nullptr};
    // Declared after the scheduler, job registry and context, so the built panel is destroyed
    // before them.
    std::unique_ptr<QWidget> built(registry.build(context));
    EXPECT_NE(qobject_cast<ORYNClipboardHistoryPanel*>(built.get()), nullptr);
}

} // namespace
