#include "Views/Panels/Audio/EQ/ORYNEQPanel.h"

#include "Core/Store/Audio/EQBandsStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/EQ/EQResponseCanvas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using Type = EQBand::BandType;

namespace {

bool hasGain(Type t)
{
    return t == Type::lowShelf || t == Type::bell || t == Type::highShelf;
}

QWidget* controlRow(const QString& label, QWidget* control, QLabel* value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    QHBoxLayout* line = Kit::row(row, {}, 8);
    QLabel* name = Kit::label(label, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    name->setFixedWidth(44);
    name->setAlignment(Qt::AlignCenter);
    line->addWidget(name);
    line->addWidget(control, 1);
    if (value) {
        value->setFixedWidth(56);
        value->setAlignment(Qt::AlignCenter);
        line->addWidget(value);
    }
    return row;
}

QString sliderTint(const QColor& color)
{
    return Kit::accentSliderStyleSheet().replace(ZODColor::accent().name(), color.name());
}

/// One change to the selected band, if there is one; a `key` folds a slider's drag into one step.
void editEQBand(EQBandsStore* store, const QString& key, const std::function<void(EQBand&)>& change)
{
    std::optional<EQBand> band = store->selectedBand();
    if (!band)
        return;
    change(*band);
    store->setSelectedBand(*band, key.isEmpty() ? QString() : key + store->clipID());
}

Binding<double> eqBandNumber(EQBandsStore* store, double EQBand::*field, const char* key)
{
    return Binding<double>{[store, field] {
                               const std::optional<EQBand> band = store->selectedBand();
                               return band ? (*band).*field : 0.0;
                           },
                           [store, field, key](const double& v) {
                               editEQBand(store, QStringLiteral("parametricEQ.") + QString::fromLatin1(key),
                                          [&](EQBand& b) { b.*field = v; });
                           }};
}

} // namespace

QString ORYNEQPanel::formatFrequency(double hz)
{
    return hz >= 1000.0 ? QString::asprintf("%.1fk", hz / 1000.0) : QString::asprintf("%.0f Hz", hz);
}

ORYNEQPanel::ORYNEQPanel(EQBandsStore* store, std::function<void()> onApply, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onApply(std::move(onApply))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    m_store->setParent(this);
    setObjectName(QStringLiteral("parametricEQPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(480, 320));
    buildHeader(column);

    m_canvas = new EQResponseCanvas(*m_store, this);
    m_canvas->setObjectName(QStringLiteral("eqCanvas"));
    column->addWidget(m_canvas);
    column->addWidget(Kit::divider(this));

    QWidget* chips = Kit::bar(this, QMargins(8, 4, 8, 4), 4, &m_chipRow);
    chips->setObjectName(QStringLiteral("bandSelector"));
    column->addWidget(chips);
    column->addWidget(Kit::divider(this));
    buildBandControls(column);
    column->addStretch(1);
    buildActions(column);

    rebuildChips();
    m_sync->observe(m_store, &EQBandsStore::changed);
    sync();
}

void ORYNEQPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("slider.vertical.3"), 11, ZODColor::accent(), header));
    row->addWidget(Kit::label(QStringLiteral("Parametric EQ"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, header));
    m_notice = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, header);
    m_notice->setObjectName(QStringLiteral("notice"));
    row->addWidget(m_notice, 1);
    row->addStretch(1);
    QPushButton* flat = Kit::plainButton(QStringLiteral("Flat"), 10, ZODColor::textSecondary(), header);
    flat->setObjectName(QStringLiteral("flatButton"));
    connect(flat, &QPushButton::clicked, this, [this] { m_store->flat(); });
    row->addWidget(flat);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

/// The selected band's type, frequency, gain and Q.
void ORYNEQPanel::buildBandControls(QVBoxLayout* column)
{
    EQBandsStore* store = m_store;
    m_controls = new QWidget(this);
    m_controls->setObjectName(QStringLiteral("bandControls"));
    Kit::fill(m_controls, ZODColor::bgPanel());
    QVBoxLayout* controls = Kit::column(m_controls, QMargins(12, 6, 12, 6), 4);
    QStringList types;
    for (const auto& c : EnumTraits<Type>::cases)
        types.append(rawValue(c.value));
    m_type =
        new BoundMenuPicker({[this] {
                                 const std::optional<EQBand> band = m_store->selectedBand();
                                 return band ? int(band->type) : 0;
                             },
                             [store](const int& i) { editEQBand(store, {}, [&](EQBand& b) { b.type = Type(i); }); }},
                            types, m_controls);
    m_type->setObjectName(QStringLiteral("typePicker"));
    m_type->setFixedWidth(100);
    auto* typeRow = new QWidget(m_controls);
    QHBoxLayout* typeLine = Kit::row(typeRow, {}, 8);
    typeLine->addWidget(controlRow(QStringLiteral("Type"), m_type, nullptr, typeRow));
    typeLine->addStretch(1);
    controls->addWidget(typeRow);
    m_frequency = new BoundSlider(eqBandNumber(store, &EQBand::frequency, "frequency"), 20.0, 20000.0, m_controls);
    m_frequency->setObjectName(QStringLiteral("frequencySlider"));
    m_frequencyValue = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, m_controls);
    controls->addWidget(controlRow(QStringLiteral("Freq"), m_frequency, m_frequencyValue, m_controls));
    m_gain = new BoundSlider(eqBandNumber(store, &EQBand::gain, "gain"), -24.0, 24.0, m_controls);
    m_gain->setObjectName(QStringLiteral("gainSlider"));
    m_gainValue = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, m_controls);
    m_gainRow = controlRow(QStringLiteral("Gain"), m_gain, m_gainValue, m_controls);
    controls->addWidget(m_gainRow);
    m_q = new BoundSlider(eqBandNumber(store, &EQBand::q, "q"), 0.1, 10.0, m_controls);
    m_q->setObjectName(QStringLiteral("qSlider"));
    m_q->setStyleSheet(sliderTint(ZODColor::textSecondary()));
    m_qValue = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, m_controls);
    m_qRow = controlRow(QStringLiteral("Q"), m_q, m_qValue, m_controls);
    controls->addWidget(m_qRow);
    column->addWidget(m_controls);
}

void ORYNEQPanel::buildActions(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* actions = Kit::bar(this, QMargins(8, 8, 8, 8), 8, &row);
    row->addStretch(1);
    QPushButton* applyButton = Kit::prominentButton(QStringLiteral("Apply"), actions);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    connect(applyButton, &QPushButton::clicked, this, &ORYNEQPanel::apply);
    row->addWidget(applyButton);
    column->addWidget(actions);
}

ORYNEQPanel::~ORYNEQPanel() = default;

void ORYNEQPanel::apply()
{
    m_store->writeToClip();
    if (m_onApply)
        m_onApply();
}

void ORYNEQPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNEQPanel::rebuildChips()
{
    Kit::clear(m_chipRow);
    m_chips.clear();
    for (const EQBand& band : m_store->bands()) {
        auto* chip = new QPushButton(m_chipRow->parentWidget());
        chip->setObjectName(QStringLiteral("chip_") + band.id);
        chip->setFlat(true);
        chip->setMinimumHeight(30);
        chip->setContextMenuPolicy(Qt::CustomContextMenu);
        const QString id = band.id;
        connect(chip, &QPushButton::clicked, this, [this, id] { m_store->select(id); });
        connect(chip, &QWidget::customContextMenuRequested, this, [this, chip, id](const QPoint& at) {
            QMenu menu(chip);
            QAction* enable = menu.addAction(QStringLiteral("Enable"));
            enable->setCheckable(true);
            for (const EQBand& b : m_store->bands())
                if (b.id == id)
                    enable->setChecked(b.isEnabled);
            if (menu.exec(chip->mapToGlobal(at)) == enable)
                m_store->toggleEnabled(id);
        });
        m_chipRow->addWidget(chip, 1);
        m_chips.append(chip);
    }
}

void ORYNEQPanel::sync()
{
    if (m_chips.size() != m_store->bands().size())
        rebuildChips();
    const std::optional<QString> selected = m_store->selectedBandID();
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const EQBand& band = m_store->bands()[i];
        const bool isSelected = selected && band.id == *selected;
        const QColor dot = ZODColor::withOpacity(EQResponseCanvas::bandColor(band.color), band.isEnabled ? 1.0 : 0.3);
        const QColor ink = isSelected ? ZODColor::textPrimary() : ZODColor::textSecondary();
        m_chips[i]->setText(rawValue(band.type));
        Kit::styleLook(
            m_chips[i],
            {.normal = {.text = ink,
                        .fill = isSelected ? Kit::SheetColour(ZODColor::bgLift()) : Kit::SheetColour::transparent(),
                        .edge = Kit::SheetEdge::nothing(),
                        .radius = 4,
                        .fontPt = 8}});
        // The band's colour on its dot.
        QPixmap pixmap(20, 20);
        pixmap.setDevicePixelRatio(2.0);
        pixmap.fill(Qt::transparent);
        QPainter paint(&pixmap);
        paint.setRenderHint(QPainter::Antialiasing);
        paint.setPen(Qt::NoPen);
        paint.setBrush(dot);
        paint.drawEllipse(QRectF(0, 0, 10, 10));
        paint.end();
        m_chips[i]->setIcon(QIcon(pixmap));
        m_chips[i]->setIconSize(QSize(10, 10));
        Kit::setDrawnOpacity(m_chips[i], band.isEnabled ? 1.0 : 0.4);
    }
    m_notice->setText(m_store->notice());
    const std::optional<EQBand> band = m_store->selectedBand();
    m_controls->setVisible(band.has_value());
    if (band) {
        m_type->sync();
        m_frequency->setStyleSheet(sliderTint(EQResponseCanvas::bandColor(band->color)));
        m_frequency->sync();
        m_frequencyValue->setText(formatFrequency(band->frequency));
        m_gainRow->setVisible(hasGain(band->type));
        m_gain->setStyleSheet(sliderTint(band->gain >= 0.0 ? Kit::systemOrange() : Kit::systemBlue()));
        m_gain->sync();
        m_gainValue->setText(QString::asprintf("%+.1f dB", band->gain));
        m_qRow->setVisible(band->type != Type::lowShelf && band->type != Type::highShelf);
        m_q->sync();
        m_qValue->setText(QString::asprintf("%.2f", band->q));
    }
    m_canvas->update();
}

} // namespace oryn
