// The keyboard remap sheet over a real store, binder and router: recording keys
// with key events, the conflict banner, refusals, resets, and renders.

#include "Core/Input/KeyboardRemapModel.h"
#include "Core/Input/ShortcutBinder.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Input/ShortcutStore.h"
#include "Views/Components/KeyRecorder.h"
#include "Views/GalleryRender.h"
#include "Views/Sheets/KeyboardRemap/ORYNKeyboardRemapPanel.h"
#include "support/TempDefaults.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class ShortcutBindingPanel : public ::testing::Test {
protected:
    test::TempDefaults defaults;
    ShortcutStore store{*defaults};
    ShortcutRouter router;
    QStringList ran;
    std::unique_ptr<ShortcutBinder> binder;
    std::unique_ptr<ORYNKeyboardRemapPanel> panel;
    int dismissed = 0;

    void SetUp() override
    {
        // The keys the menus install for two commands, one that differs from the table.
        for (const auto& [id, combo, command] :
             {std::tuple{"Clip/Blade", KeyCombo{Qt::ControlModifier, Qt::Key_B}, "bladeAtPlayhead"},
              std::tuple{"Clip/Change Duration…", KeyCombo{Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D},
                         "changeDuration"},
              std::tuple{"Tools/Blade", KeyCombo{Qt::NoModifier, Qt::Key_B}, "bladeTool"}}) {
            const QString name = QString::fromLatin1(command);
            ASSERT_TRUE(router.add({QString::fromLatin1(id), combo, 1, {}, [this, name] { ran.append(name); }, name}));
        }
        ShortcutBinder::SlotAccess access;
        access.isSlot = [](const QString& id) { return id == u"bladeAtPlayhead" || id == u"bladeTool"; };
        access.isBound = [](const QString&) { return true; };
        access.call = [this](const QString& id) { ran.append(id); };
        binder = std::make_unique<ShortcutBinder>(store, router, access);
        panel = std::make_unique<ORYNKeyboardRemapPanel>(store, binder.get(), [this] { ++dismissed; });
        panel->show();
        QApplication::setActiveWindow(panel.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        panel->syncNow();
    }
    KeyRecorder* startRecording(const char* id)
    {
        QPushButton* key = panel->keyButton(QString::fromLatin1(id));
        EXPECT_NE(key, nullptr) << id;
        if (!key)
            return nullptr;
        key->click();
        panel->syncNow();
        KeyRecorder* recorder = panel->recorder();
        EXPECT_NE(recorder, nullptr);
        return recorder;
    }
};

TEST_F(ShortcutBindingPanel, RowsShowTheKeyThatRunsTheirCommand)
{
    EXPECT_EQ(panel->size(), QSize(440, 540));
    // Where the menus install another key than the table names, the row shows it.
    EXPECT_EQ(panel->keyButton(QStringLiteral("changeDuration"))->text(), u"Ctrl+Shift+D");
    EXPECT_EQ(panel->keyButton(QStringLiteral("bladeAtPlayhead"))->text(), u"Ctrl+B");
    // A command nothing runs shows the table's key for reference.
    EXPECT_EQ(panel->keyButton(QStringLiteral("importMedia"))->text(), u"Ctrl+I");
    EXPECT_EQ(panel->keyButton(QStringLiteral("breakApartStoryline"))->text(), QStringLiteral("—"));
    EXPECT_FALSE(panel->countLabel()->isVisible());
}

TEST_F(ShortcutBindingPanel, ARecordedKeyBindsAtOnceAndAClashIsShown)
{
    QTest::keyClicks(panel->searchField(), QStringLiteral("blade"));
    panel->syncNow();
    KeyRecorder* recorder = startRecording("bladeAtPlayhead");
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->isCapturing());
    // A modifier alone keeps it waiting; Alt+B records.
    QTest::keyClick(recorder, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_NE(panel->recorder(), nullptr);
    QTest::keyClick(recorder, Qt::Key_B, Qt::AltModifier);
    panel->syncNow();
    EXPECT_EQ(store.overrides().value(QStringLiteral("bladeAtPlayhead")), QStringLiteral("⌥B"));
    EXPECT_EQ(panel->keyButton(QStringLiteral("bladeAtPlayhead"))->text(), u"Alt+B");
    EXPECT_TRUE(panel->countLabel()->isVisible());
    EXPECT_EQ(panel->countLabel()->text(), u"1 custom");
    EXPECT_NE(panel->resetButton(QStringLiteral("bladeAtPlayhead")), nullptr);
    EXPECT_TRUE(router.trigger(KeyCombo{Qt::AltModifier, Qt::Key_B}));
    EXPECT_FALSE(router.trigger(KeyCombo{Qt::ControlModifier, Qt::Key_B}));
    EXPECT_EQ(ran, QStringList{QStringLiteral("bladeAtPlayhead")});

    // Blade Tool given the same key: the banner names the other command, the key
    // is the later assignment's, and the first row is marked.
    recorder = startRecording("bladeTool");
    ASSERT_NE(recorder, nullptr);
    QTest::keyClick(recorder, Qt::Key_B, Qt::AltModifier);
    panel->syncNow();
    ASSERT_TRUE(panel->banner()->isVisible());
    EXPECT_EQ(panel->bannerText()->text(), QStringLiteral("\"Alt+B\" is already used by \"Blade at Playhead\"."));
    EXPECT_EQ(panel->model().shadowedByName(QStringLiteral("bladeAtPlayhead")), u"Blade Tool");
    test::renderToGallery(panel.get(), QStringLiteral("keyboard-remap-conflict"));
    ran.clear();
    EXPECT_TRUE(router.trigger(KeyCombo{Qt::AltModifier, Qt::Key_B}));
    EXPECT_EQ(ran, QStringList{QStringLiteral("bladeTool")});

    // Reset restores the installed key.
    panel->resetButton(QStringLiteral("bladeTool"))->click();
    panel->resetButton(QStringLiteral("bladeAtPlayhead"))->click();
    panel->syncNow();
    EXPECT_TRUE(store.overrides().isEmpty());
    EXPECT_FALSE(panel->banner()->isVisible());
    EXPECT_EQ(panel->keyButton(QStringLiteral("bladeAtPlayhead"))->text(), u"Ctrl+B");
}

TEST_F(ShortcutBindingPanel, EscapeCancelsAndUnbindableCommandsAreRefused)
{
    QTest::keyClicks(panel->searchField(), QStringLiteral("blade"));
    panel->syncNow();
    KeyRecorder* recorder = startRecording("bladeTool");
    ASSERT_NE(recorder, nullptr);
    test::renderToGallery(panel.get(), QStringLiteral("keyboard-remap-recording"));
    QTest::keyClick(recorder, Qt::Key_Escape);
    panel->syncNow();
    EXPECT_EQ(panel->recorder(), nullptr);
    EXPECT_TRUE(store.overrides().isEmpty());

    // Nothing in this build runs "Toggle To-Do Done": the recording is refused.
    panel->model().setSearchText(QString());
    panel->syncNow();
    recorder = startRecording("toggleTodoMarker");
    ASSERT_NE(recorder, nullptr);
    QTest::keyClick(recorder, Qt::Key_F8);
    panel->syncNow();
    EXPECT_TRUE(store.overrides().isEmpty());
    ASSERT_TRUE(panel->banner()->isVisible());
    EXPECT_TRUE(panel->bannerText()->text().contains(QStringLiteral("cannot take a key")));
}

TEST_F(ShortcutBindingPanel, SearchAndResetAllAskFirst)
{
    QTest::keyClicks(panel->searchField(), QStringLiteral("gap"));
    panel->syncNow();
    EXPECT_EQ(panel->model().filteredEntries().size(), 8);
    store.set(QStringLiteral("bladeTool"), QStringLiteral("⌥⌘B"));
    panel->syncNow();
    panel->resetAllButton()->click();
    EXPECT_TRUE(panel->confirmation()->isVisible());
    EXPECT_FALSE(store.overrides().isEmpty()) << "nothing happens before the confirmation";
    panel->confirmResetButton()->click();
    EXPECT_TRUE(store.overrides().isEmpty());
    EXPECT_FALSE(defaults->contains(QLatin1String(ShortcutStore::kDefaultsKey)));
}

} // namespace
} // namespace oryn
