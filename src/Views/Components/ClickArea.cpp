#include "Views/Components/ClickArea.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMouseEvent>

namespace oryn {

namespace {

/// A click area is a button to assistive technology: it is named after the texts
/// it holds and its Press action does what a click does.
class ClickAreaAccessible final : public QAccessibleWidget {
public:
    explicit ClickAreaAccessible(ClickArea* area)
        : QAccessibleWidget(area, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty())
            return own;
        QStringList parts;
        for (const QLabel* label : widget()->findChildren<QLabel*>())
            if (!label->isHidden() && !label->text().isEmpty())
                parts.append(label->text());
        return parts.join(QLatin1Char(' '));
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && widget()->isEnabled())
            static_cast<ClickArea*>(widget())->activate();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* clickAreaInterface(const QString&, QObject* object)
{
    // ClickArea has no meta-object of its own, so its key is QWidget's: tell it by type.
    if (auto* area = dynamic_cast<ClickArea*>(object))
        return new ClickAreaAccessible(area);
    return nullptr;
}

} // namespace

ClickArea::ClickArea(std::function<void()> onClick, QWidget* parent)
    : QWidget(parent)
    , m_onClick(std::move(onClick))
{
    static const bool installed = [] {
        QAccessible::installFactory(clickAreaInterface);
        return true;
    }();
    (void)installed;
    setCursor(Qt::PointingHandCursor);
}

void ClickArea::activate()
{
    if (m_onClick)
        m_onClick();
}

void ClickArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
}

} // namespace oryn
