#include "Core/Models/Workspace/MacroStep.h"
#include "Core/Store/Macros/MacroRecorderStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/MacroRecorder/ORYNMacroRecorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace oryn::test {
namespace {

class MacroRecorderPanel : public StoreTest {
protected:
    std::unique_ptr<ORYNMacroRecorder> open()
    {
        OrynSymbols::installTheme();
        return std::make_unique<ORYNMacroRecorder>(std::make_unique<MacroRecorderStore>(*m_defaults, clock),
                                                   [this](const MacroStep& step) -> std::expected<void, QString> {
                                                       ran << step.description;
                                                       if (step.description == QLatin1String("videoDenoise"))
                                                           return std::unexpected(QStringLiteral("no clip selected"));
                                                       return {};
                                                   });
    }
    QList<QWidget*> rows(ORYNMacroRecorder& panel)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel.findChildren<QWidget*>(QStringLiteral("macroRow"));
    }
    QWidget* rowNamed(ORYNMacroRecorder& panel, const QString& name)
    {
        for (QWidget* r : rows(panel))
            if (r->property("macroName").toString() == name)
                return r;
        return nullptr;
    }
    FakeScheduler clock;
    QStringList ran;
};

TEST_F(MacroRecorderPanel, ListsRecordsSearchesAndPlays)
{
    auto panel = open();
    test::renderToGallery(panel.get(), QStringLiteral("macro-recorder-list"));
    EXPECT_EQ(rows(*panel).size(), 5);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("macroCount"))->text(), QStringLiteral("5 macros"));

    panel->findChild<QPushButton*>(QStringLiteral("macroRecord"))->click();
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("macroRecordingText"))->text(),
              QStringLiteral("Recording — 0 steps"));
    EXPECT_EQ(panel->findChild<QLineEdit*>(QStringLiteral("macroName"))->text(), QStringLiteral("Macro 6"));
    clock.advance(400);
    panel->macros().recordStep(QStringLiteral("bladeAtPlayhead"), QStringLiteral("bladeAtPlayhead"));
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("macroRecordingText"))->text(),
              QStringLiteral("Recording — 1 step"));
    test::renderToGallery(panel.get(), QStringLiteral("macro-recorder-recording"));
    panel->findChild<QPushButton*>(QStringLiteral("macroDiscard"))->click();
    EXPECT_EQ(rows(*panel).size(), 5) << "discarding adds nothing";

    QLineEdit* search = panel->findChild<QLineEdit*>(QStringLiteral("macroSearch"));
    QTest::keyClicks(search, QStringLiteral("stab"));
    ASSERT_EQ(rows(*panel).size(), 1);
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("macroCount"))->text(), QStringLiteral("5 macros"));

    QWidget* stabilize = rowNamed(*panel, QStringLiteral("Stabilize + Denoise"));
    ASSERT_NE(stabilize, nullptr);
    stabilize->findChild<QPushButton*>(QStringLiteral("macroPlay"))->click();
    clock.advance(100);
    EXPECT_EQ(ran, QStringList({"stabilize"}));
    QWidget* playing = rowNamed(*panel, QStringLiteral("Stabilize + Denoise"));
    ASSERT_NE(playing->findChild<QProgressBar*>(QStringLiteral("macroProgress")), nullptr);
    EXPECT_EQ(playing->findChild<QProgressBar*>(QStringLiteral("macroProgress"))->value(), 500);
    test::renderToGallery(panel.get(), QStringLiteral("macro-recorder-playing"));
    clock.advance(100);
    EXPECT_EQ(ran, QStringList({"stabilize", "videoDenoise"}));
    QLabel* status = panel->findChild<QLabel*>(QStringLiteral("macroStatus"));
    EXPECT_EQ(status->text(), QStringLiteral("Step 2 could not run: no clip selected"));
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(rowNamed(*panel, QStringLiteral("Stabilize + Denoise"))->findChild<QProgressBar*>(), nullptr);

    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Backspace);
    QWidget* normalize = rowNamed(*panel, QStringLiteral("Normalize + Export"));
    ASSERT_NE(normalize, nullptr);
    normalize->findChild<QPushButton*>(QStringLiteral("macroPlay"))->click();
    clock.advance(1000);
    EXPECT_EQ(rowNamed(*panel, QStringLiteral("Normalize + Export"))
                  ->findChild<QLabel*>(QStringLiteral("macroRowDetail"))
                  ->text(),
              QStringLiteral("2 steps · used 1×"));
    rowNamed(*panel, QStringLiteral("Normalize + Export"))
        ->findChild<QPushButton*>(QStringLiteral("macroDelete"))
        ->click();
    EXPECT_EQ(rows(*panel).size(), 4);
}

} // namespace
} // namespace oryn::test
