// Every control the Tab key reaches in the main window has an accessible name,
// and one that shows a label is named by that label as it reads ("B&W", never "BW");
// and whichever control the Tab key reaches shows that it holds the focus.

#include "EditorLayoutTestFixture.h"

#include "Core/Style/ZODColor.h"
#include "Theme/KeyboardFocusRing.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QSet>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace oryn {
namespace {

using test::EditorLayoutTest;

/// A button's text as it reads: "&&" is an ampersand, a single "&" marks the mnemonic.
QString readsAs(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

/// The main window over a project of two clips, as a user first sees it, active.
class TabStops : public EditorLayoutTest {
protected:
    void openTwoClipWindow()
    {
        openWindow(mediaProject(2), QSize(1366, 768));
        ASSERT_TRUE(waitForOpen());
        // The clips' thumbnails, outlines and probes delivered first, as a person
        // finds the window when they start pressing Tab: what they bring (a strip
        // drawn, a row laid out again) is then not taken in halfway through a walk.
        for (int settle = 0; settle < 3; ++settle) {
            session->waitForBackgroundWork();
            QCoreApplication::processEvents();
        }
        session->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; });
        window->syncNow();
        SyncCoalescer::flushAll();
        QApplication::setActiveWindow(window.get());
    }
};

TEST_F(TabStops, EveryTabStopOfTheMainWindowIsNamedAsItReads)
{
    ASSERT_NO_FATAL_FAILURE(openTwoClipWindow());
    QWidget* first = window->nextInFocusChain();
    int stops = 0;
    QStringList unnamed;
    for (QWidget* w = first; w && stops < 2000; w = w->nextInFocusChain()) {
        if (w == window.get())
            break;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window.get()) || !w->isEnabled())
            continue;
        ++stops;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_TRUE(a);
        const QString name = a->text(QAccessible::Name).trimmed();
        const QString what = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + u" ("
            + w->toolTip() + u" in " + QString::fromLatin1(w->parentWidget()->metaObject()->className()) + u')';
        if (name.isEmpty()) {
            unnamed << what;
            continue;
        }
        if (const auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().trimmed().isEmpty()) {
            EXPECT_EQ(name, readsAs(button->text()).trimmed()) << what.toStdString();
        }
    }
    std::cout << stops << " tab stops\n";
    EXPECT_GT(stops, 0);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.size() << " unnamed: " << unnamed.join(u", ").toStdString();
}

/// How much of the band just outside `ring`'s inner edge shows the accent colour,
/// over the sides that lie inside the picture.
double accentShareAround(const QImage& shot, QRect ring)
{
    const QColor accent = ZODColor::accent();
    int seen = 0;
    int accentSeen = 0;
    // Window coordinates, read from a picture of any pixel ratio.
    const double ratio = shot.devicePixelRatio();
    const auto look = [&](int x, int y) {
        const QPoint at(int(std::floor((x + 0.5) * ratio)), int(std::floor((y + 0.5) * ratio)));
        if (!shot.rect().contains(at))
            return;
        ++seen;
        const QColor c = shot.pixelColor(at);
        if (std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) + std::abs(c.blue() - accent.blue())
            < 90)
            ++accentSeen;
    };
    // The pen lies one pixel in from the ring's edge; corners are rounded, so skip them.
    for (int x = ring.left() + 5; x <= ring.right() - 5; ++x) {
        look(x, ring.top() + 1);
        look(x, ring.bottom() - 1);
    }
    for (int y = ring.top() + 5; y <= ring.bottom() - 5; ++y) {
        look(ring.left() + 1, y);
        look(ring.right() - 1, y);
    }
    return seen == 0 ? 0.0 : double(accentSeen) / double(seen);
}

TEST_F(TabStops, TheTabKeyRingsEveryControlItReachesAndAClickRingsNone)
{
    ASSERT_NO_FATAL_FAILURE(openTwoClipWindow());
    window->activateWindow();
    // Start from the first control of the chain, as the first Tab press would.
    QWidget* start = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window.get(); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window.get()) && w->isEnabled()) {
            start = w;
            break;
        }
    }
    ASSERT_TRUE(start);
    start->setFocus(Qt::TabFocusReason);
    QSet<QWidget*> visited;
    QStringList unringed;
    for (int press = 0; press < 400; ++press) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused) << "after " << press << " presses nothing holds the focus";
        if (visited.contains(focused))
            break;
        visited.insert(focused);
        const QString what = QString::fromLatin1(focused->metaObject()->className()) + u' ' + focused->objectName()
            + u" \"" + focused->accessibleName() + u'"';
        QWidget* ring = KeyboardFocusRing::ringWidget();
        if (KeyboardFocusRing::ringedWidget() != focused || !ring) {
            unringed << what + u" (no ring)";
        } else {
            const QRect inWindow = KeyboardFocusRing::shownPart(focused);
            EXPECT_EQ(ring->geometry(),
                      inWindow.adjusted(-KeyboardFocusRing::kOutset, -KeyboardFocusRing::kOutset,
                                        KeyboardFocusRing::kOutset, KeyboardFocusRing::kOutset))
                << what.toStdString();
            const double share = accentShareAround(window->grab().toImage(), ring->geometry());
            if (share < 0.9)
                unringed << what + u" (" + QString::number(share * 100, 'f', 0) + u"% of the ring drawn)";
        }
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    std::cout << visited.size() << " controls reached by Tab\n";
    EXPECT_GT(visited.size(), 10);
    EXPECT_TRUE(unringed.isEmpty()) << unringed.size()
                                    << " not shown as focused: " << unringed.join(u", ").toStdString();
    // A click that moves the focus draws no ring.
    QPushButton* clicked = nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if ((b->focusPolicy() & Qt::ClickFocus) && b->isVisible() && b->isEnabled()) {
            clicked = b;
            break;
        }
    }
    if (clicked) {
        clicked->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(KeyboardFocusRing::ringWidget(), nullptr);
    }
}

} // namespace
} // namespace oryn
