/*
 * Clicks through a synchronize panel and checks its widgets and its own store side by side. Rows
 * are found by object name through live(), which is called again after each edit because an edit
 * redraws them. The first test takes the list from empty to three entries and back to empty; the
 * second checks that the option switches reach the store.
 */
#include "Core/Store/SyncTools/SynchronizeClipsStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/SynchronizeClips/ORYNSynchronizeClipsPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace oryn::test {
namespace {

template <class W>
QList<W*> live(QWidget& panel, const char* name)
{
    // Rows replaced by a redraw remain children until their deferred delete runs; without this,
    // at(1) could pick an old row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return panel.findChildren<W*>(QString::fromLatin1(name));
}

QPushButton* synchronizeButton(QWidget& panel)
{
    return panel.findChild<QPushButton*>(QStringLiteral("syncClipsSynchronize"));
}

QStringList names(QWidget& panel)
{
    QStringList out;
    for (QLabel* l : live<QLabel>(panel, "syncClipName"))
        out << l->text();
    return out;
}

TEST(SynchronizeClipsPanel, AddsTogglesRemovesAndRecordsThroughItsStore)
{
    OrynSymbols::installTheme();
    ORYNSynchronizeClipsPanel panel;
    test::renderToGallery(&panel, QStringLiteral("synchronize-clips-empty"));
    auto* stack = panel.findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("syncClipsEmpty"))->text(),
              QStringLiteral("No clips to synchronize.\nSelect clips in the timeline first."));
    EXPECT_FALSE(synchronizeButton(panel)->isEnabled());
    QStringList current;
    // Gathers every marked chip, so the comparison also fails if two methods are current at once.
    for (QPushButton* chip : live<QPushButton>(panel, "syncClipsMethod"))
        if (chip->property("current").toBool())
            current << chip->text();
    EXPECT_EQ(current, QStringList{QStringLiteral("Audio Waveform")});

    QPushButton* add = panel.findChild<QPushButton*>(QStringLiteral("syncClipsAdd"));
    add->click();
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_EQ(names(panel), QStringList{QStringLiteral("Clip 1")});
    // A newly added entry is not audio, so its row has no master button.
    EXPECT_TRUE(live<QPushButton>(panel, "syncClipMaster").isEmpty());
    EXPECT_FALSE(synchronizeButton(panel)->isEnabled());
    add->click();
    add->click();
    // One entry was not enough to synchronize; the button needs at least two that are enabled.
    EXPECT_TRUE(synchronizeButton(panel)->isEnabled());

    // Unticking a row flips its entry; the redrawn row shows the store's value.
    live<QCheckBox>(panel, "syncClipEnabled").at(1)->click();
    EXPECT_FALSE(panel.store().clips().at(1).isEnabled);
    EXPECT_FALSE(live<QCheckBox>(panel, "syncClipEnabled").at(1)->isChecked());
    EXPECT_EQ(live<QLabel>(panel, "syncClipName").at(1)->palette().color(QPalette::WindowText),
              ZODColor::textSecondary());

    for (QPushButton* chip : live<QPushButton>(panel, "syncClipsMethod"))
        if (chip->property("method") == QStringLiteral("Manual"))
            chip->click();
    synchronizeButton(panel)->click();
    // Three entries less the unticked one make the "2 clips" in the message.
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("syncClipsStatus"))->text(),
              QStringLiteral("Sync configuration recorded (Manual, 2 clips) \u2014 waveform/TC matching pending."));

    // Audio entries offer the master button; a row's remove takes only its entry.
    QList<SyncClip> clips = panel.store().clips();
    clips[2].type = SyncClipType::audio;
    // The list above is a local copy, so the changed type reaches the panel only by setting the
    // whole list again.
    panel.store().setClips(clips);
    ASSERT_EQ(live<QPushButton>(panel, "syncClipMaster").size(), 1);
    live<QPushButton>(panel, "syncClipMaster").at(0)->click();
    EXPECT_TRUE(panel.store().clips().at(2).isMasterAudio);
    test::renderToGallery(&panel, QStringLiteral("synchronize-clips-filled"));

    live<QPushButton>(panel, "syncClipRemove").at(0)->click();
    // The remaining entries keep their names and are not numbered anew. Clip 2 is the unticked
    // one, so only Clip 3 still counts.
    EXPECT_EQ(names(panel), QStringList({QStringLiteral("Clip 2"), QStringLiteral("Clip 3")}));
    EXPECT_FALSE(synchronizeButton(panel)->isEnabled()); // one enabled entry left
    live<QPushButton>(panel, "syncClipRemove").at(0)->click();
    // Index 0 again, because the rows move up after each removal.
    live<QPushButton>(panel, "syncClipRemove").at(0)->click();
    EXPECT_EQ(stack->currentIndex(), 0);
}

TEST(SynchronizeClipsPanel, SwitchesWriteTheOptions)
{
    ORYNSynchronizeClipsPanel panel;
    // Searched by the common button base class, so the test doesn't depend on the concrete switch
    // type.
    const auto switches = panel.findChildren<QAbstractButton*>(QStringLiteral("syncClipsOption"));
    ASSERT_EQ(switches.size(), 3);
    EXPECT_TRUE(switches.at(0)->isChecked());
    for (QAbstractButton* sw : switches)
        sw->click();
    // One click inverts each switch: the first started on and ends off, the other two end on.
    EXPECT_FALSE(panel.store().useFirstClipAsSync());
    EXPECT_TRUE(panel.store().disableAudioComponents());
    EXPECT_TRUE(panel.store().createMulticam());
}

} // namespace
} // namespace oryn::test
