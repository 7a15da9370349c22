#include "Views/Panels/Captions/FontBrowser/ORYNFontBrowserPanel.h"
#include "Core/Store/Captions/FontBrowserStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::StringLiterals;

namespace {

class FontBrowserPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        panel = std::make_unique<ORYNFontBrowserPanel>(*m_defaults, InstalledFontFamily::installed(),
                                                       [this](const QString& f) { picked.append(f); });
        panel->resize(380, 500);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        panel->syncNow();
    }
    QWidget* row(const QString& family)
    {
        for (QWidget* w : panel->findChildren<QWidget*>(u"fontRow"_s))
            if (w->property("family").toString() == family && w->isVisibleTo(panel.get()))
                return w;
        return nullptr;
    }
    std::unique_ptr<ORYNFontBrowserPanel> panel;
    QStringList picked;
};

TEST_F(FontBrowserPanel, ClickingARowPicksItsFamilyAndTheStarDoesNot)
{
    QWidget* dejavu = row(u"DejaVu Sans"_s);
    ASSERT_NE(dejavu, nullptr);
    QTest::mouseClick(dejavu, Qt::LeftButton, {}, QPoint(200, 10));
    panel->syncNow();
    ASSERT_EQ(picked, QStringList{u"DejaVu Sans"_s});
    EXPECT_EQ(panel->fontStore().selectedFont(), u"DejaVu Sans"_s);
    QTest::mouseClick(row(u"DejaVu Sans"_s), Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(picked.size(), 2) << "clicking the highlighted row again picks it again";

    QPushButton* star = row(u"DejaVu Serif"_s)->findChild<QPushButton*>(u"favoriteStar"_s);
    star->click();
    panel->syncNow();
    EXPECT_EQ(picked.size(), 2);
    panel->fontStore().setCategory(FontCategory::favorites);
    panel->syncNow();
    EXPECT_NE(row(u"DejaVu Serif"_s), nullptr);
    EXPECT_EQ(row(u"DejaVu Sans"_s), nullptr);
    panel->fontStore().setSearchText(u"zzzz-no-such"_s);
    panel->syncNow();
    EXPECT_EQ(row(u"DejaVu Serif"_s), nullptr);
}

/// The families whose rows exist, in the order they were added to the list.
QStringList rowFamilies(const ORYNFontBrowserPanel& panel)
{
    QStringList names;
    for (QWidget* w : panel.findChildren<QWidget*>(u"fontRow"_s))
        names.append(w->property("family").toString());
    return names;
}

QStringList familyNames(const QList<FontEntry>& entries)
{
    QStringList names;
    for (const FontEntry& e : entries)
        names.append(e.name);
    return names;
}

/// Runs turns of the event loop until the rows match `want`, at most `turns` of them.
bool turnsUntilRows(const ORYNFontBrowserPanel& panel, const QStringList& want, int turns)
{
    for (int i = 0; i < turns && rowFamilies(panel) != want; ++i)
        QCoreApplication::processEvents();
    return rowFamilies(panel) == want;
}

TEST_F(FontBrowserPanel, ALongListIsBuiltABatchPerTurnAndAFilterRestartsIt)
{
    // Families beyond one batch, half of them serif; the faces need not exist.
    QList<InstalledFontFamily> families;
    const int count = 3 * ORYNFontBrowserPanel::kRowsPerTurn + 4;
    for (int i = 0; i < count; ++i)
        families.append({u"Batch Family %1"_s.arg(i, 2, 10, QChar(u'0')),
                         i % 2 ? InstalledFontFamily::FaceClass::serif : InstalledFontFamily::FaceClass::sans,
                         {}});
    ORYNFontBrowserPanel list(*m_defaults, families, {});
    list.resize(380, 500);
    const QStringList all = familyNames(list.fontStore().filtered());
    ASSERT_EQ(all.size(), count);
    EXPECT_EQ(rowFamilies(list), all.mid(0, ORYNFontBrowserPanel::kRowsPerTurn))
        << "the opening turn builds only the first batch";

    // A filter arriving while the list is part built replaces it, with no stale rows.
    list.fontStore().setCategory(FontCategory::serif);
    QCoreApplication::processEvents();
    const QStringList serif = familyNames(list.fontStore().filtered());
    ASSERT_EQ(serif.size(), count / 2);
    EXPECT_TRUE(turnsUntilRows(list, serif, 50)) << rowFamilies(list).join(u", "_s).toStdString();

    list.fontStore().setCategory(FontCategory::all);
    list.syncNow();
    EXPECT_EQ(rowFamilies(list), all) << "syncNow builds every row at once";
}

TEST_F(FontBrowserPanel, RendersAtOneAndTwoTimes)
{
    const QString dir = buildDir() + u"/ui-gallery"_s;
    QDir().mkpath(dir);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + u"/font-browser-1x.png"_s, 1.0));
    panel->fontStore().setCategory(FontCategory::serif);
    panel->fontStore().setSelectedFont(u"DejaVu Serif"_s);
    panel->syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + u"/font-browser-serif-2x.png"_s, 2.0));
}

} // namespace
