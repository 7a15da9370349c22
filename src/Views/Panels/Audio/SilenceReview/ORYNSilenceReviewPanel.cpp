#include "Views/Panels/Audio/SilenceReview/ORYNSilenceReviewPanel.h"

#include "Core/Store/Audio/SilenceReviewModel.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/SilenceReview/SilenceResultChip.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

SilenceResultChip::SilenceResultChip(const SilenceDetectionResult& result, QWidget* parent)
    : QAbstractButton(parent)
    , m_result(result)
{
    setCursor(Qt::PointingHandCursor);
    setResult(result);
}

void SilenceResultChip::setResult(const SilenceDetectionResult& result)
{
    m_result = result;
    setToolTip(result.approved ? QStringLiteral("Click to skip this silence")
                               : QStringLiteral("Click to remove this silence"));
    setObjectName(result.id);
    update();
}

QString SilenceResultChip::durationText() const
{
    const double rate = std::max(m_result.frameRate, 1.0);
    return QString::asprintf("%.1fs", double(m_result.durationFrames) / rate);
}

QSize SilenceResultChip::sizeHint() const
{
    QFont mono = ORYNType::systemFont(9, ORYNFontWeight::medium, true);
    const int text = QFontMetrics(mono).horizontalAdvance(m_result.timecodeLabel());
    return {8 + 12 + 4 + text + 8, 34};
}

void SilenceResultChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = m_result.approved;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(shape, on ? ZODColor::withOpacity(ZODColor::aiPurple(), 0.2) : ZODColor::bgHover());
    p.setPen(QPen(on ? ZODColor::withOpacity(ZODColor::aiPurple(), 0.5) : ZODColor::borderSubtle(), 1));
    p.drawPath(shape);
    OrynSymbols::paint(p, QRectF(8, 0, 12, height()),
                       on ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), 10,
                       on ? ZODColor::aiGreen() : ZODColor::textDisabled());
    p.setFont(ORYNType::systemFont(9, ORYNFontWeight::medium, true));
    p.setPen(ZODColor::textPrimary());
    p.drawText(QRectF(24, 4, width() - 28, 13), Qt::AlignLeft | Qt::AlignVCenter, m_result.timecodeLabel());
    p.setFont(ORYNType::systemFont(8));
    p.setPen(ZODColor::textSecondary());
    p.drawText(QRectF(24, 18, width() - 28, 11), Qt::AlignLeft | Qt::AlignVCenter, durationText());
}

ORYNSilenceReviewPanel::ORYNSilenceReviewPanel(SilenceReviewModel* model, std::function<void()> onApply,
                                               std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("ORYNSilenceReviewPanel"));
    m_model->setParent(this);
    Kit::fill(this, ZODColor::bgDeep());
    auto* col = Kit::column(this);
    col->addWidget(Kit::divider(ZODColor::borderSubtle(), this));
    auto* head = Kit::row(nullptr, QMargins(12, 8, 12, 8), 8);
    col->addLayout(head);
    head->addWidget(new SymbolView(QStringLiteral("waveform.slash"), 12, ZODColor::aiGold(), this));
    m_title = Kit::label(QString(), 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, this);
    m_title->setMinimumWidth(150);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    head->addWidget(m_title, 1);
    head->addStretch(1);
    m_status = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    head->addWidget(m_status);
    m_badge = Kit::label(QString(), 10, ORYNFontWeight::medium, ZODColor::aiGreen(), true, this);
    Kit::styleLabelBadge(m_badge, ZODColor::withOpacity(ZODColor::aiGreen(), 0.15), 4, 2, 8);
    head->addWidget(m_badge);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 11, ZODColor::textSecondary(), this);
    connect(cancel, &QPushButton::clicked, this, [this, onDismiss] {
        m_model->cancel();
        if (onDismiss)
            onDismiss();
    });
    head->addWidget(cancel);
    m_apply = Kit::prominentButton(QStringLiteral("Clean Up Dialogue"), this);
    connect(m_apply, &QPushButton::clicked, this, [onApply] {
        if (onApply)
            onApply();
    });
    head->addWidget(m_apply);
    col->addWidget(Kit::divider(ZODColor::borderSubtle(), this));

    m_chipHost = new QWidget(this);
    Kit::fill(m_chipHost, ZODColor::bgPanel());
    m_chips = Kit::row(m_chipHost, QMargins(12, 8, 12, 8), 8);
    m_chips->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(m_chipHost, this);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(52);
    col->addWidget(scroll);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(m_model, &SilenceReviewModel::changed);
    sync();
}

QList<SilenceResultChip*> ORYNSilenceReviewPanel::chips() const
{
    return m_chipHost->findChildren<SilenceResultChip*>();
}

void ORYNSilenceReviewPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    elideTitle();
}

void ORYNSilenceReviewPanel::elideTitle()
{
    m_title->setText(QFontMetrics(m_title->font()).elidedText(m_titleText, Qt::ElideRight, m_title->width()));
}

void ORYNSilenceReviewPanel::syncNow()
{
    m_sync->flush();
}

void ORYNSilenceReviewPanel::sync()
{
    const QList<SilenceDetectionResult>& results = m_model->results();
    m_titleText = QStringLiteral("Dialogue Cleanup \u2014 %1 detected").arg(CountText::of(results.size(), u"silence"));
    m_title->setToolTip(m_titleText);
    elideTitle();
    const qsizetype approved = m_model->approvedCount();
    m_badge->setVisible(approved > 0);
    m_badge->setText(QStringLiteral("\u2212")
                     + SilenceReviewModel::savedLabel(m_model->totalSavedFrames(), m_model->frameRate())
                     + QStringLiteral(" total"));
    m_apply->setEnabled(approved > 0 && !m_model->isScanning());
    Kit::setProminentTint(m_apply, approved > 0 ? ZODColor::aiPurple() : ZODColor::textDisabled());
    m_status->setVisible(m_model->isScanning() || !m_model->message().isEmpty());
    m_status->setText(m_model->isScanning()
                          ? QStringLiteral("Listening\u2026 %1%").arg(qRound(m_model->progress() * 100))
                          : m_model->message());

    // The chips follow the list: same ids keep their chip.
    QList<SilenceResultChip*> existing = chips();
    if (existing.size() != results.size()
        || !std::equal(existing.begin(), existing.end(), results.begin(),
                       [](SilenceResultChip* c, const SilenceDetectionResult& r) { return c->result().id == r.id; })) {
        Kit::clear(m_chips, 1);
        int at = 0;
        for (const SilenceDetectionResult& r : results) {
            auto* chip = new SilenceResultChip(r, m_chipHost);
            const QString id = r.id;
            connect(chip, &QAbstractButton::clicked, m_model, [this, id] { m_model->toggle(id); });
            m_chips->insertWidget(at++, chip);
        }
    } else {
        for (qsizetype i = 0; i < results.size(); ++i)
            existing[i]->setResult(results[i]);
    }
}

} // namespace oryn
