// The auto chapters panel over a real editor store: detection from the window's
// perception scenes, a rename that keeps its field, a disabled chapter left out
// of the export on the clipboard, and renders of the list.

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/Chapters/AutoChaptersStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/AI/AutoChapters/ORYNAutoChaptersPanel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

// Each test gets a fresh store holding one 9000-frame clip at 25 frames per second and a panel
// built the way the app builds it, by panel name from the registry. The panel's context refers to
// the store, the clock and the jobs, so those members are declared before the panel and are
// destroyed after it.
class AutoChaptersPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("v"), 0, 9000)});
        t.frameRate = 25;
        store = makeStore(project({t}));
        store->setScheduler(clock);
        PerceptionGraph graph;
        // Three scenes that touch each other. The first starts at frame 250 rather than 0, which
        // leaves ten seconds in front that no scene covers. The last has an empty summary and is
        // the only one given a mood, so its chapter title has to come from "calm energy".
        for (const auto& [start, end, summary] :
             {std::tuple{250, 1250, "Opening remarks & welcome"}, {1250, 3000, "The workshop"}, {3000, 9000, ""}}) {
            PerceptionScene s;
            s.startFrame = start;
            s.endFrame = end;
            s.summary = QString::fromUtf8(summary);
            if (!*summary)
                s.mood = QStringLiteral("calm energy");
            graph.scenes.append(s);
        }
        store->analysis().setPerceptionGraph(graph);
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can use the
        // panel without checking it for null.
        ASSERT_TRUE(registry.hasFactory(QStringLiteral("showAutoChaptersPanel")));
        const PanelContext context{*store, clock,
                                   jobs,   QStringLiteral("showAutoChaptersPanel"),
                                   [] {},  [this] { return PanelApplyContext{*store, {}, {}, {}}; },
                                   nullptr};
        // The registry builds the panel as a general type. The cast gives null for any other
        // class, and the check below catches that.
        panel.reset(qobject_cast<ORYNAutoChaptersPanel*>(registry.build(context)));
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
    std::unique_ptr<ORYNAutoChaptersPanel> panel;
};

TEST_F(AutoChaptersPanel, DetectedChaptersAreRenamedAndCopied)
{
    panel->syncNow();
    // With nothing detected yet there is nothing to export.
    EXPECT_FALSE(child<QPushButton>("exportChapters")->isEnabled());
    child<QPushButton>("detectChapters")->click();
    // Detection finishes through the event loop, which qWaitFor keeps turning. It returns as soon
    // as the condition holds, and the 600,000 ms is only an upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->chapterStore().isDetecting(); }, 600'000));
    panel->syncNow();
    AutoChaptersStore& chapters = panel->chapterStore();
    // Three scenes make four chapters, because the uncovered start before frame 250 becomes
    // "Introduction".
    ASSERT_EQ(chapters.chapters().size(), 4);
    EXPECT_EQ(chapters.chapters()[0].title, QStringLiteral("Introduction"));
    EXPECT_EQ(chapters.chapters()[3].title, QStringLiteral("Calm Energy"));
    EXPECT_EQ(child<QLabel>("chapterStatus")->text(), QStringLiteral("4 chapters detected"));
    renderToGallery(panel.get(), QStringLiteral("auto-chapters-list"));

    // A rename keeps its field while typing.
    panel->toggleEditing(chapters.chapters()[2].id);
    panel->syncNow();
    // The pointer is kept to compare after the next sync. If the sync rebuilt the row, the field
    // would be a new widget, and focus and cursor would be lost in the middle of a word.
    QLineEdit* field = child<QLineEdit>("chapterTitleEditor");
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral(" (part 1)"));
    panel->syncNow();
    EXPECT_EQ(child<QLineEdit>("chapterTitleEditor"), field);
    // The title reaches the store with the typing, before Return is pressed.
    EXPECT_EQ(chapters.chapters()[2].title, QStringLiteral("The workshop (part 1)"));
    QTest::keyClick(field, Qt::Key_Return);
    panel->syncNow();

    // "Introduction" is switched off, so the count shows three of the four chapters and the copied
    // text starts with the second.
    chapters.setEnabled(chapters.chapters()[0].id, false);
    chapters.setExportFormat(QStringLiteral("YouTube Description"));
    panel->syncNow();
    EXPECT_EQ(child<QLabel>("chapterCount")->text(), QStringLiteral("3 chapters"));
    child<QPushButton>("exportChapters")->click();
    // Times are the start frame divided by 25: 250 gives 0:00:10, 1250 gives 0:00:50 and 3000
    // gives 0:02:00. The ampersand stays as it is, since this format is plain text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("0:00:10 Opening remarks & welcome\n0:00:50 The workshop (part 1)\n0:02:00 Calm Energy"));
    panel->syncNow();
    EXPECT_EQ(child<QLabel>("chapterStatus")->text(),
              QStringLiteral("Copied 3 chapters to clipboard (YouTube Description)"));
    renderToGallery(panel.get(), QStringLiteral("auto-chapters-exported"));
}

} // namespace
} // namespace oryn
