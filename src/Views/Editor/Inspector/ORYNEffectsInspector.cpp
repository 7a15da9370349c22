/*
 * Shows the keyer and the applied effects of a clip above a browser of effect presets, and reports
 * a clicked preset through the callbacks. Two inputs steer it: the clip feeds the keyer and the
 * stack, while the chosen category together with the saved preset names decides the tiles. Keyer
 * visibility depends on both clip and category, so it is worked out again whenever either is set.
 * Category rows are made once and only restyled, whereas the tiles are replaced on each
 * rebuildGrid().
 */
#include "Views/Editor/Inspector/ORYNEffectsInspector.h"

#include "Views/Editor/Inspector/ORYNKeyerSection.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Browser/ORYNOptionalAssetDragModifier.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNAppliedEffectsStack.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

/// One row of the category strip.
class EffectCategoryButton : public QAbstractButton {
public:
    EffectCategoryButton(const QString& name, QWidget* parent)
        : QAbstractButton(parent)
    {
        // The text is also the row's identity: categoryButton() and syncCategories() compare it
        // with the category name, so it must stay the unaltered name.
        setText(name);
        // Drawn by hand, so a "&" in the name is text, never a mnemonic.
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
        setFont(ORYNType::systemFont(11));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Changes only the painting. The choice itself is kept in the inspector's m_category, and the
    // button is not checkable.
    void setSelectedLook(bool selected)
    {
        m_selected = selected;
        update();
    }
    // The vertical policy is Fixed, so this height is the row's real height: a font 14 high gives
    // a row of 22.
    QSize sizeHint() const override { return {120, fontMetrics().height() + 8}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_selected)
            p.fillRect(rect(), ZODColor::withOpacity(ZODColor::bgSelected(), 0.4));
        p.setFont(font());
        p.setPen(m_selected ? ZODColor::textPrimary() : ZODColor::textSecondary());
        // The text is inset by 12 on both sides and elided to the width less 24, so the two
        // figures must change together. A row 120 wide leaves 96 for the name.
        p.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, width() - 24));
    }

private:
    bool m_selected = false;
};

/// A preset tile: a 16:9 rounded thumbnail with the name centred on it.
class EffectPresetTile : public QAbstractButton {
public:
    // The entry is moved into m_entry, so everything after that reads m_entry; the parameter no
    // longer holds dependable values.
    EffectPresetTile(EffectCatalogueEntry entry, bool transition, QWidget* parent)
        : QAbstractButton(parent)
        , m_entry(std::move(entry))
        , m_transition(transition)
        , m_drag(EffectsCatalogue::dragText(m_entry))
    {
        setText(m_entry.name);
        setAccessibleName(m_entry.name); // "B&W High Contrast" as it reads
        setToolTip(QStringLiteral("Apply ") + m_entry.name);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("tile_") + m_entry.tileKey());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // A small minimum lets both grid columns shrink with the panel instead of the tiles
        // forcing a width on it.
        setMinimumWidth(10);
    }
    const EffectCatalogueEntry& entry() const { return m_entry; }
    bool hasHeightForWidth() const override { return true; }
    // Keeps the tile at 16:9 for whatever width its column gets: 112 wide gives 63 high.
    int heightForWidth(int w) const override { return int(std::lround(w / 1.7777777777777777)); }
    QSize sizeHint() const override { return {112, heightForWidth(112)}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QPainterPath shape;
        shape.addRoundedRect(box, 4, 4);
        p.fillPath(shape,
                   m_transition ? ZODColor::withOpacity(ZODColor::accent(), 0.2)
                                : QColor::fromRgbF(0.22f, 0.22f, 0.22f));
        const QFont font = ORYNType::systemFont(8);
        const QFontMetricsF metrics(font);
        QRectF textBox = box.adjusted(4, 4, -4, -4);
        if (m_transition) {
            const double symbol = 12;
            // Measured with the same font and word wrap as the drawing below, so that a name
            // running over several lines gets its full height.
            const QRectF text = metrics.boundingRect(textBox, Qt::AlignHCenter | Qt::TextWordWrap, m_entry.name);
            const double total = symbol + 4 + text.height();
            // Symbol, gap and name are centred as one block. In a tile 63 high with a name 10 high
            // the block is 12 + 4 + 10 = 26, so it starts at 31.5 - 13 = 18.5 and the name at
            // 34.5.
            const double top = box.center().y() - total / 2;
            OrynSymbols::paint(p, QRectF(box.left(), top, box.width(), symbol), QStringLiteral("rectangle.split.2x1"),
                               symbol, ZODColor::withOpacity(ZODColor::accent(), 0.85));
            textBox = QRectF(textBox.left(), top + symbol + 4, textBox.width(), text.height());
        }
        p.setFont(font);
        p.setPen(QColor::fromRgbF(0.5f, 0.5f, 0.5f));
        p.drawText(textBox, Qt::AlignCenter | Qt::TextWordWrap, m_entry.name);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The drag helper notes the press, and the button still receives it, so a press without a
        // drag remains an ordinary click.
        m_drag.press(event);
        QAbstractButton::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Once move() returns true the press is used up. Raising the button keeps a later release
        // from counting as a click, which would apply the preset as well as drag it.
        if (m_drag.move(this, event)) {
            setDown(false);
            m_drag.release();
            return;
        }
        QAbstractButton::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_drag.release();
        QAbstractButton::mouseReleaseEvent(event);
    }

private:
    // Must stay declared above m_drag: members are initialised in the order of declaration, and
    // m_drag is built from the text of this entry.
    EffectCatalogueEntry m_entry;
    bool m_transition;
    ORYNOptionalAssetDragModifier m_drag;
};

// Wraps the content in a frameless scroll area that takes ownership of it. Both bars are hidden,
// but the area can still be scrolled by wheel and by ensureWidgetVisible().
QScrollArea* stripScroll(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

} // namespace

ORYNEffectsInspector::ORYNEffectsInspector(EffectsInspectorCallbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_category(EffectsCatalogue::initialCategory())
{
    setObjectName(QStringLiteral("effectsInspector"));
    applyInspectorPalette(this);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The keyer, while the clip carries a key or the Keying category is chosen.
    m_keyer = new ORYNKeyerSection(std::nullopt, m_callbacks.onKeyerChange, this);
    column->addWidget(m_keyer);
    m_stack = new ORYNAppliedEffectsStack(m_callbacks, this);
    column->addWidget(m_stack);
    column->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this));

    // Made without a parent because the scroll area adopts it in stripScroll().
    auto* strip = new QWidget;
    auto* stripColumn = new QVBoxLayout(strip);
    stripColumn->setContentsMargins(0, 4, 0, 0);
    stripColumn->setSpacing(1);
    for (const QString& name : EffectsCatalogue::categories()) {
        auto* b = new EffectCategoryButton(name, strip);
        b->setObjectName(QStringLiteral("category_") + name);
        connect(b, &QAbstractButton::clicked, this, [this, name] { setSelectedCategory(name); });
        stripColumn->addWidget(b);
        m_categoryButtons.append(b);
    }
    // Takes up spare height, so that a short list stays packed at the top of the strip.
    stripColumn->addStretch(1);
    m_strip = stripScroll(strip, this);
    m_strip->setFixedHeight(160);
    column->addWidget(m_strip);
    column->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this));

    m_grid = new QWidget(this);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(8, 8, 8, 8);
    m_gridLayout->setHorizontalSpacing(8);
    m_gridLayout->setVerticalSpacing(8);
    // Equal stretch gives the two columns the same width, and so tiles of the same height.
    // rebuildGrid() counts on exactly two columns.
    m_gridLayout->setColumnStretch(0, 1);
    m_gridLayout->setColumnStretch(1, 1);
    column->addWidget(m_grid);

    m_footer = inspectorText(QString(), 10, ZODColor::textSecondary(), this);
    m_footer->setObjectName(QStringLiteral("presetCount"));
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_footer->setContentsMargins(12, 0, 12, 8);
    column->addWidget(m_footer);
    column->addStretch(1);
    m_keyer->setVisible(EffectsCatalogue::showsKeyer(m_clip, m_category));

    // These two calls come last because they use the category rows, the strip, the grid layout and
    // the footer, which all have to exist by then.
    syncCategories();
    rebuildGrid();
}

// An empty clip is passed on as well, so that keyer and stack follow a cleared selection. The
// tiles do not depend on the clip and are left alone.
void ORYNEffectsInspector::setClip(const std::optional<Clip>& clip)
{
    m_clip = clip;
    m_stack->setClip(clip);
    m_keyer->setClip(clip);
    m_keyer->setVisible(EffectsCatalogue::showsKeyer(m_clip, m_category));
}

// An unchanged list returns early, which spares the tiles on screen from being replaced for
// nothing.
void ORYNEffectsInspector::setSavedPresets(const QStringList& names)
{
    if (names == m_saved)
        return;
    m_saved = names;
    rebuildGrid();
}

void ORYNEffectsInspector::setSelectedCategory(const QString& category)
{
    // Choosing a category changes only what the tab shows; nothing is reported.
    if (category == m_category)
        return;
    // Stored first, because all three calls below read m_category. A name that matches no row
    // leaves every row unmarked.
    m_category = category;
    m_keyer->setVisible(EffectsCatalogue::showsKeyer(m_clip, m_category));
    syncCategories();
    rebuildGrid();
}

QAbstractButton* ORYNEffectsInspector::categoryButton(const QString& category) const
{
    for (QAbstractButton* b : m_categoryButtons)
        if (b->text() == category)
            return b;
    return nullptr;
}

// Reads the tiles back from the layout in the order they were added, which is the order of
// m_shown. The next rebuildGrid() replaces them, so the list should not be kept.
QList<QAbstractButton*> ORYNEffectsInspector::tiles() const
{
    QList<QAbstractButton*> shown;
    for (int i = 0; i < m_gridLayout->count(); ++i)
        if (auto* b = qobject_cast<QAbstractButton*>(m_gridLayout->itemAt(i)->widget()))
            shown.append(b);
    return shown;
}

void ORYNEffectsInspector::syncCategories()
{
    for (QAbstractButton* b : std::as_const(m_categoryButtons)) {
        const bool selected = b->text() == m_category;
        // The cast holds because the constructor puts nothing but EffectCategoryButton into this
        // list. qobject_cast is no option, as the class has no Q_OBJECT.
        static_cast<EffectCategoryButton*>(b)->setSelectedLook(selected);
        // The strip scrolls so the selected row is in view.
        if (selected && m_strip)
            m_strip->ensureWidgetVisible(b, 0, 0);
    }
}

void ORYNEffectsInspector::rebuildGrid()
{
    clearLayout(m_gridLayout);
    m_shown = EffectsCatalogue::displayPresets(m_category, m_saved);
    // The look follows the category, saved presets included.
    const bool transitions = m_category == u"Transitions";
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        auto* tile = new EffectPresetTile(m_shown[i], transitions, m_grid);
        // The click handler keeps its own copy, since m_shown is overwritten by the next rebuild.
        const EffectCatalogueEntry entry = m_shown[i];
        connect(tile, &QAbstractButton::clicked, this, [this, entry] {
            if (m_callbacks.onEffectSelected)
                m_callbacks.onEffectSelected(entry);
        });
        // Fills the grid row by row: with five presets the last one, i = 4, lands in row 2, column
        // 0, and the place beside it stays empty.
        m_gridLayout->addWidget(tile, int(i / 2), int(i % 2));
    }
    m_footer->setText(EffectsCatalogue::itemCountText(m_shown.size()));
}

} // namespace oryn
