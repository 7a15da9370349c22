/*
 * Builds the texture overlay panel and keeps its widgets in step with a TextureOverlayStore that
 * the panel owns. Data runs one way round: a control edits the store, the store's changed signal
 * reaches the coalescer, and sync() then reads the values back into the widgets. The builders make
 * the widgets once, in the constructor; the tiles are the exception, being remade when the list of
 * presets changes. Sliders and value labels are collected in shared lists so that sync() can
 * refresh them without knowing which card they sit in.
 */
#include "Views/Panels/Video/TextureOverlay/ORYNTextureOverlayPanel.h"

#include "Core/Store/Looks/TextureOverlayStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/Video/VideoLookRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

using Values = TextureOverlayStore::Values;

// Indexed by the numeric value of TextureCategory, so the order here must follow the enum, and a
// new category needs an entry at its own position.
constexpr std::array<const char*, 8> kCategorySymbols{"film",    "doc",           "square.fill", "sun.max",
                                                      "sparkle", "circle.dotted", "cloud",       "folder"};

// Adds an empty rounded card to the given layout and hands back its inner column through rows,
// which is where the caller puts its controls.
QWidget* card(QWidget* parent, QVBoxLayout* into, QVBoxLayout** rows)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("textureCard"));
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(box, ZODColor::bgPanel(), 8);
    *rows = new QVBoxLayout(box);
    (*rows)->setContentsMargins(12, 12, 12, 12);
    (*rows)->setSpacing(8);
    into->addWidget(box);
    return box;
}

QLabel* caption(const QString& t, QWidget* p)
{
    return Kit::label(t, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, p);
}

// A slider row of a card: its name, the slider over one value, and the value's text,
// which the panel keeps in step.
struct SliderRows {
    // The store is held as a pointer and the lists as references to the panel's own members. A
    // SliderRows can therefore be a short-lived local in a builder: the callbacks it creates
    // capture the store pointer, not the struct.
    TextureOverlayStore* store;
    QList<BoundSlider*>& sliders;
    QList<std::pair<QLabel*, std::function<QString()>>>& values;

    // Makes one row and registers its slider and value label for sync(). The member pointer picks
    // the field to bind, so the same code serves opacity, scale, rotation and speed. The returned
    // widget holds the whole row, which lets a caller name it or hide it.
    QWidget* add(QVBoxLayout* into, QWidget* owner, const QString& label, double Values::*field, double lower,
                 double upper, const QColor& colour, int labelWidth, std::function<QString()> text) const
    {
        auto* line = new QWidget(owner);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        QLabel* name = Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
        name->setFixedWidth(labelWidth);
        row->addWidget(name);
        auto* slider = new BoundSlider(
            {[target = store, field] { return target->values().*field; },
             [target = store, field](const double& v) { target->edit([field, v](Values& s) { s.*field = v; }); }},
            lower, upper, line);
        slider->setStyleSheet(VideoLookRows::sliderStyle(colour));
        row->addWidget(slider, 1);
        // The number takes the slider's colour, except that a slider in the primary text colour
        // gets a secondary one: Opacity reads in textSecondary, while Scale reads in teal like its
        // slider. The label starts empty and is filled by sync().
        QLabel* value = Kit::label({}, 9, ORYNFontWeight::regular,
                                   colour == ZODColor::textPrimary() ? ZODColor::textSecondary() : colour, false, line);
        value->setFixedWidth(34);
        value->setAlignment(Qt::AlignCenter);
        row->addWidget(value);
        into->addWidget(line);
        sliders.append(slider);
        values.append({value, std::move(text)});
        return line;
    }

    // Gives a callback that reads the field anew at each call, so a scale of 1.5 shows as "1.50"
    // and follows later edits.
    std::function<QString()> twoDecimals(double Values::*field) const
    {
        return [target = store, field] { return QString::number(target->values().*field, 'f', 2); };
    }
};

} // namespace

// The store has to exist before the builders run, since they connect to it and bind controls to
// its values.
ORYNTextureOverlayPanel::ORYNTextureOverlayPanel(QWidget* parent)
    : QWidget(parent)
    , m_store(new TextureOverlayStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("textureOverlayPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 460));
    column->addWidget(buildHeader());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildCategoryChips());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildTileGrid());
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* cards = new QVBoxLayout(content);
    cards->setContentsMargins(12, 12, 12, 12);
    cards->setSpacing(12);
    buildBlendCard(content, cards);
    buildTransformCard(content, cards);
    buildAnimationCard(content, cards);
    cards->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    column->addWidget(buildActionBar());

    m_sync->observe(m_store, &TextureOverlayStore::changed);
    // The first fill, as nothing has changed yet to trigger one. It must come after all the
    // builders, because sync() uses the widgets they create without checking for null.
    sync();
}

QWidget* ORYNTextureOverlayPanel::buildHeader()
{
    QHBoxLayout* head = nullptr;
    QWidget* header = Kit::header(this, QStringLiteral("rectangle.stack"), ZODColor::orange(),
                                  QStringLiteral("Texture Overlay"), &head);
    m_remove = Kit::borderedButton(QStringLiteral("Remove"), header);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    connect(m_remove, &QPushButton::clicked, m_store, &TextureOverlayStore::removeTexture);
    head->addWidget(m_remove);
    return header;
}

// Chips are appended in the order of the enum's cases, and sync() later looks them up by the
// category's numeric value. The two agree only while the cases are listed from 0 upwards without
// gaps.
QWidget* ORYNTextureOverlayPanel::buildCategoryChips()
{
    auto* chips = new QWidget(this);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(12, 4, 12, 4);
    chipRow->setSpacing(4);
    for (const auto& c : EnumTraits<TextureCategory>::cases) {
        // A button reads "&" as a mnemonic mark: doubled, it shows as itself.
        QString title = QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size()));
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* chip = Kit::chipButton(title, ORYNType::systemFont(8), 8, 4, chips);
        chip->setIconSize(QSize(9, 9));
        connect(chip, &QPushButton::clicked, this, [this, category = c.value] {
            m_store->edit([category](Values& v) { v.selectedCategory = category; });
        });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch(1);
    auto* chipScroll = Kit::chipStrip(chips, this);
    Kit::fill(chipScroll->viewport(), ZODColor::bgPanel());
    Kit::fill(chips, ZODColor::bgPanel());
    return chipScroll;
}

// The category's tiles.
QWidget* ORYNTextureOverlayPanel::buildTileGrid()
{
    auto* gridBox = new QWidget(this);
    Kit::fill(gridBox, ZODColor::bgPanel());
    m_grid = new QGridLayout(gridBox);
    m_grid->setContentsMargins(12, 12, 12, 12);
    m_grid->setVerticalSpacing(4);
    // One row of tiles takes 52 plus the two margins of 12, which is 76 and fits the minimum. Two
    // rows take 52 + 4 + 52 + 24 = 132, still under the maximum.
    gridBox->setMaximumHeight(150);
    gridBox->setMinimumHeight(84);
    return gridBox;
}

void ORYNTextureOverlayPanel::buildBlendCard(QWidget* content, QVBoxLayout* cards)
{
    const SliderRows rows{m_store, m_sliders, m_values};
    QVBoxLayout* blend = nullptr;
    card(content, cards, &blend);
    blend->addWidget(caption(QStringLiteral("Blend"), content));
    auto* modeLine = new QHBoxLayout;
    QLabel* mode =
        Kit::label(QStringLiteral("Mode"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, content);
    mode->setFixedWidth(50);
    mode->setAlignment(Qt::AlignCenter);
    modeLine->addWidget(mode);
    QStringList modes;
    for (const auto& c : EnumTraits<TextureBlendMode>::cases)
        modes.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    // The picker works with positions in the list of modes, and the casts treat a position as the
    // enum's value. This holds while the cases are listed in numeric order from 0.
    m_blend = new BoundMenuPicker(
        {[this] { return int(m_store->values().blendMode); },
         [this](const int& i) { m_store->edit([i](Values& v) { v.blendMode = TextureBlendMode(i); }); }},
        modes, content);
    m_blend->setObjectName(QStringLiteral("blendPicker"));
    Kit::decorate(m_blend);
    modeLine->addWidget(m_blend);
    modeLine->addStretch(1);
    blend->addLayout(modeLine);
    rows.add(blend, content, QStringLiteral("Opacity"), &Values::opacity, 0, 1, ZODColor::textPrimary(), 50,
             [this]() -> QString {
                 return QString::number(TextureOverlayStore::percentOf(m_store->values().opacity)) + QLatin1Char('%');
             });
    // Reaches the label that the add() just above appended last, so no other row may be added
    // between the two.
    m_values.back().first->setObjectName(QStringLiteral("opacityValue"));
}

void ORYNTextureOverlayPanel::buildTransformCard(QWidget* content, QVBoxLayout* cards)
{
    const SliderRows rows{m_store, m_sliders, m_values};
    QVBoxLayout* transform = nullptr;
    card(content, cards, &transform);
    transform->addWidget(caption(QStringLiteral("Transform"), content));
    rows.add(transform, content, QStringLiteral("Scale"), &Values::scale, 0.5, 4, Kit::systemTeal(), 54,
             rows.twoDecimals(&Values::scale));
    rows.add(transform, content, QStringLiteral("Rotation"), &Values::rotation, -180, 180, Kit::systemOrange(), 54,
             rows.twoDecimals(&Values::rotation));
    m_tile = new BoundToggle({[this] { return m_store->values().tileTexture; },
                              [this](const bool& on) { m_store->edit([on](Values& v) { v.tileTexture = on; }); }},
                             QStringLiteral("Tile Texture"), content);
    transform->addWidget(m_tile);
}

// The speed row is kept as a whole so that sync() can show it only while the animation is on.
void ORYNTextureOverlayPanel::buildAnimationCard(QWidget* content, QVBoxLayout* cards)
{
    const SliderRows rows{m_store, m_sliders, m_values};
    QVBoxLayout* animation = nullptr;
    card(content, cards, &animation);
    m_animate = new BoundToggle({[this] { return m_store->values().animateTexture; },
                                 [this](const bool& on) { m_store->edit([on](Values& v) { v.animateTexture = on; }); }},
                                QStringLiteral("Animate Texture"), content);
    m_animate->setObjectName(QStringLiteral("animateToggle"));
    animation->addWidget(m_animate);
    m_speed = rows.add(animation, content, QStringLiteral("Speed"), &Values::animationSpeed, 0.1, 5,
                       Kit::systemPurple(), 54, rows.twoDecimals(&Values::animationSpeed));
    m_speed->setObjectName(QStringLiteral("speedRow"));
}

QWidget* ORYNTextureOverlayPanel::buildActionBar()
{
    QHBoxLayout* actions = nullptr;
    QWidget* bar = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &actions);
    m_status = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::green(), false, bar);
    m_status->setObjectName(QStringLiteral("statusText"));
    // A kept-settings answer gives its reason: it wraps rather than being cut off.
    m_status->setWordWrap(true);
    // The stretch gives the status text the spare width and keeps the button at the far end.
    actions->addWidget(m_status, 1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Texture"), bar);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    connect(m_apply, &QPushButton::clicked, m_store, &TextureOverlayStore::applyTexture);
    actions->addWidget(m_apply);
    return bar;
}

ORYNTextureOverlayPanel::~ORYNTextureOverlayPanel() = default;

// Brings the widgets up to date at once instead of waiting for the coalescer. The direct sync()
// runs whether or not a change was pending.
void ORYNTextureOverlayPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Works in two steps: the buttons are remade only if the preset ids or their order differ from the
// last pass, then the text and look of each tile are refreshed. A mere change of selection thus
// keeps the existing buttons, including the one whose click caused it.
void ORYNTextureOverlayPanel::rebuildTiles()
{
    const QList<TexturePreset> presets = m_store->filteredPresets();
    QList<QString> ids;
    for (const TexturePreset& p : presets)
        ids.append(p.id);
    if (ids != m_tileIds) {
        Kit::clear(m_grid);
        // Emptied together with the grid, so that tile i again belongs to preset i; the refresh
        // loop below relies on that pairing.
        m_tiles.clear();
        for (qsizetype i = 0; i < presets.size(); ++i) {
            const TexturePreset& p = presets.at(i);
            auto* tile = new QToolButton(m_grid->parentWidget());
            tile->setToolButtonStyle(Qt::ToolButtonTextOnly);
            tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            tile->setFixedHeight(52);
            tile->setToolTip(p.name);
            tile->setProperty("presetId", p.id);
            connect(tile, &QToolButton::clicked, this,
                    [this, id = p.id] { m_store->edit([id](Values& v) { v.selectedPresetId = id; }); });
            // Three tiles to a row, filled from the left: the preset at index 4 lands in row 1,
            // column 1.
            m_grid->addWidget(tile, int(i / 3), int(i % 3));
            m_tiles.append(tile);
        }
        m_tileIds = ids;
    }
    for (qsizetype i = 0; i < presets.size(); ++i) {
        const TexturePreset& p = presets.at(i);
        QToolButton* tile = m_tiles.at(i);
        const bool selected = m_store->values().selectedPresetId == p.id;
        // The badge over the (cut) name; the face and its outline follow the selection.
        const QString name = QFontMetrics(ORYNType::systemFont(7)).elidedText(p.name, Qt::ElideRight, 96);
        tile->setText(p.icon + QLatin1Char('\n') + name);
        QColor face = selected ? ZODColor::accent() : ZODColor::bgLift();
        if (selected)
            face.setAlphaF(0.15f);
        Kit::styleLook(
            tile,
            {.normal = {.text = ZODColor::textPrimary(),
                        .fill = face,
                        .edge = Kit::SheetEdge(
                            1.5, selected ? Kit::SheetColour(ZODColor::accent()) : Kit::SheetColour::transparent()),
                        .radius = 8,
                        .fontPt = 9}});
    }
}

// Copies the store's state into the widgets and may run at any time after construction. It also
// covers values that other controls or the store itself changed, so the controls' own callbacks
// need not touch any widget.
void ORYNTextureOverlayPanel::sync()
{
    const TextureOverlayStore& s = *m_store;
    m_remove->setVisible(s.isApplied());
    for (const auto& c : EnumTraits<TextureCategory>::cases) {
        QPushButton* chip = m_chips.at(int(c.value));
        const bool on = c.value == s.values().selectedCategory;
        QColor fill = on ? ZODColor::accent() : ZODColor::bgLift();
        if (on)
            fill.setAlphaF(0.2f);
        const QColor ink = on ? ZODColor::accent() : ZODColor::textSecondary();
        Kit::setChipLook(chip, ink, fill);
        // The icon is drawn in the chip's current ink, so it has to be made again when the
        // selection moves. The pixel ratio is passed along for high-density screens.
        chip->setIcon(QIcon(OrynSymbols::pixmap(QString::fromLatin1(kCategorySymbols[size_t(c.value)]), 9, ink,
                                                chip->devicePixelRatioF())));
    }
    rebuildTiles();
    m_blend->sync();
    for (BoundSlider* slider : m_sliders)
        slider->sync();
    for (const auto& [label, text] : m_values)
        label->setText(text());
    m_tile->sync();
    m_animate->sync();
    // Hiding the row leaves the stored speed alone, and its slider and label are still refreshed
    // above, so the row is current when it returns.
    m_speed->setVisible(s.values().animateTexture);
    m_status->setText(s.status());
}

} // namespace oryn
