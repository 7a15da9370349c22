#include "Core/Store/StoreFixtures.h"

#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/TimelineIndex/IndexedVersion.h"
#include "Core/Store/TimelineViewState.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynDesktopLook.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Timeline/Index/ORYNIndexRoleRow.h"
#include "Views/Editor/Timeline/Index/ORYNTimelineIndexPanel.h"
#include "Views/Editor/Timeline/Index/TimelineIndexListModel.h"
#include "Views/Editor/Timeline/Index/TimelineIndexRowDelegate.h"

#include <QDir>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <atomic>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using Tab = ORYNTimelineContentTab;

Clip roled(Clip c, const QString& role)
{
    c.editDetails().semanticRole = role;
    return c;
}

Project demo()
{
    Clip a = roled(clip(u"Interview wide"_s, 0, 180), u"dialogue"_s);
    Clip b = clip(u"Street b-roll"_s, 180, 150);
    b.editDetails().aiGenerated = true;
    Clip c = roled(clip(u"Harbour"_s, 330, 120), u"broll"_s);
    c.locked = true;
    Clip title = clip(u"Lower third"_s, 450, 120, NLEClipType::title);
    Clip subs = roled(connected(u"Subtitles EN"_s, 40, 300, u"Interview wide"_s), u"Caption"_s);
    Clip music = roled(clip(u"Score"_s, 0, 570, NLEClipType::audio), u"music"_s);
    music.layerIndex = -1;
    music.parentClipId = u"Interview wide"_s;
    Timeline t = timeline(u"Main"_s, {a, b, c, title}, {subs, music});
    QList<std::tuple<qint64, QString, MarkerKind>> marks = {{90, u"Chapter one"_s, MarkerKind::chapter},
                                                            {330, u"Fix colour"_s, MarkerKind::todoIncomplete},
                                                            {520, u"Approved"_s, MarkerKind::todoCompleted}};
    for (const auto& [frame, name, kind] : marks) {
        Marker m;
        m.id = name;
        m.frame = frame;
        m.name = name;
        m.color = u"yellow"_s;
        m.kind = kind;
        t.markers.append(m);
    }
    return project({t});
}

QList<TranscriptWord> words()
{
    QList<TranscriptWord> out;
    const QStringList text = {u"Welcome"_s, u"to"_s, u"the"_s, u"harbour"_s, u"tour"_s};
    for (qsizetype i = 0; i < text.size(); ++i) {
        TranscriptWord w;
        w.id = QString::number(i);
        w.word = text[i];
        w.startFrame = i * 15;
        w.endFrame = i * 15 + 15;
        w.needsReview = i == 3;
        out.append(w);
    }
    return out;
}

class TimelineIndexPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynDesktopLook::install();
        OrynSymbols::installTheme();
        dir = buildDir() + u"/ui-gallery/timeline-index"_s;
        QDir().mkpath(dir);
    }
    void TearDown() override
    {
        panel.reset();
        store.reset();
        StoreTest::TearDown();
    }
    void open(std::optional<Project> p, TimelineIndexVersions::Loader loader = {})
    {
        store = makeStore(std::move(p));
        TimelineIndexCallbacks c;
        c.onClipTap = [this](const QString& id) { taps.append(u"clip:"_s + id); };
        c.onMarkerTap = [this](const QString& id) { taps.append(u"marker:"_s + id); };
        c.onUndo = [this] { store->undo(); };
        c.onHiddenRolesChange = [this](QSet<QString> roles) { store->viewState().setHiddenRoles(std::move(roles)); };
        c.onRoleVolumeChange = [this](const QString& role, double v) { levels.append({role, v}); };
        c.onSeekToFrame = [this](qint64 f) { store->seek(f); };
        c.onRestoreVersion = [this](const Timeline& t) { taps.append(u"restore:"_s + t.id); };
        panel = std::make_unique<ORYNTimelineIndexPanel>(*store, std::move(c), std::move(loader));
        panel->setFixedSize(230, 420);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    void show(Tab tab)
    {
        panel->setSelectedTab(tab);
        panel->syncNow();
        QCoreApplication::processEvents();
    }
    void save(const QString& name)
    {
        QCoreApplication::processEvents();
        for (const qreal dpr : {1.0, 2.0})
            ASSERT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + u'/' + name + u"-%1x.png"_s.arg(dpr), dpr,
                                                ZODColor::bgPanel()));
    }
    /// Clicks row `row` of the tab's list at `x` (from the left; negative from the right).
    void clickRow(Tab tab, int row, int x = 40)
    {
        QListView* view = panel->list(tab);
        const QRect r = view->visualRect(panel->rows(tab)->index(row));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(x >= 0 ? r.left() + x : r.right() + x, r.center().y()));
    }

    QString dir;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNTimelineIndexPanel> panel;
    QStringList taps;
    QList<std::pair<QString, double>> levels;
};

TEST_F(TimelineIndexPanel, RendersEveryTabEmptyAndFilled)
{
    open(std::nullopt);
    for (const Tab tab : allCases<Tab>()) {
        show(tab);
        save(u"empty-"_s + rawValue(tab).toLower());
    }
    panel.reset();
    store.reset();

    Timeline before = demo().timelines[0];
    open(demo(), [](const QString&) {
        QList<IndexedVersion> v;
        Timeline t;
        t.id = u"saved"_s;
        t.primaryStoryline.append(clip(u"a"_s, 0, 10));
        v.append({u"/versions/one.json"_s, u"Before notes"_s, QDateTime::currentDateTime().addSecs(-300), t});
        v.append({u"/versions/two.json"_s, u"Rough cut"_s, QDateTime::currentDateTime().addDays(-3), t});
        return v;
    });
    Timeline after = before;
    after.primaryStoryline[1].name = u"Street b-roll 2"_s;
    store->execute(snapshot(u"Rename Clip"_s, before, after));
    store->execute(snapshot(u"Trim Clip"_s, after, before));
    store->undo();
    store->analysis().setTranscriptWords(words());
    store->setSelectedClipIDs({u"Street b-roll"_s});
    store->seek(200);
    store->viewState().setHiddenRoles({u"broll"_s});
    store->viewState().setAudioRoleVolumes({{u"music"_s, 0.456}});
    for (const Tab tab : allCases<Tab>()) {
        show(tab);
        if (tab == Tab::versions) {
            QSignalSpy done(&panel->versions(), &TimelineIndexVersions::changed);
            while (panel->versions().isLoading())
                ASSERT_TRUE(done.wait(600'000));
            panel->syncNow();
        }
        if (tab == Tab::roles)
            panel->roleRows()[2]->setExpanded(true);
        save(u"filled-"_s + rawValue(tab).toLower());
    }
    EXPECT_EQ(panel->rows(Tab::versions)->rows().size(), 2);
    EXPECT_EQ(panel->roleRows()[2]->row().volume, 0.456);
}

TEST_F(TimelineIndexPanel, ClicksHandBackIdsFramesAndUndoCounts)
{
    open(demo());
    Timeline t = demo().timelines[0];
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s}) {
        Timeline next = t;
        next.primaryStoryline[0].name = name;
        store->execute(snapshot(name, t, next));
        t = next;
    }
    show(Tab::clips);
    // The playhead moving marks the row it enters, and only that.
    store->seek(200);
    panel->syncNow();
    EXPECT_FALSE(panel->rows(Tab::clips)->rows()[0].atPlayhead);
    EXPECT_EQ(panel->rows(Tab::clips)->rows()[3].title, u"Street b-roll");
    EXPECT_TRUE(panel->rows(Tab::clips)->rows()[3].atPlayhead);
    store->seek(10);
    panel->syncNow();
    EXPECT_TRUE(panel->rows(Tab::clips)->rows()[0].atPlayhead);
    EXPECT_FALSE(panel->rows(Tab::clips)->rows()[3].atPlayhead);
    clickRow(Tab::clips, 1);
    const auto& rows = panel->rows(Tab::clips)->rows();
    const qsizetype firstMarker =
        std::find_if(rows.begin(), rows.end(),
                     [](const TimelineIndexRow& r) { return r.kind == TimelineIndexRow::Kind::marker; })
        - rows.begin();
    clickRow(Tab::clips, int(firstMarker));
    EXPECT_EQ(taps, (QStringList{u"clip:Score"_s, u"marker:Chapter one"_s}));

    // The filter is literal, so a long text just finds no clip; the markers stay.
    panel->clipSearchField()->setText(QString(10000, u'('));
    EXPECT_EQ(panel->rows(Tab::clips)->rows()[0].kind, TimelineIndexRow::Kind::divider);
    EXPECT_FALSE(panel->emptyMessage(Tab::clips)->isVisible());
    panel->clipSearchField()->setText(u"HARB"_s);
    EXPECT_EQ(panel->rows(Tab::clips)->rows()[0].title, u"Harbour");

    show(Tab::captions);
    taps.clear();
    clickRow(Tab::captions, 0, 40); // the row itself does nothing
    clickRow(Tab::captions, 0, -18); // its jump arrow
    EXPECT_EQ(taps, (QStringList{u"clip:Subtitles EN"_s}));

    show(Tab::history);
    // Rows: HISTORY, C, B, A. The row of B undoes C and B.
    clickRow(Tab::history, 2);
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->redoStack().size(), 2);

    store->analysis().setTranscriptWords(words());
    show(Tab::transcript);
    panel->transcriptSearchField()->setText(u"  TOUR "_s);
    ASSERT_EQ(panel->rows(Tab::transcript)->rows().size(), 1);
    clickRow(Tab::transcript, 0);
    EXPECT_EQ(store->playheadFrame(), 60);
    panel->transcriptSearchField()->setText(u"zebra"_s);
    EXPECT_EQ(panel->emptyMessage(Tab::transcript)->text(), u"No words matching \"zebra\"");

    // Hiding forgets the search texts.
    panel->hide();
    EXPECT_TRUE(panel->clipSearchField()->text().isEmpty());
    EXPECT_TRUE(panel->transcriptSearchField()->text().isEmpty());
}

TEST_F(TimelineIndexPanel, RoleRowsHideAndReportLevels)
{
    open(demo());
    show(Tab::roles);
    ASSERT_EQ(panel->roleRows().size(), 6);
    ORYNIndexRoleRow* broll = panel->roleRows()[1];
    QTest::mouseClick(broll->hideButton(), Qt::LeftButton);
    panel->syncNow();
    EXPECT_EQ(store->viewState().hiddenRoles(), (QSet<QString>{u"broll"_s}));
    EXPECT_EQ(broll->hideButton()->toolTip(), u"Show Broll");
    QTest::mouseClick(broll->hideButton(), Qt::LeftButton);
    panel->syncNow();
    EXPECT_TRUE(store->viewState().hiddenRoles().isEmpty());

    ORYNIndexRoleRow* music = panel->roleRows()[2];
    music->setExpanded(true);
    QTest::mouseClick(music->muteButton(), Qt::LeftButton);
    EXPECT_EQ(levels, (QList<std::pair<QString, double>>{{u"music"_s, 0.0}}));
    EXPECT_EQ(music->muteButton()->text(), u"Unmute");
    QTest::mouseClick(music->muteButton(), Qt::LeftButton);
    EXPECT_EQ(levels.last(), (std::pair<QString, double>{u"music"_s, 1.0}));
    // A role without clips cannot be expanded.
    ORYNIndexRoleRow* sfx = panel->roleRows()[3];
    sfx->setExpanded(true);
    EXPECT_FALSE(sfx->isExpanded());
}

TEST_F(TimelineIndexPanel, VersionsLoadEachTimeTheTabIsChosenAndSayLoadingMeanwhile)
{
    auto loads = std::make_shared<std::atomic<int>>(0);
    open(demo(), [loads](const QString& projectID) {
        ++*loads;
        QList<IndexedVersion> v;
        v.append({u"/versions/a.json"_s, projectID, QDateTime::currentDateTime(), Timeline{}});
        return v;
    });
    const auto waitLoaded = [this] {
        QSignalSpy done(&panel->versions(), &TimelineIndexVersions::changed);
        while (panel->versions().isLoading())
            ASSERT_TRUE(done.wait(600'000));
        panel->syncNow();
    };
    panel->setSelectedTab(Tab::versions);
    panel->syncNow();
    EXPECT_TRUE(panel->versions().isLoading());
    EXPECT_TRUE(panel->emptyMessage(Tab::versions)->isVisible());
    EXPECT_EQ(panel->emptyMessage(Tab::versions)->text(), u"Loading\u2026");
    waitLoaded();
    EXPECT_EQ(*loads, 1);
    EXPECT_FALSE(panel->emptyMessage(Tab::versions)->isVisible());
    ASSERT_EQ(panel->rows(Tab::versions)->rows().size(), 1);
    EXPECT_EQ(panel->rows(Tab::versions)->rows()[0].title, u"PROJECT-1");
    show(Tab::history);
    show(Tab::versions);
    waitLoaded();
    EXPECT_EQ(*loads, 2);
    // Restore hands back exactly that version's timeline.
    const QListView* view = panel->list(Tab::versions);
    const QRect r = view->visualRect(panel->rows(Tab::versions)->index(0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 20, r.center().y()));
    EXPECT_EQ(taps, (QStringList{u"restore:"_s}));
    // Hidden, the index forgets its versions.
    panel->hide();
    EXPECT_TRUE(panel->versions().versions().isEmpty());
}

// A hidden index makes no rows for the edits it misses, and lists the timeline as
// it is by then once it is shown again.
TEST_F(TimelineIndexPanel, AHiddenIndexCatchesUpWhenShown)
{
    open(demo());
    show(Tab::clips);
    const QString firstTitle = panel->rows(Tab::clips)->rows()[0].title;
    panel->hide();
    Timeline before = demo().timelines[0];
    Timeline after = before;
    after.primaryStoryline[0].name = u"Renamed while hidden"_s;
    store->execute(snapshot(u"Rename Clip"_s, before, after));
    panel->syncNow();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->rows(Tab::clips)->rows()[0].title, firstTitle) << "no rows are made while hidden";
    panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    EXPECT_EQ(panel->rows(Tab::clips)->rows()[0].title, u"Renamed while hidden"_s);
}

// An index builds a tab's page only when that tab is first shown: opened on one
// tab it holds that tab's list alone, another tab comes when chosen, and coming
// back to a tab builds it no second time. Built late, a tab still lists what an
// index built at once would.
TEST_F(TimelineIndexPanel, ATabIsBuiltWhenFirstShown)
{
    open(demo());
    const auto lists = [this] { return panel->findChildren<QListView*>().size(); };
    show(Tab::clips);
    EXPECT_EQ(lists(), 1);
    EXPECT_EQ(panel->findChildren<QLineEdit*>().size(), 1) << "only the Clips tab's search field";
    show(Tab::markers);
    EXPECT_EQ(lists(), 2);
    ASSERT_EQ(panel->rows(Tab::markers)->rows().size(), 3);
    show(Tab::clips);
    EXPECT_EQ(lists(), 2);
    EXPECT_EQ(panel->rows(Tab::clips)->rows()[0].title, u"Interview wide");
    for (const auto& c : EnumTraits<Tab>::cases)
        show(c.value);
    EXPECT_EQ(lists(), 7) << "every tab but Roles is a list";
}

} // namespace
} // namespace oryn::test
