#include "Views/Components/PanelKit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>

namespace oryn::PanelKit {

namespace {

QString flatButtonSheet(const QString& selector, const QString& extra)
{
    return QStringLiteral("%1 { background: transparent; border: none;%2 }").arg(selector, extra);
}

QString padding(int px)
{
    return QStringLiteral(" padding: %1px;").arg(px);
}

} // namespace

void styleFlatButton(QPushButton* button)
{
    button->setStyleSheet(flatButtonSheet(QStringLiteral("QPushButton"), QString()));
}

void styleFlatButton(QToolButton* button)
{
    button->setStyleSheet(flatButtonSheet(QStringLiteral("QToolButton"), QString()));
}

void styleFlatButton(QPushButton* button, int px)
{
    button->setStyleSheet(flatButtonSheet(QStringLiteral("QPushButton"), padding(px)));
}

void styleFlatButton(QToolButton* button, int px)
{
    button->setStyleSheet(flatButtonSheet(QStringLiteral("QToolButton"), padding(px)));
}

void styleFlatTextButton(QPushButton* button, const QColor& color)
{
    button->setStyleSheet(
        flatButtonSheet(QStringLiteral("QPushButton"), QStringLiteral(" color: %1;").arg(css(color))));
}

void styleFlatTextButton(QPushButton* button, const QColor& color, int px)
{
    button->setStyleSheet(
        flatButtonSheet(QStringLiteral("QPushButton"), QStringLiteral(" color: %1;").arg(css(color)) + padding(px)));
}

void styleFilledButton(QPushButton* button, const QColor& fill, int radius)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: %2px; }")
                              .arg(css(fill))
                              .arg(radius));
}

void setTextColour(QWidget* widget, const QColor& color)
{
    widget->setStyleSheet(QStringLiteral("color: %1;").arg(css(color)));
}

void styleBareText(QWidget* widget, const QColor& color)
{
    widget->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(color)));
}

void styleBorderlessText(QWidget* widget, const QColor& color)
{
    widget->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(css(color)));
}

void styleBareLineEdit(QLineEdit* field, const QColor& color)
{
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }").arg(css(color)));
}

void styleCheckBoxText(QCheckBox* box, const QColor& color)
{
    box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(css(color)));
}

void styleProgressBar(QProgressBar* bar, const QColor& track, const QColor& fill, int radius)
{
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: %3px; }"
                                      "QProgressBar::chunk { background: %2; border-radius: %3px; }")
                           .arg(css(track), css(fill))
                           .arg(radius));
}

void styleBackground(QWidget* widget, const QColor& fill)
{
    widget->setStyleSheet(QStringLiteral("background: %1;").arg(css(fill)));
}

void styleRoundedBackground(QWidget* widget, const QColor& fill, int radius)
{
    widget->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(css(fill)).arg(radius));
}

void styleRoundedBackground(QWidget* widget, const QColor& fill, int radius, const QColor& text)
{
    widget->setStyleSheet(
        QStringLiteral("background: %1; border-radius: %2px; color: %3;").arg(css(fill)).arg(radius).arg(css(text)));
}

void styleBadge(QWidget* widget, const QColor& text, const QColor& fill, int radius, int vPad, int hPad)
{
    widget->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: %3px; padding: %4px %5px;")
                              .arg(css(text), css(fill))
                              .arg(radius)
                              .arg(vPad)
                              .arg(hPad));
}

void styleLabelBadge(QLabel* label, const QColor& fill, int radius, int vPad, int hPad)
{
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: %2px; padding: %3px %4px; }")
                             .arg(css(fill))
                             .arg(radius)
                             .arg(vPad)
                             .arg(hPad));
}

void styleLabelBadge(QLabel* label, const QColor& fill, int radius, int vPad, int hPad, const QColor& text)
{
    label->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: %2px; padding: %3px %4px; color: %5; }")
            .arg(css(fill))
            .arg(radius)
            .arg(vPad)
            .arg(hPad)
            .arg(css(text)));
}

void styleClearBackground(QWidget* widget)
{
    widget->setStyleSheet(QStringLiteral("background: transparent;"));
}

void styleBorderlessBackground(QWidget* widget, const QColor& fill)
{
    widget->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(css(fill)));
}

void styleOwnBackground(QWidget* widget, const QColor& fill)
{
    Q_ASSERT(!widget->objectName().isEmpty());
    widget->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(widget->objectName(), css(fill)));
}

void styleOwnRoundedBackground(QWidget* widget, const QColor& fill, int radius)
{
    Q_ASSERT(!widget->objectName().isEmpty());
    widget->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: %3px; }")
                              .arg(widget->objectName(), css(fill))
                              .arg(radius));
}

void styleClearScrollArea(QScrollArea* area)
{
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
}

void styleClearScrollAreaAndContent(QScrollArea* area)
{
    area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
}

void styleSplitterHandle(QSplitter* splitter, const QColor& fill)
{
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: %1; }").arg(css(fill)));
}

} // namespace oryn::PanelKit
