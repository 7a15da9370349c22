// Every control the Tab key reaches in the main window has an accessible name,
// and one that shows a label is named by that label as it reads ("B&W", never "BW").

#include "EditorLayoutTestFixture.h"

#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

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

TEST_F(EditorLayoutTest, EveryTabStopOfTheMainWindowIsNamedAsItReads)
{
    openWindow(mediaProject(2), QSize(1366, 768));
    ASSERT_TRUE(waitForOpen());
    session->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; });
    window->syncNow();
    SyncCoalescer::flushAll();
    QApplication::setActiveWindow(window.get());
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

} // namespace
} // namespace oryn
