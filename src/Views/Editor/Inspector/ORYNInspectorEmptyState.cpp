/*
 * Builds the centred hint for an inspector tab from a badge, a heading, a sentence and an arrow
 * that bobs. The tab passed to the constructor fixes the symbol and the sentence for the widget's
 * lifetime, so a different tab needs a new widget. Show and hide events start and stop one looping
 * animation, whose value handler eases the offset, stores it for arrowOffset() and moves the
 * arrow.
 */
#include "Views/Editor/Inspector/ORYNInspectorEmptyState.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Inspector/InspectorKit.h"

#include <QEasingCurve>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace oryn {

namespace {

/// The tinted circle with the tab's symbol.
class EmptyStateBadge : public QWidget {
public:
    // The fixed 68 by 68 square makes the ellipse in paintEvent() a true circle and keeps the
    // layout from stretching it.
    EmptyStateBadge(const QString& symbol, QWidget* parent)
        : QWidget(parent)
        , m_symbol(symbol)
    {
        setFixedSize(68, 68);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::accent(), 0.07));
        p.drawEllipse(QRectF(rect()));
        OrynSymbols::paint(p, QRectF(rect()), m_symbol, 28, ZODColor::withOpacity(ZODColor::accent(), 0.55));
    }

private:
    QString m_symbol;
};

} // namespace

// The switch has no default label, so compilers that check enum switches can point out a new tab.
// A value outside the listed cases gets the film symbol.
QString ORYNInspectorEmptyState::badgeSymbol(ORYNInspectorTab tab)
{
    switch (tab) {
    case ORYNInspectorTab::video: return QStringLiteral("film");
    case ORYNInspectorTab::audio: return QStringLiteral("speaker.wave.2");
    case ORYNInspectorTab::info: return QStringLiteral("info.circle");
    case ORYNInspectorTab::effects: return QStringLiteral("wand.and.stars");
    case ORYNInspectorTab::markers: return QStringLiteral("flag");
    case ORYNInspectorTab::ai: return QStringLiteral("sparkles");
    }
    return QStringLiteral("film");
}

// An empty result means there is no sentence for the tab; the constructor then hides the label, so
// the layout gives it no room.
QString ORYNInspectorEmptyState::explanation(ORYNInspectorTab tab)
{
    switch (tab) {
    case ORYNInspectorTab::video: return QStringLiteral("Select a clip to adjust transform, speed, and color grade.");
    case ORYNInspectorTab::audio: return QStringLiteral("Select a clip to edit volume, EQ, and enhancement.");
    case ORYNInspectorTab::info: return QStringLiteral("Select a clip to view file details and transcript options.");
    case ORYNInspectorTab::effects: return QStringLiteral("Select a clip to apply and manage effects.");
    case ORYNInspectorTab::markers: return QStringLiteral("All timeline markers appear here.");
    case ORYNInspectorTab::ai: return {};
    }
    return {};
}

ORYNInspectorEmptyState::ORYNInspectorEmptyState(ORYNInspectorTab tab, QWidget* parent)
    : QWidget(parent)
    , m_tab(tab)
{
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(16);
    col->addStretch(1);
    col->addWidget(new EmptyStateBadge(badgeSymbol(tab), this), 0, Qt::AlignHCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(8);
    text->addWidget(inspectorText(tr("Select a Clip"), 13, ZODColor::textSecondary(), this, ORYNFontWeight::semibold),
                    0, Qt::AlignHCenter);
    auto* sentence = inspectorText(explanation(tab), 10, ZODColor::textDisabled(), this);
    // Word wrap has to be on before the height is measured below, because the measured height must
    // cover the wrapped lines at a width of 150.
    sentence->setWordWrap(true);
    sentence->setAlignment(Qt::AlignHCenter);
    sentence->setFixedWidth(150);
    // A centred label in a box layout gets no height for its width; give it its lines.
    sentence->setFixedHeight(std::max(0, sentence->heightForWidth(150)));
    sentence->setVisible(!sentence->text().isEmpty());
    text->addWidget(sentence, 0, Qt::AlignHCenter);
    col->addLayout(text);

    auto* hint = new QHBoxLayout;
    hint->setSpacing(4);
    // The arrow moves inside a holder tall enough for its whole glide, so the row
    // beside it stays still.
    m_arrowHolder = new QWidget(this);
    m_arrowHolder->setFixedSize(14, 14 + 5);
    m_arrow =
        new SymbolView(QStringLiteral("arrow.down"), 11, ZODColor::withOpacity(ZODColor::accent(), 0.5), m_arrowHolder);
    m_arrow->setGeometry(0, 0, 14, 14);
    hint->addStretch(1);
    hint->addWidget(m_arrowHolder);
    hint->addWidget(inspectorText(tr("Click a clip on the timeline"), 9, ZODColor::textDisabled(), this));
    hint->addStretch(1);
    col->addLayout(hint);
    col->addStretch(1);

    // The value runs from 0 to 5 and back in 2200 ms, without end. The travel of 5 also appears in
    // the holder's height and in the handler's divisor and factor, so all of these change
    // together.
    m_bob = new QVariantAnimation(this);
    m_bob->setStartValue(0.0);
    m_bob->setKeyValueAt(0.5, 5.0);
    m_bob->setEndValue(0.0);
    m_bob->setDuration(2200);
    m_bob->setLoopCount(-1);
    // At 275 ms the raw value is 1.25, so linear is 0.25; InOutSine turns that into about 0.146,
    // the offset becomes about 0.73 and the arrow sits at y = 1.
    connect(m_bob, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Ease in and out on each 1.1 s leg.
        const double linear = v.toDouble() / 5.0;
        m_arrowOffset = 5.0 * QEasingCurve(QEasingCurve::InOutSine).valueForProgress(linear);
        m_arrow->move(0, qRound(m_arrowOffset));
    });
}

bool ORYNInspectorEmptyState::isBobbing() const
{
    return m_bob->state() == QAbstractAnimation::Running;
}

// Starting only when not already running keeps a repeated show event from disturbing a bob in
// progress. After a stop, start() begins again from the top of the glide.
void ORYNInspectorEmptyState::showEvent(QShowEvent*)
{
    if (m_bob->state() != QAbstractAnimation::Running)
        m_bob->start();
}

// A hidden hint needs no timer ticks. The last offset stays in m_arrowOffset until the animation
// runs again.
void ORYNInspectorEmptyState::hideEvent(QHideEvent*)
{
    m_bob->stop();
}

} // namespace oryn
