#include "Views/Panels/Audio/BeatGrid/ORYNBeatGridPanel.h"

#include "Core/Store/Audio/BeatGridStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Scheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr qint64 kTapLightMs = 300;

QLabel* rowLabel(const QString& text, int width, QWidget* parent)
{
    QLabel* l = Kit::label(text, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
    l->setFixedWidth(width);
    return l;
}

/// Strict C-locale decimal: digits with an optional sign and point, nothing around.
std::optional<double> parseDecimal(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || std::isspace(uchar(bytes.front())) || std::isspace(uchar(bytes.back())))
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

ORYNBeatGridPanel::ORYNBeatGridPanel(BeatGridStore& grid, EditorStore& editor, ImportHandler onImportBeats,
                                     Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_grid(grid)
    , m_editor(editor)
    , m_onImport(std::move(onImportBeats))
    , m_scheduler(scheduler)
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("beatGridPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 480));
    buildHeader(column);

    m_content = new QWidget(this);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(12, 12, 12, 12);
    content->setSpacing(12);
    content->addLayout(buildTempoRow());
    content->addLayout(buildSignatureRow());
    content->addLayout(buildSubdivisionRow());
    content->addLayout(buildOffsetRow());
    m_snap = new QCheckBox(QStringLiteral("Snap clips to beat"), m_content);
    m_snap->setFont(ORYNType::systemFont(10, ORYNFontWeight::regular));
    connect(m_snap, &QCheckBox::toggled, this, [this](bool on) { m_grid.setSnapToBeat(on); });
    content->addWidget(m_snap);
    content->addStretch(1);
    content->addWidget(Kit::divider(m_content));
    content->addLayout(buildActions());
    column->addWidget(m_content, 1);

    m_sync->observe(&m_grid, &BeatGridStore::changed);
    m_sync->observe(&m_editor, &EditorStore::beatMarkerFramesChanged);
    sync();
}

void ORYNBeatGridPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    header->setObjectName(QStringLiteral("panelHeader"));
    auto* icon = new SymbolView(QStringLiteral("metronome"), 11, ZODColor::yellow(), header);
    m_icon = icon;
    row->addWidget(icon);
    row->addWidget(
        Kit::label(QStringLiteral("Beat Grid"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, header));
    row->addStretch(1);
    m_enabled = new PanelSwitch(
        {[this] { return m_grid.enabled(); }, [this](const bool& on) { m_grid.setEnabled(on); }}, header);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    row->addWidget(m_enabled);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

/// The tempo: typed, dragged or tapped.
QHBoxLayout* ORYNBeatGridPanel::buildTempoRow()
{
    auto* tempo = new QHBoxLayout;
    tempo->setSpacing(8);
    tempo->addWidget(rowLabel(QStringLiteral("BPM"), 36, m_content));
    m_bpmText = new QLineEdit(m_content);
    m_bpmText->setObjectName(QStringLiteral("bpmField"));
    m_bpmText->setFixedWidth(60);
    m_bpmText->setFont(ORYNType::systemFont(12, ORYNFontWeight::semibold, true));
    connect(m_bpmText, &QLineEdit::returnPressed, this, &ORYNBeatGridPanel::commitTempoText);
    tempo->addWidget(m_bpmText);
    m_slider = new QSlider(Qt::Horizontal, m_content);
    m_slider->setObjectName(QStringLiteral("bpmSlider"));
    m_slider->setRange(80, 480); // half beats per minute, 40…240
    m_slider->setStyleSheet(PanelKit::accentSliderStyleSheet());
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) { m_grid.setBpm(v / 2.0); });
    tempo->addWidget(m_slider, 1);
    m_tap = new QPushButton(QStringLiteral("TAP"), m_content);
    m_tap->setObjectName(QStringLiteral("tapButton"));
    m_tap->setFont(ORYNType::systemFont(10, ORYNFontWeight::bold, true));
    m_tap->setCursor(Qt::PointingHandCursor);
    connect(m_tap, &QPushButton::clicked, this, &ORYNBeatGridPanel::tap);
    tempo->addWidget(m_tap);
    return tempo;
}

QHBoxLayout* ORYNBeatGridPanel::buildSignatureRow()
{
    auto* signature = new QHBoxLayout;
    signature->setSpacing(8);
    signature->addWidget(rowLabel(QStringLiteral("Time Sig"), 60, m_content));
    m_numerator = Kit::picker({"2", "3", "4", "5", "6", "7", "8"}, 10, m_content);
    m_numerator->setObjectName(QStringLiteral("numeratorPicker"));
    m_numerator->setFixedWidth(55);
    connect(m_numerator, &QComboBox::activated, this, [this](int i) { m_grid.setTimeSignatureNumerator(i + 2); });
    signature->addWidget(m_numerator);
    signature->addWidget(
        Kit::label(QStringLiteral("/"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_content));
    m_denominator = Kit::picker({"2", "4", "8", "16"}, 10, m_content);
    m_denominator->setFixedWidth(55);
    connect(m_denominator, &QComboBox::activated, this,
            [this](int i) { m_grid.setTimeSignatureDenominator(qint64(2) << i); });
    signature->addWidget(m_denominator);
    signature->addStretch(1);
    return signature;
}

QHBoxLayout* ORYNBeatGridPanel::buildSubdivisionRow()
{
    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(0);
    gridRow->addWidget(rowLabel(QStringLiteral("Grid"), 36, m_content));
    gridRow->addSpacing(8);
    for (BeatGridSubdivision s : allBeatGridSubdivisions()) {
        auto* segment = new QToolButton(m_content);
        segment->setText(rawValue(s));
        segment->setCheckable(true);
        segment->setMinimumWidth(44);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(segment, &QToolButton::clicked, this, [this, s] {
            m_grid.setSubdivision(s);
            m_sync->request();
        });
        gridRow->addWidget(segment, 1);
        m_segments.push_back(segment);
    }
    return gridRow;
}

QHBoxLayout* ORYNBeatGridPanel::buildOffsetRow()
{
    auto* offsetRow = new QHBoxLayout;
    offsetRow->setSpacing(8);
    offsetRow->addWidget(rowLabel(QStringLiteral("Offset"), 36, m_content));
    m_offset = new QSpinBox(m_content);
    m_offset->setObjectName(QStringLiteral("offsetStepper"));
    m_offset->setRange(-100, 100);
    m_offset->setSuffix(QStringLiteral("f"));
    m_offset->setFixedWidth(80);
    PanelKit::decorate(m_offset);
    connect(m_offset, &QSpinBox::valueChanged, this, [this](int v) { m_grid.setOffsetFrames(v); });
    offsetRow->addWidget(m_offset);
    offsetRow->addStretch(1);
    return offsetRow;
}

/// "Import from Analysis" and "Add to Timeline".
QHBoxLayout* ORYNBeatGridPanel::buildActions()
{
    auto* actions = new QHBoxLayout;
    QPushButton* import = Kit::plainButton(QStringLiteral("Import from Analysis"), 10, ZODColor::accent(), m_content);
    import->setObjectName(QStringLiteral("importButton"));
    import->setIcon(
        QIcon(OrynSymbols::pixmap(QStringLiteral("waveform.badge.magnifyingglass"), 11, ZODColor::accent(), 2.0)));
    connect(import, &QPushButton::clicked, this, &ORYNBeatGridPanel::importBeatsFromAnalysis);
    actions->addWidget(import);
    actions->addStretch(1);
    QPushButton* add = Kit::plainButton(QStringLiteral("Add to Timeline"), 10, ZODColor::textSecondary(), m_content);
    add->setObjectName(QStringLiteral("addButton"));
    add->setIcon(
        QIcon(OrynSymbols::pixmap(QStringLiteral("plus.rectangle.on.rectangle"), 11, ZODColor::textSecondary(), 2.0)));
    connect(add, &QPushButton::clicked, this, &ORYNBeatGridPanel::exportBeatsToTimeline);
    actions->addWidget(add);
    return actions;
}

ORYNBeatGridPanel::~ORYNBeatGridPanel() = default;

void ORYNBeatGridPanel::importBeatsFromAnalysis()
{
    const QList<qint64> frames = m_grid.importBeatsFromAnalysis(m_editor);
    if (!frames.isEmpty() && m_onImport)
        m_onImport(frames);
}

void ORYNBeatGridPanel::exportBeatsToTimeline()
{
    m_grid.exportBeatsToTimeline(m_editor);
}

void ORYNBeatGridPanel::tap()
{
    m_grid.tapTempo();
    m_tapUntil = m_scheduler.now() + kTapLightMs;
    m_sync->request();
    scheduleFor(m_scheduler, kTapLightMs, this, [this] {
        if (m_scheduler.now() >= m_tapUntil)
            m_tapUntil = 0;
        sync();
    });
}

void ORYNBeatGridPanel::commitTempoText()
{
    const auto value = parseDecimal(m_bpmText->text());
    if (!value)
        return;
    m_grid.setBpm(*value);
    sync();
}

void ORYNBeatGridPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNBeatGridPanel::sync()
{
    const bool on = m_grid.enabled();
    m_enabled->sync();
    static_cast<SymbolView*>(m_icon)->setColor(on ? ZODColor::yellow() : ZODColor::textSecondary());
    m_content->setEnabled(on);
    PanelKit::setDrawnOpacity(m_content, on ? 1.0 : 0.4);
    // The field follows the tempo; typed text stays until the tempo changes.
    if (m_grid.bpm() != m_shownBpm) {
        m_shownBpm = m_grid.bpm();
        m_bpmText->setText(QString::number(m_shownBpm, 'f', 1));
    }
    {
        const QSignalBlocker b1(m_slider), b2(m_numerator), b3(m_denominator), b4(m_offset), b5(m_snap);
        m_slider->setValue(int(std::lround(std::clamp(m_grid.bpm(), 40.0, 240.0) * 2)));
        m_numerator->setCurrentIndex(int(std::clamp<qint64>(m_grid.timeSignatureNumerator(), 2, 8) - 2));
        const qint64 d = m_grid.timeSignatureDenominator();
        m_denominator->setCurrentIndex(d == 2 ? 0 : d == 8 ? 2 : d == 16 ? 3 : 1);
        m_offset->setValue(int(std::clamp<qint64>(m_grid.offsetFrames(), -100, 100)));
        m_snap->setChecked(m_grid.snapToBeat());
    }
    const auto subdivisions = allBeatGridSubdivisions();
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(subdivisions[i] == m_grid.subdivision());
    const bool lit = isTapping();
    using Kit::SheetColour;
    Kit::styleLook(m_tap,
                   {.normal = {.text = SheetColour::hex(lit ? QColor(255, 214, 10) : ZODColor::textSecondary()),
                               .fill = lit ? SheetColour::rgbaByte(QColor(214, 192, 113, 51))
                                           : SheetColour::hex(ZODColor::bgLift()),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 8,
                               .padding = {4, 8}}});
}

} // namespace oryn
