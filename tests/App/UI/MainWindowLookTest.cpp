#include "App/UI/MainWindow.h"

#include "App/AppFixture.h"
#include "App/ORYNApp.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

class MainWindowLook : public test::AppTest {
public:
    std::unique_ptr<ORYNApp> app;

    void SetUp() override
    {
        AppTest::SetUp();
        newProject(QStringLiteral("Look Film"));
        app = make();
        app->windowContentShown();
    }

    void TearDown() override
    {
        // Leave no popup open for the next test.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        AppTest::TearDown();
    }

    static QString rendersDir()
    {
        const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
        QDir().mkpath(out);
        return out;
    }
};

QMenu* menuTitled(MainWindow& window, const QString& plainTitle)
{
    for (QAction* action : window.menuBar()->actions())
        if (QString(action->text()).remove(u'&') == plainTitle)
            return action->menu();
    return nullptr;
}

double meanGray(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / std::max(1, image.width() * image.height());
}

// Share of pixels brighter than a light-theme surface would be on the dark theme.
double lightShare(const QImage& image, const QRect& area)
{
    const QRect r = area.intersected(image.rect());
    int light = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            light += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
    return double(light) / std::max(1, r.width() * r.height());
}

TEST_F(MainWindowLook, KeyboardOpensMenusWithAltLettersAndF10)
{
    MainWindow window(*app);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);

    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), menuTitled(window, QStringLiteral("File")));
    // Inside the open menu a bare letter is the menu's, not an editor key.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_EQ(QApplication::activePopupWidget(), menuTitled(window, QStringLiteral("File")));
}

TEST_F(MainWindowLook, FileEndsWithQuitOnCtrlQ)
{
    MainWindow window(*app);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QMenu* file = menuTitled(window, QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().last()->text(), QStringLiteral("&Quit\tCtrl+Q"));
    EXPECT_TRUE(file->actions().last()->isEnabled());
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowLook, LongMenusScrollInOneColumnInsideTheScreen)
{
    MainWindow window(*app);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    for (QAction* top : window.menuBar()->actions()) {
        QMenu* menu = top->menu();
        const QString title = QString(top->text()).remove(u'&');
        menu->popup(window.menuBar()->mapToGlobal(window.menuBar()->actionGeometry(top).bottomLeft() + QPoint(0, 1)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        EXPECT_GE(menu->geometry().top(), window.menuBar()->mapToGlobal(QPoint(0, window.menuBar()->height())).y())
            << title.toStdString();
        EXPECT_TRUE(screen.contains(menu->geometry()))
            << title.toStdString() << " " << menu->geometry().x() << "," << menu->geometry().y() << " "
            << menu->geometry().width() << "x" << menu->geometry().height() << " in " << screen.width() << "x"
            << screen.height();
        // One column: every item starts at the same x (a wrapped menu starts new columns).
        QSet<int> columns;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && menu->actionGeometry(action).isValid())
                columns.insert(menu->actionGeometry(action).x());
        EXPECT_EQ(columns.size(), 1) << title.toStdString();
        menu->close();
    }
}

TEST_F(MainWindowLook, WindowMenusAndControlsUseTheDarkPaletteAtBothScales)
{
    MainWindow window(*app);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.palette().color(QPalette::Window), ZODColor::bgPanel());
    EXPECT_EQ(window.menuBar()->palette().color(QPalette::WindowText), ZODColor::textPrimary());

    QMenu* clip = menuTitled(window, QStringLiteral("Clip"));
    clip->popup(window.menuBar()->mapToGlobal(QPoint(0, window.menuBar()->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(clip));
    for (const qreal dpr : {1.0, 2.0}) {
        const QString suffix = dpr > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png");
        const QImage main = WidgetSnapshot::render(&window, dpr);
        ASSERT_TRUE(main.save(rendersDir() + QStringLiteral("/look-main-window") + suffix));
        EXPECT_LT(meanGray(main), 80.0);
        const QImage menu = WidgetSnapshot::render(clip, dpr);
        ASSERT_TRUE(menu.save(rendersDir() + QStringLiteral("/look-menu-clip") + suffix));
        EXPECT_LT(meanGray(menu), 90.0);
    }
    clip->close();

    // A dialog of stock controls: no light boxes, indicators or handles.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* on = new QCheckBox(QStringLiteral("Stabilise"), &dialog);
    on->setChecked(true);
    auto* off = new QCheckBox(QStringLiteral("Loop"), &dialog);
    auto* slider = new QSlider(Qt::Horizontal, &dialog);
    slider->setValue(40);
    auto* field = new QLineEdit(QStringLiteral("Timeline 1"), &dialog);
    for (QWidget* w : std::initializer_list<QWidget*>{on, off, slider, field})
        layout->addWidget(w);
    dialog.resize(240, 160);
    const QImage image = WidgetSnapshot::render(&dialog, 2.0);
    ASSERT_TRUE(image.save(rendersDir() + QStringLiteral("/look-dialog@2x.png")));
    for (QWidget* w : std::initializer_list<QWidget*>{on, off, slider, field}) {
        const QRect area(w->geometry().topLeft() * 2, w->geometry().size() * 2);
        EXPECT_LT(lightShare(image, area), 0.2) << w->metaObject()->className();
    }
}

} // namespace
} // namespace oryn::app
