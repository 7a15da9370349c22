#pragma once

// What a view shows in its menus: the items of every action it holds and of every
// menu or dialog a right click on any of its widgets opens, read as they open.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <utility>

namespace oryn::test {

/// Every text `menu` shows, its submenus' too (each filled as it fills when it
/// opens; pass `fill` false for a menu that is showing, and so filled already).
inline void collectMenuTexts(QMenu& menu, QStringList& into, bool fill, int depth = 0)
{
    if (fill)
        Q_EMIT menu.aboutToShow();
    into << menu.title();
    for (QAction* action : menu.actions()) {
        into << action->text() << action->toolTip();
        if (action->menu() && depth < 8)
            collectMenuTexts(*action->menu(), into, true, depth + 1);
    }
}

/// Reads every menu that pops up and every dialog that opens while it lives, and
/// closes each at the next turn (a menu's or dialog's own loop ends with it).
class PopupReader : public QObject {
public:
    PopupReader() { qApp->installEventFilter(this); }
    ~PopupReader() override { qApp->removeEventFilter(this); }
    PopupReader(const PopupReader&) = delete;
    PopupReader& operator=(const PopupReader&) = delete;

    /// What the menus and dialogs showed since the last take().
    QStringList take() { return std::exchange(m_texts, {}); }
    int menusOpened() const { return m_menus; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->isWindow()) {
            ++m_menus;
            collectMenuTexts(*menu, m_texts, false);
            QMetaObject::invokeMethod(menu, &QWidget::close, Qt::QueuedConnection);
        } else if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
            m_texts << dialog->windowTitle();
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QStringList m_texts;
    int m_menus = 0;
};

/// A right click at `at` in `widget`, as the mouse gives it.
inline void rightClick(QWidget* widget, QPoint at)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
    QCoreApplication::processEvents();
}

/// The texts of every action below `root` (menus filled as they open) and of what
/// a right click in the middle of each of its shown widgets opens.
inline QStringList menuTextsOf(QWidget& root, PopupReader& popups)
{
    QStringList texts;
    for (QAction* action : root.findChildren<QAction*>()) {
        texts << action->text() << action->toolTip();
        if (action->menu())
            collectMenuTexts(*action->menu(), texts, true);
    }
    QList<QPointer<QWidget>> widgets{&root};
    for (QWidget* widget : root.findChildren<QWidget*>())
        if (widget->isVisible() && !widget->isWindow() && widget->contextMenuPolicy() != Qt::NoContextMenu)
            widgets.append(widget);
    for (const QPointer<QWidget>& widget : std::as_const(widgets))
        if (widget && widget->isVisible())
            rightClick(widget, widget->rect().center());
    return texts << popups.take();
}

} // namespace oryn::test
