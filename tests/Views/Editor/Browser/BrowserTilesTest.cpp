/*
 * Checks the small pieces the browser is made of: clip tiles, list rows with their menu and
 * keyword sheet, template cards and the label colours. Pure choices such as the frame index, file
 * extension or aspect ratio are tested as tables through static functions, without a widget.
 * Interactive behaviour is driven by synthetic mouse and key events, with callbacks that record
 * what they receive. Hover cycling runs on a fake clock, so time moves only when a test advances
 * it. One test also renders a tile and reads single pixels back to prove how the picture is
 * cropped.
 */
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Browser/BrowserKeywordSheet.h"
#include "Views/Editor/Browser/ORYNBrowserListRow.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"
#include "Views/Editor/Browser/ORYNClipThumbnail.h"
#include "Views/Editor/Browser/ORYNTemplateThumbnail.h"
#include "Views/Editor/Timeline/TimelineCanvasFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The expected index depends on hover, scrub and cycle phase together. With 10 frames the resting
// tile shows 3, phase 2 shows 6, and a scrub shows 9 at progress 1.0 and 5 at 0.55. No frames
// gives no index, and a single frame gives 0 even at full progress.
TEST(ClipThumbnail, FrameChoiceTable)
{
    struct Case {
        qsizetype n;
        bool hovered, scrubbing;
        double progress;
        int phase;
        std::optional<qsizetype> index;
    };
    // The last row sets scrubbing without hovering: progress is then ignored and the resting frame
    // 3 comes back.
    for (const Case& c : QList<Case>{{0, false, false, 0, 0, std::nullopt},
                                     {1, false, false, 0, 0, 0},
                                     {1, true, true, 1, 0, 0},
                                     {2, false, false, 0, 0, 0},
                                     {2, true, false, 0, 1, 0},
                                     {2, true, false, 0, 2, 1},
                                     {10, false, false, 0, 0, 3},
                                     {10, true, false, 0, 1, 3},
                                     {10, true, false, 0, 2, 6},
                                     {10, true, true, 1.0, 0, 9},
                                     {10, true, true, 0.55, 0, 5},
                                     {10, false, true, 1.0, 0, 3}})
        EXPECT_EQ(ORYNClipThumbnail::frameIndex(c.n, c.hovered, c.scrubbing, c.progress, c.phase), c.index)
            << c.n << " " << c.hovered << c.scrubbing << " " << c.progress << " " << c.phase;
}

TEST(ClipThumbnail, HoverCyclesOnTheClockAndScrubsUnderThePointer)
{
    // Declared before the tile that uses it, so it is destroyed after the tile.
    FakeScheduler clock;
    int taps = 0, adds = 0;
    ORYNClipThumbnail::Properties p;
    p.name = QStringLiteral("Beach.mov");
    p.duration = QStringLiteral("0:10");
    p.thumbnailFrames = test::syntheticFilmstrip(10);
    p.onTap = [&] { ++taps; };
    p.onDoubleTap = [&] { ++adds; };
    ORYNClipThumbnail tile(p, clock);
    // The picture takes the top 52 pixels and the name line lies below it, so y = 20 is on the
    // picture and y = 60 is on the name.
    tile.resize(120, 52 + ORYNClipThumbnail::kNameLineHeight);
    tile.show();
    // Entering over the name line starts the cycling without starting a scrub. The first frame
    // shown is 0, not the resting frame 3.
    QEnterEvent enter(QPointF(5, 60), QPointF(5, 60), QPointF(5, 60));
    QCoreApplication::sendEvent(&tile, &enter);
    EXPECT_TRUE(tile.isCycling());
    EXPECT_EQ(tile.displayFrameIndex(), 0);
    clock.advance(800);
    EXPECT_EQ(tile.displayFrameIndex(), 3);
    clock.advance(800);
    EXPECT_EQ(tile.displayFrameIndex(), 6);
    // Column 119 is the last of a tile 120 wide, so the scrub reaches the last of the 10 frames,
    // index 9.
    test::hover(&tile, QPoint(119, 20));
    EXPECT_TRUE(tile.isScrubActive());
    EXPECT_EQ(tile.displayFrameIndex(), 9);
    test::hover(&tile, QPoint(60, 60)); // the name line: back to cycling
    EXPECT_FALSE(tile.isScrubActive());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&tile, &leave);
    // Leaving resets the phase as well as stopping the cycle, so the tile returns to its resting
    // frame and the next hover does not begin midway.
    EXPECT_FALSE(tile.isCycling());
    EXPECT_EQ(tile.hoverCyclePhase(), 0);
    EXPECT_EQ(tile.displayFrameIndex(), 3);

    // A double click delivers the add without swallowing the click.
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(10, 60));
    QTest::mouseDClick(&tile, Qt::LeftButton, {}, QPoint(10, 60));
    // The simulated presses may count as more than one tap, so taps has only a lower bound. The
    // add must happen exactly once.
    EXPECT_GE(taps, 1);
    EXPECT_EQ(adds, 1);
}

// The picture fills the rounded outline, cropped about its centre, sharp at any scale.
TEST(ClipThumbnail, ThePictureFillsTheRoundedOutlineCroppedAboutItsCentre)
{
    // A frame wider than the tile: red at its sides (cropped away), a green middle
    // with a white dot at its centre.
    QImage frame(320, 90, QImage::Format_RGB32);
    // Filling 92 x 52 from 320 x 90 scales by 52/90, about 0.578, making the frame about 185 wide.
    // The tile then shows about 159 source pixels, from x = 80.4 to 239.6, which lies just inside
    // the green band from 80 to 240.
    frame.fill(Qt::red);
    {
        // The block ends the painter before the image is copied into the properties.
        QPainter p(&frame);
        p.fillRect(QRect(80, 0, 160, 90), Qt::green);
        // The square is centred on (160, 45), the middle of the frame, and must land on (46, 26),
        // the middle of the picture.
        p.fillRect(QRect(156, 41, 8, 8), Qt::white);
    }
    ORYNClipThumbnail::Properties props;
    props.name = QStringLiteral("Wide.mov");
    props.duration = QStringLiteral("0:04");
    props.thumbnailFrames = QList<QImage>{frame};
    props.colorLabel = QStringLiteral("blue");
    ORYNClipThumbnail tile(props);
    tile.resize(92, 52 + ORYNClipThumbnail::kNameLineHeight);
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage shot = WidgetSnapshot::render(&tile, dpr);
        EXPECT_TRUE(shot.save(out + QStringLiteral("/clip-thumbnail-wide@%1x.png").arg(int(dpr))));
        // Takes tile coordinates and converts them to device pixels, so the same points are
        // checked at both scales.
        const auto at = [&](double x, double y) { return shot.pixelColor(int(x * dpr), int(y * dpr)); };
        EXPECT_EQ(at(46, 26), QColor(Qt::white)) << dpr; // the frame's centre at the picture's
        // Pure red has no green in it, so a green value above 200 close to both edges shows that
        // the red sides are gone. Row 20 stays clear of the white square.
        for (const double x : {2.0, 89.0})
            EXPECT_GT(at(x, 20).green(), 200) << dpr << " " << x; // the sides are cropped away
        EXPECT_EQ(at(0, 0).alpha(), 0) << dpr; // rounded corners
        // Row 51 is the last row of the picture, where the colour label is drawn over the frame.
        EXPECT_EQ(at(46, 51), ORYNBrowserPanel::colorForLabel(QStringLiteral("blue"))) << dpr;
    }
}

TEST(ClipThumbnail, ContextMenuAlwaysShowsItsThreeItems)
{
    ORYNClipThumbnail::Properties p;
    p.isFavorite = true;
    ORYNClipThumbnail tile(p);
    // The menu is made without a parent, so the unique_ptr is what deletes it.
    std::unique_ptr<QMenu> menu(tile.makeContextMenu(nullptr));
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts.append(a->text());
    EXPECT_EQ(texts, (QStringList{"Add to Timeline", "Unfavorite", "Show in File Manager"}));
    for (QAction* a : menu->actions())
        a->trigger(); // absent actions do nothing
}

TEST(BrowserListRow, SecondLineAndTypeDotTables)
{
    struct Case {
        QList<QString> keywords;
        bool favorite;
        const char* resolution;
        const char* codec;
        const char* kind;
        const char* format;
    };
    // Keywords win over the favourite mark, which wins over the format text; with none of them the
    // kind is empty. formatLine does not depend on that choice: the first row shows keywords and
    // still yields both parts. The dot appears only when resolution and codec are both present.
    for (const Case& c : QList<Case>{{{"a", "b", "c", "d"}, true, "4K", "H.264", "keywords", "4K \u00b7 H.264"},
                                     {{}, true, "4K", "", "favorite", "4K"},
                                     {{}, false, "4K", "", "format", "4K"},
                                     {{}, false, "", "ProRes", "format", "ProRes"},
                                     {{}, false, "", "", "", ""}}) {
        ORYNBrowserListRow::Properties p;
        p.assetKeywords = c.keywords;
        p.isFavorite = c.favorite;
        p.resolution = QString::fromUtf8(c.resolution);
        p.codec = QString::fromUtf8(c.codec);
        ORYNBrowserListRow row(p);
        EXPECT_EQ(row.secondLineKind(), QString::fromUtf8(c.kind));
        EXPECT_EQ(row.formatLine(), QString::fromUtf8(c.format));
    }
    const QColor blue = QColor::fromRgbF(0.2f, 0.45f, 0.85f), orange = QColor::fromRgbF(0.85f, 0.55f, 0.2f),
                 grey = QColor::fromRgbF(0.35f, 0.35f, 0.35f), green = QColor::fromRgbF(0.22f, 0.68f, 0.4f);
    struct Dot {
        const char* name;
        const char* ext;
        QColor colour;
    };
    // Extensions are compared in lower case, so "Take.MOV" counts as mov. In "a.b/c" the dot comes
    // before the slash and belongs to a folder, so there is no extension. An unlisted one such as
    // webm gets the same grey as a missing one.
    for (const Dot& d : QList<Dot>{{"Take.MOV", "mov", blue},
                                   {"Still.JPEG", "jpeg", orange},
                                   {"noextension", "", grey},
                                   {"a.b/c", "", grey},
                                   {"voice.m4a", "m4a", green},
                                   {"clip.webm", "webm", grey}}) {
        EXPECT_EQ(ORYNBrowserListRow::extensionOf(QString::fromUtf8(d.name)), QString::fromUtf8(d.ext)) << d.name;
        EXPECT_EQ(ORYNBrowserListRow::typeColor(QString::fromUtf8(d.name)), d.colour) << d.name;
    }
}

TEST(BrowserListRow, MenuRatingsAndKeywordSheet)
{
    QList<AssetRangeRating> ratings;
    QStringList keywords;
    ORYNBrowserListRow::Properties p;
    p.name = QStringLiteral("Take 1.mov");
    // Starting from a rejected asset makes the menu offer "Unreject", whose action reports
    // unrated.
    p.assetRating = AssetRangeRating::rejected;
    p.onRatingChange = [&](AssetRangeRating r) { ratings.append(r); };
    p.onKeywordAdd = [&](const QString& k) { keywords.append(k); };
    QWidget host;
    host.resize(400, 300);
    // The host owns the row as its parent and deletes it. The menu is declared later than the
    // host, so it goes first.
    auto* row = new ORYNBrowserListRow(p, &host);
    host.show();
    std::unique_ptr<QMenu> menu(row->makeContextMenu(nullptr));
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->text().isEmpty())
            texts.append(a->text());
    EXPECT_EQ(texts, (QStringList{"Add to Timeline", "Rating", "Mark as Favorite", "Unreject", "Add Keyword\u2026"}));
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String("Unreject") || a->text() == QLatin1String("Mark as Favorite"))
            a->trigger();
    // The order follows the menu, where "Mark as Favorite" stands before "Unreject". The row only
    // reports ratings through the callback; its own properties still say rejected.
    EXPECT_EQ(ratings, (QList<AssetRangeRating>{AssetRangeRating::favorite, AssetRangeRating::unrated}));

    row->openKeywordEntry();
    auto* sheet = qobject_cast<BrowserKeywordSheet*>(row->keywordSheet());
    ASSERT_TRUE(sheet);
    // Spaces alone do not count as a keyword, either for the button or for the Return key, which
    // takes a separate path to the same result.
    QTest::keyClicks(sheet->field(), QStringLiteral("   "));
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    EXPECT_TRUE(keywords.isEmpty());
    // The surrounding spaces are trimmed before the keyword is handed on, and a successful add
    // closes the entry.
    sheet->field()->setText(QStringLiteral("  b-roll "));
    sheet->addButton()->click();
    EXPECT_EQ(keywords, QStringList{"b-roll"});
    EXPECT_FALSE(row->showsKeywordEntry());
    QCoreApplication::processEvents();
    row->openKeywordEntry();
    EXPECT_EQ(row->keywordDraft(), QString()); // a second opening starts empty

    ORYNBrowserListRow::Properties bare;
    ORYNBrowserListRow plain(bare);
    std::unique_ptr<QMenu> small(plain.makeContextMenu(nullptr));
    int entries = 0;
    for (QAction* a : small->actions())
        entries += a->isSeparator() ? 0 : 1;
    EXPECT_EQ(entries, 1); // without callbacks only "Add to Timeline"
}

TEST(TemplateThumbnail, CardShapesAndTooltip)
{
    // Sound effect cards are wide strips, three times as wide as high, while title cards have the
    // shape of a 16:9 picture.
    EXPECT_DOUBLE_EQ(ORYNTemplateThumbnail::aspectRatio(ORYNBrowserTemplateKind::soundEffect), 3.0);
    EXPECT_DOUBLE_EQ(ORYNTemplateThumbnail::aspectRatio(ORYNBrowserTemplateKind::title), 16.0 / 9.0);
    ORYNTemplateThumbnail tile(ORYNBrowserTemplate::templateOf(ORYNBrowserTemplateKind::title, "Lower Third"), false,
                               {}, {});
    EXPECT_EQ(tile.toolTip(), QStringLiteral("Add Lower Third"));
}

TEST(BrowserPanelColours, LabelTable)
{
    EXPECT_EQ(ORYNBrowserPanel::colorForLabel("blue"), ZODColor::accent());
    EXPECT_EQ(ORYNBrowserPanel::colorForLabel("green"), ZODColor::green());
    // The lookup is case-sensitive: "Red" is unknown and falls back to grey, as the empty label
    // does. The last check shows that lower-case "red" has a colour of its own, without which this
    // comparison would prove nothing.
    EXPECT_EQ(ORYNBrowserPanel::colorForLabel("Red"), ORYNBrowserPanel::colorForLabel("gray"));
    EXPECT_EQ(ORYNBrowserPanel::colorForLabel(""), ORYNBrowserPanel::colorForLabel("grey"));
    EXPECT_NE(ORYNBrowserPanel::colorForLabel("red"), ORYNBrowserPanel::colorForLabel("gray"));
}

} // namespace
} // namespace oryn
