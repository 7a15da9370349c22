/*
 * Lets the user pick a title animation preset, tune it, watch it play on a sample title and hand
 * the result to a callback. Clicks and slider moves go into a TitleAnimationsStore; its changed
 * signal runs sync(), which rebuilds the preset tiles and copies the store's state back into the
 * controls. The widgets therefore hold no settings of their own. The build methods have to finish
 * before the first sync(), because it uses the widgets they create. While the controls are being
 * set from the store their signals are blocked, so an update does not turn into a new edit.
 */
#include "Views/Panels/Titles/TitleAnimations/ORYNTitleAnimationsPanel.h"

#include "Core/Engine/Picture/NodeContext.h"
#include "Core/Engine/Picture/TitleAnimationNode.h"
#include "Core/Engine/Picture/TitleAnimator.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Core/Store/Titles/TitleAnimationsStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace oryn {

namespace Kit = PanelKit;

namespace {

using Category = TitleAnimationPreset::AnimCategory;

// The colour behind a tile's icon and badge, at 40 percent opacity. A category with no case would
// leave the colour default-constructed, which is invalid in Qt, so a new category needs a case
// here as well as in icon().
QColor swatch(Category c)
{
    QColor colour;
    switch (c) {
    case Category::fade: colour = QColor(142, 142, 147); break;
    case Category::slide: colour = QColor(0, 122, 255); break;
    case Category::scale: colour = QColor(52, 199, 89); break;
    case Category::rotate: colour = QColor(255, 149, 0); break;
    case Category::typewriter: colour = QColor(175, 82, 222); break;
    case Category::glitch: colour = QColor(255, 59, 48); break;
    case Category::blur: colour = QColor(48, 176, 199); break;
    case Category::bounce: colour = QColor(255, 204, 0); break;
    }
    return ZODColor::withOpacity(colour, 0.4);
}

// Gives symbol names, not theme icon names: OrynSymbols::pixmap turns them into pictures. For
// example, rotate.right stands for object-rotate-right in this panel's symbol table.
QString icon(Category c)
{
    switch (c) {
    case Category::fade: return QStringLiteral("circle.lefthalf.filled");
    case Category::slide: return QStringLiteral("arrow.up.right");
    case Category::scale: return QStringLiteral("arrow.up.left.and.arrow.down.right");
    case Category::rotate: return QStringLiteral("rotate.right");
    case Category::typewriter: return QStringLiteral("character.cursor.ibeam");
    case Category::glitch: return QStringLiteral("bolt.trianglebadge.exclamationmark");
    case Category::blur: return QStringLiteral("eye.slash");
    case Category::bounce: return QStringLiteral("arrow.up.and.down");
    }
    return {};
}

QString badge(AnimPresetTrigger t)
{
    switch (t) {
    case AnimPresetTrigger::entry: return QStringLiteral("IN");
    case AnimPresetTrigger::exit: return QStringLiteral("OUT");
    case AnimPresetTrigger::both: return QStringLiteral("IN/OUT");
    case AnimPresetTrigger::loop: return QStringLiteral("LOOP");
    }
    return {};
}

// One preset: its swatch with icon, badge and star, its name and its length.
class PresetTile : public QWidget {
public:
    // A tile is a snapshot: the selection and the favourite star are fixed when it is made. They
    // change on screen because rebuildGrid() replaces the tile, not because the tile is updated.
    PresetTile(TitleAnimationPreset preset, bool selected, std::function<void()> onSelect,
               std::function<void()> onFavorite, QWidget* parent)
        : QWidget(parent)
        , m_preset(std::move(preset))
        , m_selected(selected)
        , m_onSelect(std::move(onSelect))
        , m_onFavorite(std::move(onFavorite))
    {
        // Read from the member, since the parameter has already been moved from.
        setObjectName(m_preset.name);
        // Comes to 76 pixels. paintEvent() puts the swatch at 0 to 44, the name at 48 to 62 and
        // the length at 64 to 74, so a change to those positions has to be carried over here.
        setFixedHeight(44 + 4 + 14 + 4 + 10);
        setCursor(Qt::PointingHandCursor);
    }
    // Larger than the painted star, to be easier to hit: the star is 9 pixels wide and starts at
    // width() - 13, so this area reaches 8 pixels further to the left and below, and 4 further to
    // the right and above.
    QRect starRect() const { return QRect(width() - 21, 0, 21, 21); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // A left press runs one callback or the other, so starring a preset does not also select
        // it. Either one may make the panel replace this tile while the call is still running.
        if (starRect().contains(event->position().toPoint()))
            m_onFavorite();
        else
            m_onSelect();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF block(0, 0, width(), 44);
        QPainterPath shape;
        shape.addRoundedRect(block, 8, 8);
        p.fillPath(shape, swatch(m_preset.category));
        const qreal dpr = devicePixelRatioF();
        const QPixmap glyph =
            OrynSymbols::pixmap(icon(m_preset.category), 14, ZODColor::withOpacity(ZODColor::textPrimary(), 0.8), dpr);
        // The target is in widget coordinates and the source in the pixmap's own pixels, so a
        // glyph rendered for a denser screen still covers 14 by 14.
        p.drawPixmap(QRectF(block.center().x() - 7, 8, 14, 14), glyph, glyph.rect());
        p.setFont(ORYNType::systemFont(7, ORYNFontWeight::bold));
        p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.6));
        p.drawText(QRectF(0, 24, width(), 12), Qt::AlignHCenter | Qt::AlignVCenter, badge(m_preset.trigger));
        const QPixmap star = m_preset.isFavorite
            ? OrynSymbols::pixmap(QStringLiteral("star.fill"), 9, QColor(255, 204, 0), dpr)
            : OrynSymbols::pixmap(QStringLiteral("star"), 9, ZODColor::withOpacity(Qt::white, 0.4), dpr);
        p.drawPixmap(QRectF(width() - 13, 4, 9, 9), star, star.rect());
        p.setFont(ORYNType::systemFont(9));
        p.setPen(ZODColor::textPrimary());
        // The name is shortened with the metrics of the painter's current font, so the 9 point
        // font must be set before this call.
        p.drawText(QRectF(0, 48, width(), 14), Qt::AlignHCenter | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_preset.name, Qt::ElideRight, width()));
        p.setFont(ORYNType::systemFont(7));
        p.setPen(ZODColor::textSecondary());
        p.drawText(QRectF(0, 64, width(), 10), Qt::AlignHCenter | Qt::AlignVCenter,
                   QString::asprintf("%.1fs", m_preset.duration));
        if (m_selected) {
            p.setPen(QPen(ZODColor::accent(), 1.5));
            p.setBrush(Qt::NoBrush);
            // The outline is inset by half the 1.5 pen width so that the stroke stays inside the
            // swatch, and the radius shrinks by the same 0.75, from 8 to 7.25, to follow the
            // corner.
            p.drawRoundedRect(block.adjusted(0.75, 0.75, -0.75, -0.75), 7.25, 7.25);
        }
    }

private:
    TitleAnimationPreset m_preset;
    bool m_selected;
    std::function<void()> m_onSelect;
    std::function<void()> m_onFavorite;
};

} // namespace

// The store is a child of the panel, so Qt deletes it with the panel. buildActions() connects the
// search field made by buildHeader(), so it has to come later, and sync() has to come last.
ORYNTitleAnimationsPanel::ORYNTitleAnimationsPanel(Scheduler& scheduler, ApplyHandler onApplyAnimation, QWidget* parent)
    : QWidget(parent)
    , m_store(new TitleAnimationsStore(scheduler, this))
    , m_onApply(std::move(onApplyAnimation))
{
    // The same size as the width and height in the panel's descriptor.
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 500));
    buildHeader(column);
    buildCategoryChips(column);
    buildGrid(column);
    buildSettings(column);
    column->addStretch(1);
    buildActions(column);
    connect(m_store, &TitleAnimationsStore::changed, this, &ORYNTitleAnimationsPanel::sync);
    sync();
}

void ORYNTitleAnimationsPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("arrow.up.and.down.and.sparkles"), ZODColor::accent(),
                                  QStringLiteral("Title Animations"), &head));
    // Goes into the header's own row, which Kit::header returns through head. The field is
    // connected to the store in buildActions().
    m_search = Kit::entryField(QStringLiteral("Search\u2026"), ORYNType::systemFont(10), ZODColor::bgLift(), false, 6,
                               2, this);
    m_search->setFixedWidth(90);
    head->addWidget(m_search);
    column->addWidget(Kit::divider(this));
}

void ORYNTitleAnimationsPanel::buildCategoryChips(QVBoxLayout* column)
{
    QHBoxLayout* chips = nullptr;
    QWidget* chipRow = Kit::bar(this, QMargins(8, 4, 8, 4), 4, &chips);
    const auto addChip = [&](const QString& label, std::optional<Category> value) {
        QPushButton* chip = Kit::chipButton(label, ORYNType::systemFont(9), 8, 4, chipRow);
        chip->setFocusPolicy(Qt::NoFocus);
        // Lets sync() tell which chip matches the filter. The "All" chip has no category and gets
        // -1, so this relies on the category values not being negative.
        chip->setProperty("category", value ? int(*value) : -1);
        connect(chip, &QPushButton::clicked, this, [this, value] {
            // A click on the chip that is already active stops here and does not reach the store.
            // Two empty optionals compare equal, so this covers "All" too.
            if (m_store->categoryFilter() != value)
                m_store->setCategoryFilter(value);
        });
        chips->addWidget(chip);
        m_chips.append(chip);
    };
    addChip(QStringLiteral("All"), std::nullopt);
    // The length is passed along with the pointer, so the text does not have to end in a zero.
    for (const auto& c : EnumTraits<Category>::cases)
        addChip(QString::fromLatin1(c.raw.data(), qsizetype(c.raw.size())), c.value);
    chips->addStretch(1);
    QScrollArea* scroller = Kit::chipStrip(chipRow, this);
    column->addWidget(scroller);
    column->addWidget(Kit::divider(this));
}

void ORYNTitleAnimationsPanel::buildGrid(QVBoxLayout* column)
{
    m_grid = new QWidget(this);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(8, 8, 8, 8);
    m_gridLayout->setHorizontalSpacing(8);
    m_gridLayout->setVerticalSpacing(8);
    // Keeps a short result list at the top instead of spreading its rows over the height of the
    // area.
    m_gridLayout->setAlignment(Qt::AlignTop);
    QScrollArea* gridScroll = Kit::scrollArea(m_grid, this);
    // Tiles are 76 high with 8 between them and 8 above, so the second row ends at 168 and a third
    // begins at 176; the rest is reached by scrolling.
    gridScroll->setFixedHeight(200);
    column->addWidget(gridScroll);
    column->addWidget(Kit::divider(this));
}

void ORYNTitleAnimationsPanel::buildSettings(QVBoxLayout* column)
{
    m_settings = new QWidget(this);
    Kit::fill(m_settings, ZODColor::bgPanel());
    QVBoxLayout* settings = Kit::column(m_settings, QMargins(12, 12, 12, 12), 8);
    settings->addWidget(Kit::label(QStringLiteral("Customize"), 10, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                                   false, m_settings));
    buildTriggerRow(settings);
    buildSliderRows(settings);
    buildPreview(settings);
    column->addWidget(m_settings);
    // Kept in a member, unlike the other dividers, because sync() hides it together with the
    // settings block. Otherwise two lines would be left next to each other.
    m_settingsDivider = Kit::divider(this);
    column->addWidget(m_settingsDivider);
}

void ORYNTitleAnimationsPanel::buildTriggerRow(QVBoxLayout* settings)
{
    auto* triggerRow = new QWidget(m_settings);
    QHBoxLayout* tr = Kit::row(triggerRow, {}, 8);
    QLabel* triggerLabel = Kit::label(QStringLiteral("Trigger"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                      false, triggerRow);
    triggerLabel->setFixedWidth(50);
    tr->addWidget(triggerLabel);
    QStringList triggers;
    for (const auto& c : EnumTraits<AnimPresetTrigger>::cases)
        triggers << QString::fromLatin1(c.raw.data(), qsizetype(c.raw.size()));
    m_trigger = Kit::picker(triggers, 10, triggerRow);
    tr->addWidget(m_trigger);
    tr->addStretch(1);
    settings->addWidget(triggerRow);
    // Connected after the entries are in, so filling the list does not write a trigger into the
    // store.
    connect(m_trigger, &QComboBox::currentIndexChanged, this, [this](int i) {
        // A combo box reports index -1 when nothing is selected, and that must not be used to
        // index the cases.
        if (i >= 0 && i < int(EnumTraits<AnimPresetTrigger>::cases.size()))
            m_store->setTrigger(EnumTraits<AnimPresetTrigger>::cases[size_t(i)].value);
    });
}

void ORYNTitleAnimationsPanel::buildSliderRows(QVBoxLayout* settings)
{
    // The row order is a contract with sync(), which reads m_sliders and m_values by position:
    // duration, stagger, strength. A new row needs matching entries in the arrays there.
    const struct {
        const char* label;
        double high;
        void (TitleAnimationsStore::*set)(double);
    } sliders[] = {{"Duration", 3.0, &TitleAnimationsStore::setDuration},
                   {"Stagger", 0.2, &TitleAnimationsStore::setStagger},
                   {"Strength", 2.0, &TitleAnimationsStore::setStrength}};
    for (const auto& s : sliders) {
        auto* row = new QWidget(m_settings);
        QHBoxLayout* r = Kit::row(row, {}, 8);
        QLabel* label = Kit::label(QString::fromLatin1(s.label), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                   false, row);
        label->setFixedWidth(55);
        r->addWidget(label);
        auto* slider = new QSlider(Qt::Horizontal, row);
        // QSlider holds whole numbers only, so the real range is divided into 1000 steps.
        slider->setRange(0, 1000);
        slider->setStyleSheet(Kit::accentSliderStyleSheet());
        r->addWidget(slider, 1);
        QLabel* value = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, row);
        value->setFixedWidth(38);
        r->addWidget(value);
        // Duration starts at 0.1 and is recognised by its upper end of 3.0, so another slider with
        // that same upper end would get the 0.1 as well. The ranges are repeated in sync() and
        // must agree with it.
        const double low = s.high == 3.0 ? 0.1 : 0.0, high = s.high;
        const auto set = s.set;
        // Maps the position to the real range: position 500 of the duration slider gives 0.1 + 2.9
        // * 0.5 = 1.55 seconds. The setter is captured by value because the table is gone once
        // this method returns.
        connect(slider, &QSlider::valueChanged, this,
                // Through std::invoke: GCC 12 with the undefined-behaviour sanitizer builds a
                // member-function call on a member of a lambda's `this` wrongly.
                [this, low, high, set](int v) { std::invoke(set, m_store, low + (high - low) * v / 1000.0); });
        m_sliders.append(slider);
        m_values.append(value);
        settings->addWidget(row);
    }
}

/// The preview: the real animation on a sample title.
void ORYNTitleAnimationsPanel::buildPreview(QVBoxLayout* settings)
{
    // Runs on each repaint and reads the settings and the progress from the store at that moment,
    // so sync() only has to call update() to show a new frame.
    m_previewView = new PaintedView(
        [this](QPainter& p, const QRectF& rect) {
            const qreal dpr = devicePixelRatioF();
            NodeContext context;
            // The frame is sized in device pixels and the project in points. On a screen with
            // ratio 2, a view of 300 by 56 gives a frame of 600 by 112, while the font size of 16
            // still counts in points.
            context.frameSize = (rect.size() * dpr).toSize();
            context.projectSize = rect.size();
            TitleStyle style;
            style.fontSize = 16; // project pixels: the preview's points
            style.posY = 0.5;
            const double length = m_store->previewSeconds();
            // Progress is a fraction and the node takes seconds: 0.25 of a 2 second preview is
            // drawn at 0.5.
            const QImage frame =
                TitleAnimationNode::draw(TitleAnimator::of(m_store->settings()), QStringLiteral("Sample Title"), style,
                                         context, m_store->playProgress() * length, length);
            QImage shown = WorkingFrame::toOutput(frame);
            // Without the ratio the painter would take the image's pixels for points and draw it
            // too large on a dense screen.
            shown.setDevicePixelRatio(dpr);
            QPainterPath clip;
            clip.addRoundedRect(rect, 6, 6);
            p.setClipPath(clip);
            p.drawImage(rect.topLeft(), shown);
        },
        m_settings);
    m_previewView->setFixedHeight(56);
    settings->addWidget(m_previewView);
    m_progress = Kit::progressLine(0, m_settings);
    // Matches the factor of 1000 that sync() applies to the play progress.
    m_progress->setRange(0, 1000);
    settings->addWidget(m_progress);
}

void ORYNTitleAnimationsPanel::buildActions(QVBoxLayout* column)
{
    QHBoxLayout* actions = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &actions));
    m_preview = Kit::plainButton(QStringLiteral("Preview"), 10, ZODColor::accent(), this);
    actions->addWidget(m_preview);
    actions->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Animation"), this);
    actions->addWidget(m_apply);

    connect(m_search, &QLineEdit::textChanged, m_store, &TitleAnimationsStore::setSearchText);
    connect(m_preview, &QPushButton::clicked, m_store, &TitleAnimationsStore::preview);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // An empty std::function throws when it is called, so a panel made without a handler
        // ignores the click. The selection is tested here too, not just through the button's
        // enabled state.
        if (m_store->selectedPresetID() && m_onApply)
            m_onApply(m_store->settings());
    });
}

ORYNTitleAnimationsPanel::~ORYNTitleAnimationsPanel() = default;

// Throws away the tiles and makes new ones in the order the store returns them. A click leads here
// through the store's changed signal while the tile's mousePressEvent() is still on the stack, so
// deleting the tile at once would destroy the callback that is running.
void ORYNTitleAnimationsPanel::rebuildGrid()
{
    for (QWidget* tile : std::as_const(m_tiles)) {
        m_gridLayout->removeWidget(tile);
        // The deletion waits for the event loop, so the old tile is hidden to keep it from showing
        // under the new ones until then.
        tile->hide();
        tile->deleteLater(); // a tile's own click may rebuild
    }
    m_tiles.clear();
    const QList<TitleAnimationPreset> presets = m_store->filteredPresets();
    for (qsizetype i = 0; i < presets.size(); ++i) {
        // Copied into the callbacks, because the list of presets ends with this method and the
        // tile lives on.
        const QString id = presets[i].id;
        auto* tile = new PresetTile(
            presets[i], m_store->selectedPresetID() == id, [this, id] { m_store->selectPreset(id); },
            [this, id] { m_store->toggleFavorite(id); }, m_grid);
        // Two columns filled row by row: index 5 goes to row 2, column 1.
        m_gridLayout->addWidget(tile, int(i / 2), int(i % 2));
        m_tiles.append(tile);
    }
}

// Copies the store's state to the widgets. It runs once at construction and then on each changed
// signal, so new state shown in the panel belongs here rather than in the click handlers.
void ORYNTitleAnimationsPanel::sync()
{
    rebuildGrid();
    for (QPushButton* chip : std::as_const(m_chips)) {
        const int value = chip->property("category").toInt();
        const bool on = m_store->categoryFilter() ? value == int(*m_store->categoryFilter()) : value < 0;
        chip->setFont(ORYNType::systemFont(9, on ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
        Kit::setChipLook(chip, on ? QColor(Qt::black) : ZODColor::textSecondary(),
                         on ? ZODColor::accent() : ZODColor::bgLift());
    }
    const bool selected = m_store->selectedPresetID().has_value();
    m_settings->setVisible(selected);
    m_settingsDivider->setVisible(selected);
    const TitleAnimationSettings& s = m_store->settings();
    {
        // Without the blocker, setting the index would call setTrigger() and turn a display update
        // into an edit. The index is the enum value itself, so the enumerators must count from 0
        // in the order of EnumTraits cases.
        const QSignalBlocker quiet(m_trigger);
        m_trigger->setCurrentIndex(int(s.trigger));
    }
    const double values[] = {s.duration, s.stagger, s.strength};
    const double lows[] = {0.1, 0, 0}, highs[] = {3.0, 0.2, 2.0};
    for (int i = 0; i < 3; ++i) {
        // Slider steps are coarser than the stored values: a duration of 1.234 lands on step 391,
        // which reads back as 1.2339. The blocker keeps that rounded value out of the store.
        const QSignalBlocker quiet(m_sliders[i]);
        // The reverse of the mapping in buildSliderRows(): a stagger of 0.05 in the range 0 to 0.2
        // gives 250. QSlider clamps a value outside its range, while the text beside it shows the
        // stored number.
        m_sliders[i]->setValue(int(std::lround((values[i] - lows[i]) / (highs[i] - lows[i]) * 1000)));
        m_values[i]->setText(QString::asprintf("%.2f", values[i])
                             + (i < 2 ? QStringLiteral("s") : QString())); // not a count: seconds
    }
    // The preview and its progress line take up room only during playback.
    m_previewView->setVisible(m_store->isPlaying());
    m_progress->setVisible(m_store->isPlaying());
    m_progress->setValue(int(std::lround(m_store->playProgress() * 1000)));
    m_previewView->update();
    // Needs a selected preset, and stays off during playback so that a running preview is not
    // started again.
    m_preview->setEnabled(selected && !m_store->isPlaying());
    m_apply->setEnabled(selected);
}

} // namespace oryn
