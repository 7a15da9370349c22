#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/SourceInsertHandlers.h"
#include "Core/Store/MulticamSync/MulticamSyncStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/MulticamSync/McSyncCandidateRow.h"
#include "Views/Panels/Timeline/MulticamSync/ORYNMulticamSyncPanel.h"

#include "support/MediaFixtures.h"
#include "support/MulticamAngles.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

using StoryPanelsWindow = StoreTest;

MediaAsset angleAsset(MediaFixtures& fixtures, const QString& id, double lead, int rate)
{
    MediaAsset a;
    a.id = id;
    a.name = id + u" camera"_s;
    a.filePath = MulticamAngles::angle(fixtures, lead, rate);
    a.type = NLEMediaAssetType::audio;
    a.durationFrames = 300;
    a.frameRate = 25;
    return a;
}

void waitUntil(ORYNMulticamSyncPanel& panel, const std::function<bool()>& done)
{
    QSignalSpy changed(&panel.syncStore(), &MulticamSyncStore::changed);
    while (!done())
        ASSERT_TRUE(changed.wait(600'000));
}

QLabel* label(QWidget& w, const char* name)
{
    return w.findChild<QLabel*>(QString::fromLatin1(name));
}

QPushButton* button(QWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST_F(StoryPanelsWindow, CreateMulticamMakesOneStepWithTheAlignedAngles)
{
    OrynSymbols::installTheme();
    MediaFixtures fixtures{fixtureCacheDir()};
    Project p = project({timeline(u"T"_s, {clip(u"main"_s, 0, 600)})});
    p.timelines[0].frameRate = 25;
    p.mediaAssets = {angleAsset(fixtures, u"A"_s, 0, 48000), angleAsset(fixtures, u"B"_s, 0.4, 44100),
                     angleAsset(fixtures, u"C"_s, -0.8, 48000)};
    auto store = makeStore(p);
    store->seek(50);
    ORYNMulticamSyncPanel panel(*store, [&](const QList<std::pair<QString, qint64>>& offsets, const QString& name) {
        SourceInsertHandlers::createMulticam(PanelApplyContext{*store, {}, {}, {}}, offsets, name);
    });
    EXPECT_TRUE(label(panel, "mcSyncEmpty")->isVisibleTo(&panel));
    EXPECT_FALSE(button(panel, "mcSyncAutoSync")->isEnabled());
    EXPECT_FALSE(button(panel, "mcSyncCreate")->isEnabled());
    EXPECT_EQ(panel.findChild<QLineEdit*>(u"mcSyncGroupName"_s)->text(), u"Multicam Sequence"_s);
    renderToGallery(&panel, u"multicam-sync-empty"_s);

    button(panel, "mcSyncAddClips")->click();
    ASSERT_NE(panel.assetSelector(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QWidget*> rows = panel.assetSelector()->findChildren<QWidget*>(u"mcSyncAssetRow"_s);
    ASSERT_EQ(rows.size(), 3);
    auto* load = button(*panel.assetSelector(), "mcSyncLoad");
    EXPECT_FALSE(load->isEnabled());
    // Each tick redraws the list: look the rows up again every time.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(panel.assetSelector()->findChildren<QWidget*>(u"mcSyncAssetRow"_s).at(i), Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Clicks inside the sheet never reach its dimmed surround: it stays open.
    EXPECT_TRUE(panel.isAssetSelectorShown());
    EXPECT_EQ(load->text(), u"Load 3 Clips"_s);
    renderToGallery(&panel, u"multicam-sync-sheet"_s);
    load->click();
    EXPECT_FALSE(panel.isAssetSelectorShown());
    waitUntil(panel, [&] { return !panel.syncStore().isLoading(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(panel.findChildren<McSyncCandidateRow*>().size(), 3);

    // Never measured: creating names the angles without an offset and changes nothing.
    button(panel, "mcSyncCreate")->click();
    EXPECT_TRUE(label(panel, "mcSyncError")->text().contains(u"Cam 2"_s))
        << label(panel, "mcSyncError")->text().toStdString();
    EXPECT_TRUE(store->undoStack().isEmpty());

    button(panel, "mcSyncAutoSync")->click();
    EXPECT_EQ(button(panel, "mcSyncAutoSync")->text(), u"Syncing…"_s);
    waitUntil(panel, [&] { return !panel.syncStore().isSyncing(); });
    EXPECT_EQ(label(panel, "mcSyncSuccess")->text(), u"Sync complete — 3 of 3 clips aligned"_s);
    EXPECT_FALSE(label(panel, "mcSyncError")->isVisibleTo(&panel));
    QStringList offsets;
    for (QLabel* l : panel.findChildren<QLabel*>(u"mcSyncOffset"_s))
        offsets << l->text();
    EXPECT_EQ(offsets, (QStringList{u"Reference"_s, u"-10 f"_s, u"+20 f"_s}));
    renderToGallery(&panel, u"multicam-sync-filled"_s);

    // Editing a label hides the success line; the offsets stay.
    QLineEdit* camLabel = panel.findChildren<QLineEdit*>(u"mcSyncLabel"_s).at(1);
    camLabel->setFocus();
    QTest::keyClicks(camLabel, u"X"_s);
    EXPECT_EQ(panel.syncStore().candidates().at(1).cameraLabel, u"Cam 2X"_s);
    EXPECT_FALSE(label(panel, "mcSyncSuccess")->isVisibleTo(&panel));

    button(panel, "mcSyncCreate")->click();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Create Multicam: Multicam Sequence"_s);
    const Timeline placed = *store->currentTimeline();
    ASSERT_EQ(placed.connectedClips.size(), 3);
    QStringList assets;
    for (const Clip& c : placed.connectedClips)
        assets << c.assetId.value_or(QString());
    EXPECT_EQ(assets, (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

TEST(McSyncCandidateRow, OffsetTextsAndConfidenceColours)
{
    McSyncCandidate c;
    EXPECT_EQ(McSyncCandidateRow::offsetText(c), QString());
    c.matchFailure = u"No match"_s;
    EXPECT_EQ(McSyncCandidateRow::offsetText(c), u"No match"_s);
    c.syncOffset = 0;
    EXPECT_EQ(McSyncCandidateRow::offsetText(c), u"Reference"_s);
    c.syncOffset = 12;
    EXPECT_EQ(McSyncCandidateRow::offsetText(c), u"+12 f"_s);
    c.syncOffset = -3;
    EXPECT_EQ(McSyncCandidateRow::offsetText(c), u"-3 f"_s);

    c.confidence = 0.85;
    McSyncCandidateRow row(c, {});
    QLabel* confidence = row.findChild<QLabel*>(u"mcSyncConfidence"_s);
    EXPECT_EQ(confidence->text(), u"85%"_s);
    const QColor yellow = confidence->palette().color(QPalette::WindowText);
    c.confidence = 0.86;
    row.setCandidate(c);
    EXPECT_EQ(confidence->text(), u"86%"_s);
    EXPECT_NE(confidence->palette().color(QPalette::WindowText), yellow);
}

} // namespace
} // namespace oryn::test
