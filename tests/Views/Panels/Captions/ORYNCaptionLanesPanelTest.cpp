// The caption lanes and transcript panels over a real editor store: lanes from the
// timeline's caption clips, edits through the lanes model, import and export
// through injected file choices; the transcript's kept words, strikes, and Commit
// Cuts through the window's factory, which shortens the programme by the struck
// ranges.

#include "Views/Panels/Captions/CaptionLanes/ORYNCaptionLanesPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/Captions/CaptionLaneEdits.h"
#include "Core/Store/Captions/CaptionLanesModel.h"
#include "Core/Store/Captions/TranscriptStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Captions/Transcript/ORYNTranscriptPanel.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::StringLiterals;

namespace {

Clip caption(const QString& id, qint64 start, qint64 duration, qint64 layer, const QString& text)
{
    Clip c = clip(id, start, duration, NLEClipType::title);
    c.layerIndex = layer;
    c.connectionFrame = start;
    c.editDetails().semanticRole = u"caption"_s;
    c.editDetails().titleText = text;
    return c;
}

class CaptionToolPanels : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
    }
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/"_s + name + u"-1x.png"_s, 1.0));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/"_s + name + u"-2x.png"_s, 2.0));
    }
    PanelContext context(const QString& flag)
    {
        return PanelContext{*store,
                            clock,
                            jobs,
                            flag,
                            [this] { ++closed; },
                            [this] {
                                return PanelApplyContext{
                                    *store,
                                    {},
                                    [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                    [this](const QString&) { ++closed; }};
                            },
                            nullptr};
    }
    template <class T>
    QList<T*> visible(QWidget* panel, const QString& name)
    {
        QList<T*> shown;
        for (T* w : panel->findChildren<T*>(name))
            if (w->isVisibleTo(panel))
                shown.append(w);
        return shown;
    }

    QString out;
    FakeScheduler clock;
    JobRegistry jobs;
    std::unique_ptr<EditorStore> store;
    QStringList statuses;
    int closed = 0;
};

TEST_F(CaptionToolPanels, CaptionLanesShowTheTimelinesLanesAndEditThemThroughTheModel)
{
    Timeline t = timeline(u"T"_s, {clip(u"V"_s, 0, 600)},
                          {caption(u"a"_s, 30, 60, 3, u"Welcome to the show"_s),
                           caption(u"b"_s, 120, 60, 3, u"Our guest today is a caption writer"_s),
                           caption(u"c"_s, 30, 60, 4, u"Bienvenidos"_s)});
    t.captionLanes = QList<CaptionLane>{CaptionLane{4, u"Spanish"_s, u"es"_s, CaptionFormat::vtt, true, false}};
    store = makeStore(project({t}));
    const QString srt = m_dir->path() + u"/more.srt"_s;
    {
        QFile f(srt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\n00:00:10,000 --> 00:00:11,000\nImported line\n");
    }
    const QString folder = m_dir->path() + u"/export"_s;
    QDir().mkpath(folder);
    ORYNCaptionLanesPanel panel(
        *store, &jobs, [&](QWidget*) { return srt; }, [&](QWidget*) { return folder; });
    panel.resize(480, 400);
    panel.syncNow();
    render(&panel, u"caption-lanes"_s);

    ASSERT_EQ(visible<QWidget>(&panel, u"laneChip"_s).size(), 2);
    ASSERT_EQ(visible<QWidget>(&panel, u"captionRow"_s).size(), 2);
    EXPECT_EQ(panel.findChild<QLabel*>(u"statusLine"_s)->text(), u"2 captions"_s);
    EXPECT_TRUE(visible<QPushButton>(&panel, u"nudgeForward"_s).isEmpty()) << "only the selected row has them";

    QWidget* first = visible<QWidget>(&panel, u"captionRow"_s).first();
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(100, 10));
    panel.syncNow();
    ASSERT_EQ(visible<QPushButton>(&panel, u"nudgeForward"_s).size(), 1);
    visible<QPushButton>(&panel, u"nudgeForward"_s).first()->click();
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(u"statusLine"_s)->text(), u"Nudged +1 fr"_s);
    EXPECT_EQ(CaptionLaneEdits::entries(*store->currentTimeline(), 3).first().startFrame, 31);
    render(&panel, u"caption-lanes-selected"_s);

    QTest::mouseClick(visible<QWidget>(&panel, u"laneChip"_s).last(), Qt::LeftButton, {}, QPoint(10, 8));
    panel.syncNow();
    EXPECT_EQ(panel.lanesModel().selectedLane(), 4);
    auto* burn = panel.findChild<QCheckBox*>(u"burnInToggle"_s);
    EXPECT_FALSE(burn->isChecked());
    burn->click();
    EXPECT_TRUE(CaptionLaneEdits::lane(*store->currentTimeline(), 4)->burnIn);
    EXPECT_EQ(store->undoStack().last()->name(), u"Caption Lane Settings"_s);

    QSignalSpy imported(&panel.lanesModel(), &CaptionLanesModel::importFinished);
    panel.findChild<QPushButton*>(u"importButton"_s)->click();
    ASSERT_TRUE(imported.wait(600'000));
    panel.syncNow();
    EXPECT_EQ(panel.lanesModel().count(4), 2) << "imported onto the selected lane";

    QSignalSpy exported(&panel.lanesModel(), &CaptionLanesModel::exportFinished);
    panel.findChild<QPushButton*>(u"exportAllButton"_s)->click();
    ASSERT_TRUE(exported.wait(600'000));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST_F(CaptionToolPanels, CaptionLanesShowEachCaptionsWordsNotItsTags)
{
    // Stored texts as the readers keep them: markup, and characters meant as text.
    Timeline t = timeline(u"T"_s, {clip(u"V"_s, 0, 600)},
                          {caption(u"a"_s, 30, 60, 3, u"<i>Welcome</i> to the {\\an8}<b>show</b>"_s),
                           caption(u"b"_s, 120, 60, 3, u"<v Host>&lt;b&gt; is text &amp; so is &#123;\\i1}</v>"_s)});
    store = makeStore(project({t}));
    ORYNCaptionLanesPanel panel(*store, &jobs);
    panel.resize(480, 300);
    panel.syncNow();
    render(&panel, u"caption-lanes-markup"_s);
    QStringList shown;
    for (QWidget* row : visible<QWidget>(&panel, u"captionRow"_s))
        shown.append(row->findChildren<QLabel*>().first()->text());
    EXPECT_EQ(shown, (QStringList{u"Welcome to the show"_s, u"<b> is text & so is {\\i1}"_s}));
}

TEST_F(CaptionToolPanels, CaptionLanesWithoutLanesShowTheEmptyState)
{
    store = makeStore(project({timeline(u"T"_s, {clip(u"V"_s, 0, 60)})}));
    ORYNCaptionLanesPanel panel(*store, &jobs);
    panel.resize(480, 400);
    panel.syncNow();
    render(&panel, u"caption-lanes-empty"_s);
    EXPECT_TRUE(visible<QWidget>(&panel, u"panelEmptyState"_s).size() == 1);
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"addButton"_s)->isEnabled());
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"exportAllButton"_s)->isEnabled());
}

TEST_F(CaptionToolPanels, TranscriptCommitCutsShortensTheProgrammeByTheStruckRanges)
{
    store = makeStore(project({timeline(u"T"_s, {clip(u"A"_s, 0, 150), clip(u"B"_s, 150, 150)})}));
    // At 30 fps: "So um I think, you know, it works like magic".
    const QList<TranscriptWord> words = {
        {u"w1"_s, u"So"_s, 0, 12, 0.9f, {}, false},
        {u"w2"_s, u"um"_s, 15, 30, 0.9f, {}, false},
        {u"w3"_s, u"I"_s, 33, 40, 0.9f, {}, false},
        {u"w4"_s, u"think,"_s, 40, 55, 0.9f, {}, false},
        {u"w5"_s, u"you"_s, 60, 70, 0.9f, {}, false},
        {u"w6"_s, u"know,"_s, 70, 84, 0.9f, {}, false},
        {u"w7"_s, u"it"_s, 90, 96, 0.9f, {}, false},
        {u"w8"_s, u"works"_s, 96, 110, 0.9f, {}, false},
        {u"w9"_s, u"like"_s, 110, 120, 0.9f, {}, false},
        {u"w10"_s, u"magic"_s, 120, 140, 0.9f, {}, false},
        {u"w11"_s, u"Basically"_s, 200, 230, 0.9f, {}, false},
    };
    store->analysis().setTranscriptWords(words);
    const PanelRegistry& registry = LandedFloatingPanels::registry();
    ASSERT_TRUE(registry.hasFactory(u"showTranscriptPanel"_s));
    std::unique_ptr<QWidget> built(registry.build(context(u"showTranscriptPanel"_s)));
    auto* panel = qobject_cast<ORYNTranscriptPanel*>(built.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(420, 520);
    panel->syncNow();
    EXPECT_EQ(panel->transcriptStore().segments().size(), 2) << "reopened without recognising again";
    EXPECT_EQ(panel->findChild<QLabel*>(u"strikeCount"_s)->text(), u"3 strikethroughs"_s);
    EXPECT_EQ(panel->findChild<QLabel*>(u"fillerCount"_s)->text(), u"5 fillers"_s);
    render(panel, u"transcript"_s);

    // A click seeks and strikes nothing.
    QPushButton* magic = nullptr;
    for (QPushButton* chip : panel->findChildren<QPushButton*>(u"wordChip"_s))
        if (chip->text() == u"magic"_s)
            magic = chip;
    ASSERT_NE(magic, nullptr);
    magic->click();
    EXPECT_EQ(store->playheadFrame(), 120);
    panel->transcriptStore().setStruck(u"w9"_s, true);
    panel->syncNow();
    EXPECT_EQ(panel->findChild<QLabel*>(u"strikeCount"_s)->text(), u"4 strikethroughs"_s);

    const qint64 before = store->currentTimeline()->durationFrames;
    panel->findChild<QPushButton*>(u"commitCutsButton"_s)->click();
    const Timeline after = *store->currentTimeline();
    qint64 length = 0;
    for (const Clip& c : after.primaryStoryline)
        length = std::max(length, c.timelineStartFrame + c.durationFrames);
    EXPECT_EQ(length, 300 - 15 - 24 - 10) << "um, you know, like";
    EXPECT_EQ(store->undoStack().last()->name(), u"Transcript Cuts"_s);
    EXPECT_TRUE(statuses.contains(u"Transcript cuts applied."_s));
    EXPECT_GE(closed, 1);
    QStringList kept;
    for (const TranscriptWord& w : store->analysis().transcriptWords())
        kept.append(w.word);
    EXPECT_EQ(kept, (QStringList{u"So"_s, u"I"_s, u"think,"_s, u"it"_s, u"works"_s, u"magic"_s, u"Basically"_s}));
    EXPECT_EQ(store->analysis().transcriptWords().last().startFrame, 200 - 49);
    (void)before;
}

TEST_F(CaptionToolPanels, TranscriptRunsWithProgressAndCancelAndOtherwiseShowsItsEmptyState)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const QString speech = fixtures.make(u"transcript_store_speech_v1.wav"_s, [](const QString& path) {
        return MediaFixtures::run(
            u"flite"_s, {u"-voice"_s, u"slt"_s, u"-t"_s, u"the weather today is very nice and warm"_s, u"-o"_s, path});
    });
    ASSERT_FALSE(speech.isEmpty());
    Project p = project({timeline(u"T"_s, {clip(u"A"_s, 0, 90)})});
    p.timelines[0].primaryStoryline[0].assetId = u"speech"_s;
    MediaAsset asset;
    asset.id = u"speech"_s;
    asset.filePath = speech;
    asset.type = NLEMediaAssetType::audio;
    p.mediaAssets = {asset};
    store = makeStore(p);
    ORYNTranscriptPanel panel(*store, {}, {}, {});
    panel.resize(420, 520);
    panel.syncNow();
    render(&panel, u"transcript-empty"_s);
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"markAllFillersButton"_s)->isVisibleTo(&panel));

    panel.findChild<QPushButton*>(u"transcribeButton"_s)->click();
    panel.syncNow();
    ASSERT_TRUE(panel.transcriptStore().isTranscribing());
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"transcribeButton"_s)->isEnabled());
    render(&panel, u"transcript-running"_s);
    panel.findChild<QWidget*>(u"transcribeProgress"_s)->findChild<QPushButton*>(u"cancelButton"_s)->click();
    panel.syncNow();
    EXPECT_FALSE(panel.transcriptStore().isTranscribing());
    EXPECT_TRUE(panel.findChild<QPushButton*>(u"transcribeButton"_s)->isEnabled());
    EXPECT_TRUE(visible<QWidget>(&panel, u"panelEmptyState"_s).size() == 1);
}

} // namespace
