#include "Core/Store/ClipConform/ClipConformStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Timeline/ClipConform/ORYNClipConformPanel.h"

#include "support/MediaFixtures.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using ClipConformPanel = StoreTest;

QString text(QWidget& panel, const char* name)
{
    auto* label = panel.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

QStringList rowTexts(QWidget& panel, const char* name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList out;
    for (QLabel* l : panel.findChildren<QLabel*>(QString::fromLatin1(name)))
        out << l->text();
    return out;
}

void waitForScan(ORYNClipConformPanel& panel)
{
    QSignalSpy changed(&panel.conformStore(), &ClipConformStore::changed);
    while (panel.conformStore().isScanning())
        ASSERT_TRUE(changed.wait(600'000));
}

MediaAsset asset(const QString& name, double rate, qint64 w, qint64 h, const QString& path)
{
    MediaAsset a;
    a.id = name;
    a.name = name;
    a.frameRate = rate;
    a.width = w;
    a.height = h;
    a.filePath = path;
    return a;
}

TEST_F(ClipConformPanel, ScansTheProjectAgainstItsTimelineAndListsEveryMismatch)
{
    OrynSymbols::installTheme();
    MediaFixtures fixtures{fixtureCacheDir()};
    const QString wide = fixtures.make(u"conform_panel_bt2020_v1.mp4"_s, [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x180:rate=25:duration=0.2", "-c:v",
                                      "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-color_primaries",
                                      "bt2020", out});
    });
    ASSERT_FALSE(wide.isEmpty());
    Project p = project({timeline(u"T"_s, {clip(u"a"_s, 0, 50)})});
    p.timelines[0].frameRate = 25;
    p.width = 1920;
    p.height = 1080;
    p.colorSpace = u"Rec.709"_s;
    p.mediaAssets = {asset(u"Interview with the director of photography, take 12 (camera B)"_s, 29.97, 1080, 1920,
                           u"/nonexistent/a.mov"_s),
                     asset(u"HDR drone"_s, 25, 1920, 1080, wide), asset(u"Fine"_s, 25, 1920, 1080, QString())};
    auto store = makeStore(p);
    ORYNClipConformPanel panel(*store);
    EXPECT_EQ(text(panel, "conformReference"), u"25 fps · 1920×1080 · Rec.709"_s);
    EXPECT_EQ(text(panel, "conformEmptyText"), u"Scan clips to detect conform issues."_s);
    EXPECT_FALSE(panel.findChild<QLabel*>(u"conformErrorBadge"_s)->isVisibleTo(&panel));
    renderToGallery(&panel, u"clip-conform-empty"_s);

    auto* scan = panel.findChild<QPushButton*>(u"conformScan"_s);
    scan->click();
    EXPECT_FALSE(scan->isEnabled());
    EXPECT_EQ(text(panel, "conformProgressText"), u"Checking 3 clips…"_s);
    waitForScan(panel);
    EXPECT_TRUE(scan->isEnabled());
    EXPECT_EQ(rowTexts(panel, "conformIssueType"),
              (QStringList{u"Frame Rate Mismatch"_s, u"Aspect Ratio Mismatch"_s, u"Color Space Mismatch"_s}));
    EXPECT_EQ(rowTexts(panel, "conformIssueCurrent"), (QStringList{u"30 fps"_s, u"9:16"_s, u"Rec.2020"_s}));
    EXPECT_EQ(rowTexts(panel, "conformIssueTarget"), (QStringList{u"25 fps"_s, u"16:9"_s, u"Rec.709"_s}));
    EXPECT_EQ(text(panel, "conformErrorBadge"), u"1 error"_s);
    EXPECT_EQ(text(panel, "conformSummary"), u"3 issues · 0 auto-fixable"_s);
    auto* conformAll = panel.findChild<QPushButton*>(u"conformAll"_s);
    EXPECT_FALSE(conformAll->isEnabled());
    EXPECT_FALSE(conformAll->toolTip().isEmpty());
    renderToGallery(&panel, u"clip-conform-filled"_s);
    // Nothing in the document changed.
    EXPECT_EQ(store->project(), std::optional<Project>(p));

    // A project whose media all conform ends in the clear state.
    Project fine = p;
    fine.mediaAssets = {asset(u"Fine"_s, 25, 1920, 1080, QString())};
    store->setProject(fine);
    scan->click();
    waitForScan(panel);
    auto* pages = panel.findChild<QStackedWidget*>();
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_EQ(text(panel, "conformEmptyText"), u"All clips conform to timeline settings."_s);
    renderToGallery(&panel, u"clip-conform-clear"_s);
}

} // namespace
} // namespace oryn::test
