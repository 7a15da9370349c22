/*
 * Shows the edit history of the selected clip, with filters, milestone marks and a way back to an
 * earlier state. A change of selection or an edit makes reload hand the clip to the history store,
 * whose changed signal leads through the coalescer to sync and a full rebuild of the rows. The
 * filter controls write only to the history store, and the rows are read back from its filtered
 * list. Restoring moves the store to an entry and then calls the handler given at construction.
 */
#include "Views/Panels/Organization/ClipHistory/ORYNClipHistoryPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ClipHistoryStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

const QString kClock = QStringLiteral("clock.arrow.trianglehead.counterclockwise.rotate.90");

// The switch has no default, and meta breaks out to the neutral grey below, as would a value
// outside the listed cases.
QColor categoryColor(HistoryCategory category)
{
    switch (category) {
    case HistoryCategory::color: return Kit::systemOrange();
    case HistoryCategory::transform: return Kit::systemBlue();
    case HistoryCategory::audio: return Kit::systemGreen();
    case HistoryCategory::effects: return QColor(175, 82, 222);
    case HistoryCategory::timing: return QColor(255, 204, 0);
    case HistoryCategory::ai: return ZODColor::aiPurple();
    case HistoryCategory::meta: break;
    }
    return ZODColor::textSecondary();
}

QWidget* dot(const QColor& color, QWidget* parent)
{
    auto* d = new QWidget(parent);
    d->setFixedSize(6, 6);
    d->setAttribute(Qt::WA_StyledBackground);
    Kit::styleRoundedBackground(d, color, 3);
    return d;
}

} // namespace

// Builds the header, filter bar and two stacked pages, then connects the signals, loads the
// selected clip and syncs. The labels and pages must exist first, because reload and sync write to
// them.
ORYNClipHistoryPanel::ORYNClipHistoryPanel(EditorStore& store, std::unique_ptr<ClipHistoryStore> history,
                                           RevertHandler onRevertTo, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_history(std::move(history))
    , m_onRevert(std::move(onRevertTo))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("clipHistoryPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 480));
    // Reused as an out-parameter: it points at the header's row first and at the filter bar's row
    // after the Kit::bar call.
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, kClock, ZODColor::accent(), QStringLiteral("Clip History"), &row));
    m_clipName = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_clipName->setMaximumWidth(120);
    row->addWidget(m_clipName);
    m_count = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("clipHistoryCount"));
    row->addWidget(m_count);
    column->addWidget(Kit::divider(this));

    QWidget* filters = Kit::bar(this, QMargins(12, 4, 12, 4), 8, &row);
    m_search = new QLineEdit(filters);
    m_search->setObjectName(QStringLiteral("clipHistorySearch"));
    m_search->setPlaceholderText(QStringLiteral("Filter…"));
    m_search->setFixedWidth(80);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& t) { m_history->setSearchText(t); });
    row->addWidget(m_search);
    // All sits in front of the categories, so each picker index is one higher than its place in
    // allCases.
    QStringList items = {QStringLiteral("All")};
    for (HistoryCategory category : allCases<HistoryCategory>())
        items << rawValue(category);
    m_category = Kit::picker(items, 10, filters);
    m_category->setObjectName(QStringLiteral("clipHistoryCategory"));
    connect(m_category, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index 1 therefore picks allCases()[0]. Index 0 means All, and the -1 a combo box reports
        // for no current item also clears the filter instead of reading out of range.
        m_history->setFilterCategory(index <= 0 ? std::nullopt : std::optional(allCases<HistoryCategory>()[index - 1]));
    });
    row->addWidget(m_category);
    row->addStretch(1);
    m_milestones = Kit::plainButton(QStringLiteral("Milestones Only"), 9, ZODColor::textSecondary(), filters);
    m_milestones->setObjectName(QStringLiteral("milestonesOnly"));
    m_milestones->setCheckable(true);
    connect(m_milestones, &QPushButton::toggled, this, [this](bool on) { m_history->setMilestonesOnly(on); });
    row->addWidget(m_milestones);
    column->addWidget(filters);
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    // The empty page is added first and is index 0, the list is index 1; sync switches between
    // them by these numbers.
    auto* empty = new QWidget(m_content);
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(0, 32, 0, 32), 8);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new SymbolView(kClock, 28, ZODColor::withOpacity(ZODColor::textSecondary(), 0.3), empty), 0,
                           Qt::AlignHCenter);
    QLabel* title = Kit::label(QStringLiteral("No history recorded yet"), 10, ORYNFontWeight::medium,
                               ZODColor::textSecondary(), false, empty);
    title->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(title);
    QLabel* hint =
        Kit::label(QStringLiteral("Each change to the selected clip\nappears here as you edit it."), 9,
                   ORYNFontWeight::regular, ZODColor::withOpacity(ZODColor::textSecondary(), 0.7), false, empty);
    hint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(hint);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
    auto* list = new QWidget;
    m_rows = Kit::column(list, {}, 0);
    m_rows->addStretch(1);
    m_content->addWidget(Kit::scrollArea(list, m_content));
    column->addWidget(m_content, 1);

    connect(m_history.get(), &ClipHistoryStore::changed, m_sync, &SyncCoalescer::request);
    // Selection and edits both lead to reload, so an edit to the clip that is already selected
    // refreshes its history too.
    connect(&m_store, &EditorStore::selectedClipIDsChanged, this, &ORYNClipHistoryPanel::reload);
    connect(&m_store, &EditorStore::mutationCountChanged, this, &ORYNClipHistoryPanel::reload);
    reload();
    // Draws the first state directly, so the panel is filled even if reload had no clip to load.
    sync();
}

// Destroying the unique_ptr needs the full ClipHistoryStore type, which is included here.
ORYNClipHistoryPanel::~ORYNClipHistoryPanel() = default;

void ORYNClipHistoryPanel::reload()
{
    // With no clip selected the name is emptied and hidden, while the count and rows stay as they
    // are.
    const auto clip = m_store.selectedClip();
    m_clipName->setText(clip ? ShownText::escaped(clip->name) : QString());
    m_clipName->setVisible(clip.has_value());
    // Another clip (or the same clip after an edit) shows its history; taking the
    // selection away keeps what is shown.
    if (clip)
        m_history->load(m_store, clip->id);
}

// Moves the store to the entry first, then looks it up by id and passes it to the handler. An
// unknown id or an empty handler means nothing is reverted on the clip.
void ORYNClipHistoryPanel::restore(const QString& entryID)
{
    m_history->jumpTo(entryID);
    if (const auto entry = m_history->entry(entryID); entry && m_onRevert)
        m_onRevert(*entry);
}

QString ORYNClipHistoryPanel::headerCount() const
{
    return m_count->text();
}

// Flushes the coalescer and syncs directly, so the count and rows are current when this returns.
void ORYNClipHistoryPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNClipHistoryPanel::sync()
{
    // The count and the page choice use the whole history, not the filtered one. With five entries
    // and a filter that matches none, the header still counts five and the list page is shown
    // without rows.
    m_count->setText(CountText::of(m_history->entries().size(), u"state"));
    m_content->setCurrentIndex(m_history->entries().isEmpty() ? 0 : 1);
    {
        // Without the blocker, setChecked could emit toggled and send the value straight back to
        // the store in the middle of a sync.
        const QSignalBlocker block(m_milestones);
        m_milestones->setChecked(m_history->milestonesOnly());
        // The button has no fill or edge in either state, so its text colour is what shows that it
        // is on.
        Kit::styleLook(m_milestones,
                       {.normal = {.text = m_history->milestonesOnly() ? ZODColor::accent() : ZODColor::textSecondary(),
                                   .fill = Kit::SheetColour::transparent(),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .fontPx = 9}});
    }
    rebuildRows();
}

// Recreates every row from the filtered entries, each as a card followed by a divider.
void ORYNClipHistoryPanel::rebuildRows()
{
    Kit::clear(m_rows);
    // The layout was just cleared, so the stretch is put back before the rows, which are then
    // inserted above it.
    m_rows->addStretch(1);
    QWidget* owner = m_rows->parentWidget();
    // Taken once, so all the ages in this pass are measured from the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<HistoryEntry> shown = m_history->filteredEntries();
    int at = 0;
    // Walks the list backwards, so the last entry of the filtered list is at the top.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const HistoryEntry& entry = *it;
        // Copied because the button callbacks run after the loop, when the entry reference is
        // gone.
        const QString id = entry.id;
        auto* card = new QWidget(owner);
        card->setObjectName(QStringLiteral("historyRow"));
        card->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnLook(
            card,
            {.normal = {.fill = entry.isCurrentState ? Kit::SheetColour(ZODColor::withOpacity(ZODColor::accent(), 0.06))
                                                     : Kit::SheetColour::transparent()}});
        QHBoxLayout* line = Kit::row(card, QMargins(12, 8, 12, 8), 8);
        const QColor color = categoryColor(entry.category);
        line->addWidget(dot(color, card));
        QVBoxLayout* text = Kit::column(nullptr, {}, 4);
        QHBoxLayout* first = Kit::row(nullptr, {}, 4);
        first->addWidget(
            Kit::label(entry.description, 10, entry.isCurrentState ? ORYNFontWeight::semibold : ORYNFontWeight::regular,
                       entry.isCurrentState ? ZODColor::textPrimary() : ZODColor::textSecondary(), false, card));
        if (entry.isMilestone)
            first->addWidget(new SymbolView(QStringLiteral("bookmark.fill"), 8, ZODColor::yellow(), card));
        if (entry.isCurrentState) {
            QLabel* badge = Kit::label(QStringLiteral("NOW"), 7, ORYNFontWeight::bold, ZODColor::accent(), false, card);
            Kit::styleLabelBadge(badge, ZODColor::withOpacity(ZODColor::accent(), 0.15), 4, 0, 4);
            first->addWidget(badge);
        }
        first->addStretch(1);
        text->addLayout(first);
        QHBoxLayout* second = Kit::row(nullptr, {}, 8);
        second->addWidget(Kit::label(rawValue(entry.category), 8, ORYNFontWeight::regular, color, false, card));
        // Both values must be present; an entry with just one shows its category alone.
        if (entry.previousValue && entry.newValue) {
            QLabel* values = Kit::label(*entry.previousValue + QStringLiteral(" → ") + *entry.newValue, 8,
                                        ORYNFontWeight::regular, ZODColor::textSecondary(), false, card);
            values->setObjectName(QStringLiteral("historyValues"));
            second->addWidget(values);
        }
        second->addStretch(1);
        text->addLayout(second);
        line->addLayout(text, 1);
        line->addWidget(Kit::label(ClipHistoryStore::timeAgo(entry.timestamp, now), 8, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, card));
        auto* mark = new QToolButton(card);
        mark->setObjectName(QStringLiteral("historyMilestone"));
        mark->setAutoRaise(true);
        Kit::styleFlatButton(mark);
        mark->setIcon(
            QIcon(OrynSymbols::pixmap(entry.isMilestone ? QStringLiteral("bookmark.fill") : QStringLiteral("bookmark"),
                                      9, entry.isMilestone ? QColor(255, 204, 0) : ZODColor::textSecondary(), 2)));
        connect(mark, &QToolButton::clicked, this, [this, id] { m_history->toggleMilestone(id); });
        line->addWidget(mark);
        QPushButton* restoreButton = Kit::plainButton(QStringLiteral("Restore"), 9, ZODColor::accent(), card);
        restoreButton->setObjectName(QStringLiteral("historyRestore"));
        // The current state keeps the button's place but draws nothing.
        Kit::setDrawnOpacity(restoreButton, entry.isCurrentState ? 0 : 1);
        // Drawn opacity does not stop clicks, so the unseen button is disabled as well.
        restoreButton->setEnabled(!entry.isCurrentState);
        connect(restoreButton, &QPushButton::clicked, this, [this, id] { restore(id); });
        line->addWidget(restoreButton);
        // Each entry advances the index by two: the first takes 0 and 1, the second 2 and 3, and
        // the stretch stays last.
        m_rows->insertWidget(at++, card);
        auto* rule = Kit::divider(ZODColor::withOpacity(ZODColor::border(), 0.4), owner);
        m_rows->insertWidget(at++, rule);
    }
}

} // namespace oryn
