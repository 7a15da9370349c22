#include "Views/Components/PlainTextLabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace oryn {

void PlainTextLabels::install()
{
    static PlainTextLabels* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new PlainTextLabels(qApp);
    qApp->installEventFilter(installed);
}

bool PlainTextLabels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::Polish)
        return QObject::eventFilter(watched, event);
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label)
        return QObject::eventFilter(watched, event);
    // The tooltip label is made (or reused) with its text already set and sized
    // for it, as rich text where the text looks like markup; it is shown after it
    // has its name, so Show is the moment to catch it.
    if (label->isWindow() && label->objectName() == QLatin1String(kToolTipLabelName)) {
        if (label->textFormat() != Qt::PlainText) {
            label->setTextFormat(Qt::PlainText);
            label->resize(label->sizeHint());
        }
    } else if (label->textFormat() == Qt::AutoText) {
        // Any other label is polished before it is first shown or drawn.
        label->setTextFormat(Qt::PlainText);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace oryn
