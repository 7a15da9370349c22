/*
 * Lets the user pick creative audio effects from a palette, arrange them in a chain and hand the
 * enabled ones to the apply callback. Clicks, drags and sliders write to a store owned by the
 * panel; its changes, and those of the editor's selection and timeline, go through a coalescer to
 * sync(). That recolours the chips, rebuilds the palette when the category differs and brings the
 * chain list up to date. Chain rows find their entry by id and are made again only when the
 * sequence of ids differs, so a row survives changes to its own values.
 */
#include "Views/Panels/Audio/Creative/ORYNAudioCreativePanel.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Audio/AudioCreativeStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// At 26 pixels a row, 120 pixels show about four and a half rows; a longer chain scrolls.
constexpr int kChainHeight = 120;
constexpr int kChainRowHeight = 26;

/// One palette tile: the effect's symbol over its name (at most two lines).
QPushButton* paletteTile(AudioCreativeEffect effect, QWidget* parent)
{
    auto* tile = new QPushButton(parent);
    tile->setObjectName(QStringLiteral("tile:") + rawValue(effect));
    tile->setFlat(true);
    tile->setCursor(Qt::PointingHandCursor);
    Kit::styleFilledButton(tile, ZODColor::bgPanel(), 8);
    QVBoxLayout* stack = Kit::column(tile, QMargins(0, 8, 0, 8), 4);
    stack->addWidget(new SymbolView(creativeIcon(effect), 14, ZODColor::accent(), tile), 0, Qt::AlignHCenter);
    QLabel* name = Kit::label(rawValue(effect), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, tile);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    name->setWordWrap(true);
    name->setFixedWidth(50);
    // The height is fixed at two lines whatever the name's length, so tiles with short and long
    // names come out equally tall.
    name->setFixedHeight(QFontMetrics(name->font()).lineSpacing() * 2);
    // Mouse events on the label go to the button below, so a click on the name counts as a click
    // on the tile.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(name, 0, Qt::AlignHCenter);
    // A QPushButton works out its size hint from its own text and icon and ignores a layout placed
    // inside it. Without this minimum the tile would be too low for its symbol and name.
    tile->setMinimumHeight(stack->sizeHint().height());
    return tile;
}

} // namespace

ORYNAudioCreativePanel::ORYNAudioCreativePanel(EditorStore& store, ApplyHandler onApply, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onApply(std::move(onApply))
    , m_creative(new AudioCreativeStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("audioCreativePanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 520));
    buildHeader(column);
    buildCategoryFilter(column);

    auto* palette = new QWidget(this);
    palette->setObjectName(QStringLiteral("effectPalette"));
    m_palette = new QGridLayout(palette);
    m_palette->setContentsMargins(12, 12, 12, 12);
    m_palette->setVerticalSpacing(8);
    // Five equal columns, the same number rebuildPalette() uses to place the tiles; the two must
    // change together.
    for (int c = 0; c < 5; ++c)
        m_palette->setColumnStretch(c, 1);
    column->addWidget(palette);
    column->addWidget(Kit::divider(this));
    buildChain(column);
    buildActions(column);

    // Three sources can make the panel stale: the chain or category, the selection, and the
    // timeline, which holds the clip whose name is shown. All of them ask the coalescer for an
    // update instead of calling sync() directly.
    connect(m_creative, &AudioCreativeStore::changed, m_sync, &SyncCoalescer::request);
    connect(&m_store, &EditorStore::selectedClipIDsChanged, m_sync, &SyncCoalescer::request);
    connect(&m_store, &EditorStore::timelineChanged, m_sync, &SyncCoalescer::request);
    // Fills the panel for the first time; the builders above must have run, since sync() uses
    // their widgets.
    sync();
}

/// The title and the selected clip's name.
void ORYNAudioCreativePanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("waveform.badge.microphone"), 11, ZODColor::accent(), header));
    row->addWidget(
        Kit::label(QStringLiteral("Audio FX"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, header));
    row->addStretch(1);
    m_clipName = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, header);
    m_clipName->setObjectName(QStringLiteral("clipName"));
    // A QLabel guesses the text format by default, so a clip name that looks like markup would
    // otherwise be rendered as rich text.
    m_clipName->setTextFormat(Qt::PlainText);
    row->addWidget(m_clipName);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

void ORYNAudioCreativePanel::buildCategoryFilter(QVBoxLayout* column)
{
    QHBoxLayout* chipRow = nullptr;
    QWidget* filter = Kit::bar(this, QMargins(12, 4, 12, 4), 8, &chipRow);
    filter->setObjectName(QStringLiteral("categoryFilter"));
    const QFont chipFont = ORYNType::systemFont(9, ORYNFontWeight::medium);
    for (const QString& category : AudioCreativeStore::categories()) {
        QPushButton* chip = Kit::chipButton(category, chipFont, 8, 4, filter);
        chip->setObjectName(QStringLiteral("chip:") + category);
        // The category is captured by value because the loop's reference is gone by the time the
        // chip is clicked.
        connect(chip, &QPushButton::clicked, this, [this, category] { m_creative->setSelectedCategory(category); });
        chipRow->addWidget(chip);
        // sync() finds the current chip by comparing its text with the selected category, so a
        // chip has to carry the category's name unchanged.
        m_chips.append(chip);
    }
    // A fixed size policy keeps the bar as wide as its chips, which lets the alignment below
    // centre it.
    filter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(filter, 0, Qt::AlignHCenter);
    column->addWidget(Kit::divider(this));
}

/// The effects in the chain, in the order they play, with "Clear All".
void ORYNAudioCreativePanel::buildChain(QVBoxLayout* column)
{
    auto* chain = new QWidget(this);
    QVBoxLayout* chainColumn = Kit::column(chain, QMargins(0, 0, 0, 0), 4);
    QHBoxLayout* chainHeader = nullptr;
    QWidget* chainBar = Kit::bar(chain, QMargins(12, 8, 12, 0), 6, &chainHeader, Qt::transparent);
    m_chainTitle = Kit::label({}, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, chainBar);
    m_chainTitle->setObjectName(QStringLiteral("chainTitle"));
    chainHeader->addWidget(m_chainTitle);
    chainHeader->addStretch(1);
    QColor clearColour = ZODColor::red();
    clearColour.setAlphaF(0.7);
    m_clearAll = Kit::plainButton(QStringLiteral("Clear All"), 9, clearColour, chainBar);
    m_clearAll->setObjectName(QStringLiteral("clearAll"));
    connect(m_clearAll, &QPushButton::clicked, this, [this] { m_creative->clear(); });
    chainHeader->addWidget(m_clearAll);
    chainColumn->addWidget(chainBar);
    m_hint = Kit::label(QStringLiteral("Tap an effect above to add it to the chain."), 9, ORYNFontWeight::regular,
                        ZODColor::textSecondary(), false, chain);
    m_hint->setObjectName(QStringLiteral("chainHint"));
    m_hint->setContentsMargins(12, 0, 12, 8);
    chainColumn->addWidget(m_hint);
    m_chain = new QListWidget(chain);
    m_chain->setObjectName(QStringLiteral("chainList"));
    m_chain->setFixedHeight(kChainHeight);
    m_chain->setFrameShape(QFrame::NoFrame);
    m_chain->setDragDropMode(QAbstractItemView::InternalMove);
    m_chain->setDefaultDropAction(Qt::MoveAction);
    m_chain->setSelectionMode(QAbstractItemView::SingleSelection);
    Kit::setSheet(m_chain, Kit::clearListSheet(m_chain) + Kit::controlStyleSheet(10));
    // A row dragged to a new place moves its entry; the list is then rebuilt from the chain.
    connect(m_chain->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                // Qt gives the destination in the row numbers from before the move: dragging the
                // first of three rows to the end arrives as first = last = 0 and destination = 3.
                // The store gets these numbers as they are.
                QList<int> moved;
                for (int i = first; i <= last; ++i)
                    moved.append(i);
                // Forgetting the known ids forces rebuildChain() to make the rows again, even if
                // the store ends up with the order recorded before the drag. It comes before
                // move() so that an update triggered by the move already sees the empty list.
                m_chainIds.clear();
                m_creative->move(moved, destination);
                // Asked for explicitly, so the list is redrawn from the chain even if the move
                // changes nothing in the store.
                m_sync->request();
            });
    chainColumn->addWidget(m_chain);
    column->addWidget(chain);
    column->addStretch(1);
    column->addWidget(Kit::divider(this));
}

void ORYNAudioCreativePanel::buildActions(QVBoxLayout* column)
{
    QHBoxLayout* actions = nullptr;
    QWidget* actionBar = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &actions);
    actions->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Chain"), actionBar, Kit::ButtonSize::small);
    m_apply->setObjectName(QStringLiteral("applyChain"));
    // Only the enabled entries are passed on. With no callback set, a click does nothing.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (m_onApply)
            m_onApply(m_creative->enabledPart());
    });
    actions->addWidget(m_apply);
    column->addWidget(actionBar);
}

ORYNAudioCreativePanel::~ORYNAudioCreativePanel() = default;

void ORYNAudioCreativePanel::syncNow()
{
    // Runs directly and not through the coalescer, so the widgets are up to date on return.
    sync();
}

void ORYNAudioCreativePanel::sync()
{
    // With no selected clip the name label is emptied and hidden; the palette and the chain stay
    // usable.
    const std::optional<Clip> clip = m_store.selectedClip();
    m_clipName->setVisible(clip.has_value());
    m_clipName->setText(clip ? ShownText::escaped(clip->name) : QString());
    for (QPushButton* chip : m_chips) {
        const bool current = chip->text() == m_creative->selectedCategory();
        Kit::setChipLook(chip, current ? QColor(Qt::black) : ZODColor::textSecondary(),
                         current ? ZODColor::accent() : ZODColor::bgPanel());
    }
    // The tiles depend on the category alone, so other updates leave them in place. The null test
    // covers the first run: a null QString compares equal to an empty one, so the comparison by
    // itself would skip the first build for an empty category name.
    if (m_paletteCategory.isNull() || m_paletteCategory != m_creative->selectedCategory())
        rebuildPalette();
    const auto& chain = m_creative->appliedEffects();
    m_chainTitle->setText(QStringLiteral("Effect Chain (") + QString::number(chain.size()) + QStringLiteral(")"));
    // The list with its "Clear All" button and the hint take turns: an empty chain shows the hint,
    // any other chain shows the list.
    m_clearAll->setVisible(!chain.isEmpty());
    m_hint->setVisible(chain.isEmpty());
    m_chain->setVisible(!chain.isEmpty());
    rebuildChain();
    // The title counts all entries, but applying needs at least one that is enabled. A chain of
    // three with every box unticked reads "Effect Chain (3)" and has its button disabled.
    m_apply->setEnabled(!m_creative->enabledPart().isEmpty());
}

void ORYNAudioCreativePanel::rebuildPalette()
{
    // Recorded so that the next sync() can tell that the tiles already match the category.
    m_paletteCategory = m_creative->selectedCategory();
    Kit::clear(m_palette);
    int i = 0;
    for (const AudioCreativeEffect effect : m_creative->filteredEffects()) {
        QPushButton* tile = paletteTile(effect, m_palette->parentWidget());
        connect(tile, &QPushButton::clicked, this, [this, effect] { m_creative->addEffect(effect); });
        // Fills row by row from the left: tile 7 goes to row 7 / 5 = 1, column 7 % 5 = 2.
        m_palette->addWidget(tile, i / 5, i % 5);
        ++i;
    }
}

// Works in two steps: rows are made again if the ids or their order differ, then the state of each
// row is refreshed. Changing an intensity or ticking a box leaves the ids alone, so the slider
// being dragged isn't deleted under the mouse.
void ORYNAudioCreativePanel::rebuildChain()
{
    const auto& chain = m_creative->appliedEffects();
    QStringList ids;
    for (const AudioCreativeEffectSettings& s : chain)
        ids.append(s.id);
    if (ids != m_chainIds) {
        // The entries changed: rows are made again (a slider's drag never changes them).
        m_chainIds = ids;
        const QSignalBlocker blocker(m_chain->model());
        m_chain->clear();
        for (const AudioCreativeEffectSettings& s : chain) {
            // The handlers below outlive the loop, so they hold a copy of the id. Looking entries
            // up by id and not by row number keeps them right when the order changes.
            const QString id = s.id;
            auto* item = new QListWidgetItem(m_chain);
            item->setSizeHint(QSize(0, kChainRowHeight));
            item->setData(Qt::UserRole, id);
            // Created without a parent because setItemWidget() below hands it over to the list.
            auto* rowWidget = new QWidget;
            rowWidget->setObjectName(QStringLiteral("chainRow"));
            QHBoxLayout* r = Kit::row(rowWidget, QMargins(12, 0, 12, 0), 8);
            auto* enabled = new QCheckBox(rowWidget);
            enabled->setObjectName(QStringLiteral("enabled"));
            connect(enabled, &QCheckBox::toggled, this, [this, id](bool on) { m_creative->setEnabled(id, on); });
            r->addWidget(enabled);
            auto* icon = new SymbolView(creativeIcon(s.effectType), 10, ZODColor::accent(), rowWidget);
            icon->setObjectName(QStringLiteral("icon"));
            r->addWidget(icon);
            QLabel* name = Kit::label(rawValue(s.effectType), 10, ORYNFontWeight::regular, ZODColor::textPrimary(),
                                      false, rowWidget);
            name->setObjectName(QStringLiteral("name"));
            r->addWidget(name);
            r->addStretch(1);
            // The value is looked up in the current chain at every read. An entry that has been
            // removed while its row still exists reads as 0.
            auto* intensity = new BoundSlider({[this, id] {
                                                   for (const auto& e : m_creative->appliedEffects())
                                                       if (e.id == id)
                                                           return e.intensity;
                                                   return 0.0;
                                               },
                                               [this, id](const double& v) { m_creative->setIntensity(id, v); }},
                                              0.0, 1.0, rowWidget);
            intensity->setObjectName(QStringLiteral("intensity"));
            intensity->setFixedWidth(60);
            intensity->setStyleSheet(Kit::accentSliderStyleSheet());
            r->addWidget(intensity);
            QColor trashColour = ZODColor::red();
            trashColour.setAlphaF(0.5);
            QPushButton* trash = Kit::symbolButton(QStringLiteral("trash"), 8, trashColour, rowWidget);
            trash->setObjectName(QStringLiteral("remove"));
            connect(trash, &QPushButton::clicked, this, [this, id] { m_creative->remove(id); });
            r->addWidget(trash);
            m_chain->setItemWidget(item, rowWidget);
        }
    }
    // Runs on every update, for new and kept rows alike. Rows were made in chain order, so row i
    // shows entry i; a row without a widget or beyond the end of the chain is passed over.
    for (int i = 0; i < m_chain->count(); ++i) {
        QWidget* rowWidget = m_chain->itemWidget(m_chain->item(i));
        if (!rowWidget || i >= chain.size())
            continue;
        const AudioCreativeEffectSettings& s = chain[i];
        // The object names set when the row was made are the keys for finding its parts, so a name
        // has to be changed in both places.
        auto* enabled = rowWidget->findChild<QCheckBox*>(QStringLiteral("enabled"));
        // Without the blocker, setChecked() would emit toggled and write the value just read from
        // the store back into it.
        const QSignalBlocker blocker(enabled);
        enabled->setChecked(s.enabled);
        rowWidget->findChild<SymbolView*>(QStringLiteral("icon"))
            ->setColor(s.enabled ? ZODColor::accent() : Kit::grey(0.55));
        rowWidget->findChild<QLabel*>(QStringLiteral("name"))
            ->setStyleSheet(
                Kit::boxDeclarations({.text = s.enabled ? ZODColor::textPrimary() : ZODColor::textSecondary()}));
        // Goes through the slider's own binding, which finds the intensity by id and not through
        // `s`.
        rowWidget->findChild<BoundSlider*>(QStringLiteral("intensity"))->sync();
    }
}

} // namespace oryn
