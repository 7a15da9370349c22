/*
 * Lists labelled clips and lets the user filter, search, tick and label them. The controls change
 * nothing on screen themselves: they call the ColorLabelStore, whose changed signal returns
 * through the coalescer to sync(), and that redraws everything from the store. Chips and apply
 * buttons are built once and kept in arrays indexed by label value. The clip rows are rebuilt on
 * each sync and refer to their clip by id.
 */
#include "Views/Panels/Color/ColorLabels/ORYNColorLabelPanel.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using namespace Qt::Literals::StringLiterals;

namespace {

// Draws at twice the size for sharp edges on dense screens: a side of 10 gives a 20 by 20 pixmap.
// The pixel ratio is set before the painter opens, so the ellipse is given in logical units, 0 to
// 10. The transparent fill is needed because a new pixmap's contents are undefined.
QIcon dot(const QColor& colour, int side)
{
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0, 0, side, side));
    return QIcon(pixmap);
}

// NoFocus keeps a click on the button from taking the keyboard away from the search field.
QPushButton* iconButton(const QIcon& icon, int side, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(side, side));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A record's row: the whole row opens the label menu.
class LabelRow : public QWidget {
public:
    // `onLabel` is called without a check when a menu entry is chosen, so it must hold a function.
    LabelRow(std::function<void(ClipColorLabel)> onLabel, QWidget* parent)
        : QWidget(parent)
        , m_onLabel(std::move(onLabel))
    {
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // The menu can live on the stack because exec() blocks until it closes, and the chosen
        // action is triggered before exec() returns.
        QMenu menu(this);
        for (ClipColorLabel l : kAllClipColorLabels) {
            QAction* action = l == ClipColorLabel::none
                ? menu.addAction(QIcon(OrynSymbols::pixmap(u"xmark"_s, 10, ZODColor::textSecondary(), 2)),
                                 clipColorLabelName(l))
                : menu.addAction(dot(clipColorLabelColor(l), 10), clipColorLabelName(l));
            connect(action, &QAction::triggered, this, [this, l] { m_onLabel(l); });
        }
        menu.exec(event->globalPos());
    }

private:
    std::function<void(ClipColorLabel)> m_onLabel;
};

} // namespace

ORYNColorLabelPanel::ORYNColorLabelPanel(ColorLabelStore::Writer writer, QWidget* parent)
    : QWidget(parent)
    , m_store(new ColorLabelStore(std::move(writer), this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    // The descriptor repeats this 340 by 480, so change both together.
    QVBoxLayout* column = Kit::panelColumn(this, QSize(340, 480));
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, u"paintpalette"_s, ZODColor::yellow(), u"Color Labels"_s, &headerRow));
    m_count = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    headerRow->addWidget(m_count);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* chips = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 4, 12, 4), 4, &chips));
    QFont chipFont = font();
    chipFont.setPointSizeF(8);
    m_allChip = Kit::chipButton(u"All"_s, chipFont, 8, 4, this);
    chips->addWidget(m_allChip);
    connect(m_allChip, &QPushButton::clicked, this, [this] { m_store->setFilterLabel(std::nullopt); });
    for (ClipColorLabel l : kAllClipColorLabels) {
        // No chip is made for `none`, so its slot in m_chips is not filled here. That is why
        // sync() tests each pointer before styling it.
        if (l == ClipColorLabel::none)
            continue;
        QPushButton* chip = Kit::chipButton(QString(), chipFont, 8, 4, this);
        chip->setIcon(dot(clipColorLabelColor(l), 10));
        chip->setIconSize(QSize(10, 10));
        chip->setToolTip(clipColorLabelName(l));
        chips->addWidget(chip);
        m_chips[size_t(l)] = chip;
        // A chip works as a toggle: clicking the active one clears the filter, clicking another
        // replaces it. Only one label can be the filter at a time.
        connect(chip, &QPushButton::clicked, this,
                [this, l] { m_store->setFilterLabel(m_store->filterLabel() == l ? std::nullopt : std::optional(l)); });
    }
    chips->addStretch(1);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* search = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 4, 12, 4), 4, &search));
    search->addWidget(new SymbolView(u"magnifyingglass"_s, 9, ZODColor::textSecondary(), this));
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(u"Search clips…"_s);
    m_search->setFrame(false);
    Kit::styleLook(m_search,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = Kit::SheetColour::transparent(),
                               .edge = Kit::SheetEdge::nothing(),
                               .fontPt = 9}});
    search->addWidget(m_search, 1);
    // textEdited fires for typing only, not for setText(). With textChanged, the setText() in
    // sync() would feed the store's own query back to it.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& q) { m_store->setSearchQuery(q); });
    column->addWidget(Kit::divider(this));

    auto* listContent = new QWidget(this);
    auto* listColumn = Kit::column(listContent, QMargins(12, 4, 12, 4), 0);
    // The rows get a holder of their own, so sync() can clear or hide them without touching the
    // empty state next to it.
    m_listHolder = new QWidget(listContent);
    m_list = Kit::column(m_listHolder, {}, 0);
    listColumn->addWidget(m_listHolder);
    m_empty = Kit::emptyState(u"tag"_s, u"No labeled clips.\nDrag clips from the timeline to assign color labels."_s,
                              listContent);
    listColumn->addWidget(m_empty);
    listColumn->addStretch(1);
    column->addWidget(Kit::scrollArea(listContent, this), 1);
    column->addWidget(Kit::divider(this));

    m_applyStrip = new QWidget(this);
    QHBoxLayout* strip = Kit::row(m_applyStrip, QMargins(12, 4, 12, 4), 4);
    strip->addWidget(Kit::label(u"Apply to selected:"_s, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false,
                                m_applyStrip));
    // Unlike the chips, this strip does offer `none`, which sets the ticked clips back to no
    // label. Its cross is drawn at 8 and the dots at 14, so the fixed 18 by 18 keeps the buttons
    // in line.
    for (ClipColorLabel l : kAllClipColorLabels) {
        QPushButton* button = l == ClipColorLabel::none
            ? iconButton(QIcon(OrynSymbols::pixmap(u"xmark"_s, 8, ZODColor::textSecondary(), 2)), 8, m_applyStrip)
            : iconButton(dot(clipColorLabelColor(l), 14), 14, m_applyStrip);
        button->setToolTip(clipColorLabelName(l));
        button->setFixedSize(18, 18);
        strip->addWidget(button);
        m_applyButtons[size_t(l)] = button;
        connect(button, &QPushButton::clicked, this, [this, l] { m_store->applyLabelToSelected(l); });
    }
    strip->addStretch(1);
    column->addWidget(m_applyStrip);

    QHBoxLayout* bottom = nullptr;
    column->addWidget(Kit::bar(this, QMargins(8, 8, 8, 8), 8, &bottom));
    m_status = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    bottom->addWidget(m_status, 1);
    m_selectAll = Kit::borderedButton(u"All"_s, this);
    m_selectNone = Kit::borderedButton(u"None"_s, this);
    bottom->addWidget(m_selectAll);
    bottom->addWidget(m_selectNone);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { m_store->selectAll(); });
    connect(m_selectNone, &QPushButton::clicked, this, [this] { m_store->deselectAll(); });

    // Observing starts after the last widget exists, since sync() touches nearly all of them. The
    // first sync() fills the list and hides the apply strip if nothing is ticked.
    m_sync->observe(m_store, &ColorLabelStore::changed);
    sync();
}

ORYNColorLabelPanel::~ORYNColorLabelPanel() = default;

QPushButton* ORYNColorLabelPanel::filterChip(ClipColorLabel label) const
{
    return m_chips[size_t(label)];
}

// Collects the row widgets in display order and skips layout items that hold no widget. The
// pointers are good only until the next sync(), which clears the list and builds new rows.
QList<QWidget*> ORYNColorLabelPanel::rows() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_list->count(); ++i)
        if (QWidget* w = m_list->itemAt(i)->widget())
            out.append(w);
    return out;
}

// Flushes and does nothing more, unlike the fingerprint panel's version: sync() here reads its
// data from the observed store alone.
void ORYNColorLabelPanel::syncNow()
{
    m_sync->flush();
}

QWidget* ORYNColorLabelPanel::makeRow(const LabeledClip& clip, QWidget* parent)
{
    // The handlers below run long after this call, when `clip`, an element of a local list in
    // sync(), is gone. They therefore capture their own copy of the id.
    const QString id = clip.id;
    auto* row = new LabelRow([this, id](ClipColorLabel l) { m_store->applyLabel(l, id); }, parent);
    // The row carries the clip's id as its object name and its tick button is named "select", so
    // both can be found from outside.
    row->setObjectName(id);
    QHBoxLayout* line = Kit::row(row, QMargins(0, 4, 0, 4), 8);
    // The icon is fixed when the row is made. A click only toggles the clip in the store, and the
    // new tick appears with the row that the next sync() builds.
    QPushButton* check =
        iconButton(QIcon(OrynSymbols::pixmap(clip.isSelected ? u"checkmark.square.fill"_s : u"square"_s, 10,
                                             clip.isSelected ? ZODColor::accent() : ZODColor::textSecondary(), 2)),
                   10, row);
    check->setObjectName(u"select"_s);
    connect(check, &QPushButton::clicked, this, [this, id] { m_store->toggleSelected(id); });
    line->addWidget(check);
    auto* swatch = new QLabel(row);
    // The pixmap is asked for at ratio 2, matching what dot() drew: 10 logical pixels, 20 real
    // ones.
    swatch->setPixmap(dot(clipColorLabelColor(clip.label), 10).pixmap(QSize(10, 10), 2.0));
    line->addWidget(swatch);
    auto* texts = new QWidget(row);
    QVBoxLayout* stack = Kit::column(texts, {}, 1);
    // The name is escaped first, since a QLabel in its default auto-text mode would format a name
    // that looks like HTML instead of showing it as written.
    QLabel* name =
        Kit::label(ShownText::escaped(clip.name), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, texts);
    name->setMaximumWidth(240);
    stack->addWidget(name);
    stack->addWidget(Kit::label(clip.duration, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, texts));
    line->addWidget(texts, 1);
    return row;
}

void ORYNColorLabelPanel::sync()
{
    // One count drives both the header text and the apply strip: with 3 ticked clips the header
    // reads "3 selected" and the strip shows, with 0 both are hidden.
    const int selected = m_store->selectedCount();
    m_count->setText(selected > 0 ? QString::number(selected) + u" selected"_s : QString());
    m_count->setVisible(selected > 0);
    QFont chipFont = font();
    chipFont.setPointSizeF(8);
    // "All" is lit exactly when no filter is set. An empty optional equals no label, so the loop
    // below then leaves the other chips plain.
    const bool all = !m_store->filterLabel();
    Kit::setChipLook(m_allChip, all ? ZODColor::textPrimary() : ZODColor::textSecondary(),
                     all ? ZODColor::withOpacity(ZODColor::textPrimary(), 0.15) : ZODColor::bgLift());
    for (ClipColorLabel l : kAllClipColorLabels)
        if (QPushButton* chip = m_chips[size_t(l)])
            Kit::setChipLook(chip, ZODColor::textSecondary(),
                             m_store->filterLabel() == l ? ZODColor::withOpacity(clipColorLabelColor(l), 0.2)
                                                         : ZODColor::bgLift());
    // The text is set only when it differs, because setText() moves the cursor to the end and
    // would disturb someone typing in the middle of the query.
    if (m_search->text() != m_store->searchQuery())
        m_search->setText(m_store->searchQuery());
    // The filtered list is fetched once, so the rows and the choice between list and empty state
    // rest on the same result. A search or filter without matches shows the same empty text as a
    // project without labels.
    const QList<LabeledClip> shown = m_store->filtered();
    Kit::clear(m_list);
    for (const LabeledClip& clip : shown)
        m_list->addWidget(makeRow(clip, m_listHolder));
    m_listHolder->setVisible(!shown.isEmpty());
    m_empty->setVisible(shown.isEmpty());
    m_applyStrip->setVisible(selected > 0);
    m_status->setText(m_store->status());
}

} // namespace oryn
