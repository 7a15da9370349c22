#include "Core/Store/ClipMetadata/ClipInfoStore.h"
#include "Core/Store/ClipMetadata/ClipRatingBrowserModel.h"
#include "Core/Store/ClipMetadata/ClipTaggingStore.h"
#include "Core/Store/ClipMetadata/IndexPanelStore.h"
#include "Core/Store/ClipMetadata/KeywordEditorStore.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Panels/Organization/BatchRename/ORYNBatchRenameSheet.h"
#include "Views/Panels/Organization/ClipInfo/ORYNClipInfoPanel.h"
#include "Views/Panels/Organization/ClipMetadataPanelFixture.h"
#include "Views/Panels/Organization/ClipRating/ORYNClipRatingBrowser.h"
#include "Views/Panels/Organization/ClipTagging/ORYNClipTaggingPanel.h"
#include "Views/Panels/Organization/IndexPanel/ORYNIndexPanel.h"
#include "Views/Panels/Organization/KeywordEditor/ORYNKeywordEditorPanel.h"
#include "support/MediaFixtures.h"

#include <QCheckBox>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

class ClipMetadataPanels : public ClipMetadataPanelTest { };

TEST_F(ClipMetadataPanels, TaggingPanelListsAssetsAndTheSelectedAssetsChips)
{
    const QString sky = MediaFixtures(fixtureCacheDir()).colourToneMp4(QStringLiteral("0x3070E0"), 440, 2);
    store->updateProject([&](Project& p) { p.mediaAssets[0].filePath = sky; });
    auto tags = std::make_unique<ClipTaggingStore>(package, &jobs);
    tags->analyze(store->mediaAssets());
    EXPECT_TRUE(tags->isAnalyzing());
    {
        ORYNClipTaggingPanel analysing(*store, std::make_unique<ClipTaggingStore>(QString(), &jobs));
        analysing.tagStore().analyze(store->mediaAssets());
        analysing.syncNow();
        EXPECT_FALSE(child<QPushButton>(&analysing, "aiTagAll")->isEnabled());
        renderToGallery(&analysing, QStringLiteral("clip-tagging-analysing"));
        analysing.tagStore().cancelAnalysis();
    }
    while (tags->isAnalyzing()) {
        QEventLoop loop;
        QObject::connect(tags.get(), &ClipTaggingStore::changed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    tags->addTag(QStringLiteral("M1"), QStringLiteral("Speaker"), ClipTagCategory::person);
    tags->addTag(QStringLiteral("M1"), QStringLiteral("Studio"), ClipTagCategory::scene);
    tags->addTag(QStringLiteral("M1"), QStringLiteral("Needs grade"), ClipTagCategory::custom);
    ORYNClipTaggingPanel panel(*store, std::move(tags));
    panel.syncNow();
    EXPECT_TRUE(child<QPushButton>(&panel, "aiTagAll")->isEnabled());
    EXPECT_EQ(count(&panel, "tagClipRow"), 4);
    panel.tagStore().setSelectedClipID(QStringLiteral("M1"));
    panel.syncNow();
    const qsizetype found = panel.tagStore().tags(QStringLiteral("M1")).size();
    EXPECT_GT(found, 3) << "the classifier's tags and the three typed ones";
    EXPECT_EQ(count(&panel, "tagChip"), found);
    QLineEdit* field = child<QLineEdit>(&panel, "addTagField");
    QTest::keyClicks(field, QStringLiteral("Golden hour"));
    QTest::keyClick(field, Qt::Key_Return);
    panel.syncNow();
    EXPECT_EQ(panel.tagStore().tags(QStringLiteral("M1")).size(), found + 1);
    EXPECT_TRUE(field->text().isEmpty());
    renderToGallery(&panel, QStringLiteral("clip-tagging"));
    QTest::mouseClick(child<QPushButton>(&panel, "removeTag"), Qt::LeftButton);
    EXPECT_EQ(panel.tagStore().tags(QStringLiteral("M1")).size(), found);
}

TEST_F(ClipMetadataPanels, TaggingStartsDisabledWithoutMedia)
{
    auto empty = makeStore(project({timeline(QStringLiteral("T1"), {})}));
    ORYNClipTaggingPanel panel(*empty, std::make_unique<ClipTaggingStore>(QString(), &jobs));
    EXPECT_FALSE(child<QPushButton>(&panel, "aiTagAll")->isEnabled());
    renderToGallery(&panel, QStringLiteral("clip-tagging-empty"));
}

TEST_F(ClipMetadataPanels, FlowLayoutWrapsAsTheChipsAsk)
{
    QWidget host;
    auto* flow = new FlowLayout(4, &host);
    for (int width : {40, 40, 30, 150}) {
        auto* w = new QWidget(&host);
        w->setFixedSize(width, 10);
        flow->addWidget(w);
    }
    flow->setGeometry(QRect(0, 0, 100, 100));
    const QList<QWidget*> items = host.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(items[1]->geometry().topLeft(), QPoint(44, 0));
    EXPECT_EQ(items[2]->geometry().topLeft(), QPoint(0, 14)) << "40 + 4 + 40 + 4 + 30 > 100";
    EXPECT_EQ(items[3]->geometry().topLeft(), QPoint(0, 28)) << "too wide: alone on its line";
    EXPECT_EQ(flow->heightForWidth(100), 38);
}

TEST_F(ClipMetadataPanels, RatingBrowserRatesFiltersAndOpens)
{
    QList<QString> opened;
    ORYNClipRatingBrowser panel(std::make_unique<ClipRatingBrowserModel>(*store, package),
                                [&](const MediaAsset& a) { opened.append(a.id); });
    panel.syncNow();
    EXPECT_EQ(count(&panel, "ratingRow"), 4);
    panel.model().setSortMode(ClipRatingSortMode::dateAdded);
    panel.syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QToolButton*> fives = panel.findChildren<QToolButton*>(QStringLiteral("ratingStar5"));
    ASSERT_EQ(fives.size(), 4);
    QTest::mouseClick(fives[1], Qt::LeftButton);
    EXPECT_EQ(store->mediaAssets()[1].assetRating, AssetRangeRating::favorite);
    panel.model().flagAsset(QStringLiteral("M2"), ClipFlag::red);
    panel.model().toggleSelected(QStringLiteral("M1"));
    panel.model().toggleSelected(QStringLiteral("M4"));
    panel.syncNow();
    renderToGallery(&panel, QStringLiteral("clip-rating-browser"));
    panel.model().chooseFlagFilter(ClipFlag::orange);
    panel.syncNow();
    EXPECT_EQ(count(&panel, "ratingRow"), 0);
    EXPECT_NE(child<QLabel>(&panel, "ratingEmpty"), nullptr);
    panel.model().chooseFlagFilter(ClipFlag::red);
    panel.syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* row = child<QWidget>(&panel, "ratingRow");
    ASSERT_NE(row, nullptr);
    QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    EXPECT_EQ(opened, QList<QString>{"M2"});
}

TEST_F(ClipMetadataPanels, KeywordEditorAppliesToTheSelectedClips)
{
    store->setSelectedClipIDs({QStringLiteral("c2")});
    ORYNKeywordEditorPanel panel(std::make_unique<KeywordEditorStore>(*store, package));
    panel.syncNow();
    EXPECT_EQ(count(&panel, "collectionChip"), 2);
    EXPECT_EQ(count(&panel, "keywordRow"), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(panel.findChildren<QPushButton*>(QStringLiteral("applyKeyword")).first(), Qt::LeftButton);
    EXPECT_TRUE(store->clips()[1].details().keywords->contains(QStringLiteral("Good Take")));
    QTest::keyClicks(child<QLineEdit>(&panel, "newKeyword"), QStringLiteral("Drone"));
    QTest::keyClick(child<QLineEdit>(&panel, "newKeyword"), Qt::Key_Return);
    panel.syncNow();
    EXPECT_EQ(count(&panel, "keywordRow"), 4);
    renderToGallery(&panel, QStringLiteral("keyword-editor"));
}

TEST_F(ClipMetadataPanels, BatchRenameCountsAndHandsOverRealRenames)
{
    QList<std::pair<QString, QString>> renamed;
    int closed = 0;
    ORYNBatchRenameSheet sheet(
        store->mediaAssets(), [&](const QList<std::pair<QString, QString>>& names) { renamed = names; },
        [&] { ++closed; });
    sheet.syncNow();
    EXPECT_EQ(sheet.renameButtonTitle(), "Names Unchanged");
    EXPECT_FALSE(child<QPushButton>(&sheet, "renameConfirm")->isEnabled());
    QLineEdit* pattern = child<QLineEdit>(&sheet, "renamePattern");
    pattern->selectAll();
    QTest::keyClicks(pattern, QStringLiteral("{name}_{resolution}_{fps}"));
    sheet.syncNow();
    EXPECT_EQ(sheet.renameButtonTitle(), "Rename 4 Clips");
    renderToGallery(&sheet, QStringLiteral("batch-rename"));
    QTest::mouseClick(child<QPushButton>(&sheet, "renameConfirm"), Qt::LeftButton);
    ASSERT_EQ(renamed.size(), 4);
    EXPECT_EQ(renamed[0].second, "Interview_A_1080p_23.98fps");

    BatchRenameSettings slash;
    slash.pattern = QStringLiteral("{name}/x");
    sheet.setSettings(slash);
    sheet.syncNow();
    EXPECT_EQ(sheet.renameButtonTitle(), "Names Unchanged");
    EXPECT_FALSE(child<QLabel>(&sheet, "renameProblem")->text().isEmpty());
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
}

TEST_F(ClipMetadataPanels, IndexShowsTheTimeline)
{
    ORYNIndexPanel panel(std::make_unique<IndexPanelStore>(store.get()));
    panel.syncNow();
    EXPECT_EQ(panel.headerCount(), "3 clips");
    EXPECT_EQ(count(&panel, "indexClipRow"), 3);
    panel.store().setSelectedClipId(QStringLiteral("c2"));
    panel.syncNow();
    renderToGallery(&panel, QStringLiteral("index-clips"));
    QTest::keyClicks(child<QLineEdit>(&panel, "indexSearch"), QStringLiteral("sky"));
    panel.syncNow();
    EXPECT_EQ(panel.headerCount(), "1 clip");
    panel.store().setSearchText(QString());
    for (IndexCategory category : {IndexCategory::tags, IndexCategory::roles, IndexCategory::markers}) {
        panel.store().setSelectedCategory(category);
        panel.syncNow();
        renderToGallery(&panel, QStringLiteral("index-") + rawValue(category));
    }
    EXPECT_EQ(count(&panel, "tagTile"), 3);
}

TEST_F(ClipMetadataPanels, ClipInfoFollowsTheSelectionAndCopies)
{
    const QString movie = MediaFixtures(fixtureCacheDir()).colourToneMp4(QStringLiteral("0x2060C0"), 440, 2);
    store->updateProject([&](Project& p) { p.mediaAssets[1].filePath = movie; });
    ORYNClipInfoPanel panel(std::make_unique<ClipInfoStore>(*store, &jobs));
    panel.syncNow();
    renderToGallery(&panel, QStringLiteral("clip-info-empty"));
    store->setSelectedClipIDs({QStringLiteral("c2")});
    jobs.waitForIdle();
    QCoreApplication::processEvents();
    panel.syncNow();
    EXPECT_EQ(panel.store().clipName(), "City Skyline");
    QTest::mouseClick(child<QPushButton>(&panel, "clipInfoCopy"), Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Clip Name: City Skyline\nDuration: 00:00:03:00")))
        << copied.toStdString();
    EXPECT_EQ(copied.count(u'\n'), 21);
    EXPECT_TRUE(copied.contains(QStringLiteral("Frame Size: 320 × 180"))) << copied.toStdString();
    // An .mp4 is an MPEG-4 file, not the "QuickTime / MOV" its demuxer is called.
    EXPECT_TRUE(copied.contains(QStringLiteral("\nFormat: MPEG-4\n"))) << copied.toStdString();
    panel.syncNow();
    renderToGallery(&panel, QStringLiteral("clip-info"));
    // Typing a note changes no row: the rows stay as they are (a value's selected text
    // with them), rather than being built again at each key.
    const QList<QLabel*> values = panel.findChildren<QLabel*>(QStringLiteral("clipInfoValue"));
    ASSERT_FALSE(values.isEmpty());
    const QPointer<QLabel> name = values.first();
    name->setSelection(0, 4);
    QTest::keyClicks(child<QPlainTextEdit>(&panel, "clipNotes"), QStringLiteral("Wide"));
    panel.syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(name.isNull());
    EXPECT_EQ(name->selectedText(), QStringLiteral("City"));
    EXPECT_EQ(panel.findChildren<QLabel*>(QStringLiteral("clipInfoValue")), values);
    // Another category shows its own rows.
    panel.store().setSelectedCategory(QStringLiteral("Audio"));
    panel.syncNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel.findChildren<QLabel*>(QStringLiteral("clipInfoValue")).size(), 4);
}

} // namespace
} // namespace oryn
