/*
 * Builds the Output Destinations panel and keeps it in step with its store. Clicks and edits write
 * to the store, whose changed signal goes through a SyncCoalescer to syncNow, and that copies the
 * store's state back into the widgets. The fixed widgets are made once in the constructor, while
 * the destination rows are rebuilt at every sync. The list and the add sheet share one place in
 * the column, and the store's showAddSheet flag decides which of them is visible.
 */
#include "Views/Panels/Export/OutputDestinations/ORYNOutputDestinationsPanel.h"

#include "Core/Style/ZODColor.h"
#include "Export/OutputDestinationsStore.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Equal to the width and height in the panel's descriptor; change both together.
constexpr QSize kPanelSize(400, 480);

// How a destination type is drawn in its row. The symbol points at a string literal, so nothing
// has to free it.
struct DestLook {
    const char* symbol;
    QColor tint;
};

// The switch has no default label, so a compiler can warn when a new type lacks a case. Archive
// leaves the switch for the final return, which also gives any value outside the enum a valid
// look.
DestLook lookOf(OutputDestType type)
{
    switch (type) {
    case OutputDestType::localFolder: return {"folder.fill", ZODColor::accent()};
    case OutputDestType::externalDrive: return {"externaldrive.fill", Kit::systemOrange()};
    case OutputDestType::networkShare: return {"network", Kit::systemBlue()};
    case OutputDestType::ftp: return {"server.rack", Kit::grey(0.56)};
    case OutputDestType::cloudFolder: return {"icloud.fill", Kit::systemTeal()};
    case OutputDestType::reviewLink: return {"link.circle.fill", Kit::systemPurple()};
    case OutputDestType::archive: break;
    }
    return {"archivebox.fill", QColor(172, 142, 104)};
}

QLabel* fieldCaption(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
}

} // namespace

// The store must not be null, as it is used at once. Making it a Qt child ties its lifetime to the
// panel. The widgets are built before the first sync because syncNow uses them without null
// checks.
ORYNOutputDestinationsPanel::ORYNOutputDestinationsPanel(OutputDestinationsStore* store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    m_store->setParent(this);
    setObjectName(QStringLiteral("outputDestinationsPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);

    // Kit::header fills this pointer with the header's own row, so the count and the plus button
    // can be added only after that call.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("arrow.up.forward.square"), ZODColor::accent(),
                                  QStringLiteral("Output Destinations"), &headerRow));
    m_count = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("activeCount"));
    headerRow->addWidget(m_count);
    QPushButton* plus = Kit::plainButton({}, 11, ZODColor::accent(), this);
    plus->setObjectName(QStringLiteral("addButton"));
    plus->setToolTip(QStringLiteral("Add Output Destination"));
    plus->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("plus"), 11, ZODColor::accent(), 2.0)));
    // This only sets the flag in the store; the sheet itself appears when the next sync reads it.
    connect(plus, &QPushButton::clicked, m_store, [this] { m_store->setShowAddSheet(true); });
    headerRow->addWidget(plus);
    column->addWidget(Kit::divider(this));

    m_unreadable = Kit::label({}, 9, ORYNFontWeight::regular, Kit::systemOrange(), false, this);
    m_unreadable->setObjectName(QStringLiteral("unreadableNote"));
    m_unreadable->setWordWrap(true);
    m_unreadable->setContentsMargins(12, 6, 12, 6);
    column->addWidget(m_unreadable);

    auto* content = new QWidget;
    QVBoxLayout* contentColumn = Kit::column(content, QMargins(8, 8, 8, 8), 6);
    // The empty state and the rows host sit in the same scrolled content, and syncNow shows
    // exactly one of them.
    m_empty = Kit::emptyState(
        QStringLiteral("arrow.up.forward.square"),
        QStringLiteral("No output destinations.\nTap + to add a local folder, network share, or cloud destination."),
        content);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    contentColumn->addWidget(m_empty);
    m_rowsHost = new QWidget(content);
    m_rows = Kit::column(m_rowsHost, {}, 6);
    contentColumn->addWidget(m_rowsHost);
    contentColumn->addStretch(1);
    m_listArea = Kit::scrollArea(content, this);
    column->addWidget(m_listArea, 1);

    // The add sheet takes the list's place while it is open.
    m_sheet = new QWidget(this);
    m_sheet->setObjectName(QStringLiteral("addSheet"));
    auto* sheetOuter = Kit::row(m_sheet);
    auto* sheetBody = new QWidget(m_sheet);
    sheetBody->setFixedWidth(300);
    QVBoxLayout* sheet = Kit::column(sheetBody, QMargins(20, 20, 20, 20), 16);
    // Equal stretches on both sides keep the 300 wide body centred, and AlignTop stops it from
    // being spread over the full height.
    sheetOuter->addStretch(1);
    sheetOuter->addWidget(sheetBody, 0, Qt::AlignTop);
    sheetOuter->addStretch(1);
    sheet->addWidget(Kit::label(QStringLiteral("Add Output Destination"), 13, ORYNFontWeight::semibold,
                                ZODColor::textPrimary(), false, sheetBody));
    // The picker lists the types in the order of EnumTraits cases. The index handler below relies
    // on that order, so sorting or filtering this list would make it store the wrong type.
    QStringList kinds;
    for (const auto& c : EnumTraits<OutputDestType>::cases)
        kinds << QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size()));
    auto* typeRow = Kit::row(nullptr, {}, 8);
    typeRow->addWidget(fieldCaption(QStringLiteral("Type"), sheetBody));
    m_type = Kit::picker(kinds, 11, sheetBody);
    m_type->setObjectName(QStringLiteral("typePicker"));
    typeRow->addWidget(m_type, 1);
    sheet->addLayout(typeRow);
    // Adds a caption with an edit field under it to the sheet and returns the field. The order of
    // the calls is the order on screen. It captures locals by reference, so it must not be kept
    // beyond the constructor.
    const auto field = [&](const QString& caption, const QString& placeholder, const char* name) {
        auto* group = new QVBoxLayout;
        group->setSpacing(4);
        group->addWidget(fieldCaption(caption, sheetBody));
        auto* edit = new QLineEdit(sheetBody);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(placeholder);
        group->addWidget(edit);
        sheet->addLayout(group);
        return edit;
    };
    m_name = field(QStringLiteral("Name"), QStringLiteral("e.g. Client Dropbox"), "nameField");
    m_path = field(QStringLiteral("Path or URL"), QStringLiteral("/media/…"), "pathField");
    auto* buttons = Kit::row(nullptr, {}, 8);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::textSecondary(), sheetBody);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, m_store, [this] { m_store->setShowAddSheet(false); });
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    m_add = Kit::prominentButton(QStringLiteral("Add"), sheetBody);
    m_add->setObjectName(QStringLiteral("addFromSheet"));
    // addDestination takes no arguments: the type, name and path are already in the store, put
    // there by the handlers below as the user edits.
    connect(m_add, &QPushButton::clicked, m_store, [this] {
        m_store->addDestination();
        m_store->setShowAddSheet(false);
    });
    buttons->addWidget(m_add);
    sheet->addLayout(buttons);
    sheet->addStretch(1);
    column->addWidget(m_sheet, 1);
    // The picker index is used directly as an index into cases, so the entry at index 2 stores the
    // value of the third case.
    connect(m_type, &QComboBox::currentIndexChanged, m_store,
            [this](int index) { m_store->newDestType = EnumTraits<OutputDestType>::cases[size_t(index)].value; });
    // The Add button follows the name at once, without waiting for a sync: clearing the field
    // disables it and the first character enables it again.
    connect(m_name, &QLineEdit::textChanged, m_store, [this](const QString& text) {
        m_store->newDestName = text;
        m_add->setEnabled(!text.isEmpty());
    });
    connect(m_path, &QLineEdit::textChanged, m_store, [this](const QString& text) { m_store->newDestPath = text; });

    // Store changes reach syncNow through the coalescer. The direct call afterwards fills the
    // panel the first time, when no change has been signalled yet.
    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(m_store, &OutputDestinationsStore::changed);
    syncNow();
}

// Copies the store's state into the widgets and can be called at any time, since it takes
// everything afresh from the store. It does not write to the store itself.
void ORYNOutputDestinationsPanel::syncNow()
{
    m_count->setText(QStringLiteral("%1 active").arg(m_store->enabledCount()));
    const qsizetype unreadable = m_store->unreadableCount();
    m_unreadable->setVisible(unreadable > 0);
    // The text is set even for a count of zero, when the label is hidden. The verbs follow the
    // count: 1 takes "is" and "it was", 3 takes "are" and "they were".
    m_unreadable->setText(QStringLiteral("%1 could not be read and %2 kept as %3.")
                              .arg(CountText::of(unreadable, u"saved destination"),
                                   CountText::verb(unreadable, u"is", u"are"),
                                   CountText::verb(unreadable, u"it was", u"they were")));
    const bool sheet = m_store->showAddSheet;
    m_sheet->setVisible(sheet);
    m_listArea->setVisible(!sheet);
    if (sheet) {
        // Without these blockers, setting the fields would fire their handlers and write the
        // values straight back into the store. Blocking also silences the handler that enables
        // Add, which is why the button is set by hand below.
        const QSignalBlocker b1(m_name), b2(m_path), b3(m_type);
        m_name->setText(m_store->newDestName);
        m_path->setText(m_store->newDestPath);
        // Selects the entry by its text, which works because the picker was filled with the same
        // raw values.
        m_type->setCurrentText(rawValue(m_store->newDestType));
        m_add->setEnabled(!m_store->newDestName.isEmpty());
    }
    m_empty->setVisible(m_store->destinations().isEmpty());
    m_rowsHost->setVisible(!m_store->destinations().isEmpty());
    rebuildRows();
}

// Drops the old rows and makes one for each destination, in the store's order. Row widgets do not
// survive a sync, so don't keep pointers to them; lasting state belongs in the store.
void ORYNOutputDestinationsPanel::rebuildRows()
{
    Kit::clear(m_rows);
    for (const OutputDestination& dest : m_store->destinations()) {
        auto* row = new QWidget(m_rowsHost);
        row->setObjectName(QStringLiteral("destinationRow"));
        row->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(row, ZODColor::withOpacity(ZODColor::bgPanel(), dest.isEnabled ? 1.0 : 0.5), 4);
        QHBoxLayout* line = Kit::row(row, QMargins(8, 8, 8, 8), 8);
        // The handlers run long after this loop, so they capture a copy of the id instead of the
        // loop's reference, and the store finds the destination by it.
        const QString id = dest.id;
        auto* enabled = new QCheckBox(row);
        enabled->setObjectName(QStringLiteral("enabledToggle"));
        enabled->setChecked(dest.isEnabled);
        enabled->setToolTip(dest.isEnabled ? QStringLiteral("Turn off") : QStringLiteral("Turn on"));
        // clicked fires on user action, not on setChecked, so filling in the box can't toggle the
        // destination.
        connect(enabled, &QCheckBox::clicked, m_store, [this, id] { m_store->toggleEnabled(id); });
        line->addWidget(enabled);
        const DestLook look = lookOf(dest.type);
        // A disabled destination gets a grey symbol whatever its type, so the tint from lookOf
        // shows only on enabled rows.
        auto* symbol =
            new SymbolView(QString::fromLatin1(look.symbol), 11, dest.isEnabled ? look.tint : Kit::grey(0.56), row);
        symbol->setFixedWidth(16);
        line->addWidget(symbol);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* nameLine = Kit::row(nullptr, {}, 4);
        QLabel* name = Kit::label(dest.name, 10, ORYNFontWeight::medium,
                                  dest.isEnabled ? ZODColor::textPrimary() : ZODColor::textSecondary(), false, row);
        name->setObjectName(QStringLiteral("destinationName"));
        nameLine->addWidget(name);
        if (dest.isDefault) {
            QLabel* badge =
                Kit::label(QStringLiteral("Default"), 7, ORYNFontWeight::bold, ZODColor::accent(), false, row);
            badge->setObjectName(QStringLiteral("defaultBadge"));
            badge->setContentsMargins(4, 1, 4, 1);
            Kit::styleRoundedBackground(badge, ZODColor::withOpacity(ZODColor::accent(), 0.12), 4);
            nameLine->addWidget(badge);
        }
        nameLine->addStretch(1);
        texts->addLayout(nameLine);
        QLabel* path = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
        path->setObjectName(QStringLiteral("destinationPath"));
        path->setMinimumWidth(0);
        // Measured with the label's own font, so the label has to exist first. Cutting in the
        // middle at 200 pixels keeps both the start and the end of a long path, and the tooltip
        // holds all of it.
        path->setText(path->fontMetrics().elidedText(dest.path, Qt::ElideMiddle, 200));
        path->setToolTip(dest.path);
        texts->addWidget(path);
        // With no result yet, the row says "Checking…". Green needs a result that is usable; a
        // pending check and an unusable destination share the secondary colour and differ by their
        // text.
        const auto check = m_store->check(dest.id);
        QLabel* state = Kit::label(check ? check->text : QStringLiteral("Checking…"), 8, ORYNFontWeight::regular,
                                   check && check->usable ? Kit::systemGreen() : ZODColor::textSecondary(), false, row);
        state->setObjectName(QStringLiteral("destinationCheck"));
        texts->addWidget(state);
        line->addLayout(texts, 1);
        // An enabled destination that is not the default gets this button. The default one shows
        // its badge instead, and a disabled one has to be turned on first.
        if (dest.isEnabled && !dest.isDefault) {
            QPushButton* makeDefault =
                Kit::plainButton(QStringLiteral("Set Default"), 8, ZODColor::textSecondary(), row);
            makeDefault->setObjectName(QStringLiteral("setDefaultButton"));
            connect(makeDefault, &QPushButton::clicked, m_store, [this, id] { m_store->setDefault(id); });
            line->addWidget(makeDefault);
        }
        QPushButton* remove = Kit::plainButton({}, 9, ZODColor::red(), row);
        remove->setObjectName(QStringLiteral("deleteButton"));
        remove->setToolTip(QStringLiteral("Delete"));
        remove->setIcon(
            QIcon(OrynSymbols::pixmap(QStringLiteral("trash"), 9, ZODColor::withOpacity(ZODColor::red(), 0.5), 2.0)));
        connect(remove, &QPushButton::clicked, m_store, [this, id] { m_store->remove(id); });
        line->addWidget(remove);
        // This dims the row as a whole, in addition to the fainter background and greyed symbol
        // chosen above.
        if (!dest.isEnabled)
            Kit::setDrawnOpacity(row, 0.7);
        m_rows->addWidget(row);
    }
}

} // namespace oryn
