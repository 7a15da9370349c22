/*
 * Drives the universal search sheet and the folding quick-action button as real widgets and checks
 * which callback or command comes out. The search test puts an index over a small project in a
 * store and gives the sheet callbacks that write activations as tagged strings, so one list shows
 * both the action and its argument. Each test is one running sequence: later expectations rest on
 * the selection, the recorded calls and the counts left by earlier steps.
 */
#include "App/HubFeatures/UI/ORYNQuickActionFAB.h"
#include "App/HubFeatures/UI/ORYNUniversalSearch.h"
#include "App/HubFeatures/UniversalSearchIndex.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "HubRenders.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// The asset, the three clips and the marker all carry "Interview" in their names, so that one word
// gives 1 + 3 + 1 = 5 hits, while their ids still tell which one was activated.
Project searchProject()
{
    Project p;
    MediaAsset asset;
    asset.id = QStringLiteral("a1");
    asset.name = QStringLiteral("Interview A-cam");
    asset.durationFrames = 240;
    p.mediaAssets.append(asset);
    Timeline t;
    t.id = QStringLiteral("t1");
    for (int i = 0; i < 3; ++i) {
        Clip c;
        c.id = QStringLiteral("c%1").arg(i);
        c.name = QStringLiteral("Interview take %1").arg(i);
        c.durationFrames = 48;
        t.primaryStoryline.append(c);
    }
    Marker m;
    m.id = QStringLiteral("m1");
    m.name = QStringLiteral("Interview starts");
    m.frame = 120;
    t.markers.append(m);
    p.timelines.append(t);
    return p;
}

// Keeps activations in the order they happen. The callbacks capture this object's address, so it
// must neither move nor die before the sheet that holds them; the test declares it ahead of the
// sheet for that.
struct Activated {
    QStringList calls;
    UniversalSearchCallbacks callbacks()
    {
        UniversalSearchCallbacks c;
        c.onJumpToFrame = [this](qint64 f) { calls.append(QStringLiteral("frame:%1").arg(f)); };
        c.onSelectClip = [this](const QString& id) { calls.append(QStringLiteral("select:") + id); };
        c.onRunCommand = [this](const QString& cmd) { calls.append(QStringLiteral("run:") + cmd); };
        c.onOpenSettings = [this](SettingsCategory s) { calls.append(QStringLiteral("settings:") + rawValue(s)); };
        // The key is dropped, so the record shows only that a roadmap entry was opened, not which
        // one.
        c.onOpenRoadmap = [this](RoadmapFeatureKey) { calls.append(QStringLiteral("roadmap")); };
        return c;
    }
};

} // namespace

TEST(UniversalSearchViewTest, TypingListsMatchesAndReturnActivatesTheSelectedOne)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    EditorStore store(searchProject(), &defaults);
    store.setSelectedTimelineID(QStringLiteral("t1"));
    UniversalSearchIndex index(store);
    Activated a;
    int dismissed = 0;
    ORYNUniversalSearch sheet(index, a.callbacks(), [&] { ++dismissed; });
    sheet.show();
    EXPECT_EQ(sheet.size(), QSize(680, 460));
    EXPECT_EQ(sheet.emptyText(),
              QStringLiteral("Start typing — search across assets, clips, transcript, markers, settings."));
    test::renderHub(&sheet, QStringLiteral("search-start"));

    QTest::keyClicks(sheet.queryField(), QStringLiteral("zzz"));
    EXPECT_EQ(sheet.emptyText(), QStringLiteral("No matches for \"zzz\"."));
    test::renderHub(&sheet, QStringLiteral("search-no-match"));
    QTest::keyClick(sheet.queryField(), Qt::Key_Return);
    EXPECT_EQ(dismissed, 0); // nothing to activate: the sheet stays

    // Three spaces are a typed query, not an empty field: the message quotes them untrimmed
    // instead of going back to the opening hint.
    sheet.queryField()->setText(QStringLiteral("   "));
    EXPECT_EQ(sheet.emptyText(), QStringLiteral("No matches for \"   \"."));

    sheet.queryField()->setText(QStringLiteral("INTERVIEW"));
    EXPECT_EQ(sheet.resultCount(), 5); // the asset, three clips, the marker
    EXPECT_EQ(sheet.selectedIndex(), 0);
    test::renderHub(&sheet, QStringLiteral("search-results"));

    // The pointer selects the row it enters; Return then activates that one.
    const QRect third = sheet.resultList()->visualRect(sheet.resultList()->model()->index(2, 0));
    // The signal is also emitted by hand below, so the selection does not depend on the synthetic
    // move producing one.
    QTest::mouseMove(sheet.resultList()->viewport(), third.center());
    Q_EMIT sheet.resultList()->entered(sheet.resultList()->model()->index(2, 0));
    EXPECT_EQ(sheet.selectedIndex(), 2);
    QTest::keyClick(sheet.queryField(), Qt::Key_Return);
    EXPECT_EQ(dismissed, 1);
    // Row 0 is the asset and row 1 is c0, so row 2 is c1. Comparing the whole list also proves
    // that the earlier Return without matches called nothing.
    EXPECT_EQ(a.calls, QStringList{QStringLiteral("select:c1")});

    // Any change of the query selects the first result again.
    sheet.queryField()->setText(QStringLiteral("interview a"));
    EXPECT_EQ(sheet.selectedIndex(), 0);
    sheet.activateSelected();
    EXPECT_EQ(a.calls.last(), QStringLiteral("select:a1")); // an asset selects like a clip
    sheet.queryField()->setText(QStringLiteral("starts"));
    sheet.activateSelected();
    EXPECT_EQ(a.calls.last(), QStringLiteral("frame:120"));
    sheet.queryField()->setText(QStringLiteral("quick fix"));
    sheet.activateSelected();
    // The callback gets the command held by the hit, which differs from the text that was typed to
    // find it.
    EXPECT_EQ(a.calls.last(), QStringLiteral("run:fix audio"));
    sheet.queryField()->setText(QStringLiteral("privacy"));
    sheet.activateSelected();
    EXPECT_EQ(a.calls.last(), QStringLiteral("settings:Privacy & Data"));
    // Typing, retyping and activating leave the document alone, so one build has served all the
    // queries above.
    EXPECT_EQ(index.buildCount(), 1);
}

// The button keeps its list of actions between presses, so entries logged while it is folded show
// up only after the main button is pressed again.
TEST(QuickActionTest, TheButtonUnfoldsTheMostUsedActionsAndSendsTheChosenCommand)
{
    ActivityCenter activity;
    QStringList sent;
    QWidget host;
    host.resize(600, 500);
    auto* fab = new ORYNQuickActionFAB(
        activity, [&](const QString& c) { sent.append(c); }, &host);
    host.show();
    EXPECT_FALSE(fab->isExpanded());
    EXPECT_EQ(fab->actions().size(), 6); // nothing counted yet: the starter actions
    EXPECT_EQ(fab->actions().first().useCount, 0);
    test::renderHub(fab, QStringLiteral("quick-folded"));
    fab->mainButton()->click();
    EXPECT_TRUE(fab->isExpanded());
    // An assertion rather than an expectation, since taking the last row of an empty list would be
    // invalid.
    ASSERT_EQ(fab->rows().size(), 6);
    test::renderHub(fab, QStringLiteral("quick-unfolded-starters"));
    fab->rows().last()->click();
    EXPECT_EQ(sent, QStringList{QStringLiteral("__export__")});
    EXPECT_FALSE(fab->isExpanded());

    for (int i = 0; i < 12; ++i)
        activity.log(ActivityEntry::Kind::aiAction, QStringLiteral("Fix audio"), {});
    activity.log(ActivityEntry::Kind::timelineEdit, QStringLiteral("Relayer lanes"), {});
    EXPECT_EQ(fab->actions().size(), 6); // read again only on the next press
    fab->mainButton()->click();
    // Two different titles were logged, 12 times and once, giving two rows with the larger count
    // first. The six starters do not fill up the list once something has been counted.
    ASSERT_EQ(fab->rows().size(), 2);
    EXPECT_EQ(fab->actions().first().useCount, 12);
    test::renderHub(fab, QStringLiteral("quick-unfolded"));
    fab->rows().first()->click();
    // The entry was logged as "Fix audio"; the command goes out in lower case.
    EXPECT_EQ(sent.last(), QStringLiteral("fix audio"));
}
