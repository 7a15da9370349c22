/*
 * Drives the brief writer panel through one full round: fill in the form, generate a brief, open
 * the export, copy it, close it and start over. Input goes through the real widgets, found by
 * object name, while results are read from the panel's brief store and the clipboard. After a
 * change in the store, syncNow brings the widgets up to date before they are read or rendered.
 * Each stage is also saved as a picture at single and double scale in the build folder's gallery.
 */
#include "Creator/AIBriefWriterStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/AI/BriefWriter/ORYNAIBriefWriter.h"
#include "support/TestSupport.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

class BriefWriterPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
    }
    // The first snapshot is thrown away: painting can itself ask for another layout, and that has
    // to be delivered before the pictures are saved. The ASSERT leaves only this helper, so the
    // calling test goes on after a failure here.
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

TEST_F(BriefWriterPanel, GeneratesShowsExportsAndCopiesPlainText)
{
    ORYNAIBriefWriter panel;
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("exportBrief"))->isVisible());
    auto* minutes = panel.findChild<QSpinBox*>(QStringLiteral("briefMinutes"));
    EXPECT_EQ(minutes->value(), 10);
    // The spin box pulls values into its range of 1 to 60 instead of refusing them, so 0 becomes 1
    // and 99 becomes 60.
    minutes->setValue(0);
    EXPECT_EQ(minutes->value(), 1);
    minutes->setValue(99);
    EXPECT_EQ(minutes->value(), 60);
    minutes->setValue(12);
    render(&panel, QStringLiteral("brief-writer-form"));

    // The asterisks would mean emphasis in Markdown. They have to come through as typed
    // characters.
    panel.findChild<QLineEdit*>(QStringLiteral("briefField0"))->setText(QStringLiteral("Launch *Day*"));
    panel.findChild<QPushButton*>(QStringLiteral("generateBrief"))->click();
    panel.syncNow();
    ASSERT_TRUE(panel.briefStore().brief());
    EXPECT_EQ(panel.briefStore().brief()->projectName, QStringLiteral("Launch *Day*"));
    EXPECT_EQ(panel.briefStore().brief()->duration, QStringLiteral("12 minutes"));
    render(&panel, QStringLiteral("brief-writer-brief"));

    panel.findChild<QPushButton*>(QStringLiteral("exportBrief"))->click();
    EXPECT_TRUE(panel.isShowingExport());
    render(&panel, QStringLiteral("brief-writer-export"));
    auto* copy = panel.findChild<QPushButton*>(QStringLiteral("copyBrief"));
    // Copying twice must leave the same text on the clipboard and the export still open. Only the
    // Done button closes it.
    copy->click();
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), panel.briefStore().exportText());
    EXPECT_TRUE(panel.isShowingExport());
    panel.findChild<QPushButton*>(QStringLiteral("exportDone"))->click();
    EXPECT_FALSE(panel.isShowingExport());

    // Starting a new brief drops the generated one but keeps what was typed in the form.
    panel.findChild<QPushButton*>(QStringLiteral("newBrief"))->click();
    panel.syncNow();
    EXPECT_FALSE(panel.briefStore().brief());
    EXPECT_EQ(panel.findChild<QLineEdit*>(QStringLiteral("briefField0"))->text(), QStringLiteral("Launch *Day*"));
}

} // namespace
