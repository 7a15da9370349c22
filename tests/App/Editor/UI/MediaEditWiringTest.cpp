// The media edits as the editor window wires them: the relink sheet over the
// window, the clip menu's relink, the browser's rating and templates, and the
// precision editor above the timeline.

#include "../ScriptedFileDialogs.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "Core/Engine/WebHandoff/WebHandoffBundle.h"
#include "Media/Browser/TimelineDropPayload.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/MediaRelinkStore.h"
#include "EditorLayoutTestFixture.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Browser/ORYNBrowserListRow.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"
#include "Views/Editor/Browser/ORYNClipThumbnail.h"
#include "Views/Editor/Browser/ORYNSidebar.h"
#include "Views/Editor/Browser/ORYNSidebarItem.h"
#include "Views/Editor/Browser/ORYNTemplateThumbnail.h"
#include "Views/Editor/Timeline/Panel/ORYNPrecisionEditorPanel.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"
#include "Views/Relink/ORYNMediaRelinkSheet.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace oryn {
namespace {

using Status = MediaRelinkStore::RelinkStatus;

QString rendersDir()
{
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    return out;
}

void save(QWidget* widget, const QString& name)
{
    for (const qreal dpr : {1.0, 2.0}) {
        const QString path = rendersDir() + QStringLiteral("/%1@%2x.png").arg(name).arg(int(dpr));
        EXPECT_TRUE(WidgetSnapshot::savePng(widget, path, dpr)) << path.toStdString();
    }
}

class MediaEditWiringTest : public test::EditorLayoutTest {
protected:
    test::ScriptedFileDialogs dialogs;
    QList<std::optional<QString>> chooserAnswers;

    void openHarbour()
    {
        openWindow(mediaProject(6), QSize(1200, 760));
        ASSERT_TRUE(waitForOpen());
        session->setFileDialogs(&dialogs);
    }

    QString package() const { return session->projectFilePath(); }

    /// Announces the files of a hand-off bundle and answers the store's file panels from `chooserAnswers`.
    void announce(const QList<std::tuple<QString, QString, qint64, double>>& files)
    {
        WebHandoffBundle bundle;
        bundle.schemaVersion = WebHandoffBundle::kSchemaVersion;
        bundle.mediaRelinkRequired = true;
        for (const auto& [id, name, size, seconds] : files)
            bundle.bundle.assets.append({id, name, size, seconds, std::nullopt});
        MediaRelinkStore& relink = session->relinkStore();
        relink.populateFromHandoff(bundle, package());
        relink.setChooser([this](const RelinkChooserRequest&) -> std::optional<QString> {
            return chooserAnswers.isEmpty() ? std::nullopt : chooserAnswers.takeFirst();
        });
        QCoreApplication::processEvents();
        window->syncNow();
    }

    ORYNMediaRelinkSheet* sheet() const { return window->findChild<ORYNMediaRelinkSheet*>(); }

    /// A generated file moved into another folder under another name.
    QString movedFile(const QString& name)
    {
        QDir().mkpath(dir->filePath(QStringLiteral("Moved Footage")));
        const QString target = dir->filePath(QStringLiteral("Moved Footage/") + name);
        QFile::copy(fixtures.colourToneMp4(QStringLiteral("orange"), 550, 3), target);
        return target;
    }
};

TEST_F(MediaEditWiringTest, TheRelinkSheetLocatesAMovedFileAndCopiesItOnApply)
{
    openHarbour();
    announce({{"w1", "harbour-wide.mp4", 3'500'000, 61.0}, {"w2", "interview.mov", 1'048'576'000, 59.9}});
    ORYNMediaRelinkSheet* shown = sheet();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->countLabel()->text(), QStringLiteral("2 of 2 files not yet located"));
    EXPECT_FALSE(shown->applyButton()->isEnabled());
    EXPECT_FALSE(shown->rowFor(QStringLiteral("w1"))->findChild<QLabel*>(QStringLiteral("locatedName")));
    EXPECT_TRUE(shown->rowFor(QStringLiteral("w1"))->findChild<QWidget*>(QStringLiteral("rowDivider")));
    EXPECT_FALSE(shown->rowFor(QStringLiteral("w2"))->findChild<QWidget*>(QStringLiteral("rowDivider")));
    save(window.get(), QStringLiteral("relink-sheet-unlocated"));

    const QString moved = movedFile(QStringLiteral("Harbour Wide (copy).mp4"));
    chooserAnswers = {moved};
    auto* locate = shown->rowFor(QStringLiteral("w1"))->findChild<QPushButton*>(QStringLiteral("locateButton"));
    ASSERT_TRUE(locate);
    EXPECT_EQ(locate->text(), QStringLiteral("Locate"));
    locate->click();
    shown->flush();
    EXPECT_EQ(shown->countLabel()->text(), QStringLiteral("1 of 2 files not yet located"));
    EXPECT_TRUE(shown->applyButton()->isEnabled());
    QWidget* row = shown->rowFor(QStringLiteral("w1"));
    // The rebuilt rows are on show and the list is as tall as they are.
    EXPECT_TRUE(row->isVisibleTo(shown));
    EXPECT_EQ(shown->entryList()->height(), shown->entryList()->widget()->sizeHint().height());
    EXPECT_GT(shown->entryList()->height(), row->sizeHint().height() + 20);
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("webName"))->text(), QStringLiteral("harbour-wide.mp4"));
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("locatedName"))->text(),
              QStringLiteral("Harbour Wide (copy).mp4"));
    EXPECT_EQ(row->findChild<QPushButton*>(QStringLiteral("locateButton"))->text(), QStringLiteral("Relink"));
    save(window.get(), QStringLiteral("relink-sheet-one-located"));

    // "Relink" opens the same panel; cancelling keeps the earlier location.
    row->findChild<QPushButton*>(QStringLiteral("locateButton"))->click();
    shown->flush();
    EXPECT_EQ(session->relinkStore().entries().first().resolvedURL, moved);

    shown->applyButton()->click();
    QCoreApplication::processEvents();
    const QString copied = package() + QStringLiteral("/media/harbour-wide.mp4");
    ASSERT_TRUE(QFileInfo(copied).isFile());
    EXPECT_EQ(QFileInfo(copied).size(), QFileInfo(moved).size());
    EXPECT_FALSE(QFileInfo::exists(package() + QStringLiteral("/media/interview.mov")));
    EXPECT_FALSE(session->relinkStore().isPresented());
    EXPECT_EQ(session->relinkStore().status(), Status::partiallyResolved);
    EXPECT_FALSE(sheet());
}

TEST_F(MediaEditWiringTest, SkipClosesTheSheetCopiesNothingAndLeavesTheStatusSkipped)
{
    openHarbour();
    announce({{"w1", "harbour-wide.mp4", 0, 3600}, {"w2", "b-roll.mov", 10, 1}});
    ASSERT_TRUE(sheet());
    chooserAnswers = {movedFile(QStringLiteral("wide.mp4"))};
    sheet()->rowFor(QStringLiteral("w1"))->findChild<QPushButton*>(QStringLiteral("locateButton"))->click();
    sheet()->skipButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(session->relinkStore().status(), Status::skipped);
    EXPECT_FALSE(session->relinkStore().isPresented());
    EXPECT_FALSE(sheet());
    EXPECT_FALSE(QFileInfo::exists(package() + QStringLiteral("/media")));
}

TEST_F(MediaEditWiringTest, TheSheetsTextsFollowTheirRules)
{
    const auto& S = ORYNMediaRelinkSheet::countLine;
    EXPECT_EQ(S(1, 1), QStringLiteral("1 of 1 file not yet located"));
    EXPECT_EQ(S(0, 1), QStringLiteral("0 of 1 file not yet located"));
    EXPECT_EQ(S(2, 3), QStringLiteral("2 of 3 files not yet located"));
    struct Duration {
        double seconds;
        const char* text;
    } durations[] = {{59.9, "0:59"}, {61, "1:01"}, {3600, "60:00"}, {0, "0:00"}};
    for (const Duration& d : durations)
        EXPECT_EQ(ORYNMediaRelinkSheet::formattedDuration(d.seconds), QLatin1String(d.text)) << d.seconds;
    struct Size {
        qint64 bytes;
        const char* text;
    } sizes[] = {{0, "0 MB"}, {qint64(999.7 * 1048576), "1000 MB"}, {1'048'576'000, "1.0 GB"}};
    for (const Size& s : sizes)
        EXPECT_EQ(ORYNMediaRelinkSheet::formattedSize(s.bytes), QLatin1String(s.text)) << s.bytes;
}

TEST_F(MediaEditWiringTest, ManyFilesScrollInsideTheListWhileHeaderAndFooterStay)
{
    openHarbour();
    QList<std::tuple<QString, QString, qint64, double>> files;
    for (int i = 0; i < 12; ++i)
        files.append({QStringLiteral("w%1").arg(i), QStringLiteral("shot-%1.mov").arg(i), 1'000'000, 10});
    announce(files);
    ASSERT_TRUE(sheet());
    EXPECT_EQ(sheet()->entryList()->height(), ORYNMediaRelinkSheet::kListMaxHeight);
    EXPECT_GT(sheet()->entryList()->widget()->height(), ORYNMediaRelinkSheet::kListMaxHeight);
    EXPECT_TRUE(sheet()->applyButton()->isVisibleTo(sheet()));
    save(window.get(), QStringLiteral("relink-sheet-many"));
}

TEST_F(MediaEditWiringTest, LocateAllFindsTheFilesOfAFolderIgnoringCase)
{
    openHarbour();
    announce({{"w1", "harbour-wide.mp4", 0, 3}, {"w2", "b-roll.mov", 10, 1}});
    const QString found = movedFile(QStringLiteral("HARBOUR-WIDE.MP4"));
    chooserAnswers = {QFileInfo(found).absolutePath()};
    sheet()->locateAllButton()->click();
    sheet()->flush();
    EXPECT_EQ(session->relinkStore().entries().first().resolvedURL, found);
    EXPECT_FALSE(session->relinkStore().entries().last().resolvedURL);
    EXPECT_EQ(sheet()->countLabel()->text(), QStringLiteral("1 of 2 files not yet located"));
    EXPECT_TRUE(sheet()->applyButton()->isEnabled());
}

TEST_F(MediaEditWiringTest, ABundleWithEveryFileLocatedNeverShowsTheSheet)
{
    openHarbour();
    announce({});
    EXPECT_FALSE(sheet());
}

TEST_F(MediaEditWiringTest, TheClipMenuRelinksAMovedFileAndDropsTheStaleProxy)
{
    openHarbour();
    session->store().updateAssetProxyPath(QStringLiteral("asset0"), dir->filePath(QStringLiteral("old_proxy.mov")));
    const QString moved = movedFile(QStringLiteral("Interview A.mp4"));
    dialogs.openAnswers = {{moved}};
    TimelineCanvasView* canvas = window->timelineZone()->canvas();
    ASSERT_TRUE(
        canvas->handlers().canHandleContextAction(ClipContextAction::plain(ClipContextAction::Kind::relinkMedia)));
    canvas->handlers().clipContextAction(QStringLiteral("clip0"),
                                         ClipContextAction::plain(ClipContextAction::Kind::relinkMedia));
    const MediaAsset asset = session->store().mediaAssets().first();
    EXPECT_EQ(asset.filePath, moved);
    EXPECT_FALSE(asset.proxyFilePath);
    EXPECT_EQ(dialogs.openRequests.last().title, QStringLiteral("Relink Media: Interview A"));
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("\"Interview A\" relinked successfully."));
}

// "Show in File Manager" shows only a file that is there; match frame needs no clip.
TEST_F(MediaEditWiringTest, TheClipMenuRevealsOnlyAFileThatIsThereAndMatchesFrames)
{
    openHarbour();
    TimelineCanvasView* canvas = window->timelineZone()->canvas();
    using K = ClipContextAction::Kind;
    for (K kind : {K::revealInFinder, K::matchFrame})
        EXPECT_TRUE(canvas->handlers().canHandleContextAction(ClipContextAction::plain(kind)));
    const QString file = session->store().mediaAssets().first().filePath;
    ASSERT_TRUE(QFileInfo(file).isFile());
    canvas->handlers().clipContextAction(QStringLiteral("clip0"), ClipContextAction::plain(K::revealInFinder));
    EXPECT_EQ(revealed, QStringList{QFileInfo(file).absoluteFilePath()});

    // A file that has gone, a folder in its place and an id naming no clip reveal nothing.
    const auto pointAt = [&](const QString& path) {
        session->store().commitProjectChange([&](Project& p) { p.mediaAssets[0].filePath = path; });
    };
    for (const QString& path :
         {dir->filePath(QStringLiteral("gone.mp4")), dir->path(), QStringLiteral("relative.mp4")}) {
        pointAt(path);
        canvas->handlers().clipContextAction(QStringLiteral("clip0"), ClipContextAction::plain(K::revealInFinder));
        EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("No source file associated with this clip."))
            << path.toStdString();
    }
    canvas->handlers().clipContextAction(QStringLiteral("nothing"), ClipContextAction::plain(K::revealInFinder));
    EXPECT_EQ(revealed.size(), 1);

    session->updateWindowState([](EditorWindowState& w) { w.selectedBrowserAssetID.clear(); });
    session->store().seek(0);
    canvas->handlers().clipContextAction(QStringLiteral("clip1"), ClipContextAction::plain(K::matchFrame));
    const std::optional<Clip> atStart = session->store().currentTimeline()->primaryStoryline.first();
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Match frame: ") + atStart->name);
    EXPECT_EQ(session->windowState().selectedBrowserAssetID, atStart->assetId.value_or(QString()));
}

TEST_F(MediaEditWiringTest, TheBrowsersFavouriteToggleAndTemplateTilesReachTheirHandlers)
{
    openHarbour();
    auto* browser = window->findChild<ORYNBrowserPanel*>();
    ASSERT_TRUE(browser);
    browser->flush();
    auto* tile = qobject_cast<ORYNClipThumbnail*>(browser->itemWidget(QStringLiteral("asset1")));
    ASSERT_TRUE(tile);
    ASSERT_TRUE(tile->properties().onToggleFavorite);
    tile->properties().onToggleFavorite();
    EXPECT_EQ(session->store().mediaAssets().at(1).assetRating, AssetRangeRating::favorite);
    EXPECT_TRUE(session->windowState().favoriteIDs.contains(QStringLiteral("asset1")));
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Marked Favorite"));

    // The list rows carry the rating menu and the keyword entry.
    session->updateWindowState([](EditorWindowState& w) { w.browserViewMode = ORYNBrowserViewMode::list; });
    browser->flush();
    auto* row = qobject_cast<ORYNBrowserListRow*>(browser->itemWidget(QStringLiteral("asset2")));
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->properties().onRatingChange && row->properties().onKeywordAdd);
    row->properties().onRatingChange(AssetRangeRating::rejected);
    EXPECT_EQ(session->store().mediaAssets().at(2).assetRating, AssetRangeRating::rejected);
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Rejected"));
    row->properties().onKeywordAdd(QStringLiteral("  harbour\t"));
    EXPECT_EQ(session->store().mediaAssets().at(2).assetKeywords, QStringList{QStringLiteral("harbour")});
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Keyword added: harbour"));

    session->updateWindowState([](EditorWindowState& w) { w.sidebarSection = ORYNSidebarSection::titles; });
    browser->flush();
    ASSERT_FALSE(browser->displayTemplates().isEmpty());
    const ORYNBrowserTemplate first = browser->displayTemplates().first();
    QWidget* templateTile = browser->itemWidget(first.dragID());
    ASSERT_TRUE(templateTile);
    const qsizetype steps = session->store().undoStack().size();
    QTest::mouseDClick(templateTile, Qt::LeftButton, {}, templateTile->rect().center());
    EXPECT_EQ(session->store().undoStack().size(), steps + 1);
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Added %1.").arg(first.name));
}

TEST_F(MediaEditWiringTest, ATemplateDroppedOnTheTimelineIsAdded)
{
    openHarbour();
    session->store().seek(40);
    const auto payload =
        TimelineDropPayload::decode(QStringLiteral("template:title:Lower Third"), [](const QString&) { return false; });
    ASSERT_TRUE(payload);
    window->timelineZone()->canvas()->handlers().itemDrop(*payload, 40);
    const Timeline t = *session->store().currentTimeline();
    ASSERT_EQ(t.connectedClips.size(), 1);
    EXPECT_EQ(t.connectedClips.first().type, NLEClipType::title);
    EXPECT_EQ(t.connectedClips.first().timelineStartFrame, 40);
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Added Lower Third."));
}

TEST_F(MediaEditWiringTest, TheSidebarsInsertButtonsInsertAtThePlayhead)
{
    openHarbour();
    auto* sidebar = window->findChild<ORYNSidebar*>();
    ASSERT_TRUE(sidebar);
    struct Case {
        ORYNSidebarSection section;
        QString item;
        QString undoName;
        QString message;
    } cases[] = {
        {ORYNSidebarSection::titles, "Lower Third", "Insert Lower Third", "Lower Third inserted at playhead."},
        {ORYNSidebarSection::generators, "Checkerboard", "Insert Checkerboard", "Checkerboard inserted at playhead."},
        {ORYNSidebarSection::transitions, "Cross Dissolve", "Insert Transition: Cross Dissolve",
         "Cross Dissolve transition applied."},
    };
    session->store().seek(70);
    for (const Case& c : cases) {
        sidebar->selectSection(c.section);
        sidebar->flush();
        QCoreApplication::processEvents(); // the new rows show on the next turn
        ORYNSidebarItem* item = nullptr;
        for (auto* candidate : sidebar->findChildren<ORYNSidebarItem*>())
            if (candidate->name() == c.item && candidate->isVisibleTo(sidebar))
                item = candidate;
        ASSERT_TRUE(item) << c.item.toStdString();
        ASSERT_TRUE(item->hasInsert());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(item, &enter);
        QTest::mouseClick(item, Qt::LeftButton, {}, item->insertRect().center().toPoint());
        EXPECT_EQ(session->store().undoStack().last()->name(), c.undoName);
        EXPECT_EQ(session->workspaceStatus()->message, c.message);
    }
}

TEST_F(MediaEditWiringTest, ThePrecisionEditorOpensAboveTheTimelineAndRolls)
{
    openHarbour();
    EXPECT_TRUE(QTest::qWaitFor([&] { return session->thumbnailCache().cache().size() == 4; }, kWaitMs));
    EditorTimelineZone* zone = window->timelineZone();
    ASSERT_TRUE(zone->precisionEditor());
    EXPECT_TRUE(zone->precisionEditor()->isHidden());
    const int height = zone->height();
    TimelineCanvasView* canvas = zone->canvas();
    canvas->handlers().clipContextAction(QStringLiteral("clip1"),
                                         ClipContextAction::plain(ClipContextAction::Kind::openPrecisionEditor));
    ASSERT_TRUE(session->windowState().showPrecisionEditor);
    auto* panel = qobject_cast<ORYNPrecisionEditorPanel*>(zone->precisionEditor());
    ASSERT_TRUE(panel);
    // Views follow once per event-loop turn, and a busy turn hands the rest on.
    const qint64 cut = session->windowState().precisionEditorEditFrame;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return panel->isVisible() && zone->height() > height && panel->editFrame() == cut; }, kWaitMs));
    save(window.get(), QStringLiteral("precision-editor-in-window"));

    QTest::keyClick(panel, Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(session->windowState().precisionEditorEditFrame, cut + 1);
    EXPECT_EQ(session->store().undoStack().last()->name(), QStringLiteral("Roll Trim"));
    panel->closeButton()->click();
    window->syncNow();
    QCoreApplication::processEvents();
    EXPECT_FALSE(session->windowState().showPrecisionEditor);
    EXPECT_TRUE(QTest::qWaitFor([&] { return zone->height() == height; }, kWaitMs));
}

} // namespace
} // namespace oryn
