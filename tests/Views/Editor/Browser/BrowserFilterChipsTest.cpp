// The browser's type chips (All, Video, Audio, Image) at every width the browser
// zone is given, down to the narrow zone of an 800 px window: each shows its whole
// word inside the panel, going on over a second line where one cannot hold them.

#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Browser/BrowserFixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class BrowserFilterChips : public test::BrowserTest { };

TEST_F(BrowserFilterChips, EveryChipShowsItsWholeWordAtEveryWidth)
{
    makeStore(test::generatedAssets(6));
    ORYNBrowserPanel& panel = makePanel();
    // Held in a zone as the editor holds it, so the zone's width is the panel's,
    // whatever the panel would ask for.
    QWidget zone;
    // The fixture owns the panel: the zone gives it back before it goes.
    const auto giveBack = qScopeGuard([&] { panel.setParent(nullptr); });
    auto* column = new QVBoxLayout(&zone);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(&panel);
    zone.show();
    const QString out = test::buildDir() + QStringLiteral("/renders/browser");
    QDir().mkpath(out);
    const QStringList words{QStringLiteral("All"), QStringLiteral("Video"), QStringLiteral("Audio"),
                            QStringLiteral("Image")};
    // 196 is the zone of an 800 px wide window; 320 the zone's default width.
    for (const int width : {160, 180, 196, 220, 246, 280, 320, 366, 420, 520}) {
        SCOPED_TRACE(width);
        zone.resize(width, 600);
        panel.refresh();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QStringList shown;
        for (QPushButton* chip : panel.findChildren<QPushButton*>()) {
            if (!words.contains(chip->text()) || !chip->isVisible())
                continue;
            shown << chip->text();
            const QFontMetrics metrics(chip->font());
            // The word and the chip's padding (6 each side) fit the chip.
            EXPECT_GE(chip->width(), metrics.horizontalAdvance(chip->text()) + 12) << chip->text().toStdString();
            EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->text().toStdString();
            const QRect inPanel(chip->mapTo(&panel, QPoint(0, 0)), chip->size());
            EXPECT_TRUE(panel.rect().contains(inPanel)) << chip->text().toStdString() << " leaves the panel";
        }
        EXPECT_EQ(shown, words);
        if (width != 196 && width != 320)
            continue;
        for (const qreal scale : {1.0, 2.0}) {
            EXPECT_TRUE(WidgetSnapshot::savePng(
                &zone, QStringLiteral("%1/browser-chips-%2@%3x.png").arg(out).arg(width).arg(int(scale)), scale,
                ZODColor::bg()));
        }
    }
}

} // namespace
} // namespace oryn
