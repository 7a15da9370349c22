#include "Views/Creator/StyleInsight/CreatorInsightPanel.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Creator/StyleInsight/CreatorInsightBody.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

/// The title row that folds the card: symbol, "Creator Insights", chevron.
class InsightHeaderButton : public QAbstractButton {
public:
    explicit InsightHeaderButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("creatorInsightHeader"));
        setCursor(Qt::PointingHandCursor);
        setText(tr("Creator Insights"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFocusPolicy(Qt::TabFocus);
    }
    void setExpanded(bool expanded)
    {
        m_expanded = expanded;
        update();
    }
    QSize sizeHint() const override { return {240, 30}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF row = QRectF(rect()).adjusted(12, 8, -12, -8);
        OrynSymbols::paint(p, QRectF(row.left(), row.top(), 12, row.height()), QStringLiteral("chart.bar.fill"), 10,
                           ZODColor::aiPurple());
        p.setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
        p.setPen(ZODColor::textPrimary());
        p.drawText(QRectF(row.left() + 12 + 8, row.top(), row.width() - 40, row.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
        OrynSymbols::paint(p, QRectF(row.right() - 10, row.top(), 10, row.height()),
                           m_expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 9,
                           ZODColor::textSecondary());
        if (hasFocus()) {
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::aiPurple(), 0.35), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
        }
    }

private:
    bool m_expanded = true;
};

} // namespace

CreatorInsightPanel::CreatorInsightPanel(CreatorInsightStores stores, QWidget* parent)
    : QWidget(parent)
    , m_model(new CreatorInsightModel(stores, this))
{
    setObjectName(QStringLiteral("creatorInsightPanel"));
    auto* header = new InsightHeaderButton(this);
    m_header = header;
    m_divider = new QWidget(this);
    m_divider->setFixedHeight(1);
    m_divider->setAutoFillBackground(true);
    QPalette dividerPalette = m_divider->palette();
    dividerPalette.setColor(QPalette::Window, ZODColor::borderStrong());
    m_divider->setPalette(dividerPalette);

    m_body = new CreatorInsightBody(*m_model);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("creatorInsightScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(m_body);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header, 0, Qt::AlignTop);
    column->addWidget(m_divider);
    column->addWidget(m_scroll, 1);
    connect(m_header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    connect(m_model, &CreatorInsightModel::changed, this, [this] { updateGeometry(); });
}

CreatorInsightPanel::~CreatorInsightPanel() = default;

QPushButton* CreatorInsightPanel::applyButton() const
{
    return m_body->applyButton();
}

void CreatorInsightPanel::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    static_cast<InsightHeaderButton*>(m_header)->setExpanded(expanded);
    m_divider->setVisible(expanded);
    m_scroll->setVisible(expanded);
    setSizePolicy(QSizePolicy::Preferred, expanded ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    // Folded, the card is its header alone, whatever room the host offers.
    setMaximumHeight(expanded ? QWIDGETSIZE_MAX : m_header->sizeHint().height());
    updateGeometry();
}

QSize CreatorInsightPanel::sizeHint() const
{
    const int headerHeight = m_header->sizeHint().height();
    if (!m_expanded)
        return {300, headerHeight};
    return {300, headerHeight + 1 + std::min(m_body->heightAt(300), 640)};
}

QSize CreatorInsightPanel::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void CreatorInsightPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::bgPanel());
    p.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace oryn
