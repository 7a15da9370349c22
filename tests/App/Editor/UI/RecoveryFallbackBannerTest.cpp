// The recovery banner says so when it offers an older copy because newer ones
// were damaged, within its two lines, at both scales.

#include "App/Editor/UI/ORYNRecoveryBanner.h"
#include "App/HubFeatures/RecoverySnapshot.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace oryn {
namespace {

TEST(RecoveryFallbackBanner, SaysTheNewerCopyWasDamagedAndFitsItsTwoLines)
{
    OrynSymbols::installTheme();
    QWidget page;
    page.setAutoFillBackground(true);
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, ZODColor::bgDeep());
    page.setPalette(pal);
    auto* column = new QVBoxLayout(&page);
    RecoverySnapshot snapshot;
    snapshot.savedAt = QDateTime(QDate(2026, 3, 4), QTime(14, 5));
    snapshot.timeline = test::timeline(
        QStringLiteral("T"), {test::clip(QStringLiteral("a"), 0, 30), test::clip(QStringLiteral("b"), 30, 30)});
    auto* plain = new ORYNRecoveryBanner(
        snapshot, [] {}, [] {}, &page);
    snapshot.damagedNewer = 1;
    auto* older = new ORYNRecoveryBanner(
        snapshot, [] {}, [] {}, &page);
    column->addWidget(plain, 0, Qt::AlignHCenter);
    column->addWidget(older, 0, Qt::AlignHCenter);
    page.resize(600, 220);
    page.show();
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    EXPECT_TRUE(WidgetSnapshot::savePng(&page, out + QStringLiteral("/recovery-fallback-banner@1x.png"), 1.0));
    EXPECT_TRUE(WidgetSnapshot::savePng(&page, out + QStringLiteral("/recovery-fallback-banner@2x.png"), 2.0));

    EXPECT_EQ(plain->bodyLabel()->text(),
              QStringLiteral("Last session ended unexpectedly. 2 clips in the recovered timeline."));
    EXPECT_EQ(older->bodyLabel()->text(),
              QStringLiteral("Last session ended unexpectedly. The newest recovery copy "
                             "was damaged; this older one holds 2 clips."));
    // The whole text fits the two lines the body is allowed.
    const QLabel* body = older->bodyLabel();
    const QRect needed =
        body->fontMetrics().boundingRect(QRect(0, 0, body->width(), 1000), Qt::TextWordWrap, body->text());
    EXPECT_LE(needed.height(), body->height());
}

} // namespace
} // namespace oryn
