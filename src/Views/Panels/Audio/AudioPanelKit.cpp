/*
 * Builds the styled parts that audio panels are put together from: the outer column, bars,
 * buttons, progress line and number texts. Colours come from ZODColor, and labels, dividers and
 * fills are passed on to TimecodePanelKit. The widgets are created under the parent given, so Qt's
 * parent ownership frees them. PaintedView leaves its drawing to a function supplied by the
 * caller.
 */
#include "Views/Panels/Audio/AudioPanelKit.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Panels/Captions/TimecodePanelKit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace oryn::AudioPanelKit {

namespace Kit = TimecodePanelKit;

// The panel must not have a layout yet, since a widget holds only one. Margins and spacing are
// zero so that bars and dividers reach the edges; each bar brings its own margins. A later
// setStyleSheet() on the panel replaces the control styles set here.
QVBoxLayout* panelColumn(QWidget* panel, QSize size)
{
    panel->setFixedSize(size);
    Kit::fill(panel, ZODColor::bgDeep());
    panel->setStyleSheet(Kit::controlStyleSheet(10));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

QLabel* label(const QString& text, double size, ORYNFontWeight weight, const QColor& color, bool monospaced,
              QWidget* parent)
{
    return Kit::label(text, size, weight, color, monospaced, parent);
}

QWidget* divider(QWidget* parent)
{
    return Kit::divider(parent);
}

// row must point to a real variable: it is written unconditionally and receives the layout, which
// belongs to the returned widget.
QWidget* bar(QWidget* parent, QMargins margins, int spacing, QHBoxLayout** row)
{
    auto* widget = new QWidget(parent);
    Kit::fill(widget, ZODColor::bgPanel());
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    *row = layout;
    return widget;
}

// The stretch goes in last, so whatever the caller then adds to the row ends up at the right edge.
QWidget* header(QWidget* parent, const QString& symbol, const QColor& symbolColor, const QString& title,
                QHBoxLayout** row)
{
    QWidget* widget = bar(parent, QMargins(12, 8, 12, 8), 8, row);
    widget->setObjectName(QStringLiteral("panelHeader"));
    auto* icon = new SymbolView(symbol, 11, symbolColor, widget);
    // Keeps the layout from squeezing the icon when the title and the caller's controls need the
    // room.
    icon->setMinimumWidth(icon->sizeHint().width());
    (*row)->addWidget(icon);
    (*row)->addWidget(label(title, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, widget));
    (*row)->addStretch(1);
    return widget;
}

// Replaces the button's whole style sheet, so it can be called again to change the tint. The
// pressed colour is the tint at 1/1.2 of its brightness. Colours are written as #RRGGBB, which
// drops any transparency. The mini form only tightens the corner radius and padding; the font size
// is chosen in prominentButton().
void setProminentTint(QPushButton* button, const QColor& tint, bool mini)
{
    button->setStyleSheet(QStringLiteral("QPushButton{color:#FFFFFF;background:%1;border:none;border-radius:%5px;"
                                         "padding:%6;}"
                                         "QPushButton:pressed{background:%2;}"
                                         "QPushButton:disabled{color:%3;background:%4;}")
                              .arg(tint.name(), tint.darker(120).name(), ZODColor::textDisabled().name(),
                                   ZODColor::bgLift().name(), mini ? QStringLiteral("4") : QStringLiteral("5"),
                                   mini ? QStringLiteral("1px 8px") : QStringLiteral("3px 10px")));
}

QPushButton* prominentButton(const QString& text, QWidget* parent, bool mini)
{
    auto* b = new QPushButton(text, parent);
    b->setFont(ORYNType::systemFont(mini ? 10 : 11, ORYNFontWeight::semibold));
    b->setCursor(Qt::PointingHandCursor);
    setProminentTint(b, ZODColor::accent(), mini);
    return b;
}

QPushButton* plainButton(const QString& text, double size, const QColor& color, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFont(ORYNType::systemFont(size, ORYNFontWeight::regular));
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;padding:0 2px;}"
                                    "QPushButton:disabled{color:%2;}")
                         .arg(color.name(), ZODColor::textDisabled().name()));
    return b;
}

// The checked colours show only if the caller makes the button checkable. The strong border colour
// doubles as the pressed background.
QPushButton* borderedButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFont(ORYNType::systemFont(9, ORYNFontWeight::regular));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:%2;border:1px solid %3;border-radius:4px;"
                                    "padding:1px 8px;}QPushButton:pressed{background:%3;}"
                                    "QPushButton:checked{color:%4;border-color:%4;}")
                         .arg(ZODColor::textPrimary().name(), ZODColor::bgLift().name(),
                              ZODColor::borderStrong().name(), ZODColor::accent().name()));
    return b;
}

// The range is 0 to 1000, so callers scale a fraction before setting it: 0.5 becomes 500.
QProgressBar* progressLine(int width, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 1000);
    bar->setTextVisible(false);
    bar->setFixedSize(width, 4);
    bar->setStyleSheet(QStringLiteral("QProgressBar{background:%1;border:none;border-radius:2px;}"
                                      "QProgressBar::chunk{background:%2;border-radius:2px;}")
                           .arg(ZODColor::bgLift().name(), ZODColor::accent().name()));
    return bar;
}

QComboBox* picker(const QStringList& items, double size, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    box->setFont(ORYNType::systemFont(size, ORYNFontWeight::regular));
    Kit::decorate(box);
    return box;
}

// Keeps trailing zeros and uses a point in any locale: 1.5 with two decimals gives 1.50.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Negative numbers already carry their minus, so only the plus is added: with one decimal, 3 gives
// +3.0, −2.5 gives -2.5 and 0 gives +0.0.
QString signedFixed(double value, int decimals)
{
    const QString text = QString::number(value, 'f', decimals);
    return value >= 0 || text.startsWith(QLatin1Char('-')) ? (value >= 0 ? QStringLiteral("+") + text : text) : text;
}

// The function is kept as long as the widget lives, so anything it captures by reference must live
// as long too.
PaintedView::PaintedView(Painter paint, QWidget* parent)
    : QWidget(parent)
    , m_paint(std::move(paint))
{
}

// The painter is new for each event, so pens or transforms set by the function do not carry over
// to the next. The function must not be empty, and it draws in widget coordinates starting at 0,
// 0.
void PaintedView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_paint(painter, QRectF(rect()));
}

} // namespace oryn::AudioPanelKit
