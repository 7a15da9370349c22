/*
 * Checks that symbol names lead to installed icons and design fonts to installed families, then
 * renders the kit gallery and judges it by its pixels. The first checks depend on the icon theme
 * and fonts of the machine running them. The gallery tests compare against no stored image: they
 * look at the background, the number of colours and the greys of labels, and one leaves a PNG in
 * the build folder.
 */
#include "Views/Components/KitGallery.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/OrynIcon.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(OrynSymbols, EveryTableSymbolResolvesToAnInstalledIcon)
{
    for (const QString& symbol : OrynSymbols::tableSymbols())
        EXPECT_TRUE(OrynSymbols::isAvailable(symbol))
            << symbol.toStdString() << " -> " << OrynSymbols::themeName(symbol).toStdString();
    // Weaker than the check above: an icon needs only a theme name here, not an installed file.
    for (OrynIcon icon : allCases<OrynIcon>())
        EXPECT_FALSE(OrynSymbols::themeName(sfSymbolName(icon)).isEmpty()) << rawValue(icon).toStdString();
}

TEST(OrynSymbols, MissingSymbolDrawsAVisiblePlaceholder)
{
    const QImage img = OrynSymbols::pixmap(QStringLiteral("no.such.symbol"), 16, Qt::white).toImage();
    int lit = 0;
    // Only pixels about half opaque or more count, so a blank or faint pixmap fails.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            lit += qAlpha(img.pixel(x, y)) > 128;
    EXPECT_GT(lit, 10);
}

TEST(ORYNType, DesignFacesMapToInstalledFamilies)
{
    EXPECT_EQ(ORYNType::resolvedFamily(QStringLiteral("Geist")), QStringLiteral("Inter"));
    EXPECT_TRUE(ORYNType::resolvedFamily(QStringLiteral("Geist Mono")).contains(QStringLiteral("Mono")));
}

TEST(KitGallery, RendersToPngOnTheDarkTheme)
{
    KitGallery gallery;
    const QImage image = WidgetSnapshot::render(&gallery, 1.0);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(2, 2).rgb(), ZODColor::bgDeep().rgb());
    // Plenty of distinct colours: text, icons, swatches and wheels all drew.
    QSet<QRgb> colours;
    // Every third pixel each way, about one in nine, is sampled.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 200);
    const QString dir = oryn::test::buildDir() + QStringLiteral("/ui-gallery");
    QDir().mkpath(dir);
    EXPECT_TRUE(WidgetSnapshot::savePng(&gallery, dir + QStringLiteral("/kit-gallery.png")));
}

// The brightest ink of a label drawn on black: its text colour's grey.
int brightestGrey(QLabel* label)
{
    const QImage image = WidgetSnapshot::render(label, 1.0, Qt::black);
    int brightest = 0;
    // Blending at glyph edges only darkens light text on black, so the maximum comes from the most
    // fully covered pixels. An image without pixels gives 0.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            brightest = std::max(brightest, qGray(image.pixel(x, y)));
    return brightest;
}

TEST(KitGallery, LabelsKeepTheirOwnColoursInTheRender)
{
    KitGallery gallery;
    // The image is dropped; rendering first means the labels are measured in the state a full
    // render leaves them in.
    WidgetSnapshot::render(&gallery, 1.0);
    QList<std::pair<QLabel*, QColor>> labels;
    for (QLabel* label : gallery.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Video Scopes"))
            labels.append({label, ZODColor::textSecondary()});
        if (label->objectName() == QStringLiteral("sectionTitle"))
            labels.append({label, ZODColor::textTertiary()});
    }
    // Without this, a gallery with no matching labels would pass, as the loop below would check
    // nothing.
    ASSERT_GE(labels.size(), 3);
    for (const auto& [label, colour] : labels) {
        // Neither invisible (black) nor the window's primary text: the label's own grey.
        const int grey = brightestGrey(label);
        EXPECT_NEAR(grey, qGray(colour.rgb()), 24) << label->text().toStdString();
    }
}

} // namespace
} // namespace oryn
