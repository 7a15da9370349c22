/*
 * Builds the Clip Info widgets once and then keeps them in step with a ClipInfoStore that the
 * panel owns. User input goes one way: chip clicks, typing in the notes and the save button call
 * the store and leave the other widgets alone. The store's changed signal goes to the coalescer,
 * whose callback runs sync, and sync reads the store back into the widgets. Rows are rebuilt only
 * when their labels differ, otherwise just the value texts are updated.
 */
#include "Views/Panels/Organization/ClipInfo/ORYNClipInfoPanel.h"

#include "Core/Store/ClipMetadata/ClipInfoStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

// The store must not be null, since the connections and the closing sync use it at once. Page
// order matters: the hint is added to the stack first (index 0) and the details second (index 1),
// and sync picks them by number.
ORYNClipInfoPanel::ORYNClipInfoPanel(std::unique_ptr<ClipInfoStore> store, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("clipInfoPanel"));
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(340, 480));
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("info.circle"), ZODColor::teal(), QStringLiteral("Clip Info"), &row));
    auto* copy = new QPushButton(this);
    copy->setObjectName(QStringLiteral("clipInfoCopy"));
    copy->setToolTip(QStringLiteral("Copy"));
    copy->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("doc.on.clipboard"), 9, ZODColor::textPrimary(), 2.0)));
    copy->setIconSize(QSize(10, 10));
    Kit::setSheet(copy, Kit::buttonStyle(Qt::transparent, ZODColor::textPrimary(), 4, 2, 6));
    Kit::addLook(copy, {.normal = {.edge = Kit::SheetEdge(1, ZODColor::border())}});
    connect(copy, &QPushButton::clicked, this, &ORYNClipInfoPanel::copyAll);
    row->addWidget(copy);
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    auto* empty = new QWidget(m_content);
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(0, 40, 0, 40), 12);
    emptyColumn->addWidget(
        new SymbolView(QStringLiteral("info.circle"), 36, ZODColor::withOpacity(ZODColor::teal(), 0.2), empty), 0,
        Qt::AlignHCenter);
    QLabel* hint =
        Kit::label(QStringLiteral("No clip selected.\nSelect a clip in the timeline to view its properties."), 10,
                   ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    hint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(hint);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);

    auto* details = new QWidget(m_content);
    QVBoxLayout* detailColumn = Kit::column(details);
    QWidget* chips = Kit::bar(details, QMargins(12, 4, 12, 4), 4, &m_chips);
    // Buttons are appended in the order of categories(), because sync pairs button i with category
    // i when it colours them.
    for (const QString& category : ClipInfoStore::categories()) {
        QPushButton* chip = Kit::chipButton(category, ORYNType::systemFont(8), 8, 4, chips);
        chip->setObjectName(QStringLiteral("clipInfoCategory"));
        // The category is captured by copy, as the loop variable is gone by the time of a click.
        // The click changes only the store; the chip's look follows in the next sync.
        connect(chip, &QPushButton::clicked, this, [this, category] { m_store->setSelectedCategory(category); });
        m_chips->addWidget(chip);
        m_chipButtons.append(chip);
    }
    m_chips->addStretch(1);
    detailColumn->addWidget(chips);
    detailColumn->addWidget(Kit::divider(details));
    auto* scrolled = new QWidget;
    QVBoxLayout* scrolledColumn = Kit::column(scrolled);
    auto* list = new QWidget(scrolled);
    Kit::fill(list, ZODColor::bgPanel());
    m_rows = Kit::column(list, QMargins(0, 0, 0, 8), 0);
    scrolledColumn->addWidget(list);
    QWidget* notes = new QWidget(scrolled);
    Kit::fill(notes, ZODColor::bgPanel());
    QVBoxLayout* notesColumn = Kit::column(notes, QMargins(12, 12, 12, 12), 8);
    notesColumn->addWidget(
        Kit::label(QStringLiteral("Clip Notes"), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, notes));
    m_notes = new QPlainTextEdit(notes);
    m_notes->setObjectName(QStringLiteral("clipNotes"));
    m_notes->setMinimumHeight(60);
    m_notes->setMaximumHeight(90);
    Kit::styleLook(m_notes,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::bgLift(),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 4,
                               .fontPt = 9}});
    // Each edit reaches the store at once as its current notes, while saveNotes runs only from the
    // button below.
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_store->setNotes(m_notes->toPlainText()); });
    notesColumn->addWidget(m_notes);
    QPushButton* save = Kit::borderedButton(QStringLiteral("Save Notes"), notes);
    save->setObjectName(QStringLiteral("saveNotes"));
    connect(save, &QPushButton::clicked, this, [this] { m_store->saveNotes(); });
    notesColumn->addWidget(save, 0, Qt::AlignLeft);
    scrolledColumn->addWidget(notes);
    scrolledColumn->addStretch(1);
    detailColumn->addWidget(Kit::scrollArea(scrolled, details), 1);
    // `row` held the header's layout until here; from this call on it is the action bar's, so
    // header widgets have to be added before this line.
    QWidget* action = Kit::bar(details, QMargins(8, 8, 8, 8), 8, &row);
    m_status = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::green(), false, action);
    m_status->setObjectName(QStringLiteral("clipInfoStatus"));
    row->addWidget(m_status, 1);
    detailColumn->addWidget(action);
    m_content->addWidget(details);
    column->addWidget(m_content, 1);

    // Connected only after the widgets exist, because sync uses them without null checks. The
    // direct call below fills the panel without waiting for a first change.
    connect(m_store.get(), &ClipInfoStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

// Defined here because the header only forward-declares ClipInfoStore, and the unique_ptr needs
// the complete type to delete it.
ORYNClipInfoPanel::~ORYNClipInfoPanel() = default;

void ORYNClipInfoPanel::copyAll()
{
    // The wording of the copied text is the store's job. If the application has no clipboard
    // object, nothing is written.
    const QString text = m_store->copyText();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

// Flushes a waiting request first, then syncs regardless, so the widgets match the store on return
// even when no request was pending.
void ORYNClipInfoPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNClipInfoPanel::sync()
{
    m_content->setCurrentIndex(m_store->clipName().isEmpty() ? 0 : 1);
    // Built once: a sync (a keystroke in the notes, the file's facts arriving) only
    // changes what changed.
    const QString category = m_store->selectedCategory();
    // Restyling is skipped while the chosen category stays the same, so typing in the notes does
    // not touch the chips. The loop stops at the shorter of the two lists.
    if (category != m_chipsShownFor) {
        m_chipsShownFor = category;
        const QStringList categories = ClipInfoStore::categories();
        for (qsizetype i = 0; i < m_chipButtons.size() && i < categories.size(); ++i) {
            const bool current = categories.at(i) == category;
            Kit::setChipLook(m_chipButtons.at(i), current ? ZODColor::textPrimary() : ZODColor::textSecondary(),
                             current ? ZODColor::withOpacity(ZODColor::textPrimary(), 0.15) : ZODColor::bgLift());
        }
    }

    const QList<ClipProperty> shown = m_store->filteredProperties();
    QStringList labels;
    for (const ClipProperty& property : shown)
        labels.append(property.label);
    // Labels are compared in order, so a property added, removed or moved forces a rebuild. With
    // equal lists, row i still belongs to property i, and m_values has one entry for each label
    // because rebuildRows appends to both together.
    if (labels != m_rowLabels) {
        rebuildRows(shown);
    } else {
        // The label holds the escaped text, so the new value is escaped before comparing; the raw
        // value would look changed whenever escaping alters it.
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (const QString value = ShownText::escaped(shown.at(i).value, ShownText::kMessageBound);
                m_values.at(i)->text() != value)
                m_values.at(i)->setText(value);
    }
    // When the user types, the store already has the same text and the editor is left alone, which
    // keeps its cursor and undo history; setPlainText would reset both. The blocker stops text
    // loaded from the store from being sent back through setNotes as if it had been typed.
    if (m_notes->toPlainText() != m_store->notes()) {
        const QSignalBlocker block(m_notes);
        m_notes->setPlainText(m_store->notes());
    }
    m_status->setText(m_store->status());
}

void ORYNClipInfoPanel::rebuildRows(const QList<ClipProperty>& shown)
{
    // The layout and both lists are emptied together. Stale pointers in m_values would make a
    // later sync write to rows that are no longer shown.
    Kit::clear(m_rows);
    m_rowLabels.clear();
    m_values.clear();
    QWidget* owner = m_rows->parentWidget();
    for (const ClipProperty& property : shown) {
        auto* line = new QWidget(owner);
        QHBoxLayout* r = Kit::row(line, QMargins(12, 4, 12, 4), 8);
        QLabel* label = Kit::label(property.label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
        label->setFixedWidth(80);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r->addWidget(label);
        // Values use the monospaced font except those in the "Metadata" category. They go through
        // the same escaping and bound as in sync, or its comparison would not match.
        QLabel* value =
            Kit::label(ShownText::escaped(property.value, ShownText::kMessageBound), 9, ORYNFontWeight::regular,
                       ZODColor::textPrimary(), property.category != QLatin1String("Metadata"), line);
        value->setObjectName(QStringLiteral("clipInfoValue"));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        r->addWidget(value, 1);
        m_rows->addWidget(line);
        QWidget* rule = Kit::divider(ZODColor::withOpacity(ZODColor::border(), 0.5), owner);
        rule->setContentsMargins(96, 0, 0, 0);
        // The separator starts 96 px in: the label ends at 12 + 80 = 92 and the value starts 8 px
        // later at 100, so the line begins between them.
        auto* inset = new QWidget(owner);
        Kit::row(inset, QMargins(96, 0, 0, 0))->addWidget(rule);
        m_rows->addWidget(inset);
        m_rowLabels.append(property.label);
        m_values.append(value);
    }
}

} // namespace oryn
