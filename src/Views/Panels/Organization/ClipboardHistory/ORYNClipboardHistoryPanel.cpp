/*
 * Draws the clipboard history as a filterable, searchable list and sends user actions back to
 * ClipboardHistoryStore. The panel keeps no copy of the history: chips, search box and row menus
 * change the store, its changed signal asks the coalescer for a refresh, and sync() redraws chips,
 * search text and rows from the store. Pasting takes another path, since paste() looks the entry
 * up by id and hands it to the handler given at construction. The store is held by reference and
 * has to outlive the panel.
 */
#include "Views/Panels/Organization/ClipboardHistory/ORYNClipboardHistoryPanel.h"

#include "Core/Store/History/ClipboardHistoryStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Picks the symbol and tint that mark an entry's type in its row. The switch has no default, so
// compilers that check enum switches can report a newly added type; the return after it covers a
// value outside the listed ones.
std::pair<QString, QColor> typeLook(ClipboardEntryType type)
{
    switch (type) {
    case ClipboardEntryType::attributes: return {QStringLiteral("list.clipboard"), ZODColor::accent()};
    case ClipboardEntryType::colorGrade: return {QStringLiteral("paintpalette"), Kit::systemOrange()};
    case ClipboardEntryType::effects: return {QStringLiteral("sparkles"), QColor(175, 82, 222)};
    case ClipboardEntryType::timing: return {QStringLiteral("timer"), Kit::systemBlue()};
    case ClipboardEntryType::text: return {QStringLiteral("textformat"), QColor(142, 142, 147)};
    case ClipboardEntryType::markers: return {QStringLiteral("mappin"), Kit::systemRed()};
    case ClipboardEntryType::keyframes: return {QStringLiteral("diamond"), Kit::systemGreen()};
    case ClipboardEntryType::audioSettings: return {QStringLiteral("waveform"), QColor(50, 173, 230)};
    }
    return {QStringLiteral("list.clipboard"), ZODColor::accent()};
}

/// A row card with the Pin/Unpin and Remove menu on a right click.
class EntryCard : public QWidget {
public:
    // The menu is filled by a callback, so the card knows nothing of the store or of the entry it
    // stands for.
    EntryCard(std::function<void(QMenu&)> fillMenu, QWidget* parent)
        : QWidget(parent)
        , m_fillMenu(std::move(fillMenu))
    {
        // A plain QWidget subclass does not paint a style sheet background without this attribute,
        // and the row's fill would be missing.
        setAttribute(Qt::WA_StyledBackground);
        setObjectName(QStringLiteral("clipboardRow"));
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // The menu is built afresh for each right click and lives on the stack, which works
        // because exec() blocks until it closes.
        QMenu menu;
        m_fillMenu(menu);
        menu.exec(event->globalPos());
    }

private:
    std::function<void(QMenu&)> m_fillMenu;
};

} // namespace

// The callback given to the coalescer uses widgets that the body creates, so the store's signal is
// connected last, just before the first sync().
ORYNClipboardHistoryPanel::ORYNClipboardHistoryPanel(ClipboardHistoryStore& history, PasteHandler onPasteEntry,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_history(history)
    , m_onPaste(std::move(onPasteEntry))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("clipboardHistoryPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 480));
    // Kit::header() hands back its row through this pointer, and the search box and Clear button
    // are then added to that row.
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("list.clipboard.fill"), ZODColor::accent(),
                                  QStringLiteral("Clipboard History"), &row));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("clipboardSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search…"));
    m_search->setFixedWidth(90);
    // Typing goes straight to the store, and the list follows through the changed signal. sync()
    // blocks this connection when it writes the text itself.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& t) { m_history.setSearchText(t); });
    row->addWidget(m_search);
    QPushButton* clear =
        Kit::plainButton(QStringLiteral("Clear"), 10, ZODColor::withOpacity(ZODColor::red(), 0.6), this);
    clear->setObjectName(QStringLiteral("clearClipboardHistory"));
    connect(clear, &QPushButton::clicked, this, [this] { m_history.clearAll(); });
    row->addWidget(clear);
    column->addWidget(Kit::divider(this));

    auto* chips = new QWidget;
    Kit::fill(chips, ZODColor::bgPanel());
    QHBoxLayout* chipRow = Kit::row(chips, QMargins(12, 4, 12, 4), 8);
    QFont chipFont = font();
    chipFont.setPixelSize(9);
    chipFont.setWeight(QFont::Medium);
    // The empty optional stands for "All" and must stay first: sync() treats chip 0 as no filter
    // and chip i as case i - 1 of the enum, so chip 1 is the first type.
    QList<std::optional<ClipboardEntryType>> filters = {std::nullopt};
    for (ClipboardEntryType type : allCases<ClipboardEntryType>())
        filters << type;
    for (const auto& filter : filters) {
        QPushButton* chip = Kit::chipButton(filter ? rawValue(*filter) : QStringLiteral("All"), chipFont, 8, 4, chips);
        // The filter is captured by value because the loop variable and the list it refers to are
        // gone by the time a chip is clicked.
        connect(chip, &QPushButton::clicked, this, [this, filter] { m_history.setFilterType(filter); });
        chipRow->addWidget(chip);
        m_chips << chip;
    }
    chipRow->addStretch(1);
    QScrollArea* chipScroll = Kit::scrollArea(chips, this);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured after the chips are added, because the size hint comes from the filled row. The
    // strip shows no scroll bars, so no height is reserved for one.
    chipScroll->setFixedHeight(chips->sizeHint().height());
    column->addWidget(chipScroll);
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    // Page 0 is the empty message and page 1 the list; sync() selects them by these indexes.
    m_content->addWidget(Kit::emptyState(
        QStringLiteral("list.clipboard"),
        QStringLiteral("No clipboard history.\nCopy attributes, grades, or effects from clips to build history."),
        m_content));
    auto* list = new QWidget;
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 6);
    m_rows->addStretch(1);
    m_content->addWidget(Kit::scrollArea(list, m_content));
    column->addWidget(m_content, 1);

    connect(&m_history, &ClipboardHistoryStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

ORYNClipboardHistoryPanel::~ORYNClipboardHistoryPanel() = default;

// Finds the entry by id at the moment of the click, so a row whose entry has since left the
// history does nothing.
void ORYNClipboardHistoryPanel::paste(const QString& id)
{
    for (const ClipboardEntry& entry : m_history.entries())
        if (entry.id == id) {
            // An empty std::function throws when called, hence the test.
            if (m_onPaste)
                m_onPaste(entry);
            // Leaves at once, so the loop does not step on through the history after the handler
            // has run.
            return;
        }
}

// Brings the panel up to date within this call. sync() runs even when no refresh was pending, so
// the result does not depend on an earlier change signal.
void ORYNClipboardHistoryPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Redraws everything that depends on the store. Rows are rebuilt rather than patched, so no
// pointer to a row may be kept from one call to the next.
void ORYNClipboardHistoryPanel::sync()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const std::optional<ClipboardEntryType> filter =
            i == 0 ? std::nullopt : std::optional(allCases<ClipboardEntryType>()[i - 1]);
        const bool active = m_history.filterType() == filter;
        Kit::setChipLook(m_chips[i], active ? Qt::black : ZODColor::textSecondary(),
                         active ? ZODColor::accent() : ZODColor::bgPanel());
    }
    // Setting the text moves the cursor to the end, so it is left alone when it already matches,
    // as it does while the user types. The blocker keeps a programmatic change from being sent
    // back to the store as a new search.
    if (m_search->text() != m_history.searchText()) {
        const QSignalBlocker block(m_search);
        m_search->setText(m_history.searchText());
    }
    const QList<ClipboardEntry> shown = m_history.filteredEntries();
    m_content->setCurrentIndex(shown.isEmpty() ? 0 : 1);
    Kit::clear(m_rows);
    // Clearing the layout takes the stretch with it, so it is put back first and the cards are
    // inserted ahead of it, which keeps a short list packed at the top.
    m_rows->addStretch(1);
    QWidget* owner = m_rows->parentWidget();
    const QLocale locale;
    int at = 0;
    for (const ClipboardEntry& entry : shown) {
        // The callbacks outlive this loop, so they hold a copy of the id and not a reference to
        // the entry.
        const QString id = entry.id;
        auto* card = new EntryCard(
            [this, id, pinned = entry.isPinned](QMenu& menu) {
                // The label shows the pin state from when the row was built; both wordings make
                // the same pin() call.
                menu.addAction(pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"), this,
                               [this, id] { m_history.pin(id); });
                menu.addAction(QStringLiteral("Remove"), this, [this, id] { m_history.remove(id); });
            },
            owner);
        Kit::styleOwnLook(
            card,
            {.normal = {.fill = entry.isPinned ? ZODColor::withOpacity(ZODColor::orange(), 0.05) : ZODColor::bgPanel(),
                        .radius = 4}});
        QVBoxLayout* lines = Kit::column(card, QMargins(8, 8, 8, 8), 4);
        QHBoxLayout* first = Kit::row(nullptr, {}, 8);
        const auto [symbol, color] = typeLook(entry.type);
        auto* icon = new SymbolView(symbol, 10, color, card);
        icon->setFixedWidth(14);
        first->addWidget(icon);
        first->addWidget(Kit::label(entry.title, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, card));
        if (entry.isPinned)
            first->addWidget(new SymbolView(QStringLiteral("pin.fill"), 8, ZODColor::orange(), card));
        first->addStretch(1);
        // The stored time is converted to local time and shown without its date: an entry copied
        // at 14:05 UTC reads as 16:05 in a zone two hours ahead, in the locale's short format.
        first->addWidget(Kit::label(locale.toString(entry.copiedAt.toLocalTime().time(), QLocale::ShortFormat), 8,
                                    ORYNFontWeight::regular, ZODColor::textSecondary(), false, card));
        QPushButton* pasteButton = new QPushButton(QStringLiteral("Paste"), card);
        pasteButton->setObjectName(QStringLiteral("pasteClipboardEntry"));
        pasteButton->setFlat(true);
        pasteButton->setCursor(Qt::PointingHandCursor);
        Kit::setSheet(pasteButton,
                      Kit::buttonStyle(ZODColor::withOpacity(ZODColor::accent(), 0.1), ZODColor::accent(), 4, 2, 4));
        Kit::addLook(pasteButton, {.normal = {.fontPx = 8}});
        connect(pasteButton, &QPushButton::clicked, this, [this, id] { paste(id); });
        first->addWidget(pasteButton);
        lines->addLayout(first);
        QLabel* summary = Kit::label(entry.summary, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, card);
        summary->setWordWrap(true);
        // Caps the wrapped summary at two lines plus 2 pixels of slack: a line spacing of 10 gives
        // 22. Longer text is cut off, so one entry cannot stretch its row without limit.
        summary->setMaximumHeight(summary->fontMetrics().lineSpacing() * 2 + 2);
        lines->addWidget(summary);
        lines->addWidget(Kit::label(QStringLiteral("from ") + entry.sourceClip, 7, ORYNFontWeight::regular,
                                    ZODColor::withOpacity(ZODColor::textSecondary(), 0.6), false, card));
        // The running index keeps the cards in the order filteredEntries() returned and above the
        // stretch.
        m_rows->insertWidget(at++, card);
    }
}

} // namespace oryn
