/*
 * Stacks a header button, a divider and a body whose column callers fill through content(). A
 * click only calls onToggle; the section itself changes when setExpanded() is called, which
 * updates the flag, the body and the chevron together.
 */
#include "Views/Panels/AI/Controls/AIControlsSectionFrame.h"

#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

AIControlsSectionFrame::AIControlsSectionFrame(const QString& title, const QString& symbol,
                                               std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent)
{
    QVBoxLayout* column = Kit::column(this);
    m_header = new QPushButton(this);
    m_header->setFlat(true);
    m_header->setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, as the title is a child label, so assistive tools need
    // the name from here.
    m_header->setAccessibleName(title);
    Kit::styleFlatButton(m_header);
    QHBoxLayout* row = Kit::row(m_header, QMargins(0, 8, 0, 8), 8);
    row->addWidget(new SymbolView(symbol, 10, ZODColor::textSecondary(), m_header));
    QLabel* caption = Kit::label(title, 10, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, m_header);
    QFont font = caption->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    caption->setFont(font);
    // The button's style sheet would otherwise give its label the default text colour.
    Kit::styleBorderlessText(caption, ZODColor::textSecondary());
    row->addWidget(caption);
    row->addStretch(1);
    m_chevron = new SymbolView(QStringLiteral("chevron.down"), 8, ZODColor::textDisabled(), m_header);
    row->addWidget(m_chevron);
    // A button sizes itself by its own text, not by the row laid inside it.
    m_header->setFixedHeight(row->sizeHint().height());
    connect(m_header, &QPushButton::clicked, this, [toggle = std::move(onToggle)] {
        // An empty callback would throw when called, so such a header simply does nothing on a
        // click.
        if (toggle)
            toggle();
    });
    column->addWidget(m_header);
    column->addWidget(Kit::divider(ZODColor::borderSubtle(), this));
    m_body = new QWidget(this);
    // The gap of 8 above the content belongs to the body, so it goes away when the section closes.
    m_content = Kit::column(m_body, QMargins(0, 8, 0, 0), 8);
    // The closed start must agree with m_expanded being false and the chevron pointing down.
    m_body->setVisible(false);
    column->addWidget(m_body);
}

void AIControlsSectionFrame::setExpanded(bool expanded)
{
    // This does not call onToggle, so the owner may call it from its own toggle handler without a
    // loop.
    m_expanded = expanded;
    m_body->setVisible(expanded);
    m_chevron->setSymbol(expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"));
}

} // namespace oryn
