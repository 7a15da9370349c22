#include "Views/Panels/Audio/Normalizer/ORYNAudioNormalizerPanel.h"

#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/AudioNormalizerStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelProgressLine.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;
using Status = ClipLoudnessResult::NormStatus;

namespace {

struct StatusLook {
    QString symbol;
    QColor symbolColor;
    QColor gainColor;
};

StatusLook lookOf(Status status)
{
    switch (status) {
    case Status::ok: return {QStringLiteral("checkmark.circle.fill"), ZODColor::green(), ZODColor::green()};
    case Status::needsBoost: return {QStringLiteral("arrow.up.circle.fill"), ZODColor::accent(), ZODColor::accent()};
    case Status::needsAttenuate:
        return {QStringLiteral("arrow.down.circle.fill"), ZODColor::orange(), ZODColor::accent()};
    case Status::clipping: return {QStringLiteral("exclamationmark.triangle.fill"), ZODColor::red(), ZODColor::red()};
    case Status::peakLimited:
        return {QStringLiteral("exclamationmark.circle.fill"), ZODColor::orange(), ZODColor::orange()};
    case Status::notMeasured:
    case Status::silent:
        return {QStringLiteral("exclamationmark.triangle"), ZODColor::textSecondary(), ZODColor::textSecondary()};
    }
    return {};
}

QString levelsText(const ClipLoudnessResult& row)
{
    if (row.status == Status::notMeasured)
        return QStringLiteral("Not measured — no readable sound");
    if (row.status == Status::silent)
        return QStringLiteral("Silent — nothing above the gate");
    return QStringLiteral("%1 LUFS    LRA %2    TP %3")
        .arg(Kit::fixed(row.measuredLUFS, 1), Kit::fixed(row.measuredLRA, 1), Kit::fixed(row.measuredTPeak, 1));
}

/// What a row whose gain the true-peak limit held back says: that, and where the
/// file ends against its target. Empty for every other row.
QString peakNoteText(const ClipLoudnessResult& row)
{
    if (!row.peakCapped)
        return {};
    return QStringLiteral("Held by the true-peak limit: ends %1 LU %2 the %3 LUFS target")
        .arg(Kit::fixed(std::abs(row.endsFromTargetLU), 1),
             row.endsFromTargetLU < 0 ? QStringLiteral("below") : QStringLiteral("above"),
             Kit::fixed(row.targetLUFS, 1));
}

} // namespace

ORYNAudioNormalizerPanel::ORYNAudioNormalizerPanel(EditorStore& store, ApplyHandler onApplyNormalization,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_norm(new AudioNormalizerStore(this))
    , m_onApply(std::move(onApplyNormalization))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("normalizerPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(460, 440));
    QHBoxLayout* row = nullptr;

    column->addWidget(Kit::header(this, QStringLiteral("dial.medium.fill"), ZODColor::accent(),
                                  QStringLiteral("Audio Normalizer"), &row));
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze All"), this, Kit::ButtonSize::mini);
    m_analyze->setObjectName(QStringLiteral("analyzeAllButton"));
    connect(m_analyze, &QPushButton::clicked, this, &ORYNAudioNormalizerPanel::analyzeAll);
    row->addWidget(m_analyze);
    column->addWidget(Kit::divider(this));

    column->addWidget(Kit::optionRow(QStringLiteral("Target:"), this, &row));
    QStringList targets;
    for (LoudnessTarget t : allLoudnessTargets())
        targets << rawValue(t);
    m_target = Kit::picker(targets, 10, this);
    m_target->setObjectName(QStringLiteral("targetPicker"));
    connect(m_target, &QComboBox::activated, this,
            [this](int index) { m_norm->setTarget(allLoudnessTargets().value(index)); });
    row->addWidget(m_target);
    m_custom = new QSlider(Qt::Horizontal, this);
    m_custom->setRange(-30, -6);
    m_custom->setFixedWidth(80);
    m_custom->setStyleSheet(PanelKit::accentSliderStyleSheet());
    connect(m_custom, &QSlider::valueChanged, this, [this](int v) { m_norm->setCustomTargetLUFS(v); });
    row->addWidget(m_custom);
    m_customValue = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::accent(), true);
    row->addWidget(m_customValue);
    row->addStretch(1);
    column->addWidget(Kit::divider(this));

    column->addWidget(Kit::optionRow(QStringLiteral("Mode"), this, &row));
    m_mode = Kit::picker({rawValue(NormalizeMode::integrated), rawValue(NormalizeMode::peak)}, 10, this);
    m_mode->setFixedWidth(110);
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        m_norm->setNormalizeMode(index == 1 ? NormalizeMode::peak : NormalizeMode::integrated);
    });
    row->addWidget(m_mode);
    row->addStretch(1);
    row->addWidget(Kit::label(QStringLiteral("True Peak"), 10, ORYNFontWeight::regular, ZODColor::textSecondary()));
    m_truePeak = new QDoubleSpinBox(this);
    m_truePeak->setRange(-6, 0);
    m_truePeak->setSingleStep(0.5);
    m_truePeak->setDecimals(1);
    m_truePeak->setSuffix(QStringLiteral(" dBTP"));
    PanelKit::decorate(m_truePeak);
    connect(m_truePeak, &QDoubleSpinBox::valueChanged, this, [this](double v) { m_norm->setTruePeakLimit(v); });
    row->addWidget(m_truePeak);
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    m_content->addWidget(Kit::emptyState(
        QStringLiteral("dial.medium"),
        QStringLiteral(
            "Analyze all clips to measure integrated loudness\nand auto-calculate required gain adjustments."),
        m_content));
    // Measuring
    const PanelProgressLine busy = Kit::progressWithCancel(200, m_content);
    m_progress = busy.bar;
    m_progressText = busy.text;
    connect(busy.cancel, &QPushButton::clicked, this, [this] { m_norm->cancel(); });
    m_content->addWidget(busy.widget);
    // Results
    auto* results = new QWidget(m_content);
    auto* resultsColumn = new QVBoxLayout(results);
    resultsColumn->setContentsMargins(0, 0, 0, 0);
    resultsColumn->setSpacing(0);
    auto* rowsHost = new QWidget;
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(8, 6, 8, 6);
    m_rows->setSpacing(4);
    m_rows->addStretch(1);
    resultsColumn->addWidget(Kit::section(QStringLiteral("Clips"), results));
    resultsColumn->addWidget(PanelKit::scrollArea(rowsHost, results), 1);
    resultsColumn->addWidget(Kit::divider(results));
    resultsColumn->addWidget(Kit::actionBar(results, &row));
    m_selectedCount = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary());
    row->addWidget(m_selectedCount);
    row->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Normalization"), results);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    connect(m_apply, &QPushButton::clicked, this, &ORYNAudioNormalizerPanel::apply);
    row->addWidget(m_apply);
    m_content->addWidget(results);
    column->addWidget(m_content, 1);

    m_sync->observe(m_norm, &AudioNormalizerStore::changed);
    m_sync->observe(&m_store, &EditorStore::projectChanged);
    sync();
}

ORYNAudioNormalizerPanel::~ORYNAudioNormalizerPanel() = default;

void ORYNAudioNormalizerPanel::analyzeAll()
{
    m_norm->analyze(m_store.mediaAssets());
}

void ORYNAudioNormalizerPanel::apply()
{
    m_norm->applyNormalization(m_onApply);
}

void ORYNAudioNormalizerPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNAudioNormalizerPanel::rebuildRows()
{
    for (QWidget* w : m_rowWidgets)
        delete w;
    m_rowWidgets.clear();
    m_rowIds.clear();
    for (const ClipLoudnessResult& result : m_norm->results()) {
        auto* rowWidget = new QWidget;
        PanelKit::fill(rowWidget, ZODColor::bgPanel());
        auto* line = new QHBoxLayout(rowWidget);
        line->setContentsMargins(8, 4, 8, 4);
        line->setSpacing(8);
        auto* check = new QCheckBox(rowWidget);
        check->setObjectName(QStringLiteral("rowCheck"));
        check->setChecked(result.selected);
        const bool appliable = result.status != Status::notMeasured && result.status != Status::silent;
        check->setEnabled(appliable);
        const QString id = result.id;
        connect(check, &QCheckBox::toggled, this, [this, id](bool on) { m_norm->setSelected(id, on); });
        line->addWidget(check);
        const StatusLook look = lookOf(result.status);
        line->addWidget(new SymbolView(look.symbol, 12, look.symbolColor, rowWidget));
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        QLabel* name =
            Kit::label(result.clipName, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, rowWidget);
        name->setMaximumWidth(260);
        names->addWidget(name);
        names->addWidget(
            Kit::label(levelsText(result), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, rowWidget));
        if (const QString note = peakNoteText(result); !note.isEmpty()) {
            QLabel* peak = Kit::label(note, 8, ORYNFontWeight::medium, ZODColor::orange(), true, rowWidget);
            peak->setObjectName(QStringLiteral("peakNote"));
            peak->setWordWrap(true);
            peak->setMaximumWidth(300);
            names->addWidget(peak);
        }
        line->addLayout(names);
        line->addStretch(1);
        line->addWidget(Kit::label(appliable
                                       ? Kit::signedFixed(result.requiredGainAdjustmentDB, 1) + QStringLiteral(" dB")
                                       : QStringLiteral("—"),
                                   10, ORYNFontWeight::bold, look.gainColor, true, rowWidget));
        PanelKit::setDrawnOpacity(rowWidget, result.selected ? 1.0 : 0.6);
        m_rows->insertWidget(m_rows->count() - 1, rowWidget);
        m_rowWidgets.push_back(rowWidget);
        m_rowIds.push_back(result.id);
    }
}

void ORYNAudioNormalizerPanel::sync()
{
    const int assets = int(m_store.mediaAssets().size());
    m_analyze->setEnabled(!m_norm->isAnalyzing() && assets > 0);
    {
        const QSignalBlocker b1(m_target), b2(m_custom), b3(m_mode), b4(m_truePeak);
        m_target->setCurrentIndex(int(allLoudnessTargets().indexOf(m_norm->target())));
        m_custom->setValue(int(std::lround(m_norm->customTargetLUFS())));
        m_mode->setCurrentIndex(m_norm->normalizeMode() == NormalizeMode::peak ? 1 : 0);
        m_truePeak->setValue(m_norm->truePeakLimit());
    }
    const bool custom = m_norm->target() == LoudnessTarget::custom;
    m_custom->setVisible(custom);
    m_customValue->setVisible(custom);
    m_customValue->setText(QStringLiteral("%1 LUFS").arg(Kit::fixed(m_norm->customTargetLUFS(), 0)));
    m_progressText->setText(QStringLiteral("Measuring loudness for ") + CountText::of(assets, u"clip")
                            + QStringLiteral("…"));
    m_progress->setValue(int(m_norm->progress() * 1000));
    m_content->setCurrentIndex(m_norm->isAnalyzing() ? 1 : m_norm->results().isEmpty() ? 0 : 2);
    // Rows are rebuilt when the list or a tick changes.
    rebuildRows();
    const int selected = int(m_norm->selectedResults().size());
    m_selectedCount->setText(CountText::of(selected, u"clip") + QStringLiteral(" selected"));
    m_apply->setEnabled(selected > 0 && !m_norm->isApplying());
}

} // namespace oryn
