/*
 * Turns typing, arrow keys, pointer moves and clicks into calls on a model and draws the list from
 * what the model returns. The model's change signal asks the coalescer for a pass, which rebuilds
 * the row widgets if the shown ids differ and then marks and scrolls to the selection. Row widgets
 * and model share one combined index: recent rows, a null slot for the divider, then the main
 * rows, or the main rows alone when nothing is recent. Activation closes the palette first and
 * hands the row to the run callback afterwards.
 */
#include "Views/Sheets/CommandPalette/ORYNCommandPalette.h"

#include "Core/Input/KeyGlyphs.h"
#include "Core/Store/Palette/CommandPaletteModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Sheets/CommandPalette/ConfDots.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oryn {

using namespace PanelKit;

namespace {

// Shared by the rows, so a selected row reads 0.90 with five dots filled (0.9 * 5 = 4.5, which is
// above 4).
constexpr double kConfidence = 0.9;

QString symbolOf(CommandPaletteCategory category)
{
    switch (category) {
    case CommandPaletteCategory::action: return QStringLiteral("bolt.fill");
    case CommandPaletteCategory::phase4: return QStringLiteral("sparkles");
    case CommandPaletteCategory::roadmap: return QStringLiteral("map.fill");
    case CommandPaletteCategory::settings: return QStringLiteral("gearshape.fill");
    case CommandPaletteCategory::workspace: return QStringLiteral("rectangle.3.group");
    case CommandPaletteCategory::learning: return QStringLiteral("brain");
    case CommandPaletteCategory::cloud: return QStringLiteral("cloud.fill");
    }
    // Reached only by a value outside the enumerators above; the switch has no default, so a
    // compiler can warn when a new category lacks a symbol.
    return {};
}

// Chooses the purple look for the badge and the icon. setSelected asks it too, because these rows
// keep a purple icon whether selected or not.
bool isAIRow(const CommandPaletteItem& item)
{
    return item.category == CommandPaletteCategory::phase4 || item.category == CommandPaletteCategory::learning;
}

/// A small outlined chip label.
QLabel* chip(const QString& text, const QFont& font, const QColor& color, const QColor& fill, const QColor& outline,
             int hPad, int vPad, QWidget* parent)
{
    auto* l = label(text, font, color, parent);
    PanelKit::styleLook(l,
                        {.normal = {.text = color,
                                    .fill = fill,
                                    .edge = PanelKit::SheetEdge(1, outline),
                                    .radius = 4,
                                    .padding = {vPad, hPad}}});
    // Keeps the chip at the size of its text, so spare width in the row goes to its stretching
    // neighbour.
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return l;
}

/// The label of a row's key chip in this platform's notation.
QString keyLabel(const QString& keyString)
{
    // Text that does not parse as a key combination is shown as it stands.
    const auto combo = KeyGlyphs::toCombo(keyString);
    return combo ? combo->portableText() : keyString;
}

} // namespace

/// One row: category symbol, title over subtitle, the confidence dots while
/// selected, the category badge and the key chip.
class PaletteRowView : public QWidget {
public:
    // The index is the position in the combined list, divider included, and is what both callbacks
    // report. Either callback may be empty.
    PaletteRowView(const CommandPaletteItem& item, int index, std::function<void(int)> hover,
                   std::function<void(int)> click, QWidget* parent)
        : QWidget(parent)
        , m_item(item)
        , m_index(index)
        , m_hover(std::move(hover))
        , m_click(std::move(click))
    {
        setObjectName(QStringLiteral("paletteRow"));
        // Only a moving pointer selects: rows that scroll under a resting one do not.
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
        auto* line = row(this, QMargins(12, 8, 12, 8), 12);
        m_icon = new SymbolView(symbolOf(item.category), 13, ZODColor::textSecondary(), this);
        m_icon->setFixedWidth(20);
        line->addWidget(m_icon);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        m_title = label(item.title, 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, this);
        auto* subtitle = label(item.subtitle, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
        for (QLabel* l : {m_title, subtitle}) {
            // Ignoring the text's own width lets a long title or subtitle be cut off instead of
            // widening the row and pushing the dots and chips out of view.
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            l->setMinimumWidth(40);
        }
        texts->addWidget(m_title);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        line->addSpacing(8);
        m_dots = new ConfDots(kConfidence, this);
        line->addWidget(m_dots);
        const bool ai = isAIRow(item);
        const QColor purple = ZODColor::aiPurple();
        line->addWidget(chip(rawValue(item.category).toUpper(), ORYNType::systemFont(8, ORYNFontWeight::semibold),
                             ai ? ZODColor::withOpacity(purple, 0.7) : ZODColor::textSecondary(),
                             ai ? ZODColor::withOpacity(purple, 0.08) : ZODColor::bgLift(),
                             ai ? ZODColor::withOpacity(purple, 0.22) : ZODColor::border(), 8, 2, this));
        if (item.shortcut)
            line->addWidget(chip(keyLabel(*item.shortcut), ORYNType::systemFont(10, ORYNFontWeight::semibold, true),
                                 ZODColor::textSecondary(), ZODColor::bgLift(), ZODColor::border(), 8, 2, this));
        // The row takes the pointer and the clicks as one.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Must follow the creation of the icon and the dots, which it uses. It hides the dots and
        // gives the icon its resting colour.
        setSelected(false);
    }

    const CommandPaletteItem& item() const { return m_item; }
    bool isSelected() const { return m_selected; }

    // Changes only this widget's look. The selection itself lives in the model, and syncSelection
    // calls this to bring the rows in line with it.
    void setSelected(bool selected)
    {
        m_selected = selected;
        m_dots->setVisible(selected);
        if (!isAIRow(m_item))
            m_icon->setColor(selected ? ZODColor::accent() : ZODColor::textSecondary());
        else
            m_icon->setColor(ZODColor::aiPurple());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_selected)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, ZODColor::withOpacity(ZODColor::accent(), 0.15));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Compares screen positions, not positions within the row, so a move event repeated at the
        // same screen point after the list has shifted is not reported again.
        if (m_hover && event->globalPosition() != m_lastPointer)
            m_hover(m_index);
        m_lastPointer = event->globalPosition();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Acts on the press, without waiting for the release. The callback can close the palette
        // and with it this row, so no member may be used after the call.
        if (event->button() == Qt::LeftButton && m_click)
            m_click(m_index);
    }

private:
    CommandPaletteItem m_item;
    // Fixed for the life of the widget. It stays right because rebuildRows replaces the whole set
    // of rows when the ids or their order change.
    int m_index;
    std::function<void(int)> m_hover;
    std::function<void(int)> m_click;
    SymbolView* m_icon = nullptr;
    QLabel* m_title = nullptr;
    ConfDots* m_dots = nullptr;
    bool m_selected = false;
    QPointF m_lastPointer{-1, -1};
};

ORYNCommandPalette::ORYNCommandPalette(LearningModuleStore& learning, UserDefaults& defaults,
                                       std::function<void(const CommandPaletteItem&)> onRun,
                                       std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_model(new CommandPaletteModel(learning, defaults, this))
    , m_onRun(std::move(onRun))
    , m_onDismiss(std::move(onDismiss))
{
    setObjectName(QStringLiteral("ORYNCommandPalette"));
    setFixedSize(640, 460);
    // The rounded panel comes from paintEvent, so no style sheet background is wanted behind it.
    setAttribute(Qt::WA_StyledBackground, false);
    setStyleSheet(controlStyleSheet(14));
    auto* whole = column(this);

    QHBoxLayout* queryRow = nullptr;
    QWidget* bar = PanelKit::bar(this, QMargins(16, 12, 16, 12), 12, &queryRow, Qt::transparent);
    queryRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 14, ZODColor::accent(), bar));
    m_query = new QLineEdit(bar);
    m_query->setObjectName(QStringLiteral("paletteQuery"));
    m_query->setPlaceholderText(QStringLiteral("Search actions, AI features, settings…"));
    m_query->setFont(ORYNType::systemFont(14));
    m_query->setFrame(false);
    PanelKit::styleBareLineEdit(m_query, ZODColor::textPrimary());
    m_query->installEventFilter(this);
    queryRow->addWidget(m_query, 1);
    const QColor purple = ZODColor::aiPurple();
    queryRow->addWidget(chip(QStringLiteral("local · on-device"),
                             ORYNType::systemFont(9, ORYNFontWeight::regular, true), ZODColor::textSecondary(),
                             ZODColor::withOpacity(purple, 0.08), ZODColor::withOpacity(purple, 0.18), 8, 2, bar));
    queryRow->addWidget(chip(QStringLiteral("ESC"), ORYNType::systemFont(9, ORYNFontWeight::semibold, true),
                             ZODColor::textSecondary(), ZODColor::bgLift(), ZODColor::border(), 8, 4, bar));
    whole->addWidget(bar);
    whole->addWidget(divider(ZODColor::border(), this));

    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("paletteRows"));
    m_list = column(content, QMargins(8, 8, 8, 8), 0);
    // Rows are inserted from position 0 and so stay ahead of this stretch, which takes the
    // leftover height and keeps a short list at the top.
    m_list->addStretch(1);
    m_scroll = PanelKit::scrollArea(content, this);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    whole->addWidget(m_scroll, 1);

    // textEdited fires for the user's edits only, so setting the field's text from code does not
    // reach the model by this route.
    connect(m_query, &QLineEdit::textEdited, this, [this](const QString& text) { m_model->setQuery(text); });
    connect(m_query, &QLineEdit::returnPressed, this, [this] { activate(); });
    // The order matters: syncSelection looks rows up by index, so m_rows must already match the
    // model's current lists.
    m_sync = new SyncCoalescer(this, [this] {
        rebuildRows();
        syncSelection();
    });
    connect(m_model, &CommandPaletteModel::changed, m_sync, &SyncCoalescer::request);
    // Giving focus to the palette puts the cursor in the query field, where the event filter can
    // see the keys.
    setFocusProxy(m_query);
    // The first fill runs directly, since no change signal has asked for one yet.
    rebuildRows();
    syncSelection();
}

ORYNCommandPalette::~ORYNCommandPalette() = default;

void ORYNCommandPalette::syncNow()
{
    m_sync->flush();
}

QWidget* ORYNCommandPalette::rowWidget(int index) const
{
    // An index outside the list gives null as well, so callers need no range check of their own.
    return index >= 0 && index < m_rows.size() ? m_rows[index] : nullptr;
}

bool ORYNCommandPalette::isRowHighlighted(int index) const
{
    const PaletteRowView* row = index >= 0 && index < m_rows.size() ? m_rows[index] : nullptr;
    return row && row->isSelected();
}

// Collects the ids the model wants shown and leaves the widgets alone if they are the ones already
// there. A change of selection alone therefore keeps the rows, and only syncSelection has work to
// do. Otherwise the list is emptied and built anew.
void ORYNCommandPalette::rebuildRows()
{
    const QList<CommandPaletteItem> recent = m_model->recentRows();
    const QList<CommandPaletteItem> main = m_model->mainRows();
    QList<QString> ids;
    // The prefix tells a recent row from the same item in the main block, so moving an item
    // between the blocks counts as a change.
    for (const CommandPaletteItem& item : recent)
        ids.append(QStringLiteral("recent-") + item.id);
    // The typed-command row keeps one id while its title follows the typing, so a
    // row is known by its title as well as its id.
    for (const CommandPaletteItem& item : main)
        ids.append(item.id + QChar(0x1F) + item.title);
    // With no rows on hand the build goes ahead even for equal ids, which covers the first call.
    if (ids == m_shownIDs && !m_rows.isEmpty())
        return;
    m_shownIDs = ids;
    // m_rows holds plain pointers to the widgets being cleared, so both must be emptied together.
    clear(m_list, 1);
    m_rows.clear();
    const auto hover = [this](int index) { m_model->setSelectedIndex(index); };
    // Selects before activating, because activate runs whatever the model has selected and takes
    // no index.
    const auto click = [this](int index) {
        m_model->setSelectedIndex(index);
        activate();
    };
    // Counts layout items, which include the RECENT header, whereas m_rows.size() gives the
    // combined index. With two recent rows the first main row is layout item 4 (header, two rows,
    // divider) but has index 3.
    int at = 0;
    const auto add = [&](QWidget* w) { m_list->insertWidget(at++, w); };
    QWidget* rows = m_scroll->widget();
    if (!recent.isEmpty()) {
        auto* header =
            label(QStringLiteral("RECENT"), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, rows);
        QFont font = header->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
        header->setFont(font);
        header->setContentsMargins(12, 8, 12, 4);
        add(header);
        for (const CommandPaletteItem& item : recent) {
            auto* row = new PaletteRowView(item, int(m_rows.size()), hover, click, rows);
            m_rows.append(row);
            add(row);
        }
        m_rows.append(nullptr); // the divider's index
        auto* line = new QWidget(rows);
        auto* lineLayout = PanelKit::column(line, QMargins(8, 4, 8, 4));
        QWidget* rule = divider(ZODColor::withOpacity(ZODColor::borderSubtle(), 0.3), line);
        lineLayout->addWidget(rule);
        add(line);
    }
    for (const CommandPaletteItem& item : main) {
        auto* row = new PaletteRowView(item, int(m_rows.size()), hover, click, rows);
        m_rows.append(row);
        add(row);
    }
}

// Clears the highlight from the rows, sets it on the selected one, then scrolls. It relies on
// m_rows having been built from the model's present lists.
void ORYNCommandPalette::syncSelection()
{
    const int selected = m_model->selectedIndex();
    for (PaletteRowView* row : std::as_const(m_rows))
        if (row)
            row->setSelected(false);
    // The list keeps the selected main row (the first one while the selection is in
    // the recent block) in the middle of the view.
    const int offset = m_model->mainOffset();
    // With nothing selected, or an index past the end, the rows stay unmarked and the scroll
    // position is left alone.
    if (selected < 0 || selected >= m_rows.size())
        return;
    // The divider's slot is null, so a selection there marks nothing.
    if (PaletteRowView* row = m_rows[selected])
        row->setSelected(true);
    // With an offset of 3, selection 1 gives row 3 and selection 5 gives row 5. value() returns
    // null when the main block is empty and the index lies past the end.
    PaletteRowView* target = m_rows.value(std::max(offset, selected < offset ? offset : selected));
    if (target && m_scroll->viewport()->height() > 0) {
        // Sizes the content to its present rows before the target's position and the scroll range
        // are used.
        m_scroll->widget()->adjustSize();
        // A 40 px row at y 300 in a 400 px viewport gives 300 + 20 - 200 = 120. The same row at y
        // 100 gives -80, which is raised to 0; the scroll bar itself limits the upper end.
        const int middle = target->y() + target->height() / 2 - m_scroll->viewport()->height() / 2;
        m_scroll->verticalScrollBar()->setValue(std::max(0, middle));
    }
}

// Shared by Return and by a click. If the model has no row to run, the palette stays open and
// neither callback is called.
void ORYNCommandPalette::activate()
{
    const auto row = m_model->activateSelected();
    if (!row)
        return;
    // Closing may destroy this widget: keep what runs next.
    const auto run = m_onRun;
    // Closes before running, so an action that opens something else does not start beneath the
    // palette. After this call only locals may be used.
    dismiss();
    if (run)
        run(*row);
}

void ORYNCommandPalette::dismiss()
{
    // Called through a copy, because the callback may destroy this widget and the member along
    // with it.
    const auto close = m_onDismiss;
    if (close)
        close();
}

bool ORYNCommandPalette::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the key from the line edit. Return is not handled here: it falls
    // through to the field, whose returnPressed signal leads to activate. After dismiss no member
    // is touched, as the palette may be gone.
    if (watched == m_query && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Escape: dismiss(); return true;
        case Qt::Key_Up: m_model->selectPrevious(); return true;
        case Qt::Key_Down: m_model->selectNext(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ORYNCommandPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(path, ZODColor::bgPanel());
    p.setPen(QPen(ZODColor::border(), 1));
    p.drawPath(path);
}

void ORYNCommandPalette::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each showing starts at index 0, the first recent row if there is one. The query text is not
    // reset here.
    m_model->setSelectedIndex(0);
    m_query->setFocus(Qt::OtherFocusReason);
}

} // namespace oryn
