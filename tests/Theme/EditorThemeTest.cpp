#include "Theme/EditorTheme.h"

#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynDesktopLook.h"
#include "Theme/OrynIcons.h"
#include "Theme/SystemColorScheme.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oryn {
namespace {

constexpr auto kDark = EditorColorScheme::dark;
constexpr auto kLight = EditorColorScheme::light;

TEST(EditorTheme, ModeAndDesktopGiveTheScheme)
{
    struct Case {
        const char* mode;
        std::optional<EditorColorScheme> desktop;
        EditorColorScheme expected;
    };
    const Case cases[] = {
        {"dark", kLight, kDark},
        {"light", kDark, kLight},
        {"light", std::nullopt, kLight},
        {"system", kLight, kLight},
        {"system", kDark, kDark},
        {"system", std::nullopt, kDark}, // a desktop that says nothing keeps the kit's dark look
        {"Light", kDark, kDark}, // not a mode: follows the desktop
        {"", kLight, kLight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorTheme::resolve(QString::fromLatin1(c.mode), c.desktop), c.expected) << c.mode;
}

TEST(EditorTheme, DesktopPreferenceFromThePortalAndGtk)
{
    EXPECT_EQ(SystemColorScheme::fromPortalValue(1), kDark);
    EXPECT_EQ(SystemColorScheme::fromPortalValue(2), kLight);
    EXPECT_EQ(SystemColorScheme::fromPortalValue(0), std::nullopt);
    EXPECT_EQ(SystemColorScheme::fromPortalValue(7), std::nullopt);

    struct Case {
        const char* theme;
        std::optional<bool> preferDark;
        std::optional<EditorColorScheme> expected;
    };
    const Case cases[] = {
        {"Adwaita:dark", std::nullopt, kDark}, {"Adwaita-dark", std::nullopt, kDark},
        {"Adwaita", std::nullopt, kLight},     {"Adwaita", true, kDark},
        {"", std::nullopt, std::nullopt},      {"", false, kLight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemColorScheme::fromGtk(QString::fromLatin1(c.theme), c.preferDark), c.expected) << c.theme;
}

// A widget that reads its colours while it paints.
class PaintedPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ZODColor::bgPanel());
    }
};

class EditorThemeSwitch : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->path() + QStringLiteral("/d.ini")};

    void SetUp() override
    {
        OrynDesktopLook::install();
        EditorTheme::shared().apply(kDark);
    }
    void TearDown() override { EditorTheme::shared().apply(kDark); }

    static QRgb pixel(QWidget& w)
    {
        return WidgetSnapshot::render(&w, 1.0).pixel(w.width() / 2, w.height() / 2) & 0xFFFFFFu;
    }
};

TEST_F(EditorThemeSwitch, BrightAppliesToOpenWidgetsIsStoredAndSwitchesBack)
{
    // Built in the dark scheme: a label given its colour, a style sheet, a symbol, a
    // widget that paints with tokens, and a panel that keeps the dark scheme.
    QWidget window;
    window.resize(300, 300);
    auto* column = new QVBoxLayout(&window);
    QLabel* label =
        PanelKit::label(QStringLiteral("Clip"), 12, ORYNFontWeight::regular, ZODColor::textSecondary(), false, &window);
    auto* sheet = new QWidget(&window);
    sheet->setObjectName(QStringLiteral("sheet"));
    sheet->setStyleSheet(QStringLiteral("QWidget#sheet { background: %1; border: 1px solid %2; color: %3; }")
                             .arg(PanelKit::css(ZODColor::bgLift()), PanelKit::css(ZODColor::border()),
                                  PanelKit::css(ZODColor::textPrimary())));
    auto* symbol = new SymbolView(QStringLiteral("sparkles"), 12, ZODColor::accent(), &window);
    auto* painted = new PaintedPanel(&window);
    painted->setFixedSize(40, 40);
    auto* kept = new PaintedPanel(&window);
    kept->setFixedSize(40, 40);
    EditorTheme::keepScheme(kept, kDark);
    for (QWidget* w : std::initializer_list<QWidget*>{label, sheet, symbol, painted, kept})
        column->addWidget(w);
    window.show();

    EditorTheme& theme = EditorTheme::shared();
    theme.attach(defaults);
    EXPECT_EQ(theme.scheme(), kDark);
    theme.setMode(defaults, QStringLiteral("light"));

    EXPECT_EQ(defaults.stringValue(QStringLiteral("oryn.theme.mode")), QStringLiteral("light"));
    EXPECT_EQ(theme.scheme(), kLight);
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb(), ZODColor::Light::textSecond().rgb());
    EXPECT_TRUE(sheet->styleSheet().contains(QStringLiteral("rgba(238,238,240")))
        << sheet->styleSheet().toStdString(); // bgLift
    EXPECT_TRUE(sheet->styleSheet().contains(QStringLiteral("rgba(226,226,228")))
        << sheet->styleSheet().toStdString(); // border
    EXPECT_TRUE(sheet->styleSheet().contains(QStringLiteral("rgba(28,28,30")))
        << sheet->styleSheet().toStdString(); // text
    EXPECT_EQ(symbol->color().rgb(), ZODColor::Light::accent().rgb());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).rgb(), ZODColor::Light::bgPanel().rgb());
    EXPECT_EQ(pixel(*painted), ZODColor::Light::bgPanel().rgb() & 0xFFFFFFu);
    EXPECT_EQ(pixel(*kept), 0x2C2C2Eu);
    EXPECT_EQ(kept->palette().color(QPalette::Window).rgb() & 0xFFFFFFu, 0x2C2C2Eu);

    // Widgets built now take the bright values directly.
    EXPECT_EQ(ZODColor::textPrimary().rgb(), ZODColor::Light::textPrimary().rgb());

    // Remembered: the stored mode is what a later start puts in force.
    theme.apply(kDark);
    theme.attach(defaults);
    EXPECT_EQ(theme.scheme(), kLight);

    theme.setMode(defaults, QStringLiteral("dark"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFFu, 0x939398u);
    EXPECT_TRUE(sheet->styleSheet().contains(QStringLiteral("rgba(58,58,60"))) << sheet->styleSheet().toStdString();
    EXPECT_EQ(symbol->color().rgb() & 0xFFFFFFu, 0x6BA0E0u);
    EXPECT_EQ(pixel(*painted), 0x2C2C2Eu);
}

} // namespace
} // namespace oryn
