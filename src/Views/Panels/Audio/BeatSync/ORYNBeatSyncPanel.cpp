#include "Views/Panels/Audio/BeatSync/ORYNBeatSyncPanel.h"

#include "Core/Store/Audio/BeatSyncModel.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

ORYNBeatSyncPanel::ORYNBeatSyncPanel(BeatSyncModel* model, std::function<void()> onApply,
                                     std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("ORYNBeatSyncPanel"));
    m_model->setParent(this);
    Kit::fill(this, ZODColor::bgDeep());
    auto* col = Kit::column(this);
    col->addWidget(Kit::divider(ZODColor::borderSubtle(), this));
    auto* row = Kit::row(nullptr, QMargins(12, 8, 12, 8), 0);
    col->addLayout(row);
    row->addWidget(new SymbolView(QStringLiteral("waveform.path"), 12, ZODColor::aiGold(), this));
    row->addSpacing(8);
    m_title = Kit::label(QString(), 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, this);
    row->addWidget(m_title);
    row->addStretch(1);
    auto* tap = new QToolButton(this);
    tap->setObjectName(QStringLiteral("Tap"));
    tap->setText(QStringLiteral("Tap"));
    tap->setToolTip(QStringLiteral("Tap to the beat to set BPM"));
    tap->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("hand.tap.fill"), 9, ZODColor::aiGold(), 2)));
    tap->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tap->setCursor(Qt::PointingHandCursor);
    connect(tap, &QToolButton::clicked, m_model, &BeatSyncModel::handleTap);
    m_tap = tap;
    row->addWidget(tap);
    row->addSpacing(8);
    row->addWidget(
        Kit::label(QStringLiteral("BPM"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    row->addSpacing(6);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(40, 300);
    m_slider->setSingleStep(1);
    m_slider->setFixedWidth(120);
    Kit::setSheet(m_slider,
                  Kit::sliderSheet({.groove = 3,
                                    .track = ZODColor::bgHover(),
                                    .trackRadius = 1,
                                    .fill = ZODColor::aiGold(),
                                    .handle = ZODColor::textPrimary(),
                                    .overhang = 5}));
    connect(m_slider, &QSlider::valueChanged, m_model, [this](int v) { m_model->setBPM(v); });
    connect(m_slider, &QSlider::sliderPressed, m_model, [this] {
        m_gesture.begin();
        m_model->commitBPM(m_model->bpm());
    });
    connect(m_slider, &QSlider::sliderReleased, m_model, [this] {
        m_model->commitBPM(m_model->bpm());
        m_gesture.end();
    });
    row->addWidget(m_slider);
    row->addSpacing(6);
    m_tempo = Kit::label(QString(), 11, ORYNFontWeight::medium, ZODColor::aiGold(), true, this);
    m_tempo->setFixedWidth(32);
    row->addWidget(m_tempo);
    row->addSpacing(8);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 11, ZODColor::textSecondary(), this);
    connect(cancel, &QPushButton::clicked, this, [onDismiss] {
        if (onDismiss)
            onDismiss();
    });
    row->addWidget(cancel);
    row->addSpacing(4);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply Beat Sync"), this);
    Kit::setProminentTint(apply, ZODColor::withOpacity(ZODColor::aiGold(), 0.85));
    connect(apply, &QPushButton::clicked, this, [onApply] {
        if (onApply)
            onApply();
    });
    m_apply = apply;
    row->addWidget(apply);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(m_model, &BeatSyncModel::changed);
    sync();
}

void ORYNBeatSyncPanel::syncNow()
{
    m_sync->flush();
}

void ORYNBeatSyncPanel::sync()
{
    m_title->setText(QStringLiteral("Beat Sync \u2014 ") + CountText::of(m_model->beatFrames().size(), u"beat")
                     + QStringLiteral(" detected"));
    const double bpm = m_model->bpm();
    {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(std::lround(bpm)));
    }
    m_tempo->setText(QString::number(qint64(std::trunc(bpm))));
    const bool flash = m_model->tapFlash();
    const QColor text = flash ? QColor(Qt::white) : ZODColor::aiGold();
    static_cast<QToolButton*>(m_tap)->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("hand.tap.fill"), 9, text, 2)));
    Kit::styleLook(m_tap,
                   {.normal = {.text = text,
                               .fill = flash ? ZODColor::aiGold() : ZODColor::withOpacity(ZODColor::aiGold(), 0.15),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 4,
                               .padding = {4, 8},
                               .fontPx = 10,
                               .weight = 600}});
}

} // namespace oryn
