#include "Creator/AIScriptBreakerStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/AI/ScriptBreaker/ORYNAIScriptBreaker.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

class ScriptBreakerPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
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
    QString out;
};

TEST_F(ScriptBreakerPanel, BreaksReviewsAndHandsOverTheAcceptedShots)
{
    QList<QList<ShotBreakdownItem>> handed;
    ORYNAIScriptBreaker panel([&](const QList<ShotBreakdownItem>& shots) { handed << shots; });
    auto* breakButton = panel.findChild<QPushButton*>(QStringLiteral("breakScript"));
    EXPECT_FALSE(breakButton->isEnabled());
    render(&panel, QStringLiteral("script-breaker-input"));

    panel.findChild<QPlainTextEdit*>(QStringLiteral("scriptText"))
        ->setPlainText(QStringLiteral("Wide shot of the city at dawn\nShe smiles at the **camera**\n"
                                      "Graphic: \"sales\" chart\nHe explains the plan while music plays"));
    panel.syncNow();
    ASSERT_TRUE(breakButton->isEnabled());
    breakButton->click();
    panel.syncNow();
    ASSERT_EQ(panel.scriptStore().shots().size(), 4);
    auto* accept = panel.findChild<QPushButton*>(QStringLiteral("acceptShots"));
    EXPECT_EQ(accept->text(), QStringLiteral("Accept 4 Shots"));
    render(&panel, QStringLiteral("script-breaker-shots"));

    panel.findChildren<QCheckBox*>(QStringLiteral("shotAccepted")).at(1)->setChecked(false);
    panel.syncNow();
    EXPECT_EQ(accept->text(), QStringLiteral("Accept 3 Shots"));
    panel.findChildren<QComboBox*>(QStringLiteral("shotType")).at(0)->setCurrentIndex(1);
    panel.syncNow();
    EXPECT_EQ(panel.scriptStore().shots()[0].shotType, ShotBreakdownItem::ShotType::medium);
    accept->click();
    accept->click();
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed[0].size(), 3);
    EXPECT_EQ(handed[0][1].shotNumber, 3);
    render(&panel, QStringLiteral("script-breaker-reviewed"));

    panel.findChild<QPushButton*>(QStringLiteral("rebreakScript"))->click();
    panel.syncNow();
    EXPECT_TRUE(panel.scriptStore().shots().isEmpty());
    EXPECT_FALSE(panel.scriptStore().scriptText().isEmpty());
}

} // namespace
