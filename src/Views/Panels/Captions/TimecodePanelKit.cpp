/*
 * Builds the small themed widgets the timecode panels are put together from, and paints their
 * on/off switch. The free functions keep no state: each one makes or changes a widget and leaves
 * it to its Qt parent. controlStyleSheet() and the two decorate() overloads belong together, since
 * the sheet blanks the combo box arrow and leaves padding at the right edge, where decorate() then
 * lays theme symbols. TimecodePanelSwitch writes a user's toggle through its binding, and its
 * sync() reads the value back without writing it again.
 */
#include "Views/Panels/Captions/TimecodePanelKit.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace TimecodePanelKit {

QLabel* label(const QString& text, double size, ORYNFontWeight weight, const QColor& color, bool monospaced,
              QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // With plain text, a title holding characters such as < or & is shown as typed and not read as
    // markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(ORYNType::systemFont(size, weight, monospaced));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    l->setPalette(pal);
    return l;
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    fill(line, ZODColor::border());
    return line;
}

QWidget* header(const QString& symbolName, const QString& title, QWidget* trailing, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("panelHeader"));
    fill(bar, ZODColor::bgPanel());
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addWidget(new SymbolView(symbolName, 11, ZODColor::accent(), bar));
    row->addWidget(label(title, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, bar));
    row->addStretch(1);
    // The stretch before it pushes the trailing widget to the right edge. Adding it to the row
    // also makes it a child of the bar, which then owns it.
    if (trailing)
        row->addWidget(trailing);
    return bar;
}

void fill(QWidget* widget, const QColor& color)
{
    // Child widgets inherit this Window colour, but paint it only if they fill their own
    // background. The auto-fill flag below is what makes the colour appear on a plain child
    // widget, which is otherwise see-through.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

QString controlStyleSheet(double textSize)
{
    const QString text = ZODColor::textPrimary().name();
    const QString secondary = ZODColor::textSecondary().name();
    const QString control = ZODColor::bgLift().name();
    const QString border = ZODColor::border().name();
    const QString accent = ZODColor::accent().name();
    const QString disabled = ZODColor::textDisabled().name();
    // The size goes into the sheet as whole pixels with any fraction dropped, so 9.5 becomes 9px.
    const QString px = QString::number(int(textSize));
    const QColor a = ZODColor::accent();
    // name() gives #rrggbb without alpha, so the translucent accent is written out as rgba. An
    // alpha of 90 out of 255 is about 35 %.
    const QString mutedAccent = QStringLiteral("rgba(%1,%2,%3,90)").arg(a.red()).arg(a.green()).arg(a.blue());
    // The platform arrows are drawn by decorate() as theme symbols.
    return QStringLiteral(
               "QComboBox{color:%1;background:%3;border:1px solid %4;border-radius:4px;padding:1px 20px 1px 6px;"
               "font-size:%7px;min-height:16px;}"
               "QComboBox::drop-down{border:none;width:18px;}"
               "QComboBox::down-arrow{image:none;}"
               "QComboBox QAbstractItemView{color:%1;background:%3;selection-background-color:%5;"
               "border:1px solid %4;}"
               "QCheckBox{color:%1;font-size:%7px;spacing:6px;}"
               "QCheckBox::indicator{width:12px;height:12px;border:1px solid %4;border-radius:3px;background:%3;}"
               "QCheckBox::indicator:checked{background:%5;border-color:%5;}"
               "QAbstractSpinBox{color:%1;background:%3;border:1px solid %4;border-radius:4px;"
               "padding:1px 18px 1px 6px;font-size:%7px;min-height:16px;}"
               "QLineEdit{color:%1;background:%3;border:1px solid %4;border-radius:4px;padding:1px 4px;"
               "font-size:%7px;min-height:16px;}"
               "QToolButton{color:%2;background:%3;border:1px solid %4;padding:1px 6px;font-size:9px;}"
               "QToolButton:checked{color:%1;background:%5;border-color:%5;}"
               "QToolButton#stepperArrow{background:transparent;border:none;padding:0;}"
               "QToolButton:disabled, QComboBox:disabled, QCheckBox:disabled, QAbstractSpinBox:disabled,"
               "QLineEdit:disabled{color:%6;}"
               // A chosen segment stays legible while its section is switched off.
               "QToolButton:checked:disabled{color:%2;background:%9;border-color:%9;}"
               "QScrollArea{background:transparent;border:none;}"
               "QWidget#panelScrollContent,QWidget#qt_scrollarea_viewport{background:%8;}"
               "QScrollBar:vertical{background:transparent;width:8px;}"
               "QScrollBar::handle:vertical{background:%4;border-radius:3px;min-height:20px;}"
               "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}")
        .arg(text, secondary, control, border, accent, disabled, px, ZODColor::bgDeep().name(), mutedAccent);
}

// Call this once for a picker: the layout is set on the combo box itself, and a widget holds only
// one. The 6-pixel margin keeps the chevron inside the 20 pixels of right padding the style sheet
// reserves, clear of the text.
void decorate(QComboBox* picker)
{
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 6, 0);
    row->addStretch(1);
    auto* chevron = new SymbolView(QStringLiteral("chevron.up.chevron.down"), 9, ZODColor::textSecondary(), picker);
    // Clicks on the chevron fall through to the combo box, so the menu opens there as well.
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
}

void decorate(QAbstractSpinBox* stepper)
{
    // The built-in buttons must go first, or they would share the right edge with the arrows added
    // below.
    stepper->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto* row = new QHBoxLayout(stepper);
    row->setContentsMargins(0, 0, 3, 0);
    row->setSpacing(0);
    row->addStretch(1);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    // The up arrow is made first and so lands on top in the vertical layout.
    for (const bool up : {true, false}) {
        auto* b = new QToolButton(stepper);
        // This name selects the stepperArrow rule in controlStyleSheet(), which takes away the
        // border, fill and padding that other tool buttons get. Without it the symbol would be
        // squeezed in a 14 by 9 button.
        b->setObjectName(QStringLiteral("stepperArrow"));
        b->setIcon(QIcon(OrynSymbols::pixmap(up ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 8,
                                             ZODColor::textSecondary(), 2.0)));
        b->setIconSize(QSize(8, 8));
        b->setFixedSize(14, 9);
        // Holding an arrow down repeats clicked, so the value keeps stepping until the button is
        // released.
        b->setAutoRepeat(true);
        b->setCursor(Qt::ArrowCursor);
        QObject::connect(b, &QToolButton::clicked, stepper,
                         [stepper, up] { up ? stepper->stepUp() : stepper->stepDown(); });
        arrows->addWidget(b);
    }
    row->addLayout(arrows);
}

QString accentSliderStyleSheet()
{
    // The negative margin lets the handle stand out from the groove: 3 pixels of groove plus 5
    // above and 5 below make it 13 high, nearly round at 12 wide with a radius of 6.
    return QStringLiteral("QSlider::groove:horizontal{height:3px;background:%1;border-radius:1px;}"
                          "QSlider::sub-page:horizontal{background:%2;border-radius:1px;}"
                          "QSlider::handle:horizontal{background:%3;width:12px;margin:-5px 0;border-radius:6px;}")
        .arg(ZODColor::bgHi().name(), ZODColor::accent().name(), ZODColor::textPrimary().name());
}

QAbstractButton* prominentButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton{color:#FFFFFF;background:%1;border:none;border-radius:5px;"
                                    "padding:3px 10px;}"
                                    "QPushButton:pressed{background:%2;}"
                                    "QPushButton:disabled{color:%3;background:%4;}")
                         .arg(ZODColor::accent().name(), ZODColor::accent().darker(120).name(),
                              ZODColor::textDisabled().name(), ZODColor::bgLift().name()));
    return b;
}

QScrollArea* scrollArea(QWidget* content, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    // The content follows the viewport's width. As the horizontal bar is off, content with a
    // larger minimum width is cut off at the side and cannot be scrolled to.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->viewport()->setAutoFillBackground(false);
    // Replaces any object name the content had, because the style sheet finds the content by this
    // one to paint its background.
    content->setObjectName(QStringLiteral("panelScrollContent"));
    area->setWidget(content);
    return area;
}

void setDrawnOpacity(QWidget* widget, double opacity)
{
    // Full opacity removes the effect instead of setting it to 1, so the widget is painted
    // directly again and not through an off-screen image. Qt deletes the old effect.
    if (opacity >= 1.0) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    // An opacity effect already in place is reused. With none, or one of another kind, the cast
    // gives null and a new effect takes its place, since a widget holds a single effect.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace TimecodePanelKit

TimecodePanelSwitch::TimecodePanelSwitch(Binding<bool> value, QWidget* parent)
    : QAbstractButton(parent)
    , m_value(std::move(value))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Connected before the first sync(), which is harmless because sync() blocks signals while it
    // sets the state.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { m_value.set(on); });
    sync();
}

void TimecodePanelSwitch::sync()
{
    // Without the blocker, setChecked() would emit toggled and write the value just read back
    // through the binding.
    const QSignalBlocker block(this);
    setChecked(m_value.get());
    update();
}

// The exact results, 26.6 and 15.4, are rounded up to whole pixels.
QSize TimecodePanelSwitch::sizeHint() const
{
    // The platform switch (38 × 22) at 70 %.
    return {27, 16};
}

void TimecodePanelSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the smoothed edge within the widget. At 27 by 16 the track is 26
    // by 15 and its radius 7.5, which makes the ends half circles.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? ZODColor::accent() : ZODColor::bgHi());
    // The painter keeps this opacity for the knob too, so a disabled switch fades as a whole.
    if (!isEnabled())
        p.setOpacity(0.5);
    p.drawRoundedRect(track, radius, radius);
    // The knob leaves 1.5 pixels above and below. At the hinted size it is 12 wide and its left
    // edge moves from 2 when off to 13 when on.
    const double knob = track.height() - 3;
    const double x = isChecked() ? track.right() - 1.5 - knob : track.left() + 1.5;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}

} // namespace oryn
