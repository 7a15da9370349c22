#include "Views/Panels/Organization/ProjectSnapshot/ORYNProjectSnapshotPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectSnapshotStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// What of a name the restore question quotes, and a row shows, before "…": the
/// question wraps in a narrow bar, and a name is one word it cannot break.
constexpr qsizetype kQuestionNameBound = 32;
constexpr qsizetype kRowTextBound = 40;

QString detailText(const ProjectSnapshot& snapshot)
{
    const QLocale locale;
    return locale.toString(snapshot.createdAt.toLocalTime(), QLocale::ShortFormat) + QStringLiteral("  ·  ")
        + CountText::of(snapshot.clipCount, u"clip");
}

} // namespace

ORYNProjectSnapshotPanel::ORYNProjectSnapshotPanel(EditorStore& store, std::unique_ptr<ProjectSnapshotStore> snapshots,
                                                   RestoreHandler onRestore, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_snapshots(std::move(snapshots))
    , m_onRestore(std::move(onRestore))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("projectSnapshotPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 480));
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("clock.arrow.circlepath"), ZODColor::accent(),
                                  QStringLiteral("Project History"), &row));
    m_count = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    row->addWidget(m_count);
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    m_content->addWidget(Kit::emptyState(
        QStringLiteral("clock.badge"),
        QStringLiteral("No snapshots yet.\nClick Save Snapshot to capture the current state."), m_content));
    auto* list = new QWidget;
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 4);
    m_rows->addStretch(1);
    m_content->addWidget(Kit::scrollArea(list, m_content));

    // The save sheet covers the list while it is open.
    m_sheet = new QWidget(m_content);
    m_sheet->setObjectName(QStringLiteral("snapshotSheet"));
    QVBoxLayout* sheet = Kit::column(m_sheet, QMargins(20, 20, 20, 20), 16);
    sheet->addWidget(Kit::label(QStringLiteral("Save Snapshot"), 14, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                                false, m_sheet));
    m_newName = new QLineEdit(m_sheet);
    m_newName->setPlaceholderText(QStringLiteral("Snapshot name…"));
    sheet->addWidget(m_newName);
    m_newNotes = new QPlainTextEdit(m_sheet);
    m_newNotes->setPlaceholderText(QStringLiteral("Notes"));
    m_newNotes->setFixedHeight(60);
    Kit::styleLook(m_newNotes,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::bgLift(),
                               .edge = Kit::SheetEdge(1, ZODColor::border()),
                               .radius = 4,
                               .padding = 2}});
    sheet->addWidget(m_newNotes);
    QHBoxLayout* sheetButtons = Kit::row(nullptr, {}, 8);
    QPushButton* cancel = Kit::secondaryButton(QStringLiteral("Cancel"), m_sheet);
    connect(cancel, &QPushButton::clicked, this, &ORYNProjectSnapshotPanel::cancelCreateSheet);
    QPushButton* save = Kit::prominentButton(QStringLiteral("Save"), m_sheet);
    save->setObjectName(QStringLiteral("saveSnapshot"));
    connect(save, &QPushButton::clicked, this, [this] { saveFromSheet(m_newName->text(), m_newNotes->toPlainText()); });
    connect(m_newName, &QLineEdit::returnPressed, save, &QPushButton::click);
    sheetButtons->addWidget(cancel);
    sheetButtons->addStretch(1);
    sheetButtons->addWidget(save);
    sheet->addLayout(sheetButtons);
    sheet->addStretch(1);
    m_content->addWidget(m_sheet);
    column->addWidget(m_content, 1);
    column->addWidget(Kit::divider(this));

    auto* bar = new QWidget(this);
    Kit::fill(bar, ZODColor::bgPanel());
    QVBoxLayout* barColumn = Kit::column(bar, {}, 0);
    m_errorBanner = Kit::bar(bar, QMargins(12, 6, 12, 6), 6, &row, ZODColor::withOpacity(ZODColor::orange(), 0.08));
    row->addWidget(new SymbolView(QStringLiteral("exclamationmark.triangle"), 9, ZODColor::orange(), m_errorBanner), 0,
                   Qt::AlignTop);
    m_errorText = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, m_errorBanner);
    m_errorText->setObjectName(QStringLiteral("snapshotError"));
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    row->addWidget(m_errorText, 1);
    barColumn->addWidget(m_errorBanner);

    m_confirmBar = Kit::bar(bar, QMargins(12, 8, 12, 0), 8, &row);
    m_confirmText = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, m_confirmBar);
    m_confirmText->setTextFormat(Qt::PlainText);
    m_confirmText->setWordWrap(true);
    row->addWidget(m_confirmText, 1);
    QPushButton* keep = Kit::secondaryButton(QStringLiteral("Cancel"), m_confirmBar);
    connect(keep, &QPushButton::clicked, this, &ORYNProjectSnapshotPanel::cancelRestore);
    row->addWidget(keep);
    QPushButton* restore = Kit::prominentButton(QStringLiteral("Restore"), m_confirmBar);
    Kit::setProminentTint(restore, ZODColor::red());
    restore->setObjectName(QStringLiteral("confirmRestoreSnapshot"));
    connect(restore, &QPushButton::clicked, this, &ORYNProjectSnapshotPanel::confirmRestore);
    row->addWidget(restore);
    barColumn->addWidget(m_confirmBar);

    QWidget* actions = Kit::bar(bar, QMargins(12, 12, 12, 12), 8, &row);
    QPushButton* autoSave = Kit::plainButton(QStringLiteral("Auto-Save Now"), 10, ZODColor::textSecondary(), actions);
    autoSave->setObjectName(QStringLiteral("autoSaveSnapshot"));
    connect(autoSave, &QPushButton::clicked, this, &ORYNProjectSnapshotPanel::autoSaveNow);
    row->addWidget(autoSave);
    row->addStretch(1);
    QPushButton* create = Kit::prominentButton(QStringLiteral("Save Snapshot…"), actions);
    create->setObjectName(QStringLiteral("showSaveSnapshot"));
    connect(create, &QPushButton::clicked, this, &ORYNProjectSnapshotPanel::showCreateSheet);
    row->addWidget(create);
    barColumn->addWidget(actions);
    column->addWidget(bar);

    connect(m_snapshots.get(), &ProjectSnapshotStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

ORYNProjectSnapshotPanel::~ORYNProjectSnapshotPanel() = default;

void ORYNProjectSnapshotPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNProjectSnapshotPanel::showCreateSheet()
{
    m_content->setCurrentWidget(m_sheet);
    m_newName->setFocus();
}

void ORYNProjectSnapshotPanel::cancelCreateSheet()
{
    m_content->setCurrentIndex(m_snapshots->snapshots().isEmpty() ? 0 : 1);
}

void ORYNProjectSnapshotPanel::saveFromSheet(const QString& name, const QString& notes)
{
    if (const auto timeline = m_store.currentTimeline())
        m_snapshots->createSnapshot(*timeline, name, notes, false);
    m_newName->clear();
    m_newNotes->clear();
    cancelCreateSheet();
}

void ORYNProjectSnapshotPanel::autoSaveNow()
{
    if (const auto timeline = m_store.currentTimeline())
        m_snapshots->createSnapshot(*timeline, QStringLiteral("Auto-save"), QString(), true);
}

void ORYNProjectSnapshotPanel::select(const QString& id)
{
    m_selectedID = id;
    rebuildRows();
}

void ORYNProjectSnapshotPanel::requestRestore(const QString& id)
{
    m_confirmRestoreID = id;
    sync();
}

void ORYNProjectSnapshotPanel::confirmRestore()
{
    if (const auto id = std::exchange(m_confirmRestoreID, std::nullopt))
        m_snapshots->restore(*id, m_onRestore);
    sync();
}

void ORYNProjectSnapshotPanel::cancelRestore()
{
    m_confirmRestoreID.reset();
    sync();
}

void ORYNProjectSnapshotPanel::startRename(const QString& id)
{
    m_renamingID = id;
    rebuildRows();
    if (m_renameField)
        m_renameField->setFocus();
}

void ORYNProjectSnapshotPanel::commitRename(const QString& text)
{
    if (const auto id = std::exchange(m_renamingID, std::nullopt))
        m_snapshots->rename(*id, text);
    rebuildRows();
}

void ORYNProjectSnapshotPanel::remove(const QString& id)
{
    m_snapshots->remove(id);
}

void ORYNProjectSnapshotPanel::sync()
{
    const auto& list = m_snapshots->snapshots();
    m_count->setText(CountText::of(list.size(), u"snapshot"));
    const auto& error = m_snapshots->lastError();
    m_errorBanner->setVisible(error.has_value());
    m_errorText->setText(error.value_or(QString()));
    QString confirmName;
    for (const ProjectSnapshot& s : list)
        if (m_confirmRestoreID && s.id == *m_confirmRestoreID)
            confirmName = s.name;
    m_confirmBar->setVisible(m_confirmRestoreID.has_value());
    m_confirmText->setText(QStringLiteral("Restore “%1”? This will replace the current timeline. Create a snapshot "
                                          "first if you want to save current state.")
                               .arg(ShownText::escaped(confirmName, kQuestionNameBound)));
    if (m_content->currentWidget() != m_sheet)
        m_content->setCurrentIndex(list.isEmpty() ? 0 : 1);
    rebuildRows();
}

void ORYNProjectSnapshotPanel::rebuildRows()
{
    m_renameField = nullptr;
    Kit::clear(m_rows, 1);
    QWidget* owner = m_rows->parentWidget();
    int at = 0;
    for (const ProjectSnapshot& snapshot : m_snapshots->snapshots()) {
        const QString id = snapshot.id;
        auto* card = new ClickArea([this, id] { select(id); }, owner);
        card->setAttribute(Qt::WA_StyledBackground);
        card->setObjectName(QStringLiteral("snapshotRow"));
        const bool selected = m_selectedID && *m_selectedID == id;
        Kit::styleOwnRoundedBackground(
            card, selected ? ZODColor::withOpacity(ZODColor::accent(), 0.08) : ZODColor::bgPanel(), 8);
        QHBoxLayout* line = Kit::row(card, QMargins(8, 8, 8, 8), 8);
        line->addWidget(snapshot.isAutoSave ? new SymbolView(QStringLiteral("clock.arrow.circlepath"), 11,
                                                             ZODColor::textSecondary(), card)
                                            : new SymbolView(QStringLiteral("doc"), 11, ZODColor::accent(), card));
        auto* text = new QWidget(card);
        QVBoxLayout* lines = Kit::column(text, {}, 4);
        if (m_renamingID && *m_renamingID == id) {
            m_renameField = new QLineEdit(snapshot.name, text);
            m_renameField->setObjectName(QStringLiteral("renameSnapshot"));
            m_renameField->setPlaceholderText(QStringLiteral("Name"));
            connect(m_renameField, &QLineEdit::returnPressed, this,
                    [this, field = m_renameField] { commitRename(field->text()); });
            lines->addWidget(m_renameField);
        } else {
            // Names and notes are kept with the package: shown as data (the notes' first line).
            QLabel* name = Kit::label(ShownText::escaped(snapshot.name, kRowTextBound), 10, ORYNFontWeight::medium,
                                      ZODColor::textPrimary(), false, text);
            name->setTextFormat(Qt::PlainText);
            lines->addWidget(name);
        }
        lines->addWidget(
            Kit::label(detailText(snapshot), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, text));
        if (!snapshot.notes.isEmpty()) {
            QLabel* notes = Kit::label(ShownText::escaped(snapshot.notes.section(u'\n', 0, 0), kRowTextBound), 8,
                                       ORYNFontWeight::regular, ZODColor::textSecondary(), false, text);
            notes->setTextFormat(Qt::PlainText);
            lines->addWidget(notes);
        }
        line->addWidget(text, 1);
        auto* more = new QToolButton(card);
        more->setObjectName(QStringLiteral("snapshotActions"));
        more->setText(QStringLiteral("•••"));
        more->setToolTip(QStringLiteral("Restore, rename or delete"));
        more->setFixedWidth(24);
        more->setAutoRaise(true);
        more->setPopupMode(QToolButton::InstantPopup);
        Kit::styleLook(more,
                       {.normal = {.text = ZODColor::textSecondary(),
                                   .fill = Kit::SheetColour::transparent(),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .fontPx = 9},
                        .menuIndicator = Kit::SheetMenuIndicator::hiddenNoRoom});
        auto* menu = new QMenu(more);
        menu->addAction(QStringLiteral("Restore…"), this, [this, id] { requestRestore(id); });
        menu->addAction(QStringLiteral("Rename…"), this, [this, id] { startRename(id); });
        menu->addSeparator();
        menu->addAction(QStringLiteral("Delete"), this, [this, id] { remove(id); });
        more->setMenu(menu);
        line->addWidget(more);
        m_rows->insertWidget(at++, card);
    }
}

} // namespace oryn
