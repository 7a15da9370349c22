/*
 * Exercises the thumbnail exporter panel: choosing mode and format, generating a grid of frames,
 * toggling tiles and exporting the selected ones. open() builds an editor store and a panel on it,
 * then redirects the folder chooser and the home directory into the fixture. Clicks change the
 * panel's thumbnail store, and the labels and buttons are read back to see that they follow it. An
 * export ends with the exportFinished signal; the clips have no media, so the runs here end in the
 * error message.
 */
#include "Views/Panels/Export/ThumbnailExporter/ORYNThumbnailExporter.h"
#include "support/TestSupport.h"

#include "Core/Store/StoreFixtures.h"
#include "Export/ThumbnailExporterStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

class ThumbnailExporterPanelTest : public StoreTest {
protected:
    void SetUp() override
    {
        // The override replaces the base version, so StoreTest's own setup has to be called from
        // here.
        StoreTest::SetUp();
        OrynSymbols::installTheme();
    }
    void open(std::optional<Project> p)
    {
        store = makeStore(std::move(p));
        panel = std::make_unique<ORYNThumbnailExporter>(store.get());
        panel->setFolderChooser([this](QWidget*) { return chooserAnswer; });
        panel->thumbStore().setHomeDirectory(home.path()); // "~" never reaches the real home
    }
    template <class T>
    T* child(const char* name)
    {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Acts like a user's choice: setCurrentIndex() moves the picker without emitting `activated`,
    // so the signal is emitted as well.
    void pick(const char* name, int index)
    {
        auto* picker = child<QComboBox>(name);
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    }
    QTemporaryDir home;
    // Declared before the panel, which is given a raw pointer to it, so it is destroyed after the
    // panel.
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNThumbnailExporter> panel;
    QString chooserAnswer;
};

TEST_F(ThumbnailExporterPanelTest, StartsEmptyAndShowsOnlyTheControlsOfTheChosenModeAndFormat)
{
    open(std::nullopt);
    EXPECT_EQ(child<QComboBox>("modePicker")->currentText(), "AI Best Frames");
    EXPECT_EQ(child<QComboBox>("formatPicker")->currentText(), "JPEG");
    EXPECT_EQ(child<QLabel>("qualityText")->text(), "92%");
    EXPECT_EQ(child<QLabel>("folderText")->text(), "~/Desktop/Thumbnails");
    // isVisibleTo() tells whether a child would show along with the panel, which this test never
    // opens on screen.
    EXPECT_TRUE(child<QWidget>("emptyState")->isVisibleTo(panel.get()));
    EXPECT_FALSE(child<QDoubleSpinBox>("intervalStepper")->isVisibleTo(panel.get()));

    pick("modePicker", 0);
    auto* stepper = child<QDoubleSpinBox>("intervalStepper");
    EXPECT_TRUE(stepper->isVisibleTo(panel.get()));
    EXPECT_EQ(stepper->text(), "10s");
    // Zero is raised to the lower limit of one second.
    stepper->setValue(0);
    EXPECT_EQ(panel->thumbStore().intervalSeconds(), 1.0);

    pick("formatPicker", 3); // WebP
    EXPECT_FALSE(child<QWidget>("qualityControls")->isVisibleTo(panel.get()));
    pick("formatPicker", 0);
    EXPECT_TRUE(child<QWidget>("qualityControls")->isVisibleTo(panel.get()));

    // An empty answer counts as a cancelled choice and leaves the folder as it was.
    chooserAnswer.clear();
    QTest::mouseClick(child<QPushButton>("browseButton"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>("folderText")->text(), "~/Desktop/Thumbnails");
}

TEST_F(ThumbnailExporterPanelTest, GenerateFillsTheGridAndTilesToggleTheSelection)
{
    open(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("A"), 0, 300)})}));
    QTest::mouseClick(child<QPushButton>("generateButton"), Qt::LeftButton);
    // Generating is done when the click returns, so the result can be read at once. All eight
    // frames start out selected.
    EXPECT_EQ(child<QLabel>("selectionCount")->text(), "8 frames selected");
    EXPECT_EQ(child<QPushButton>("exportButton")->text(), "Export 8 Frames");
    panel->show();
    // The tiles need their laid-out positions and sizes before clicks at fixed points can be sent
    // to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QList<ThumbnailFrameTile*> tiles = panel->findChildren<ThumbnailFrameTile*>();
    ASSERT_EQ(tiles.size(), 8);
    // One click on each of the eight selected tiles takes the count from 8 to 0.
    for (ThumbnailFrameTile* tile : tiles)
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(child<QLabel>("selectionCount")->text(), "0 frames selected");
    EXPECT_FALSE(child<QPushButton>("exportButton")->isEnabled());
    QTest::mouseClick(tiles.first(), Qt::LeftButton, {}, QPoint(20, 70)); // the time text does not toggle
    EXPECT_EQ(panel->thumbStore().selectedCount(), 0);
}

TEST_F(ThumbnailExporterPanelTest, ExportShowsTheStoresOutcome)
{
    open(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("A"), 0, 300)})}));
    QTemporaryDir dir;
    chooserAnswer = dir.path();
    QTest::mouseClick(child<QPushButton>("browseButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("generateButton"), Qt::LeftButton);
    QSignalSpy done(&panel->thumbStore(), &ThumbnailExporterStore::exportFinished);
    QTest::mouseClick(child<QPushButton>("exportButton"), Qt::LeftButton);
    // wait() only succeeds for a signal that arrives while it waits, so this relies on the export
    // finishing later, from the event loop, and not inside the click.
    ASSERT_TRUE(done.wait(600'000));
    // The project's clips have no media here, so nothing can be written.
    EXPECT_EQ(child<QLabel>("errorText")->text(),
              "No frames could be extracted — verify that the source video files are accessible.");
    EXPECT_TRUE(child<QLabel>("errorText")->isVisibleTo(panel.get()));
    EXPECT_FALSE(child<QLabel>("successText")->isVisibleTo(panel.get()));
}

TEST_F(ThumbnailExporterPanelTest, RendersForReview)
{
    const QString out = oryn::test::buildDir() + QStringLiteral("/ui-gallery");
    QDir().mkpath(out);
    open(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("A"), 0, 300)})}));
    panel->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + "/thumbnail-exporter-empty-1x.png", 1.0));
    pick("modePicker", 0);
    panel->thumbStore().setIntervalSeconds(1);
    QTest::mouseClick(child<QPushButton>("generateButton"), Qt::LeftButton);
    panel->thumbStore().toggleFrame(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + "/thumbnail-exporter-1x.png", 1.0));
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + "/thumbnail-exporter-2x.png", 2.0));
    QSignalSpy done(&panel->thumbStore(), &ThumbnailExporterStore::exportFinished);
    // No folder is chosen in this test, so the default under "~" applies, which open() has pointed
    // at the temporary home.
    panel->exportFrames();
    ASSERT_TRUE(done.wait(600'000));
    // Lets the error message take its place in the layout before the last picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + "/thumbnail-exporter-error-2x.png", 2.0));
}

} // namespace
