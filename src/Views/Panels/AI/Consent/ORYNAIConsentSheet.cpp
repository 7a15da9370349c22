/*
 * Builds the consent question as a header, a text body and a footer in one column, with dividers
 * between them. The two callbacks are moved into members and run from the button clicks, so no
 * answer is kept in the widget. The background is painted in paintEvent.
 */
#include "Views/Panels/AI/Consent/ORYNAIConsentSheet.h"

#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;

ORYNAIConsentSheet::ORYNAIConsentSheet(std::function<void()> onAgree, std::function<void()> onDecline, QWidget* parent)
    : QWidget(parent)
    , m_onAgree(std::move(onAgree))
    , m_onDecline(std::move(onDecline))
{
    setObjectName(u"aiConsentSheet"_s);
    setFixedWidth(kWidth);
    QVBoxLayout* column = Kit::column(this);

    auto* header = new QWidget(this);
    QHBoxLayout* h = Kit::row(header, QMargins(16, 16, 16, 16), 12);
    h->addWidget(new SymbolView(u"sparkles"_s, 20, ZODColor::accent(), header));
    h->addWidget(Kit::label(QStringLiteral("Help ORYN improve?"), 14, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                            false, header));
    h->addStretch(1);
    column->addWidget(header);
    column->addWidget(Kit::divider(ZODColor::borderSubtle(), this));

    auto* body = new QWidget(this);
    QVBoxLayout* b = Kit::column(body, QMargins(16, 16, 16, 16), 8);
    QLabel* first = Kit::label(
        QStringLiteral(
            "ORYN can learn from the AI edits you accept or reject to improve local AI suggestions over time."),
        12, ORYNFontWeight::regular, ZODColor::textSecondary(), false, body);
    // The sheet has a fixed width, so an unwrapped paragraph would be cut off. The body's margins
    // of 16 on each side leave at most 348 of the 380 for text.
    first->setWordWrap(true);
    QLabel* second =
        Kit::label(QStringLiteral("No video content, audio, or personal data is ever sent anywhere. Learning events "
                                  "are stored only on this computer and processed locally."),
                   11, ORYNFontWeight::regular, ZODColor::textDisabled(), false, body);
    second->setWordWrap(true);
    b->addWidget(first);
    b->addWidget(second);
    column->addWidget(body);
    column->addWidget(Kit::divider(ZODColor::borderSubtle(), this));

    auto* footer = new QWidget(this);
    QHBoxLayout* f = Kit::row(footer, QMargins(16, 16, 16, 16), 8);
    m_decline = Kit::plainButton(QStringLiteral("No thanks"), 12, ZODColor::textSecondary(), footer);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Return would then
    // press it. Both flags are cleared on both buttons so that a stray key gives no answer.
    m_decline->setAutoDefault(false);
    m_decline->setDefault(false);
    connect(m_decline, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a sheet built without this callback ignores
        // the click instead.
        if (m_onDecline)
            m_onDecline();
    });
    f->addWidget(m_decline);
    // The stretch takes up the spare width and keeps the two answers at opposite edges of the
    // footer.
    f->addStretch(1);
    m_agree = new QPushButton(QStringLiteral("Yes, help improve ORYN"), footer);
    m_agree->setAutoDefault(false);
    m_agree->setDefault(false);
    m_agree->setFont(ORYNType::uiFont(12, ORYNFontWeight::semibold));
    m_agree->setCursor(Qt::PointingHandCursor);
    m_agree->setStyleSheet(Kit::buttonStyle(ZODColor::bgHover(), ZODColor::accent(), 8, 8, 12));
    connect(m_agree, &QPushButton::clicked, this, [this] {
        if (m_onAgree)
            m_onAgree();
    });
    f->addWidget(m_agree);
    column->addWidget(footer);
}

void ORYNAIConsentSheet::paintEvent(QPaintEvent*)
{
    // A bare QWidget subclass paints no background of its own here, so the whole area is filled
    // with the panel colour.
    QPainter p(this);
    p.fillRect(rect(), ZODColor::bgPanel());
}

} // namespace oryn
