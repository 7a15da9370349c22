/*
 * Builds the rack panel once and afterwards refills it from its model. The constructor stacks the
 * sections from top to bottom; user actions call the model, and the model's changed signal goes
 * through the coalescer to sync(), which rereads the values on display. Rack and catalogue rows
 * hold no state of their own: they are thrown away and rebuilt on each sync, so a click shows its
 * effect only through the model. The fixed widgets, such as the bypass switch, output slider,
 * search field and chips, live as long as the panel and are only updated.
 */
#include "Views/Panels/Audio/EffectsRack/ORYNAudioEffectsRackPanel.h"

#include "Core/Store/Audio/AudioEffectsRackModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SliderRow.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Used as both minimum and maximum height of the catalogue, so a long list scrolls instead of
// stretching the panel.
constexpr int kCatalogueHeight = 120;

// Works on its own copy of the colour, so the theme colour passed in keeps its alpha.
QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

/// The rack entry's on/off dot: a filled 8-point circle.
class RackDot : public QPushButton {
public:
    explicit RackDot(QWidget* parent)
        : QPushButton(parent)
    {
        // The circle is 8 wide and starts at 2, which leaves a margin of 2 on each side of the
        // 12-point square.
        setFixedSize(12, 12);
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }
    // The only place that changes the state. A click does not flip the dot; rebuildRack() sets it
    // from the entry's enabled value.
    void setOn(bool on)
    {
        m_on = on;
        update();
    }

protected:
    // Replaces the button's own painting altogether, so pressing or focusing the dot does not
    // change how it looks.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_on ? ZODColor::accent() : ZODColor::bgLift());
        p.drawEllipse(QRectF(2, 2, 8, 8));
    }

private:
    bool m_on = false;
};

} // namespace

ORYNAudioEffectsRackPanel::ORYNAudioEffectsRackPanel(AudioEffectsRackModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    // The panel becomes the model's parent and deletes it with itself. The handlers below read
    // m_model without a check, so it must not be null.
    m_model->setParent(this);
    setObjectName(QStringLiteral("audioEffectsRackPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 480));
    // The order of these calls is the order of the sections on screen, as each one appends to the
    // same column.
    buildHeader(column);
    buildRack(column);
    buildSearchBar(column);
    buildCategoryChips(column);
    buildCatalogue(column);
    buildFooter(column);

    // Changes go through the coalescer, not straight to sync(), because a sync rebuilds both
    // lists.
    connect(m_model, &AudioEffectsRackModel::changed, m_sync, &SyncCoalescer::request);
    // Must follow every build step: sync() uses the switch, labels, slider, search field and
    // layouts without null checks.
    sync();
}

void ORYNAudioEffectsRackPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("waveform.path.ecg"), 12, ZODColor::accent(), header));
    row->addWidget(Kit::label(QStringLiteral("Audio Effects Rack"), 12, ORYNFontWeight::semibold,
                              ZODColor::textPrimary(), false, header));
    row->addStretch(1);
    row->addWidget(
        Kit::label(QStringLiteral("Bypass All"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, header));
    // The switch is given a reader and a writer on the model, so sync() can refresh it after a
    // change made elsewhere.
    m_bypass = new PanelSwitch(
        {[this] { return m_model->masterBypass(); }, [this](const bool& on) { m_model->setMasterBypass(on); }}, header);
    m_bypass->setObjectName(QStringLiteral("bypassAll"));
    row->addWidget(m_bypass);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

/// The effects in the chain, in order, and the output level after them.
void ORYNAudioEffectsRackPanel::buildRack(QVBoxLayout* column)
{
    auto* rack = new QWidget(this);
    QVBoxLayout* rackColumn = Kit::column(rack, QMargins(12, 12, 12, 12), 4);
    QHBoxLayout* rackTitle = Kit::row(nullptr, {}, 0);
    rackTitle->addWidget(
        Kit::label(QStringLiteral("RACK"), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, rack));
    rackTitle->addStretch(1);
    m_counts = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, rack);
    m_counts->setObjectName(QStringLiteral("rackCounts"));
    rackTitle->addWidget(m_counts);
    rackColumn->addLayout(rackTitle);
    // Shown by sync() only while the rack is empty. Its parent widget also serves as the parent of
    // the rack rows.
    m_hint = Kit::label(QStringLiteral("Drag effects from browser below"), 10, ORYNFontWeight::regular,
                        ZODColor::textSecondary(), false, rack);
    m_hint->setObjectName(QStringLiteral("rackHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setContentsMargins(0, 12, 0, 12);
    rackColumn->addWidget(m_hint);
    // Holds nothing but rack rows, so rebuildRack() can empty it without touching the hint above
    // or the output slider below.
    m_rackRows = Kit::column(nullptr, {}, 0);
    rackColumn->addLayout(m_rackRows);
    ORYNSliderRowOptions options;
    // The plus flag forces a sign on gains as well as cuts: 3 is shown as "+3.0 dB" and -4.5 as
    // "-4.5 dB".
    options.format = [](double v) { return QString::asprintf("%+.1f dB", v); };
    m_output = new ORYNSliderRow(
        QStringLiteral("Output Level"),
        {[this] { return m_model->outputLevel(); }, [this](const double& v) { m_model->setOutputLevel(v); }}, -12.0,
        12.0, options, Scheduler::shared(), rack);
    m_output->setObjectName(QStringLiteral("outputLevel"));
    // The signed level with its unit ("-12.0 dB") is wider than the row's usual value box.
    m_output->valueLabel()->parentWidget()->setFixedWidth(
        QFontMetrics(m_output->valueLabel()->font()).horizontalAdvance(QStringLiteral("-12.0 dB")) + 10);
    m_output->setContentsMargins(0, 4, 0, 0);
    rackColumn->addWidget(m_output);
    column->addWidget(rack);
    column->addWidget(Kit::divider(this));
}

void ORYNAudioEffectsRackPanel::buildSearchBar(QVBoxLayout* column)
{
    QHBoxLayout* searchRow = nullptr;
    QWidget* searchBar = Kit::bar(this, QMargins(8, 4, 8, 4), 8, &searchRow, ZODColor::bgDeep());
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 9, ZODColor::textSecondary(), searchBar));
    m_search = new QLineEdit(searchBar);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setPlaceholderText(QStringLiteral("Search effects…"));
    m_search->setFrame(false);
    m_search->setFont(ORYNType::systemFont(10));
    Kit::styleBareLineEdit(m_search, ZODColor::textPrimary());
    // textEdited fires for the user's typing but not for setText(), so the text that sync() writes
    // into the field is not sent back to the model as a new search.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_model->setSearch(text); });
    searchRow->addWidget(m_search, 1);
    column->addWidget(searchBar);
    column->addWidget(Kit::divider(this));
}

void ORYNAudioEffectsRackPanel::buildCategoryChips(QVBoxLayout* column)
{
    QHBoxLayout* chipRow = nullptr;
    QWidget* chips = Kit::bar(this, QMargins(8, 4, 8, 4), 4, &chipRow, ZODColor::bgDeep());
    const QFont chipFont = ORYNType::systemFont(8, ORYNFontWeight::medium);
    // Chips are appended in the order of allCases(), and sync() relies on that: it matches
    // m_chips[i] with case i. Adding, skipping or sorting a chip here would light up the wrong
    // one.
    for (const AudioEffectCategory category : allCases<AudioEffectCategory>()) {
        QPushButton* chip = Kit::chipButton(rawValue(category), chipFont, 8, 4, chips);
        chip->setObjectName(QStringLiteral("chip:") + rawValue(category));
        connect(chip, &QPushButton::clicked, this, [this, category] { m_model->setCategory(category); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    // Takes the spare width, so the chips keep together at the left.
    chipRow->addStretch(1);
    auto* chipScroll = Kit::chipStrip(chips, this);
    column->addWidget(chipScroll);
    column->addWidget(Kit::divider(this));
}

void ORYNAudioEffectsRackPanel::buildCatalogue(QVBoxLayout* column)
{
    auto* catalogue = new QWidget;
    catalogue->setObjectName(QStringLiteral("catalogue"));
    m_catalogueRows = Kit::column(catalogue, {}, 0);
    m_catalogueRows->addStretch(1);
    QScrollArea* catalogueScroll = Kit::scrollArea(catalogue, this);
    // Equal limits fix the height at 120; the stretch added below takes whatever height is left
    // and keeps the footer at the bottom.
    catalogueScroll->setMaximumHeight(kCatalogueHeight);
    catalogueScroll->setMinimumHeight(kCatalogueHeight);
    column->addWidget(catalogueScroll);
    column->addStretch(1);
    column->addWidget(Kit::divider(this));
}

void ORYNAudioEffectsRackPanel::buildFooter(QVBoxLayout* column)
{
    QHBoxLayout* foot = nullptr;
    QWidget* footer = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &foot);
    m_status = Kit::footerStatus(10, ZODColor::green(), footer);
    m_status->setObjectName(QStringLiteral("status"));
    foot->addWidget(m_status, 1);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply"), footer);
    apply->setObjectName(QStringLiteral("apply"));
    // The rack is written only on this click; the other controls of the panel change the model
    // alone.
    connect(apply, &QPushButton::clicked, this, [this] { m_model->apply(); });
    foot->addWidget(apply);
    column->addWidget(footer);
}

ORYNAudioEffectsRackPanel::~ORYNAudioEffectsRackPanel() = default;

// Updates the widgets at once, without waiting for the coalescer.
void ORYNAudioEffectsRackPanel::syncNow()
{
    sync();
}

// Brings the whole panel in line with the model. It may run at any time after construction and
// takes nothing from the widgets except the search text, which it only compares.
void ORYNAudioEffectsRackPanel::sync()
{
    m_bypass->sync();
    // Active entries over entries in the rack: two active ones out of three read "2/3".
    m_counts->setText(QString::number(m_model->activeCount()) + QStringLiteral("/")
                      + QString::number(m_model->rackEffects().size()));
    m_hint->setVisible(m_model->rackEffects().isEmpty());
    rebuildRack();
    m_output->sync();
    // Writing only on a difference matters while the user types: setText() moves the cursor to the
    // end, which would disturb an edit in the middle of the word.
    if (m_search->text() != m_model->search())
        m_search->setText(m_model->search());
    // Index i stands for the same category here as in buildCategoryChips(); the chip of the
    // model's category gets white text on the accent colour.
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool current = allCases<AudioEffectCategory>()[i] == m_model->category();
        Kit::setChipLook(m_chips[i], current ? QColor(Qt::white) : ZODColor::textSecondary(),
                         current ? ZODColor::accent() : ZODColor::bgLift());
    }
    rebuildCatalogue();
    // A message from the model takes precedence; without one the footer gives the number of rack
    // entries.
    m_status->setText(m_model->status().isEmpty() ? CountText::of(m_model->rackEffects().size(), u"effect")
                                                  : m_model->status());
}

// Makes one row per rack entry, in rack order. Each handler passes the entry's id and not its
// position, so it names the same entry even if the order has changed.
void ORYNAudioEffectsRackPanel::rebuildRack()
{
    Kit::clear(m_rackRows);
    for (const AudioEffect& fx : m_model->rackEffects()) {
        // Copied because the handlers outlive this pass of the loop, while fx does not.
        const QString id = fx.id;
        const bool selected = m_model->selectedEffect() == id;
        // m_rackRows sits inside another layout and has no widget of its own, so the rack widget
        // is reached through the hint.
        auto* rowWidget = new QWidget(m_hint->parentWidget());
        rowWidget->setObjectName(QStringLiteral("rackRow"));
        if (selected)
            Kit::fill(rowWidget, withAlpha(ZODColor::accent(), 0.06));
        QHBoxLayout* r = Kit::row(rowWidget, QMargins(4, 4, 4, 4), 8);
        auto* dot = new RackDot(rowWidget);
        dot->setObjectName(QStringLiteral("dot"));
        dot->setOn(fx.enabled);
        // Only asks the model to toggle; the dot gets its new colour when the row is rebuilt.
        connect(dot, &QPushButton::clicked, this, [this, id] { m_model->toggleEffect(id); });
        r->addWidget(dot);
        // The whole width between the dot and the remove icon selects the entry.
        auto* body = new ClickArea([this, id] { m_model->selectEffect(id); }, rowWidget);
        body->setObjectName(QStringLiteral("body"));
        QVBoxLayout* text = Kit::column(body, {}, 1);
        QLabel* name = Kit::label(fx.name, 10, ORYNFontWeight::regular,
                                  fx.enabled ? ZODColor::textPrimary() : ZODColor::textSecondary(), false, body);
        name->setObjectName(QStringLiteral("name"));
        text->addWidget(name);
        text->addWidget(Kit::label(fx.presetName, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, body));
        r->addWidget(body, 1);
        QPushButton* remove = Kit::symbolButton(QStringLiteral("minus.circle"), 11, ZODColor::red(), rowWidget);
        remove->setObjectName(QStringLiteral("remove"));
        connect(remove, &QPushButton::clicked, this, [this, id] { m_model->removeEffect(id); });
        r->addWidget(remove);
        m_rackRows->addWidget(rowWidget);
    }
}

// Lists what the model lets through its search and category, so typing or choosing a chip ends up
// here by way of sync().
void ORYNAudioEffectsRackPanel::rebuildCatalogue()
{
    Kit::clear(m_catalogueRows, 1);
    int at = 0;
    for (const AudioEffect& fx : m_model->visibleCatalog()) {
        // This layout belongs to the scrolled catalogue widget, which is therefore the parent of
        // the rows.
        auto* rowWidget = new QWidget(m_catalogueRows->parentWidget());
        rowWidget->setObjectName(QStringLiteral("catalogueRow:") + fx.name);
        QVBoxLayout* stack = Kit::column(rowWidget, {}, 0);
        QHBoxLayout* r = Kit::row(nullptr, QMargins(12, 4, 12, 4), 8);
        r->addWidget(Kit::label(fx.name, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, rowWidget));
        r->addStretch(1);
        r->addWidget(
            Kit::label(rawValue(fx.category), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, rowWidget));
        auto* add = new QPushButton(QStringLiteral("Add"), rowWidget);
        add->setObjectName(QStringLiteral("add"));
        add->setFont(ORYNType::systemFont(8, ORYNFontWeight::semibold));
        add->setCursor(Qt::PointingHandCursor);
        add->setStyleSheet(Kit::buttonStyle(withAlpha(ZODColor::accent(), 0.12), ZODColor::accent(), 4, 2, 8));
        // Captures the whole effect by value: the button adds the entry as it was when the row was
        // built, with no lookup in the catalogue.
        connect(add, &QPushButton::clicked, this, [this, fx] { m_model->addEffect(fx); });
        r->addWidget(add);
        stack->addLayout(r);
        stack->addWidget(Kit::divider(withAlpha(ZODColor::border(), 0.5), rowWidget));
        // Counting up from 0 keeps the model's order and puts the rows ahead of the stretch at the
        // end of the layout.
        m_catalogueRows->insertWidget(at++, rowWidget);
    }
}

} // namespace oryn
