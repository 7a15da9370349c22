/*
 * Lists a project's saved versions as cards, saves the current timeline as a new version and hands
 * a version's stored timeline to a restore handler. User actions go to the version store; its
 * changed signal asks the coalescer for a sync, which redraws the status, the page and the cards
 * from the store. The panel itself keeps just the selected id, its own restore error and the text
 * typed in the save sheet. While that sheet is showing, sync leaves the page alone so that typing
 * is not interrupted.
 */
#include "Views/Panels/Organization/ProjectVersion/ORYNProjectVersionPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ProjectVersionStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The icon box is two pixels larger than the symbol: a size of 10 gives a 12 by 12 icon.
QToolButton* symbolButton(const QString& symbol, double size, const QColor& color, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, color, 2)));
    button->setIconSize(QSize(int(size + 2), int(size + 2)));
    button->setAutoRaise(true);
    Kit::styleFlatButton(button, 1);
    return button;
}

} // namespace

// Takes ownership of the version store but only refers to the editor store, which must outlive the
// panel. The coalescer's lambda reaches widgets created further down, so it must not run before
// the body has built them.
ORYNProjectVersionPanel::ORYNProjectVersionPanel(EditorStore& store, std::unique_ptr<ProjectVersionStore> versions,
                                                 RestoreHandler onRestoreVersion, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_versions(std::move(versions))
    , m_onRestore(std::move(onRestoreVersion))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("projectVersionPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 520));
    // Set first by header and again by bar, so what is added to it lands in whichever of the two
    // was built last.
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("clock.arrow.circlepath"), ZODColor::accent(),
                                  QStringLiteral("Version History"), &row));
    m_busy = Kit::progressLine(40, this);
    // A range of 0 to 0 makes Qt show a moving busy bar without a percentage.
    m_busy->setRange(0, 0);
    row->addWidget(m_busy);
    m_saveVersion = Kit::prominentButton(QStringLiteral("Save Version"), this, Kit::ButtonSize::mini);
    m_saveVersion->setObjectName(QStringLiteral("showSaveVersion"));
    connect(m_saveVersion, &QPushButton::clicked, this, &ORYNProjectVersionPanel::showSaveSheet);
    row->addWidget(m_saveVersion);
    column->addWidget(Kit::divider(this));

    // Pages are numbered in the order they are added: 0 is the empty text, 1 the card list, 2 the
    // save sheet. cancelSaveSheet and sync use 0 and 1 directly, so a page added ahead of these
    // would break the switch.
    m_content = new QStackedWidget(this);
    m_content->addWidget(Kit::emptyState(
        QStringLiteral("clock.badge.checkmark"),
        QStringLiteral("No saved versions.\nTap Save Version to create your first snapshot."), m_content));
    auto* list = new QWidget;
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 4);
    m_rows->addStretch(1);
    m_content->addWidget(Kit::scrollArea(list, m_content));

    m_sheet = new QWidget(m_content);
    m_sheet->setObjectName(QStringLiteral("saveVersionSheet"));
    QVBoxLayout* sheet = Kit::column(m_sheet, QMargins(20, 20, 20, 20), 16);
    sheet->addWidget(Kit::label(QStringLiteral("Save Version"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                                false, m_sheet));
    QVBoxLayout* nameGroup = Kit::column(nullptr, {}, 4);
    nameGroup->addWidget(
        Kit::label(QStringLiteral("Name"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_sheet));
    m_newName = new QLineEdit(m_sheet);
    m_newName->setObjectName(QStringLiteral("versionName"));
    m_newName->setPlaceholderText(QStringLiteral("e.g. Color Pass 2"));
    nameGroup->addWidget(m_newName);
    sheet->addLayout(nameGroup);
    QVBoxLayout* descriptionGroup = Kit::column(nullptr, {}, 4);
    descriptionGroup->addWidget(Kit::label(QStringLiteral("Description"), 10, ORYNFontWeight::regular,
                                           ZODColor::textSecondary(), false, m_sheet));
    m_newDescription = new QPlainTextEdit(m_sheet);
    m_newDescription->setObjectName(QStringLiteral("versionDescription"));
    m_newDescription->setFixedHeight(60);
    Kit::styleLook(m_newDescription,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::bgLift(),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 8,
                               .padding = 4,
                               .fontPx = 10}});
    descriptionGroup->addWidget(m_newDescription);
    sheet->addLayout(descriptionGroup);
    QHBoxLayout* buttons = Kit::row(nullptr, {}, 8);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::textSecondary(), m_sheet);
    connect(cancel, &QPushButton::clicked, this, &ORYNProjectVersionPanel::cancelSaveSheet);
    QPushButton* save = Kit::prominentButton(QStringLiteral("Save"), m_sheet);
    save->setObjectName(QStringLiteral("saveVersion"));
    connect(save, &QPushButton::clicked, this, &ORYNProjectVersionPanel::saveFromSheet);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(save);
    sheet->addLayout(buttons);
    sheet->addStretch(1);
    m_content->addWidget(m_sheet);
    column->addWidget(m_content, 1);

    QWidget* footer = Kit::bar(this, QMargins(12, 6, 12, 6), 0, &row);
    m_statusLine = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, footer);
    m_statusLine->setObjectName(QStringLiteral("versionStatus"));
    m_statusLine->setWordWrap(true);
    row->addWidget(m_statusLine, 1);
    column->addWidget(footer);

    connect(m_versions.get(), &ProjectVersionStore::changed, m_sync, &SyncCoalescer::request);
    // The first fill has to wait until the widgets exist, because sync dereferences them without
    // checks.
    sync();
}

// Defined here because the header only forward-declares ProjectVersionStore, and destroying the
// unique_ptr needs the complete type.
ORYNProjectVersionPanel::~ORYNProjectVersionPanel() = default;

// Gives an empty string when no project is open, and the listing and saving calls pass that on to
// the store unchanged.
QString ORYNProjectVersionPanel::projectID() const
{
    return m_store.project() ? m_store.project()->id : QString();
}

// Calls sync itself after the flush, so the widgets match the store on return whether or not a
// request was pending.
void ORYNProjectVersionPanel::syncNow()
{
    m_sync->flush();
    sync();
}

QString ORYNProjectVersionPanel::statusText() const
{
    return m_statusLine->text();
}

void ORYNProjectVersionPanel::showSaveSheet()
{
    // Text left by a cancelled sheet is shown again.
    m_content->setCurrentWidget(m_sheet);
    m_newName->setFocus();
}

// Leaves the typed text in the fields. The page is worked out from the store rather than
// remembered, since versions may have come or gone while the sheet kept sync from switching.
void ORYNProjectVersionPanel::cancelSaveSheet()
{
    m_content->setCurrentIndex(m_versions->versions(projectID()).isEmpty() ? 0 : 1);
}

// The sheet is left before saving because sync does not switch pages while it is current. For a
// first version, cancelSaveSheet goes to page 0, and a sync after the save can then move to page
// 1. The fields must be read before they are cleared.
void ORYNProjectVersionPanel::saveFromSheet()
{
    cancelSaveSheet();
    m_versions->saveVersion(m_newName->text(), m_newDescription->toPlainText(), m_store.currentTimeline(), projectID());
    m_newName->clear();
    m_newDescription->clear();
}

// The selection lives in the panel, so no store signal follows; the cards are rebuilt here to move
// the highlight and the action buttons.
void ORYNProjectVersionPanel::select(const QString& id)
{
    m_selectedID = id;
    rebuildRows();
}

void ORYNProjectVersionPanel::toggleMilestone(const QString& id)
{
    m_versions->toggleMilestone(id);
}

void ORYNProjectVersionPanel::restore(const QString& id)
{
    m_selectedID = id;
    const auto version = m_versions->version(id);
    if (!version)
        return;
    // The result is either a timeline or an error text. On failure the text is kept in m_status,
    // and sync shows it in the footer unless the store has an error of its own.
    auto branch = m_versions->branchTimeline(*version);
    if (!branch) {
        m_status = branch.error();
        sync();
        return;
    }
    // An earlier failure is cleared and the panel redrawn before the handler is called, because
    // the handler may close the panel. Keep this order, and add no work on members after the
    // handler.
    m_status.clear();
    sync();
    if (m_onRestore)
        m_onRestore(*version, *branch);
}

// The selected id is not reset here; once the version is gone, it matches no card in rebuildRows.
void ORYNProjectVersionPanel::remove(const QString& id)
{
    m_versions->remove(id);
}

void ORYNProjectVersionPanel::sync()
{
    const bool saving = m_versions->isSaving();
    m_busy->setVisible(saving);
    // The header button is off while a save runs, so a second sheet cannot be opened from it until
    // the store has finished.
    m_saveVersion->setEnabled(!saving);
    // The store's error takes precedence over the panel's own restore error. With neither, the
    // text is empty and the whole footer bar is hidden, not just the label.
    const QString status = m_versions->lastError().value_or(m_status);
    m_statusLine->setText(status);
    m_statusLine->parentWidget()->setVisible(!status.isEmpty());
    if (m_content->currentWidget() != m_sheet)
        m_content->setCurrentIndex(m_versions->versions(projectID()).isEmpty() ? 0 : 1);
    rebuildRows();
}

// Drops the old cards and builds new ones from the store's current list, so a change to a name, a
// milestone or the selection needs no update in place.
void ORYNProjectVersionPanel::rebuildRows()
{
    Kit::clear(m_rows, 1);
    QWidget* owner = m_rows->parentWidget();
    const QLocale locale;
    int at = 0;
    for (const ProjectVersion& version : m_versions->versions(projectID())) {
        // The click handlers run long after this loop pass, so they capture their own copy of the
        // id and leave the version to be looked up again at that time.
        const QString id = version.id;
        // An empty optional equals no id, so no card is highlighted until one has been selected.
        const bool selected = m_selectedID == id;
        auto* card = new ClickArea([this, id] { select(id); }, owner);
        card->setAttribute(Qt::WA_StyledBackground);
        card->setObjectName(QStringLiteral("versionRow"));
        Kit::styleOwnRoundedBackground(card, selected ? ZODColor::bgLift() : ZODColor::bgPanel(), 8);
        QVBoxLayout* lines = Kit::column(card, QMargins(8, 8, 8, 8), 4);
        QHBoxLayout* first = Kit::row(nullptr, {}, 8);
        QToolButton* flag = symbolButton(version.isMilestone ? QStringLiteral("flag.fill") : QStringLiteral("flag"), 10,
                                         version.isMilestone ? QColor(255, 204, 0) : ZODColor::textSecondary(), card);
        flag->setObjectName(QStringLiteral("versionMilestone"));
        connect(flag, &QToolButton::clicked, this, [this, id] { toggleMilestone(id); });
        first->addWidget(flag);
        QVBoxLayout* text = Kit::column(nullptr, {}, 4);
        QHBoxLayout* nameLine = Kit::row(nullptr, {}, 4);
        nameLine->addWidget(Kit::label(version.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, card));
        if (version.isMilestone) {
            QLabel* badge =
                Kit::label(QStringLiteral("Milestone"), 7, ORYNFontWeight::bold, ZODColor::yellow(), false, card);
            Kit::styleLabelBadge(badge, ZODColor::withOpacity(ZODColor::yellow(), 0.12), 4, 1, 4);
            nameLine->addWidget(badge);
        }
        nameLine->addStretch(1);
        text->addLayout(nameLine);
        text->addWidget(Kit::label(locale.toString(version.createdAt.toLocalTime(), QLocale::ShortFormat), 8,
                                   ORYNFontWeight::regular, ZODColor::textSecondary(), false, card));
        first->addLayout(text, 1);
        // The duration is rounded to whole seconds: 12.6 shows as "13s · ", followed by the clip
        // count.
        first->addWidget(Kit::label(QString::asprintf("%.0fs · ", version.durationSeconds)
                                        + CountText::of(version.clipCount, u"clip"),
                                    8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, card));
        lines->addLayout(first);
        if (!version.description.isEmpty()) {
            QLabel* description =
                Kit::label(version.description, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, card);
            description->setWordWrap(true);
            description->setContentsMargins(24, 0, 0, 0);
            lines->addWidget(description);
        }
        // Restore and delete are built for the selected card alone, so a version has to be
        // selected before either button appears.
        if (selected) {
            QHBoxLayout* actions = Kit::row(nullptr, {}, 8);
            actions->addStretch(1);
            QPushButton* restoreButton =
                Kit::prominentButton(QStringLiteral("Restore to New Branch"), card, Kit::ButtonSize::mini);
            restoreButton->setObjectName(QStringLiteral("restoreVersion"));
            connect(restoreButton, &QPushButton::clicked, this, [this, id] { restore(id); });
            actions->addWidget(restoreButton);
            QToolButton* trash =
                symbolButton(QStringLiteral("trash"), 9, ZODColor::withOpacity(ZODColor::red(), 0.5), card);
            trash->setObjectName(QStringLiteral("deleteVersion"));
            connect(trash, &QToolButton::clicked, this, [this, id] { remove(id); });
            actions->addWidget(trash);
            lines->addLayout(actions);
        }
        // The index counts up from 0, so the cards keep the store's order and go in ahead of
        // whatever is still in the layout.
        m_rows->insertWidget(at++, card);
    }
}

} // namespace oryn
