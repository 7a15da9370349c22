/*
 * Checks the panel that splits a timeline's audio clips into stems by role, lets the user tick
 * them and passes the ticked ones on with a format and a folder. open() builds the panel around
 * callbacks that only record what they get; the folder chooser answers from `chooserAnswer`.
 * Nothing is exported unless a test starts a StemsExportJob with the recorded values, as one does,
 * and feeds the job's signals back into the panel's model.
 */
#include "Views/Panels/Export/StemsExport/ORYNStemsExportPanel.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/StemsExportPanelModel.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Builds an audio clip whose role decides which stem it joins. Its asset id is "tone", so a job
// needs media supplied under that key.
Clip stemClip(const QString& id, const QString& role, qint64 start, qint64 duration)
{
    Clip c;
    c.id = id;
    c.type = NLEClipType::audio;
    c.assetId = QStringLiteral("tone");
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceOutFrame = duration;
    c.editDetails().audio.role = role;
    return c;
}

// At 25 frames per second the lengths run from 1 s (25 frames) to 3726 s (93150 frames), which is
// 1 h 2 min 6 s. The five roles differ, so each clip gives a row of its own, in this order.
Timeline fiveStems()
{
    Timeline t;
    t.id = QStringLiteral("T1");
    t.frameRate = 25;
    t.primaryStoryline = {stemClip("a", "dialogue", 0, 3148), stemClip("b", "music", 0, 1500),
                          stemClip("c", "sfx", 0, 50), stemClip("d", "broll", 0, 25),
                          stemClip("e", "crowd walla and room tone", 0, 93150)};
    return t;
}

class StemsExportPanelTest : public ::testing::Test {
protected:
    void SetUp() override { OrynSymbols::installTheme(); }
    // Replaces the panel. The lambdas read and write the fixture when called, so a test can change
    // `chooserAnswer` between two clicks.
    void open(std::optional<Timeline> t)
    {
        panel = std::make_unique<ORYNStemsExportPanel>(
            t, [this] { ++closes; },
            [this](const QList<AudioStem>& s, StemFormat f, const QString& dir) {
                handed = s;
                format = f;
                folder = dir;
            });
        panel->setFolderChooser([this](QWidget*) { return chooserAnswer; });
    }
    template <class T>
    T* child(const char* name)
    {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    std::unique_ptr<ORYNStemsExportPanel> panel;
    int closes = 0;
    QList<AudioStem> handed;
    // Empty until the hand-over, so comparing it with a format fails if the callback never ran.
    std::optional<StemFormat> format;
    QString folder;
    QString chooserAnswer;
};

TEST_F(StemsExportPanelTest, EmptyTimelineShowsTheHintAndCannotExport)
{
    open(std::nullopt);
    // A folder is chosen first, so the missing stems are what keeps the export button disabled.
    chooserAnswer = QStringLiteral("/tmp/stems");
    QTest::mouseClick(child<QPushButton>("outputButton"), Qt::LeftButton);
    EXPECT_TRUE(child<QLabel>("emptyText")->isVisibleTo(panel.get()));
    EXPECT_EQ(child<QLabel>("selectionSummary")->text(), "0 of 0 stems selected");
    EXPECT_FALSE(child<QPushButton>("exportButton")->isEnabled());
    EXPECT_EQ(child<QLabel>("outputText")->text(), "stems");
}

TEST_F(StemsExportPanelTest, HandsTheTickedStemsFormatAndFolderOnce)
{
    open(fiveStems());
    EXPECT_EQ(child<QLabel>("outputText")->text(), "Choose Folder…");
    // All five stems are ticked at the start, so here it is the folder that is missing.
    EXPECT_FALSE(child<QPushButton>("exportButton")->isEnabled());
    chooserAnswer.clear(); // cancelled chooser changes nothing
    QTest::mouseClick(child<QPushButton>("outputButton"), Qt::LeftButton);
    EXPECT_FALSE(panel->model().outputDir().has_value());
    chooserAnswer = QStringLiteral("/tmp/out");
    QTest::mouseClick(child<QPushButton>("outputButton"), Qt::LeftButton);

    auto* picker = child<QComboBox>("formatPicker");
    picker->setCurrentIndex(2);
    Q_EMIT picker->activated(2);
    panel->model().setSelected(1, false);
    EXPECT_EQ(child<QLabel>("selectionSummary")->text(), "4 of 5 stems selected");
    QTest::mouseClick(child<QPushButton>("exportButton"), Qt::LeftButton);
    QStringList roles;
    for (const AudioStem& s : handed)
        roles << s.role;
    EXPECT_EQ(roles, (QStringList{"dialogue", "sfx", "broll", "crowd walla and room tone"}));
    EXPECT_EQ(format, StemFormat::aac);
    EXPECT_EQ(folder, "/tmp/out");
    // The button is disabled once the stems are handed over, so a second click cannot pass them on
    // again; Cancel still closes the panel.
    EXPECT_FALSE(child<QPushButton>("exportButton")->isEnabled());
    QTest::mouseClick(child<QPushButton>("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST_F(StemsExportPanelTest, ExportsThroughTheJobAndShowsProgress)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    MediaAsset tone;
    tone.id = QStringLiteral("tone");
    tone.filePath = fixtures.sineWav(48000 * 2);
    Timeline t = fiveStems();
    t.primaryStoryline = {stemClip("a", "dialogue", 0, 25), stemClip("b", "music", 25, 25)};
    QTemporaryDir dir;
    StemsExportJob job;
    open(t);
    // The panel as context object ends the connection when the panel is destroyed. int() cuts the
    // fraction: 0.426 shows as 42%.
    QObject::connect(&job, &StemsExportJob::progress, panel.get(), [this](double f) {
        panel->model().setStatusMessage(QStringLiteral("Exporting… %1%").arg(int(f * 100)));
    });
    QObject::connect(&job, &StemsExportJob::finished, panel.get(),
                     [this](const StemsExportJob::Outcome& o) { panel->model().setStatusMessage(o.statusText); });
    chooserAnswer = dir.path();
    QTest::mouseClick(child<QPushButton>("outputButton"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("exportButton"), Qt::LeftButton);
    ASSERT_EQ(handed.size(), 2);
    QSignalSpy done(&job, &StemsExportJob::finished);
    // `format` can be dereferenced because the callback that filled `handed` set it too. The map
    // gives the job the media for "tone".
    ASSERT_TRUE(job.start(handed, *format, folder, t, {}, {{tone.id, tone}}));
    ASSERT_TRUE(done.wait(600'000));
    EXPECT_EQ(child<QLabel>("statusText")->text(), "Exported 2 stems to " + QFileInfo(dir.path()).fileName() + ".");
    // Files take the stem's display name, not the raw role, and WAV is used because the format
    // picker was left alone.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Dialogue.wav")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Music.wav")));
}

TEST_F(StemsExportPanelTest, RowsShowTheEditedTimelinesCountsAndKeepTheirTicks)
{
    Timeline t = fiveStems();
    open(t);
    panel->model().setSelected(1, false); // Music
    // Lists the texts of a row's labels, which come out as name, clip count and length.
    const auto rowTexts = [&](int row) {
        QStringList texts;
        QWidget* w = panel->findChild<QWidget*>(QStringLiteral("stemRow%1").arg(row));
        EXPECT_NE(w, nullptr) << row;
        if (w)
            for (const QLabel* l : w->findChildren<QLabel*>())
                texts << l->text();
        return texts;
    };
    // 3148 / 25 = 125.92 s; the fraction is dropped, so 02:05 and not 02:06.
    EXPECT_EQ(rowTexts(0), (QStringList{"Dialogue", "1", "02:05"}));
    // Another dialogue clip on the same timeline: same rows, a new count and length.
    t.primaryStoryline.append(stemClip("f", "dialogue", 3148, 1500));
    t.primaryStoryline.removeIf([](const Clip& c) { return c.id == QStringLiteral("c"); }); // SFX gone
    panel->setTimeline(t);
    // (3148 + 1500) / 25 = 185.92 s, again cut to 03:05.
    EXPECT_EQ(rowTexts(0), (QStringList{"Dialogue", "2", "03:05"}));
    // With SFX gone the rows below it move up, from row 3 to row 2 for this one.
    EXPECT_EQ(rowTexts(2), (QStringList{"B-Roll Audio", "1", "00:01"}));
    // Four stems are left and Music keeps its cleared tick through setTimeline(), so three count.
    EXPECT_EQ(child<QLabel>("selectionSummary")->text(), "3 of 4 stems selected");
    const auto* musicTick = panel->findChild<QWidget*>(QStringLiteral("stemRow1"))->findChild<QCheckBox*>();
    ASSERT_NE(musicTick, nullptr);
    EXPECT_FALSE(musicTick->isChecked());
}

TEST_F(StemsExportPanelTest, RendersForReview)
{
    const QString out = oryn::test::buildDir() + QStringLiteral("/ui-gallery");
    QDir().mkpath(out);
    open(fiveStems());
    chooserAnswer = QStringLiteral("/home/editor/Projects/Feature Film Deliverables/Audio Stems Final");
    QTest::mouseClick(child<QPushButton>("outputButton"), Qt::LeftButton);
    panel->model().setSelected(3, false);
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + "/stems-panel-1x.png", 1.0, Qt::black));
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + "/stems-panel-2x.png", 2.0, Qt::black));
    // The callback only records, so no job runs and the status text is set by hand.
    panel->startExport();
    panel->model().setStatusMessage(QStringLiteral("Exporting… 40%"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + "/stems-panel-exporting-2x.png", 2.0, Qt::black));

    open(std::nullopt);
    panel->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), out + "/stems-panel-empty-1x.png", 1.0, Qt::black));
}

} // namespace
} // namespace oryn
