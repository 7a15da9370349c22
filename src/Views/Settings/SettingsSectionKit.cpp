#include "Views/Settings/SettingsSectionKit.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace {

class Swatch : public QWidget {
public:
    Swatch(const QColor& color, QSize size, double radius, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_radius(radius)
    {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ZODColor::borderSubtle(), 1));
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    QColor m_color;
    double m_radius;
};

} // namespace

SettingsCard::SettingsCard(QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A button's children would take its button-text role and draw in the platform's
    // dark button text; labels on a card draw in their own colours.
    setForegroundRole(QPalette::WindowText);
}

void SettingsCard::setLook(const QColor& fill, const QColor& stroke, double radius, double strokeWidth)
{
    m_fill = fill;
    m_stroke = stroke;
    m_radius = radius;
    m_strokeWidth = strokeWidth;
    update();
}

QSize SettingsCard::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize(40, 24);
}

QSize SettingsCard::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize(40, 24);
}

void SettingsCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double inset = m_strokeWidth / 2.0;
    p.setPen(m_stroke.alpha() > 0 ? QPen(m_stroke, m_strokeWidth) : Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
}

QVBoxLayout* SettingsSectionKit::sectionColumn(QWidget* section, int spacing)
{
    return PanelKit::column(section, {}, spacing);
}

QLabel* SettingsSectionKit::note(const QString& text, double size, QWidget* parent)
{
    auto* label = PanelKit::label(text, size, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* SettingsSectionKit::heading(const QString& text, QWidget* parent)
{
    QFont font = ORYNType::systemFont(9, ORYNFontWeight::semibold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return PanelKit::label(text, font, ZODColor::textTertiary(), parent);
}

QPushButton* SettingsSectionKit::tintedButton(const QString& text, const QColor& tint, QWidget* parent,
                                              const QString& symbol)
{
    auto* button = new QPushButton(text, parent);
    button->setFont(ORYNType::systemFont(12, ORYNFontWeight::semibold));
    button->setCursor(Qt::PointingHandCursor);
    if (!symbol.isEmpty()) {
        button->setIcon(OrynSymbols::pixmap(symbol, 11, tint, 2.0));
        button->setIconSize(QSize(12, 12));
    }
    PanelKit::styleLook(
        button,
        {.normal = {.text = tint,
                    .fill = ZODColor::withOpacity(tint, 0.1),
                    .edge = PanelKit::SheetEdge(1, ZODColor::withOpacity(tint, 0.4)),
                    .radius = 8,
                    .padding = {6, 12}},
         .disabled = PanelKit::SheetBox{.text = ZODColor::textDisabled(), .edgeColour = ZODColor::borderSubtle()}});
    return button;
}

QWidget* SettingsSectionKit::leading(QWidget* widget, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = PanelKit::row(row, {}, 8);
    widget->setParent(row);
    line->addWidget(widget);
    line->addStretch(1);
    return row;
}

QWidget* SettingsSectionKit::swatch(const QColor& color, QSize size, double radius, QWidget* parent)
{
    return new Swatch(color, size, radius, parent);
}

} // namespace oryn
