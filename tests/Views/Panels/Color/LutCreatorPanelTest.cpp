// The LUT creator panel over a real store: the default look, a red curve drawn by
// clicks on the canvas, the adjustments' readouts, and an export written on the
// store's worker to the location the panel was given.

#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/CustomLUTStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Color/CustomLUTCreator/ORYNCustomLUTCreator.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

using namespace oryn;

namespace {

// Drives an ORYNCustomLUTCreator by mouse and button clicks and reads the outcome back from the
// CustomLUTStore that the test shares with it. The fixture supplies a one-worker JobRegistry for
// the store and a folder for pictures; each test builds its own store and panel. The save location
// comes from a callback handed to the panel, so a test plays the dialog's part: an empty string is
// a cancel, a path lets the export go ahead. Store values are checked straight after a click,
// while the slider's label is read after render has flushed the coalesced updates.
class LutCreatorPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        out = test::buildDir() + QStringLiteral("/ui-floating-panels");
        QDir().mkpath(out);
    }

    // The window has to be exposed before pending syncs and layout are flushed. The first snapshot
    // is thrown away: it makes the panel paint once, and layout requests posted by then are
    // delivered before the pictures are saved. The ASSERT leaves this helper only, so a calling
    // test runs on after it.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        SyncCoalescer::flushAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)WidgetSnapshot::render(panel, 1.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }

    // Matches the visible text or the accessible name and returns the first hit, or nullptr when
    // nothing matches.
    static QPushButton* button(QWidget* panel, const QString& text)
    {
        for (QPushButton* b : panel->findChildren<QPushButton*>())
            if (b->text() == text || b->accessibleName() == text)
                return b;
        return nullptr;
    }

    QString out;
    JobRegistry jobs{1};
};

TEST_F(LutCreatorPanel, TheFactoryIsLandedAndTheDefaultsShow)
{
    EXPECT_TRUE(LandedFloatingPanels::registry().hasFactory(QStringLiteral("showCustomLUTCreatorPanel")));
    auto store = std::make_shared<CustomLUTStore>(jobs);
    ORYNCustomLUTCreator panel(store, [](const QString&) { return QString(); });
    EXPECT_EQ(panel.size(), QSize(440, 520));
    render(&panel, QStringLiteral("lut-creator-default"));
    // A cancelled save dialog changes nothing.
    ASSERT_TRUE(button(&panel, QStringLiteral("Export LUT")));
    button(&panel, QStringLiteral("Export LUT"))->click();
    EXPECT_FALSE(store->isExporting());
    EXPECT_TRUE(store->status().isEmpty());
}

TEST_F(LutCreatorPanel, ARedCurveDrawnOnTheCanvasAndAnExport)
{
    const auto dir = test::makeTempDir();
    auto store = std::make_shared<CustomLUTStore>(jobs);
    // Declared before the panel, because the callback writes to it by reference and has to find it
    // alive for as long as the panel exists.
    QString offered;
    ORYNCustomLUTCreator panel(store, [&](const QString& proposed) -> QString {
        offered = proposed;
        return dir->path() + u'/' + proposed;
    });
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    button(&panel, QStringLiteral("Red"))->click();
    EXPECT_EQ(store->editingChannel(), LUTChannel::red);
    // The canvas is the widget 160 points high inside the scroll area.
    QWidget* canvas = nullptr;
    // The canvas is recognised by its height together with its cross cursor; if several widgets
    // matched, the last would be taken.
    for (QWidget* w : panel.findChildren<QWidget*>())
        if (w->height() == 160 && w->cursor().shape() == Qt::CrossCursor)
            canvas = w;
    ASSERT_TRUE(canvas);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 4, canvas->height() / 2));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() * 3 / 4, canvas->height() / 8));
    const QList<LUTCurvePoint> red = store->curves().value(LUTChannel::red);
    // Two clicks added to the two points the curve already had make four. The quarter-width click
    // sits at index 1, ahead of the later one, with input 0.25 and output 0.5 for half the height.
    ASSERT_EQ(red.size(), 4);
    EXPECT_NEAR(red[1].input, 0.25, 0.01);
    EXPECT_NEAR(red[1].output, 0.5, 0.01);
    const QList<QSlider*> sliders = panel.findChildren<QSlider*>();
    ASSERT_EQ(sliders.size(), 3);
    sliders[0]->setValue(25);
    EXPECT_EQ(store->saturationAdjust(), 25);
    render(&panel, QStringLiteral("lut-creator-red-curve"));
    // And the lower half: the adjustments and the formats.
    for (QScrollArea* area : panel.findChildren<QScrollArea*>())
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    render(&panel, QStringLiteral("lut-creator-red-curve-lower"));
    bool readout = false;
    for (QLabel* l : panel.findChildren<QLabel*>())
        readout = readout || l->text() == u"+25";
    EXPECT_TRUE(readout);

    button(&panel, QStringLiteral(".3dl (Autodesk)"))->click();
    // Has to listen before the click, so that the signal is caught however quickly the worker
    // finishes.
    QSignalSpy finished(store.get(), &CustomLUTStore::exportFinished);
    button(&panel, QStringLiteral("Export LUT"))->click();
    EXPECT_EQ(offered, QStringLiteral("My Custom LUT.3dl"));
    // The limit is 600,000 ms, ten minutes; the wait ends as soon as the signal arrives.
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_TRUE(QFile::exists(dir->path() + QStringLiteral("/My Custom LUT.3dl")));
    SyncCoalescer::flushAll();
    EXPECT_EQ(store->status(), QStringLiteral("Exported My Custom LUT.3dl (33\u00b3 LUT)"));
}

} // namespace
