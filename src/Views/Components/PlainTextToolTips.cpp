#include "Views/Components/PlainTextToolTips.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace oryn {

void PlainTextToolTips::install()
{
    static PlainTextToolTips* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new PlainTextToolTips(qApp);
    qApp->installEventFilter(installed);
}

bool PlainTextToolTips::eventFilter(QObject* watched, QEvent* event)
{
    // The label is made (or reused) with its text already set and sized for it;
    // it is shown after it has its name, so Show is the moment to catch it.
    if (event->type() == QEvent::Show || event->type() == QEvent::Polish) {
        auto* label = qobject_cast<QLabel*>(watched);
        if (label && label->isWindow() && label->objectName() == QLatin1String(kToolTipLabelName)
            && label->textFormat() != Qt::PlainText) {
            label->setTextFormat(Qt::PlainText);
            label->resize(label->sizeHint());
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace oryn
