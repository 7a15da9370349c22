/*
 * Works a track stack panel in a shown window together with the store it exposes, then checks
 * separately that a list of symbols can be drawn. Edits come from the store or from clicks on a
 * row, and sync() has to follow before rows are looked up again. Pictures are written by save() at
 * two scales.
 */
#include "Core/Store/TimelineTools/TrackStackStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynDesktopLook.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Timeline/TrackStack/ORYNTrackStackPanel.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class TrackStackPanel : public ::testing::Test {
protected:
    // The look and the symbols are installed before the panel is built. If the window is never
    // exposed, the fatal assertion here keeps the test body from running.
    void SetUp() override
    {
        OrynDesktopLook::install();
        OrynSymbols::installTheme();
        dir = buildDir() + u"/ui-gallery/track-stack"_s;
        QDir().mkpath(dir);
        panel = std::make_unique<ORYNTrackStackPanel>();
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    void save(const QString& name)
    {
        panel->syncNow();
        QCoreApplication::processEvents();
        // The scale goes into the name, giving for example "empty-1x.png" and "empty-2x.png".
        // arg() applies to the literal alone, so the name itself is not searched for place
        // markers.
        for (const qreal dpr : {1.0, 2.0})
            ASSERT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + u'/' + name + u"-%1x.png"_s.arg(dpr), dpr,
                                                ZODColor::bgDeep()));
    }
    // The order matters: syncNow brings the rows up to date, the flush removes replaced ones so
    // that findChild can't return them, and the last step gives the new rows the geometry that
    // mouse clicks need.
    void sync()
    {
        panel->syncNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(); // lays the new rows out
    }
    // Rows are named after the track id, so the index refers to the store's current list and must
    // lie within it. Returns null when the row is not built.
    QWidget* audioRow(int i) const
    {
        return panel->findChild<QWidget*>(u"audio:"_s + panel->store().audioTracks()[i].id);
    }

    QString dir;
    std::unique_ptr<ORYNTrackStackPanel> panel;
};

TEST_F(TrackStackPanel, RowsActOnThePanelsOwnTracks)
{
    save(u"empty"_s);
    // A reference to the panel's own store, so edits made through it are what the next sync shows.
    TrackStackStore& s = panel->store();
    s.addVideoTrack();
    s.addVideoTrack();
    // The order fixes the indices used below: dialogue 0, music 1, natural 2.
    for (const TrackRole r : {TrackRole::dialogue, TrackRole::music, TrackRole::natural})
        s.addAudioTrack(r);
    sync();
    // Solo the music track through its button: the other names dim.
    QTest::mouseClick(audioRow(1)->findChild<QPushButton*>(u"solo"_s), Qt::LeftButton);
    sync();
    EXPECT_TRUE(s.audioTracks()[1].isSoloed);
    // A click on the row selects it and shows its level strip.
    QTest::mouseClick(audioRow(1)->findChild<ClickArea*>(), Qt::LeftButton, {}, QPoint(120, 10));
    sync();
    EXPECT_EQ(s.selectedAudioId(), s.audioTracks()[1].id);
    // Kept across the next sync on purpose, to compare its address with the slider found
    // afterwards. A rebuilt row would bring a new slider and break a drag in progress.
    QSlider* volume = audioRow(1)->findChild<QSlider*>(u"volume"_s);
    ASSERT_NE(volume, nullptr);
    volume->setValue(500); // -12 dB
    sync();
    EXPECT_NEAR(s.audioTracks()[1].volume, -12.0, 1e-9);
    // The drag kept its slider: levels do not rebuild the rows.
    EXPECT_EQ(audioRow(1)->findChild<QSlider*>(u"volume"_s), volume);
    QTest::mouseClick(audioRow(0)->findChild<QPushButton*>(u"mute"_s), Qt::LeftButton);
    s.selectVideo(s.videoTracks()[0].id);
    // save() calls syncNow itself, so the mute and the video selection show without a sync()
    // before it.
    save(u"filled"_s);
    s.setShowLevels(false);
    // The slider is gone after this, so the volume pointer must not be used any more.
    sync();
    EXPECT_EQ(audioRow(1)->findChild<QSlider*>(u"volume"_s), nullptr);
}

// Every symbol the index and the track stack draw has a one-colour theme drawing.
TEST(TimelineToolSymbols, EveryDrawnSymbolResolves)
{
    // Has to come before the first isAvailable call, which asks the installed theme.
    OrynSymbols::installTheme();
    QStringList symbols = {u"square.stack"_s,
                           u"plus"_s,
                           u"eye"_s,
                           u"eye.slash"_s,
                           u"lock"_s,
                           u"lock.fill"_s,
                           u"circle.fill"_s,
                           u"magnifyingglass"_s,
                           u"xmark.circle.fill"_s,
                           u"waveform.badge.mic"_s,
                           u"film.stack"_s,
                           u"music.note"_s,
                           u"speaker.wave.2"_s,
                           u"textformat"_s,
                           u"film"_s,
                           u"square.fill"_s,
                           u"sparkles"_s,
                           u"chevron.up"_s,
                           u"chevron.down"_s,
                           u"speaker.fill"_s,
                           u"captions.bubble"_s,
                           u"captions.bubble.fill"_s,
                           u"t.square.fill"_s,
                           u"arrow.right.circle"_s,
                           u"waveform.and.mic"_s,
                           u"exclamationmark.triangle.fill"_s,
                           u"bookmark.fill"_s,
                           u"flag.fill"_s,
                           u"list.bullet.rectangle.fill"_s,
                           u"checkmark.circle"_s,
                           u"checkmark.circle.fill"_s,
                           u"circle"_s,
                           u"arrow.uturn.forward.circle"_s,
                           u"arrow.uturn.backward.circle"_s,
                           u"arrow.uturn.backward.circle.fill"_s,
                           u"arrow.clockwise"_s,
                           u"clock.badge.checkmark"_s};
    // Role icons are taken from the enum, so a role added later is checked without touching the
    // list above.
    for (const TrackRole role : allCases<TrackRole>())
        symbols.append(TrackRoleLook::icon(role));
    // Collects the failures instead of stopping at the first, so one run names every missing
    // symbol.
    QStringList missing;
    for (const QString& s : symbols)
        if (!OrynSymbols::isAvailable(s))
            missing << s;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u", "_s).toStdString();
}

} // namespace
} // namespace oryn::test
