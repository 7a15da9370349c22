// The HDR panel on the editor's store: it opens on the selected clip's "hdr"
// effect, stays open, and every change is one named undo step (a slider drag one).
#include "Core/Store/StoreFixtures.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Core/Engine/Timeline/DedicatedEffect.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Store/Color/HDRStore.h"
#include "Core/Store/EditorStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Color/HDR/ORYNHDRPanel.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace test;

// Fixture and tests for the HDR panel, on a store with two clips and c1 selected. Where a test
// needs undo or the clip's values, panel() builds a panel whose callback writes the settings as
// JSON through the "hdr" row, and timelineChanged feeds the stored settings back. Where a test
// checks display or commit counting, the panel is built directly from an HDRSettings value with an
// empty or counting callback and no store behind it. Rows are looked up by their label, which is
// also their object name.
class HDRPanel : public StoreTest {
protected:
    // The selection has to be made before panel() or stored() is called, as both dereference
    // selectedClip() without a check.
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
        store = makeStore(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 90), clip(u"c2"_s, 90, 60)})}));
        store->setSelectedClipIDs({u"c1"_s});
    }

    // Writes go to c1 by its id. Messages and close requests land in the fixture's lists, where
    // the tests read them back.
    PanelApplyContext context()
    {
        return PanelApplyContext{*store, u"c1"_s, [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [this](const QString& flag) { closed.append(flag); }};
    }

    // The panel as the host builds it, writing through the "hdr" row.
    std::unique_ptr<ORYNHDRPanel> panel()
    {
        auto p = std::make_unique<ORYNHDRPanel>(HDRStore::storedSettings(*store->selectedClip()),
                                                [this](const HDRSettings& settings, bool continuous) {
                                                    // Copied so that coalesces can follow this change
                                                    // alone: continuous changes from a drag may join one
                                                    // undo step, while the registered row is left as it
                                                    // is.
                                                    EffectWriterRow writer = *EffectWriterRows::find(u"hdr"_s);
                                                    writer.coalesces = continuous;
                                                    EffectWriterRows::apply(context(), writer, toJson(settings));
                                                });
        // With the panel as context object, Qt ends the connection when the panel goes, and a
        // reopened panel can be connected beside the first one.
        QObject::connect(store.get(), &EditorStore::timelineChanged, p.get(), [this, panel = p.get()] {
            panel->showSettings(HDRStore::storedSettings(*store->selectedClip()));
        });
        return p;
    }

    // Reads from the clip and not from the panel, so a check on it proves that the change really
    // reached the store.
    HDRSettings stored() { return HDRStore::storedSettings(*store->selectedClip()); }

    // Returns null when no row has that name or the row holds no slider; callers assert on the
    // result before using it.
    static BoundSlider* slider(ORYNHDRPanel& p, const QString& label)
    {
        QWidget* row = p.findChild<QWidget*>(label);
        return row ? row->findChild<BoundSlider*>() : nullptr;
    }
    // A missing row or label gives an empty string, so the comparison in the test fails with a
    // readable message and nothing is dereferenced.
    static QString readout(ORYNHDRPanel& p, const QString& label)
    {
        QWidget* row = p.findChild<QWidget*>(label);
        const QLabel* value = row ? row->findChild<QLabel*>(u"value"_s) : nullptr;
        return value ? value->text() : QString();
    }

    // Exposure and the pending layout requests come first, since a picture taken earlier could
    // show unfinished geometry. A failed ASSERT ends this helper but not the test that called it.
    void render(QWidget* p, const QString& name)
    {
        p->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(p, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(p, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }

    std::unique_ptr<EditorStore> store;
    QStringList statuses;
    QStringList closed;
    QString out;
};

TEST_F(HDRPanel, OpensOnTheClipsSettingsAndEveryChangeIsOneStep)
{
    auto p = panel();
    p->syncNow();
    EXPECT_EQ(p->headerFormatLabel()->text(), u"SDR (Rec.709)"_s);
    EXPECT_EQ(p->formatPicker()->currentText(), u"SDR (Rec.709)"_s);
    EXPECT_FALSE(p->sdrInfo()->isHidden());
    EXPECT_TRUE(p->warningsBox()->isHidden());
    EXPECT_TRUE(store->undoStack().isEmpty()) << "nothing is committed when the panel appears";

    // Qt emits activated() for a choice made by the user and not for a change of index from code,
    // so the test emits it by hand. Entry 1 is HDR10, as the stored format shows.
    Q_EMIT p->formatPicker()->activated(1);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"HDR"_s);
    EXPECT_EQ(statuses.value(0), u"HDR settings applied."_s);
    EXPECT_TRUE(closed.isEmpty()) << "the panel stays open";
    // Default settings with the format changed: the comparison also proves that choosing a format
    // touches no other setting.
    HDRSettings expected;
    expected.format = HDRFormat::hdr10;
    EXPECT_EQ(stored(), expected);
    Q_EMIT p->formatPicker()->activated(1);
    EXPECT_EQ(store->undoStack().size(), 1) << "the same value commits nothing";

    // A drag of MaxCLL is one step, however many values it passes.
    BoundSlider* maxCLL = slider(*p, u"MaxCLL"_s);
    ASSERT_TRUE(maxCLL);
    // Marks the slider as held, so the three values count as one gesture until it is let go.
    maxCLL->setSliderDown(true);
    for (double v : {2000.0, 3000.0, 4000.0})
        maxCLL->setValue(maxCLL->positionOf(v));
    maxCLL->setSliderDown(false);
    ASSERT_EQ(store->undoStack().size(), 2) << "the drag is one step";
    // Slider positions are discrete, so 4000 may come back slightly off; a difference of up to 10
    // nits is accepted.
    EXPECT_NEAR(double(stored().maxCLL), 4000, 10);
    p->syncNow();
    EXPECT_EQ(p->shownWarnings(), QStringList{u"MaxCLL exceeds mastering peak \u2014 clipping may occur"_s});

    // The minimum luminance is typed in the user's locale; the clipping box is a step.
    p->minimumLuminanceField()->setText(QLocale().toString(0.0001));
    Q_EMIT p->minimumLuminanceField()->editingFinished();
    ASSERT_EQ(store->undoStack().size(), 3);
    EXPECT_DOUBLE_EQ(stored().masteringMinLuminance, 0.0001);
    p->minimumLuminanceField()->setText(u"not a number"_s);
    Q_EMIT p->minimumLuminanceField()->editingFinished();
    EXPECT_EQ(store->undoStack().size(), 3) << "text that is no number changes nothing";
    p->clippingBox()->click();
    ASSERT_EQ(store->undoStack().size(), 4);
    EXPECT_TRUE(stored().showHDRClipping);

    // Undo takes a step back and the panel follows; a reopened panel shows the clip's values.
    store->undo();
    // The first undo reverts the clipping box and the second the typed luminance, which returns to
    // 0.005. The format and the MaxCLL drag are still in place, and the reopened panel must show
    // them.
    EXPECT_FALSE(p->hdrStore().settings().showHDRClipping);
    store->undo();
    EXPECT_DOUBLE_EQ(p->hdrStore().settings().masteringMinLuminance, 0.005);
    auto reopened = panel();
    EXPECT_EQ(reopened->hdrStore().settings(), p->hdrStore().settings());
    EXPECT_EQ(reopened->hdrStore().settings().format, HDRFormat::hdr10);
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(HDRPanel, CardsReadoutsAndWarningsFollowTheSettings)
{
    struct Case {
        HDRFormat format;
        qint64 maxCLL, maxFALL, peak;
        const char* space;
        const char* transfer;
        qsizetype warnings;
    };
    // The counts follow from strict comparisons. In the second row MaxCLL 4000 is above the peak
    // of 1000 and MaxFALL 5000 is above MaxCLL, which makes two, and Dolby Vision profile 5 adds
    // one of its own: three. In the fourth row MaxFALL 400 is above MaxCLL 100: one. In the last
    // row all three values are 1000, and equal values give no warning.
    const Case cases[] = {
        {HDRFormat::dolbyVisionProfile5, 1000, 400, 1000, "Rec.2020", "PQ (Dolby)", 1},
        {HDRFormat::dolbyVisionProfile5, 4000, 5000, 1000, "Rec.2020", "PQ (Dolby)", 3},
        {HDRFormat::hlg, 1000, 400, 1000, "Rec.2100", "HLG", 0},
        {HDRFormat::p3d65, 100, 400, 1000, "DCI-P3", "BT.1886 Gamma", 1},
        {HDRFormat::hdr10, 1000, 1000, 1000, "Rec.2020", "PQ (SMPTE ST.2084)", 0},
    };
    for (const Case& c : cases) {
        HDRSettings s;
        s.format = c.format;
        s.maxCLL = c.maxCLL;
        s.maxFALL = c.maxFALL;
        s.masteringPeakLuminance = c.peak;
        // The commit callback is empty because these panels are only looked at and nothing is
        // changed in them.
        ORYNHDRPanel p(s, {});
        p.syncNow();
        EXPECT_EQ(p.cardColorSpace(), QString::fromUtf8(c.space));
        EXPECT_EQ(p.cardTransfer(), QString::fromUtf8(c.transfer));
        // Compared with the model's own list and then with the count in the table, so an error
        // shared by panel and model would still show up in the number.
        EXPECT_EQ(p.shownWarnings(), s.warnings());
        EXPECT_EQ(p.shownWarnings().size(), c.warnings) << c.space;
        EXPECT_EQ(p.headerFormatLabel()->text(), hdrFormatName(c.format));
    }
    ORYNHDRPanel p(HDRSettings{.format = HDRFormat::hdr10}, {});
    p.syncNow();
    EXPECT_EQ(readout(p, u"MaxCLL"_s), u"1000 nits"_s);
    EXPECT_EQ(readout(p, u"SDR Gamma"_s), u"2"_s);
    EXPECT_EQ(readout(p, u"SDR Saturation"_s), u"1"_s);
    // SDR shows only the format and its note, even with warnings due.
    ORYNHDRPanel sdr(HDRSettings{.maxCLL = 400, .maxFALL = 500}, {});
    sdr.syncNow();
    EXPECT_TRUE(sdr.warningsBox()->isHidden());
    EXPECT_TRUE(sdr.formatCard()->isHidden());
}

TEST_F(HDRPanel, SliderValuesAreTruncatedAndAnEqualValueCommitsNothing)
{
    // Fractions are cut towards zero: 1000.6 gives 1000 and -3.7 gives -3. Converting a double
    // outside the integer range, or NaN, is undefined in C++, so such input needs a defined
    // result: 1e30 is held at 9000000000000000000 and NaN becomes 0.
    for (const auto& [value, whole] : {std::pair{1234.9, qint64(1234)},
                                       {1000.6, 1000},
                                       {-3.7, -3},
                                       {1e30, 9000000000000000000},
                                       {std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(HDRStore::wholeNits(value), whole) << value;
    int commits = 0;
    ORYNHDRPanel p(HDRSettings{.format = HDRFormat::hdr10}, [&](const HDRSettings&, bool) { ++commits; });
    p.syncNow();
    BoundSlider* maxCLL = slider(p, u"MaxCLL"_s);
    ASSERT_TRUE(maxCLL);
    // A slider position standing for 1000.x writes 1000 again: no commit.
    const int at = maxCLL->positionOf(1000.6);
    // The check runs only if the position nearest to 1000.6 really reads back as 1000 point
    // something, which depends on the slider's step size.
    if (HDRStore::wholeNits(maxCLL->valueAt(at)) == 1000) {
        maxCLL->setValue(at);
        EXPECT_EQ(commits, 0);
    }
    maxCLL->setValue(maxCLL->positionOf(1234.9));
    EXPECT_EQ(commits, 1);
    // The expected value takes the same way as the panel's: 1234.9 to a position, back to a value,
    // then cut to whole nits. The result need not be exactly 1234.
    EXPECT_EQ(p.hdrStore().settings().maxCLL, HDRStore::wholeNits(maxCLL->valueAt(maxCLL->positionOf(1234.9))));
}

TEST_F(HDRPanel, Renders)
{
    {
        // The inner scope destroys this panel and its window before the next ones are shown.
        auto p = panel();
        p->syncNow();
        render(p.get(), u"hdr-panel-sdr"_s);
    }
    // Both limits are set to raise warnings: 5000 for MaxFALL is above 4000 for MaxCLL.
    ORYNHDRPanel hdr(HDRSettings{.format = HDRFormat::hdr10, .maxCLL = 4000, .maxFALL = 5000}, {});
    hdr.syncNow();
    render(&hdr, u"hdr-panel-hdr10-warnings"_s);
    ORYNHDRPanel vision(HDRSettings{.format = HDRFormat::dolbyVisionProfile5, .showHDRClipping = true}, {});
    vision.syncNow();
    render(&vision, u"hdr-panel-dolby-vision"_s);
    // Scrolled to its foot: the monitor section and the warnings box.
    QScrollArea* scroll = vision.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    // The scroll bar's maximum is right only after the layout has run, so pending requests are
    // delivered before scrolling to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    render(&vision, u"hdr-panel-dolby-vision-foot"_s);
}

} // namespace
} // namespace oryn
