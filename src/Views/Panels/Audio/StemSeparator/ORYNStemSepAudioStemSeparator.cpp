#include "Views/Panels/Audio/StemSeparator/ORYNStemSepAudioStemSeparator.h"

#include "Core/Store/Audio/StemSeparatorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/Repair/RepairPanelParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QColor colourOf(StemSepType t)
{
    switch (t) {
    case StemSepType::vocals: return Kit::systemBlue();
    case StemSepType::music: return ZODColor::aiPurple();
    case StemSepType::sfx: return Kit::systemGreen();
    case StemSepType::drums: return Kit::systemOrange();
    }
    return ZODColor::accent();
}

QString symbolOf(StemSepType t)
{
    switch (t) {
    case StemSepType::vocals: return QStringLiteral("mic.fill");
    case StemSepType::music: return QStringLiteral("music.note");
    case StemSepType::sfx: return QStringLiteral("waveform");
    case StemSepType::drums: return QStringLiteral("circle.grid.2x2.fill");
    }
    return QStringLiteral("waveform");
}

} // namespace

struct ORYNStemSepAudioStemSeparator::Row {
    QString id;
    QWidget* box = nullptr;
    QCheckBox* check = nullptr;
    QPushButton* mute = nullptr;
    BoundSlider* slider = nullptr;
    QLabel* value = nullptr;
};

ORYNStemSepAudioStemSeparator::ORYNStemSepAudioStemSeparator(std::optional<MediaAsset> clip, Export onExportStems,
                                                             QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_onExport(std::move(onExportStems))
    , m_stems(new StemSeparatorStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("stemSeparatorPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 480));
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("slider.horizontal.below.rectangle"), ZODColor::aiPurple(),
                                  QStringLiteral("Stem Separator"), &row));
    if (m_clip) {
        QLabel* name = Kit::label(ShownText::escaped(m_clip->name), 9, ORYNFontWeight::regular,
                                  ZODColor::textSecondary(), false, this);
        name->setMaximumWidth(120);
        row->addWidget(name);
    }
    m_separate = Kit::prominentButton(QStringLiteral("Separate"), this, Kit::ButtonSize::mini);
    Kit::setProminentTint(m_separate, ZODColor::aiPurple(), Kit::ButtonSize::mini);
    m_separate->setObjectName(QStringLiteral("separateButton"));
    connect(m_separate, &QPushButton::clicked, this, &ORYNStemSepAudioStemSeparator::separate);
    row->addWidget(m_separate);
    column->addWidget(Kit::divider(this));
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row));
    QLabel* modeLabel =
        Kit::label(QStringLiteral("Mode"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    modeLabel->setFixedWidth(36);
    row->addWidget(modeLabel);
    QStringList modes;
    for (auto m : StemSeparatorStore::allModes())
        modes.append(StemSeparatorStore::rawValue(m));
    m_mode = new BoundMenuPicker(
        {[this] { return int(m_stems->separationMode()); },
         [this](const int& i) { m_stems->setSeparationMode(StemSeparatorStore::SeparationMode(i)); }},
        modes, this);
    m_mode->setObjectName(QStringLiteral("modePicker"));
    row->addWidget(m_mode);
    row->addStretch(1);
    column->addWidget(Kit::divider(this));

    m_area = new QStackedWidget(this);
    m_area->addWidget(Kit::emptyState(QStringLiteral("slider.horizontal.below.rectangle"),
                                      QStringLiteral("Select a clip with audio and tap Separate.\nThe stems are "
                                                     "separated on this computer."),
                                      m_area));
    auto* busy = new QWidget(m_area);
    auto* busyColumn = new QVBoxLayout(busy);
    busyColumn->setContentsMargins(20, 20, 20, 20);
    busyColumn->setSpacing(12);
    m_progress = RepairPanelParts::renderProgress(busy);
    busyColumn->addWidget(m_progress);
    m_progressText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, busy);
    busyColumn->addWidget(m_progressText);
    busyColumn->addStretch(1);
    m_area->addWidget(busy);
    auto* list = new QWidget(m_area);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    listColumn->addLayout(m_rows);
    listColumn->addStretch(1);
    m_area->addWidget(Kit::scrollArea(list, m_area));
    column->addWidget(m_area, 1);
    m_note = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, this);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->setContentsMargins(12, 4, 12, 4);
    column->addWidget(m_note);
    column->addWidget(Kit::divider(this));
    column->addWidget(Kit::actionBar(this, &row));
    m_count = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("selectedCount"));
    row->addWidget(m_count);
    row->addStretch(1);
    m_export = Kit::prominentButton(QStringLiteral("Add Stems to Timeline"), this);
    Kit::setProminentTint(m_export, ZODColor::aiPurple());
    m_export->setObjectName(QStringLiteral("exportButton"));
    connect(m_export, &QPushButton::clicked, this, &ORYNStemSepAudioStemSeparator::exportStems);
    row->addWidget(m_export);

    m_sync->observe(m_stems, &StemSeparatorStore::changed);
    sync();
}

ORYNStemSepAudioStemSeparator::~ORYNStemSepAudioStemSeparator()
{
    qDeleteAll(m_rowWidgets);
}

void ORYNStemSepAudioStemSeparator::separate()
{
    if (m_clip && !m_stems->isAnalyzing())
        m_stems->analyze(*m_clip);
}

void ORYNStemSepAudioStemSeparator::exportStems()
{
    const QList<StemSepAudioStem> chosen = m_stems->exportedStems();
    if (!chosen.isEmpty() && m_onExport)
        m_onExport(chosen);
}

void ORYNStemSepAudioStemSeparator::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNStemSepAudioStemSeparator::rebuildRows()
{
    Kit::clear(m_rows);
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    m_shownIds.clear();
    for (const StemSepAudioStem& stem : m_stems->stems()) {
        const QString id = stem.id;
        m_shownIds.append(id);
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("stemRow"));
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(12, 8, 12, 8);
        v->setSpacing(8);
        auto* title = new QHBoxLayout;
        title->setSpacing(8);
        auto* check = new QCheckBox(box);
        check->setObjectName(QStringLiteral("exportCheck"));
        check->setChecked(stem.willExport);
        auto edit = [this, id](const std::function<void(StemSepAudioStem&)>& change) {
            for (StemSepAudioStem s : m_stems->stems())
                if (s.id == id) {
                    change(s);
                    m_stems->setStem(s);
                    return;
                }
        };
        connect(check, &QCheckBox::toggled, this,
                [edit](bool on) { edit([&](StemSepAudioStem& s) { s.willExport = on; }); });
        title->addWidget(check);
        title->addWidget(new SymbolView(symbolOf(stem.type), 12, colourOf(stem.type), box));
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        names->addWidget(Kit::label(StemSepTypes::rawValue(stem.type), 10, ORYNFontWeight::semibold,
                                    ZODColor::textPrimary(), false, box));
        names->addWidget(
            Kit::label(QStringLiteral("Share of the mix: %1%").arg(std::lround(stem.extractionQuality * 100)), 8,
                       ORYNFontWeight::regular, ZODColor::textSecondary(), false, box));
        title->addLayout(names, 1);
        QPushButton* mute = Kit::plainButton(stem.muted ? QStringLiteral("Muted") : QStringLiteral("Mute"), 9,
                                             stem.muted ? ZODColor::red() : ZODColor::textSecondary(), box);
        connect(mute, &QPushButton::clicked, this, [edit] { edit([](StemSepAudioStem& s) { s.muted = !s.muted; }); });
        title->addWidget(mute);
        v->addLayout(title);
        const QList<float> samples = stem.waveformSamples;
        const QColor colour = colourOf(stem.type);
        auto* wave = new PaintedView(
            [samples, colour](QPainter& p, const QRectF& r) {
                p.fillRect(r, ZODColor::bgLift());
                if (samples.isEmpty())
                    return;
                // Peaks on one absolute scale, so a quiet stem looks quiet.
                const double w = r.width() / double(samples.size());
                for (qsizetype i = 0; i < samples.size(); ++i) {
                    const double h = r.height() * std::clamp(double(samples[i]), 0.0, 1.0);
                    p.fillRect(QRectF(r.left() + w * double(i), r.center().y() - h / 2, std::max(1.0, w - 0.5), h),
                               ZODColor::withOpacity(colour, 0.8));
                }
            },
            box);
        wave->setFixedHeight(28);
        v->addWidget(wave);
        auto* slider = new BoundSlider({[this, id] {
                                            for (const StemSepAudioStem& s : m_stems->stems())
                                                if (s.id == id)
                                                    return s.gain;
                                            return 1.0;
                                        },
                                        [edit](const double& g) { edit([&](StemSepAudioStem& s) { s.gain = g; }); }},
                                       0.0, 2.0, box);
        slider->setStyleSheet(Kit::accentSliderStyleSheet());
        QLabel* value = RepairPanelParts::valueLabel(34, ZODColor::textPrimary(), box);
        value->setText(QString::number(stem.gain, 'f', 1) + QStringLiteral("×"));
        v->addWidget(RepairPanelParts::labelledRow(QStringLiteral("Gain"), 30, slider, value, box));
        m_rowWidgets.append(new Row{id, box, check, mute, slider, value});
        m_rows->addWidget(box);
        m_rows->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::border(), 0.5), nullptr));
    }
}

void ORYNStemSepAudioStemSeparator::sync()
{
    const StemSeparatorStore& s = *m_stems;
    m_separate->setEnabled(m_clip.has_value() && !s.isAnalyzing());
    m_mode->sync();
    m_area->setCurrentIndex(s.isAnalyzing() ? 1 : s.analysisComplete() ? 2 : 0);
    m_progress->setValue(int(s.progress() * 1000));
    m_progressText->setText(QStringLiteral("Separating stems… %1%").arg(int(s.progress() * 100)));
    QList<QString> ids;
    for (const StemSepAudioStem& stem : s.stems())
        ids.append(stem.id);
    // Rows are made when a separation brings new stems and updated in place
    // otherwise, so a slider being dragged stays where it is.
    if (ids != m_shownIds)
        rebuildRows();
    for (int i = 0; i < m_rowWidgets.size() && i < s.stems().size(); ++i) {
        const StemSepAudioStem& stem = s.stems()[i];
        Row* r = m_rowWidgets[i];
        {
            const QSignalBlocker block(r->check);
            r->check->setChecked(stem.willExport);
        }
        r->mute->setText(stem.muted ? QStringLiteral("Muted") : QStringLiteral("Mute"));
        r->mute->setStyleSheet(
            Kit::buttonStyle(Qt::transparent, stem.muted ? ZODColor::red() : ZODColor::textSecondary(), 0, 0, 0));
        r->slider->sync();
        r->value->setText(QString::number(stem.gain, 'f', 1) + QStringLiteral("×"));
        Kit::setDrawnOpacity(r->box, stem.willExport ? 1.0 : 0.5);
    }
    m_note->setVisible(!s.note().isEmpty());
    m_note->setText(s.note());
    Kit::setTextColour(m_note, s.noteIsError() ? ZODColor::red() : ZODColor::orange());
    const auto chosen = s.exportedStems().size();
    m_count->setText(CountText::of(chosen, u"stem") + QStringLiteral(" selected"));
    m_export->setEnabled(chosen > 0);
}

} // namespace oryn
