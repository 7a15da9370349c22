/*
 * Filters the events of the whole application and swallows a paste aimed at a multi-line text box
 * when the clipboard entry behind it lists no formats. Returning true from the filter stops the
 * event; everything else passes on.
 */
#include "Views/Components/EmptyPasteGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace oryn {

namespace {

// The two editors share no text-editing base class, hence two casts. Null gives false, which
// covers a widget without a parent.
bool isTextBox(const QObject* object)
{
    return qobject_cast<const QPlainTextEdit*>(object) || qobject_cast<const QTextEdit*>(object);
}

bool holdsNothing(QClipboard::Mode mode)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    // A null entry does not count as empty here, so that paste goes through.
    return data && data->formats().isEmpty();
}

} // namespace

void EmptyPasteGuard::install()
{
    // Stays null when there is no application yet, so a later call can still install.
    static EmptyPasteGuard* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new EmptyPasteGuard(qApp);
    qApp->installEventFilter(installed);
}

bool EmptyPasteGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Keys go to the text box itself.
        return isTextBox(watched) && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)
            && holdsNothing(QClipboard::Clipboard);
    case QEvent::MouseButtonRelease:
        // The mouse goes to the box's viewport; a middle click pastes the selection.
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton && watched->isWidgetType()
            && isTextBox(watched->parent()) && QGuiApplication::clipboard()->supportsSelection()
            && holdsNothing(QClipboard::Selection);
    default: return false;
    }
}

} // namespace oryn
