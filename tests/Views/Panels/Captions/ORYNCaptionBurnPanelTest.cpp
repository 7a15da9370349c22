#include "Views/Panels/Captions/CaptionBurn/ORYNCaptionBurnPanel.h"
#include "Core/Store/Captions/CaptionBurnStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::StringLiterals;

namespace {

class CaptionPanels : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        store = makeStore(project({timeline(u"T1"_s, {clip(u"A"_s, 0, 300)})}));
        panel = std::make_unique<ORYNCaptionBurnPanel>(store.get(),
                                                       [this](const BurnStyle& s, const QList<BurnCaption>& c) {
                                                           handed.append({s, c});
                                                       });
        panel->resize(440, 540);
    }
    template <class T>
    T* child(const QString& name)
    {
        T* w = panel->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString text(const QString& name)
    {
        panel->syncNow();
        return child<QLabel>(name)->text();
    }
    void click(const QString& name)
    {
        panel->syncNow();
        QPushButton* b = child<QPushButton>(name);
        ASSERT_TRUE(b->isEnabled()) << name.toStdString();
        b->click();
        panel->syncNow();
    }

    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNCaptionBurnPanel> panel;
    QList<std::pair<BurnStyle, QList<BurnCaption>>> handed;
};

TEST_F(CaptionPanels, CaptionBurnStartsEmptyAndImportsThroughItsSheet)
{
    EXPECT_EQ(text(u"captionCount"_s), u"0/0"_s);
    EXPECT_EQ(text(u"burnStatus"_s), u"Will burn on next export"_s);
    EXPECT_FALSE(child<QPushButton>(u"configureExportButton"_s)->isEnabled());

    click(u"importSRTButton"_s);
    EXPECT_FALSE(child<QPushButton>(u"importButton"_s)->isEnabled());
    child<QPlainTextEdit>(u"srtText"_s)
        ->setPlainText(u"1\r\n00:01:02,500 --> 00:01:04,000\r\nHello\r\n\r\n2\r\n00:00:09,000 --> 00:00:08,000\r\n"
                       u"Backwards\r\n\r\n3\r\n00:00:10,000 --> 00:00:12,000\r\nThree\r\n"_s);
    click(u"importButton"_s);
    EXPECT_EQ(text(u"captionCount"_s), u"2/2"_s);
    EXPECT_EQ(text(u"importReport"_s), u"1 skipped"_s);
    EXPECT_EQ(child<QPlainTextEdit>(u"srtText"_s)->toPlainText().isEmpty(), false) << "the text stays for next time";

    // Unticked captions are not handed over; the first and the third are, in order.
    panel->burnStore().addCaption();
    panel->burnStore().setSelected(panel->burnStore().captions()[1].id, false);
    EXPECT_EQ(text(u"captionCount"_s), u"2/3"_s);
    click(u"configureExportButton"_s);
    ASSERT_EQ(handed.size(), 1);
    ASSERT_EQ(handed[0].second.size(), 2);
    EXPECT_EQ(handed[0].second[0].text, u"Hello"_s);
    EXPECT_EQ(handed[0].second[1].text, u"New Caption"_s);

    panel->burnStore().setBurnOnExport(false);
    EXPECT_EQ(text(u"burnStatus"_s), u"Disabled"_s);
    EXPECT_FALSE(child<QPushButton>(u"configureExportButton"_s)->isEnabled());

    const QList<QPushButton*> trash = panel->findChildren<QPushButton*>(u"deleteCaption"_s);
    ASSERT_EQ(trash.size(), 3);
    trash[0]->click();
    EXPECT_EQ(text(u"captionCount"_s), u"1/2"_s);
}

TEST_F(CaptionPanels, CaptionBurnPresetChipsSetTheWholeStyle)
{
    panel->setActiveTab(1);
    click(u"presetTikTok"_s);
    EXPECT_EQ(panel->burnStore().selectedFormatPreset(), u"TikTok"_s);
    EXPECT_TRUE(child<QWidget>(u"outlineWidthStepper"_s)->isHidden()
                || !child<QWidget>(u"outlineWidthStepper"_s)->isVisibleTo(panel.get()));
    EXPECT_EQ(text(u"opacityReadout"_s), u"70%"_s);
    EXPECT_FALSE(child<QLabel>(u"stylePreview"_s)->pixmap().isNull());
}

TEST_F(CaptionPanels, CaptionBurnTimesReadAsClockTimes)
{
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {{62.5, "0:01:02"}, {3661.5, "1:01:01"}, {36000, "10:00:00"}, {360000, "100:00:00"},
                          {59.9, "0:00:59"}, {-1, "—"},           {1e300, "—"},        {std::nan(""), "—"}};
    for (const Case& c : cases)
        EXPECT_EQ(ORYNCaptionBurnPanel::formatTC(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST_F(CaptionPanels, CaptionBurnRendersAtOneAndTwoTimes)
{
    const QString dir = buildDir() + u"/ui-gallery"_s;
    QDir().mkpath(dir);
    panel->burnStore().importSRT(u"1\n00:00:01,000 --> 00:00:03,000\nWelcome to the show\n\n2\n00:00:03,500 --> "
                                 u"00:00:06,000\nA caption long enough to need two lines in the row of the list\n\n"
                                 u"3\n00:00:07,000 --> 00:00:09,000\nThird"_s);
    panel->burnStore().setSelected(panel->burnStore().captions()[1].id, false);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    panel->syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + u"/caption-burn-1x.png"_s, 1.0));
    panel->setActiveTab(1);
    panel->burnStore().applyFormatPreset(u"Broadcast"_s);
    panel->syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + u"/caption-burn-style-2x.png"_s, 2.0));
    panel->setImportSheetShown(true);
    panel->syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + u"/caption-burn-import-1x.png"_s, 1.0));
}

} // namespace
