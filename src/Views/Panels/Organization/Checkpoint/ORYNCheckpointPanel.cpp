/*
 * Shows a project's checkpoints as selectable rows and passes the user's actions on to a shared
 * checkpoint store. Saving, restoring, forking and deleting all go through that store; its changed
 * signal then comes back through the coalescer to sync, which rewrites the footer and rebuilds the
 * rows. The panel itself keeps just the selected id and the text typed in the sheet. Restoring and
 * forking are done by handlers given at construction, so the panel holds no code that alters the
 * timeline or creates a project.
 */
#include "Views/Panels/Organization/Checkpoint/ORYNCheckpointPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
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
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// A row that selects on a click anywhere on it and offers its actions on a right click.
class CheckpointRow : public QWidget {
public:
    // Both callbacks are called without a check, so they must not be empty.
    CheckpointRow(std::function<void()> onSelect, std::function<void(QMenu&)> fillMenu, QWidget* parent)
        : QWidget(parent)
        , m_onSelect(std::move(onSelect))
        , m_fillMenu(std::move(fillMenu))
    {
        // A plain QWidget subclass paints no style sheet background without this attribute, and
        // the selected row's tint depends on it.
        setAttribute(Qt::WA_StyledBackground);
        setObjectName(QStringLiteral("checkpointRow"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_onSelect();
        QWidget::mousePressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // The menu lives on the stack and is filled afresh for each right click; exec blocks until
        // it closes, so it outlives its use.
        QMenu menu;
        m_fillMenu(menu);
        menu.exec(event->globalPos());
    }

private:
    std::function<void()> m_onSelect;
    std::function<void(QMenu&)> m_fillMenu;
};

QPushButton* microButton(const QString& text, const QColor& fill, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    Kit::setSheet(button, Kit::buttonStyle(fill, ZODColor::textPrimary(), 4, 4, 8));
    Kit::addLook(button, {.normal = {.fontPx = 8, .weight = 600}});
    return button;
}

} // namespace

// Builds the header, the two stacked pages and the footer, then connects the store and syncs once.
// The widgets that sync writes to must exist before that last call.
ORYNCheckpointPanel::ORYNCheckpointPanel(EditorStore& store, std::shared_ptr<CheckpointStore> checkpoints,
                                         RestoreHandler onRestore, ForkHandler onFork, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_checkpoints(std::move(checkpoints))
    , m_onRestore(std::move(onRestore))
    , m_onFork(std::move(onFork))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("checkpointPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 460));
    // Kit::header and later Kit::bar hand back their inner layout through this pointer, so it
    // means the header's row first and the footer's row afterwards.
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("clock.arrow.circlepath"), ZODColor::accent(),
                                  QStringLiteral("Checkpoints"), &row));
    QPushButton* add = Kit::plainButton(QStringLiteral("+"), 13, ZODColor::accent(), this);
    add->setObjectName(QStringLiteral("newCheckpoint"));
    add->setToolTip(QStringLiteral("New Checkpoint"));
    connect(add, &QPushButton::clicked, this, &ORYNCheckpointPanel::showNewSheet);
    row->addWidget(add);
    column->addWidget(Kit::divider(this));

    // The list is added first and so is page 0, the index cancelNewSheet goes back to; the sheet
    // is page 1.
    m_content = new QStackedWidget(this);
    auto* list = new QWidget;
    m_rows = Kit::column(list, {}, 0);
    // The stretch takes up the spare height below the rows, so a short list stays at the top.
    // rebuildRows inserts its cards in front of it.
    m_rows->addStretch(1);
    m_content->addWidget(Kit::scrollArea(list, m_content));

    // The sheet covers the list while it is open.
    m_sheet = new QWidget(m_content);
    m_sheet->setObjectName(QStringLiteral("newCheckpointSheet"));
    QVBoxLayout* sheet = Kit::column(m_sheet, QMargins(20, 20, 20, 20), 16);
    sheet->addWidget(Kit::label(QStringLiteral("New Checkpoint"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                                false, m_sheet));
    m_newName = new QLineEdit(m_sheet);
    m_newName->setObjectName(QStringLiteral("checkpointName"));
    m_newName->setPlaceholderText(QStringLiteral("Name"));
    sheet->addWidget(m_newName);
    m_newNote = new QLineEdit(m_sheet);
    m_newNote->setObjectName(QStringLiteral("checkpointNote"));
    m_newNote->setPlaceholderText(QStringLiteral("Note (optional)"));
    sheet->addWidget(m_newNote);
    QHBoxLayout* buttons = Kit::row(nullptr, {}, 8);
    QPushButton* cancel = Kit::secondaryButton(QStringLiteral("Cancel"), m_sheet);
    connect(cancel, &QPushButton::clicked, this, &ORYNCheckpointPanel::cancelNewSheet);
    QPushButton* save = Kit::prominentButton(QStringLiteral("Save"), m_sheet);
    save->setObjectName(QStringLiteral("saveCheckpoint"));
    connect(save, &QPushButton::clicked, this, &ORYNCheckpointPanel::saveNewCheckpoint);
    // Enter in the name field goes through the button's click, so it takes the same path as Save.
    // The note field has no such connection.
    connect(m_newName, &QLineEdit::returnPressed, save, &QPushButton::click);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(save);
    sheet->addLayout(buttons);
    sheet->addStretch(1);
    m_content->addWidget(m_sheet);
    column->addWidget(m_content, 1);
    column->addWidget(Kit::divider(this));

    QWidget* footer = Kit::bar(this, QMargins(12, 12, 12, 12), 0, &row);
    m_footer = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::green(), false, footer);
    m_footer->setObjectName(QStringLiteral("checkpointStatus"));
    m_footer->setWordWrap(true);
    row->addWidget(m_footer, 1);
    column->addWidget(footer);

    // Store changes ask the coalescer for a sync instead of running one directly. The call below
    // fills the panel at once, without waiting for a first change.
    connect(m_checkpoints.get(), &CheckpointStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

ORYNCheckpointPanel::~ORYNCheckpointPanel() = default;

// Flushes the coalescer and then syncs directly, so the footer and rows are current on return even
// when no request was waiting.
void ORYNCheckpointPanel::syncNow()
{
    m_sync->flush();
    sync();
}

QString ORYNCheckpointPanel::footerText() const
{
    return m_footer->text();
}

void ORYNCheckpointPanel::showNewSheet()
{
    m_content->setCurrentWidget(m_sheet);
    m_newName->setFocus();
}

void ORYNCheckpointPanel::cancelNewSheet()
{
    // The typed name and note stay for the next time the sheet opens.
    m_content->setCurrentIndex(0);
}

void ORYNCheckpointPanel::saveNewCheckpoint()
{
    // Without a current timeline, a default-constructed one is recorded.
    const Timeline timeline = m_store.currentTimeline().value_or(Timeline{});
    m_checkpoints->record(timeline, m_store.clips().size(), m_newName->text(), m_newNote->text(), true);
    // The fields are cleared here because cancelNewSheet, used below to return to the list, leaves
    // their text alone.
    m_newName->clear();
    m_newNote->clear();
    cancelNewSheet();
}

// The selection belongs to the panel, not the store, so no changed signal follows and the rows are
// rebuilt here. An id that matches no checkpoint leaves every row unselected.
void ORYNCheckpointPanel::select(const QString& id)
{
    m_selectedID = id;
    rebuildRows();
}

// Hands the store both the id and the handler that applies a timeline; the panel never looks the
// checkpoint up itself. fork works the same way with its own handler.
void ORYNCheckpointPanel::restore(const QString& id)
{
    m_checkpoints->restore(id, m_onRestore);
}

void ORYNCheckpointPanel::fork(const QString& id)
{
    m_checkpoints->forkFrom(id, m_onFork);
}

// The selected id is left as it was; once no listed checkpoint carries it, no row is drawn as
// selected.
void ORYNCheckpointPanel::remove(const QString& id)
{
    m_checkpoints->remove(id);
}

void ORYNCheckpointPanel::sync()
{
    const QString& status = m_checkpoints->status();
    const QStringList& problems = m_checkpoints->problems();
    // The status message wins, then the problems, one per line, then the count. With an empty
    // status and two problems the footer shows two lines.
    m_footer->setText(!status.isEmpty()         ? status
                          : !problems.isEmpty() ? problems.join(u'\n')
                                                : CountText::of(m_checkpoints->checkpoints().size(), u"checkpoint"));
    // Orange needs the same condition that puts the problems in the text, so a status message
    // stays green even while problems exist.
    Kit::setTextColour(m_footer, status.isEmpty() && !problems.isEmpty() ? ZODColor::orange() : ZODColor::green());
    rebuildRows();
}

// Recreates all the cards in the store's order. Cards hold no state of their own, so selection and
// text are read again on each pass.
void ORYNCheckpointPanel::rebuildRows()
{
    Kit::clear(m_rows, 1);
    QWidget* owner = m_rows->parentWidget();
    const QLocale locale;
    int at = 0;
    for (const ProjectCheckpoint& cp : m_checkpoints->checkpoints()) {
        // The callbacks run long after this loop, when the cp reference is no longer valid, so
        // they capture a copy of the id.
        const QString id = cp.id;
        auto* card = new CheckpointRow([this, id] { select(id); },
                                       [this, id](QMenu& menu) {
                                           menu.addAction(QStringLiteral("Restore"), this, [this, id] { restore(id); });
                                           menu.addAction(QStringLiteral("Fork into New Project"), this,
                                                          [this, id] { fork(id); });
                                           menu.addSeparator();
                                           menu.addAction(QStringLiteral("Delete"), this, [this, id] { remove(id); });
                                       },
                                       owner);
        // Before the first selection the optional is empty, and the check stops it from being
        // dereferenced.
        const bool selected = m_selectedID && *m_selectedID == id;
        Kit::styleOwnLook(
            card,
            {.normal = {.fill = selected ? Kit::SheetColour(ZODColor::withOpacity(ZODColor::accent(), 0.08))
                                         : Kit::SheetColour::transparent()}});
        QHBoxLayout* line = Kit::row(card, QMargins(12, 8, 12, 8), 8);
        auto* icon = new SymbolView(cp.isManual ? QStringLiteral("bookmark.fill") : QStringLiteral("clock"), 10,
                                    cp.isManual ? ZODColor::accent() : ZODColor::textSecondary(), card);
        icon->setFixedWidth(14);
        line->addWidget(icon);
        auto* text = new QWidget(card);
        QVBoxLayout* lines = Kit::column(text, {}, 4);
        QHBoxLayout* first = Kit::row(nullptr, {}, 4);
        first->addWidget(Kit::label(cp.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, text));
        if (cp.isManual) {
            QLabel* badge =
                Kit::label(QStringLiteral("Manual"), 7, ORYNFontWeight::semibold, ZODColor::accent(), false, text);
            Kit::styleLabelBadge(badge, ZODColor::withOpacity(ZODColor::accent(), 0.12), 4, 1, 4);
            first->addWidget(badge);
        }
        first->addStretch(1);
        lines->addLayout(first);
        // The line reads time, clip count and size. The time is converted to the local zone and
        // carries no date.
        const QString clips = CountText::of(cp.clipCount, u"clip");
        lines->addWidget(Kit::label(locale.toString(cp.date.toLocalTime().time(), QLocale::ShortFormat)
                                        + QStringLiteral(" · ") + clips + QStringLiteral(" · ")
                                        + CheckpointStore::sizeLabel(cp.sizeBytes),
                                    8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, text));
        // Only the first line of the note is shown, so \"Draft\" followed by a line break and more
        // text appears as Draft. An empty note adds no label, which keeps the card shorter.
        if (!cp.note.isEmpty())
            lines->addWidget(Kit::label(cp.note.section(u'\n', 0, 0), 8, ORYNFontWeight::regular,
                                        ZODColor::textSecondary(), false, text));
        line->addWidget(text, 1);
        // The buttons exist on the selected card alone; the other rows reach the same actions
        // through the context menu, which also holds Delete.
        if (selected) {
            QPushButton* forkButton = microButton(QStringLiteral("Fork"), ZODColor::bgLift(), card);
            forkButton->setObjectName(QStringLiteral("forkCheckpoint"));
            connect(forkButton, &QPushButton::clicked, this, [this, id] { fork(id); });
            line->addWidget(forkButton);
            QPushButton* restoreButton = microButton(QStringLiteral("Restore"), ZODColor::accent(), card);
            restoreButton->setObjectName(QStringLiteral("restoreCheckpoint"));
            connect(restoreButton, &QPushButton::clicked, this, [this, id] { restore(id); });
            line->addWidget(restoreButton);
        }
        // Counting up from 0 keeps the store's order and leaves the stretch last.
        m_rows->insertWidget(at++, card);
    }
}

} // namespace oryn
