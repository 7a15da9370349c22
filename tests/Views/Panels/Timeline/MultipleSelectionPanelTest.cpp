#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/MultipleSelectionStore.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/MultipleSelection/ORYNMultipleSelectionPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace oryn::test {
namespace {

using MultipleSelectionPanel = StoreTest;

QPushButton* action(QWidget& panel, const char* label)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QPushButton* b : panel.findChildren<QPushButton*>(QStringLiteral("selectionAction")))
        if (b->property("action").toString() == QLatin1String(label))
            return b;
    return nullptr;
}

TEST_F(MultipleSelectionPanel, ShowsTheSelectionAndRunsABatchRename)
{
    OrynSymbols::installTheme();
    Clip a = clip(QStringLiteral("a"), 0, 90);
    a.name = QStringLiteral("Harbour wide");
    Clip b = clip(QStringLiteral("b"), 90, 60, NLEClipType::audio);
    b.name = QStringLiteral("Gulls");
    auto store = makeStore(project({timeline(QStringLiteral("T"), {a, b})}));
    ORYNMultipleSelectionPanel panel(std::make_unique<MultipleSelectionStore>(*store));
    test::renderToGallery(&panel, QStringLiteral("multiple-selection-empty"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("selectionCount"))->text(), QStringLiteral("0 clips"));
    EXPECT_FALSE(action(panel, "Add Marker")->isEnabled());

    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("selectionCount"))->text(), QStringLiteral("2 clips"));
    EXPECT_TRUE(action(panel, "Batch Rename")->isEnabled());
    EXPECT_FALSE(action(panel, "Export All")->isEnabled());
    EXPECT_FALSE(action(panel, "Export All")->toolTip().isEmpty());
    action(panel, "Batch Rename")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClicks(panel.findChild<QLineEdit*>(QStringLiteral("selectionPrefix")), QStringLiteral("Shot-"));
    test::renderToGallery(&panel, QStringLiteral("multiple-selection-rename"));
    panel.findChild<QPushButton*>(QStringLiteral("selectionApply"))->click();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("selectionStatus"))->text(),
              QStringLiteral("Renamed 2 clips: Shot-001…"));
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.at(1).name, QStringLiteral("Shot-002"));
    test::renderToGallery(&panel, QStringLiteral("multiple-selection-done"));
}

TEST_F(MultipleSelectionPanel, TheChosenEffectIsAppliedToEverySelectedClip)
{
    OrynSymbols::installTheme();
    Clip a = clip(QStringLiteral("a"), 0, 90);
    Clip b = clip(QStringLiteral("b"), 90, 60);
    auto store = makeStore(project({timeline(QStringLiteral("T"), {a, b})}));
    ORYNMultipleSelectionPanel panel(std::make_unique<MultipleSelectionStore>(*store));
    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(action(panel, "Apply Effect")->isEnabled());
    action(panel, "Apply Effect")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* choice = panel.findChild<QComboBox*>(QStringLiteral("selectionChoice"));
    ASSERT_TRUE(choice);
    const int vignette = choice->findText(QStringLiteral("Vignette"));
    ASSERT_GE(vignette, 0);
    choice->setCurrentIndex(vignette);
    test::renderToGallery(&panel, QStringLiteral("multiple-selection-effect"));
    panel.findChild<QPushButton*>(QStringLiteral("selectionApply"))->click();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("selectionStatus"))->text(),
              QStringLiteral("Applied Vignette to 2 clips"));
    ASSERT_EQ(store->undoStack().size(), 1);
    const auto after = store->currentTimeline(); // kept alive for the loop
    ASSERT_TRUE(after);
    for (const Clip& c : after->primaryStoryline) {
        ASSERT_EQ(c.details().effects.size(), 1) << c.id.toStdString();
        EXPECT_EQ(c.details().effects.first().type, EffectTypeName::vignette);
    }
}

} // namespace
} // namespace oryn::test
