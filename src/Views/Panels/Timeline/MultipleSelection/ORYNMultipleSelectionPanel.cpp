/*
 * Builds a fixed frame once and refills its changing parts from a MultipleSelectionStore that the
 * panel owns. Control runs in a loop: a click calls the store, the store's changed signal runs
 * sync(), and sync() rebuilds the clip rows, the settings of the pending action and the grid of
 * actions. The settings widgets are the exception, as they write straight into the store's fields
 * without a rebuild, so that a control is not replaced while it is in use. Apply therefore passes
 * only the action, and the store already holds the values that go with it.
 */
#include "Views/Panels/Timeline/MultipleSelection/ORYNMultipleSelectionPanel.h"

#include "Core/Store/TimelineTools/MultipleSelectionStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace {

// Gives the symbol name that sync() draws on an action's cell.
QString actionSymbol(SelectionAction action)
{
    // There is no default case, so a compiler with switch warnings on can point out an action
    // added later without a symbol. The return after the switch covers values outside the enum.
    switch (action) {
    case SelectionAction::applyEffect: return QStringLiteral("wand.and.stars");
    case SelectionAction::applyColorGrade: return QStringLiteral("paintbrush");
    case SelectionAction::setDuration: return QStringLiteral("timer");
    case SelectionAction::addMarker: return QStringLiteral("bookmark.fill");
    case SelectionAction::setLabel: return QStringLiteral("tag.fill");
    case SelectionAction::exportAll: return QStringLiteral("square.and.arrow.up");
    case SelectionAction::detachAudio: return QStringLiteral("waveform.slash");
    case SelectionAction::batchRename: return QStringLiteral("pencil.line");
    }
    return {};
}

// Makes a square icon label that scales its pixmap to the given size. It ignores the mouse, so a
// click on the icon of an action cell reaches the button beneath it.
QLabel* symbol(const QString& name, int size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(OrynSymbols::pixmap(name, size, color, 2.0));
    label->setFixedSize(size, size);
    label->setScaledContents(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    PanelKit::styleClearBackground(label);
    return label;
}

// A list of the action's choices, showing `current` (the first when it names none).
QComboBox* choiceBox(const QList<SelectionChoice>& choices, const QString& current, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setFont(ORYNType::uiFont(9));
    for (const SelectionChoice& choice : choices)
        box->addItem(choice.name, choice.id);
    // findData() gives -1 when no entry has this id, and an index of -1 would leave the box blank,
    // so max() turns it into 0, the first choice. An id found at index 2 stays 2.
    box->setCurrentIndex(std::max(0, box->findData(current)));
    box->setMinimumWidth(160);
    return box;
}

// Makes a one-line input of fixed width. The text is set here, before the caller connects
// anything, so filling the field is not taken for an edit.
QLineEdit* field(const QString& text, const QString& placeholder, int width, bool mono, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setPlaceholderText(placeholder);
    edit->setFont(mono ? ORYNType::monoFont(9) : ORYNType::uiFont(9));
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

// Takes over the store and builds the parts that stay for the panel's life: header, list area,
// detail host, action grid and status bar. Their contents are left to sync(), which needs all of
// these members set.
ORYNMultipleSelectionPanel::ORYNMultipleSelectionPanel(std::unique_ptr<MultipleSelectionStore> store, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
{
    setObjectName(QStringLiteral("multipleSelectionPanel"));
    setStyleSheet(PanelKit::controlStyleSheet(9));
    auto* column = PanelKit::panelColumn(this, QSize(360, 440));
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("square.3.layers.3d"), ZODColor::teal(),
                                       QStringLiteral("Multiple Selection"), &headerRow));
    m_count = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("selectionCount"));
    headerRow->addWidget(m_count);
    column->addWidget(PanelKit::divider(this));

    // The empty state or the rows, each at its own height.
    m_list = new QWidget(this);
    PanelKit::fill(m_list, ZODColor::bgPanel());
    auto* listColumn = PanelKit::column(m_list);
    // The empty state and the scroll area share one column, and sync() shows exactly one of them,
    // depending on whether any clip is selected.
    m_empty = new QWidget(m_list);
    auto* empty = m_empty;
    auto* emptyColumn = PanelKit::column(empty, QMargins(0, 40, 0, 40), 12);
    emptyColumn->addWidget(
        symbol(QStringLiteral("checkmark.circle"), 36, ZODColor::withOpacity(ZODColor::accent(), 0.2), empty), 0,
        Qt::AlignHCenter);
    QLabel* emptyText =
        PanelKit::label(QStringLiteral("No clips selected.\nSelect clips in the timeline to manage them here."), 10,
                        ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    emptyText->setObjectName(QStringLiteral("selectionEmpty"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    listColumn->addWidget(empty);
    auto* rows = new QWidget();
    m_rows = PanelKit::column(rows);
    // The stretch stays last in the layout and takes the spare height, so the rows inserted before
    // it keep to the top.
    m_rows->addStretch(1);
    m_scroll = PanelKit::scrollArea(rows, m_list);
    listColumn->addWidget(m_scroll);
    column->addWidget(m_list);
    column->addWidget(PanelKit::divider(this));

    // A wrapper of its own lets sync() hide the whole detail area, divider included, while no
    // action is pending.
    m_detailSection = new QWidget(this);
    m_detailHost = PanelKit::column(m_detailSection);
    column->addWidget(m_detailSection);

    auto* grid = new QWidget(this);
    m_grid = new QGridLayout(grid);
    m_grid->setContentsMargins(8, 8, 8, 8);
    m_grid->setSpacing(8);
    column->addWidget(grid);
    column->addStretch(1);
    column->addWidget(PanelKit::divider(this));
    QHBoxLayout* barRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(8, 8, 8, 8), 8, &barRow));
    m_status = PanelKit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("selectionStatus"));
    // A minimum width of 1 lets a long report be cut off instead of forcing the panel wider.
    m_status->setMinimumWidth(1);
    barRow->addWidget(m_status, 1);

    // The signal reports later changes only, so the first fill needs the direct call that follows.
    connect(m_store.get(), &MultipleSelectionStore::changed, this, &ORYNMultipleSelectionPanel::sync);
    sync();
}

// Defined here because the header only forward-declares MultipleSelectionStore, and the unique_ptr
// needs the complete type to delete it.
ORYNMultipleSelectionPanel::~ORYNMultipleSelectionPanel() = default;

// Redraws everything that depends on the store. Rows, detail and cells are thrown away and made
// anew, so no pointer to one of them may be kept from one call to the next.
void ORYNMultipleSelectionPanel::sync()
{
    const MultipleSelectionStore& s = *m_store;
    m_count->setText(CountText::of(s.selectedClips().size(), u"clip"));
    m_empty->setVisible(s.selectedClips().isEmpty());
    m_scroll->setVisible(!s.selectedClips().isEmpty());
    // Rows of 34 points each, up to 120 points, then the list scrolls.
    m_scroll->setFixedHeight(int(std::min<qsizetype>(120, 34 * s.selectedClips().size())));
    // Rows go in from index 0 upwards, which keeps them in selection order and ahead of the
    // stretch that closes the layout.
    PanelKit::clear(m_rows, 1);
    int index = 0;
    for (const SelectedClipInfo& clip : s.selectedClips()) {
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("selectionRow"));
        auto* rowColumn = PanelKit::column(row);
        auto* line = new QWidget(row);
        auto* lineRow = PanelKit::row(line, QMargins(12, 4, 12, 4), 8);
        // Only the exact text "Video" gets the camera icon in blue; any other media type is drawn
        // as a purple waveform.
        const bool video = clip.mediaType == QLatin1String("Video");
        lineRow->addWidget(symbol(video ? QStringLiteral("video.fill") : QStringLiteral("waveform"), 9,
                                  video ? PanelKit::systemBlue() : PanelKit::systemPurple(), line));
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        // QLabel can read text that looks like markup as rich text, so the clip's name goes
        // through ShownText::escaped first.
        QLabel* name = PanelKit::label(ShownText::escaped(clip.name), 10, ORYNFontWeight::regular,
                                       ZODColor::textPrimary(), false, line);
        // Allows the label to become narrower than its text, so a long clip name cannot push the
        // remove button out of the row.
        name->setMinimumWidth(1);
        texts->addWidget(name);
        texts->addWidget(PanelKit::label(clip.mediaType + QStringLiteral(" · ") + clip.duration, 8,
                                         ORYNFontWeight::regular, ZODColor::textSecondary(), false, line));
        lineRow->addLayout(texts, 1);
        auto* remove = new QPushButton(line);
        remove->setObjectName(QStringLiteral("selectionRemove"));
        remove->setFlat(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("xmark"), 8, ZODColor::textSecondary(), 2.0)));
        remove->setIconSize(QSize(8, 8));
        remove->setFixedSize(18, 18);
        PanelKit::styleFlatButton(remove);
        // The handler keeps its own copy of the id, because clip is a reference into the store's
        // list and the click comes after this loop has ended, when that list may have changed.
        const QString id = clip.id;
        connect(remove, &QPushButton::clicked, this, [this, id] { m_store->remove(id); });
        lineRow->addWidget(remove);
        rowColumn->addWidget(line);
        rowColumn->addWidget(PanelKit::divider(row));
        m_rows->insertWidget(index++, row);
    }

    PanelKit::clear(m_detailHost);
    // The section is hidden as well as emptied, so it takes up no height in the panel without a
    // pending action.
    m_detailSection->setVisible(s.pendingAction().has_value());
    if (s.pendingAction()) {
        m_detailHost->addWidget(makeDetail());
        m_detailHost->addWidget(PanelKit::divider(m_detailSection));
    }

    PanelKit::clear(m_grid);
    int i = 0;
    for (const auto& c : EnumTraits<SelectionAction>::cases) {
        const SelectionAction action = c.value;
        // An empty reason means the action is available. Otherwise the text disables the cell and
        // becomes its tooltip, which Qt shows on disabled widgets too.
        const QString reason = s.unavailableReason(action);
        auto* cell = new QPushButton(m_grid->parentWidget());
        cell->setObjectName(QStringLiteral("selectionAction"));
        cell->setProperty("action", rawValue(action));
        cell->setCursor(Qt::PointingHandCursor);
        cell->setMinimumHeight(52);
        cell->setEnabled(!s.selectedClips().isEmpty() && reason.isEmpty());
        cell->setToolTip(reason);
        // The icon and the label are coloured by hand, so they have to be dimmed here to match a
        // disabled button.
        const bool on = cell->isEnabled();
        PanelKit::styleFilledButton(cell, ZODColor::bgPanel(), 8);
        auto* cellColumn = PanelKit::column(cell, QMargins(4, 8, 4, 8), 4);
        cellColumn->addWidget(symbol(actionSymbol(action), 14,
                                     on ? ZODColor::accent() : ZODColor::withOpacity(ZODColor::accent(), 0.35), cell),
                              0, Qt::AlignHCenter);
        QLabel* label =
            PanelKit::label(rawValue(action), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, cell);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        // Lets clicks on the caption pass through to the cell, as symbol() does for the icon.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        PanelKit::styleBareText(
            label, on ? ZODColor::textSecondary() : ZODColor::withOpacity(ZODColor::textSecondary(), 0.45));
        cellColumn->addWidget(label);
        // A click only chooses the action. Nothing runs until Apply is pressed in the section that
        // makeDetail() builds.
        connect(cell, &QPushButton::clicked, this, [this, action] { m_store->setPendingAction(action); });
        // Fills the grid row by row, four cells across: the action at i = 5 lands in row 1, column
        // 1.
        m_grid->addWidget(cell, i / 4, i % 4);
        ++i;
    }
    m_status->setText(s.status());
}

// Builds the settings for the pending action and returns them without a parent; sync() adds them
// to the detail layout, which adopts them. Call it only while an action is pending, since the
// optional is read unchecked.
QWidget* ORYNMultipleSelectionPanel::makeDetail()
{
    MultipleSelectionStore& s = *m_store;
    const SelectionAction action = *s.pendingAction();
    auto* section = new QWidget();
    section->setObjectName(QStringLiteral("selectionDetail"));
    PanelKit::fill(section, ZODColor::bgPanel());
    auto* column = PanelKit::column(section, QMargins(12, 12, 12, 12), 8);
    column->addWidget(
        PanelKit::label(rawValue(action), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, section));
    // Actions without settings, such as addMarker or detachAudio, match no branch and get just the
    // title and the two buttons.
    if (action == SelectionAction::setDuration) {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        row->addWidget(PanelKit::label(QStringLiteral("Duration:"), 9, ORYNFontWeight::regular,
                                       ZODColor::textSecondary(), false, section));
        QLineEdit* duration = field(s.newDuration, QStringLiteral("00:00:05"), 80, true, section);
        duration->setObjectName(QStringLiteral("selectionDuration"));
        // textEdited fires for typing but not for setText(). Assigning the public field emits no
        // signal, so sync() does not replace this input between two keystrokes.
        connect(duration, &QLineEdit::textEdited, this, [this](const QString& text) { m_store->newDuration = text; });
        row->addWidget(duration);
        row->addStretch(1);
        column->addLayout(row);
    } else if (action == SelectionAction::applyEffect || action == SelectionAction::applyColorGrade
               || action == SelectionAction::setLabel) {
        const QList<SelectionChoice> choices = action == SelectionAction::applyEffect
            ? MultipleSelectionStore::effectChoices()
            : action == SelectionAction::applyColorGrade ? s.gradeChoices()
                                                         : MultipleSelectionStore::labelChoices();
        // Points at the store's own field for this action, so one piece of code can serve effects,
        // grades and labels.
        QString* chosen = action == SelectionAction::applyEffect ? &s.effectID
            : action == SelectionAction::applyColorGrade         ? &s.gradeID
                                                                 : &s.labelName;
        // With nothing to choose from, no box is made and the stored id is left as it was.
        if (choices.isEmpty()) {
            column->addWidget(PanelKit::label(QStringLiteral("No saved grades yet: save one from the Video inspector."),
                                              9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, section));
        } else {
            // The choice shown is written back at once. If the stored id matches no entry, the box
            // falls back to the first one, and without the write Apply would still use the old id
            // although the user sees another.
            QComboBox* box = choiceBox(choices, *chosen, section);
            box->setObjectName(QStringLiteral("selectionChoice"));
            *chosen = box->currentData().toString();
            // Connected after the initial index is set, so only later changes come through here.
            connect(box, &QComboBox::currentIndexChanged, this,
                    [box, chosen] { *chosen = box->currentData().toString(); });
            column->addWidget(box);
        }
    } else if (action == SelectionAction::batchRename) {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        QLineEdit* prefix = field(s.renamePrefix, QStringLiteral("Prefix"), 70, false, section);
        prefix->setObjectName(QStringLiteral("selectionPrefix"));
        connect(prefix, &QLineEdit::textEdited, this, [this](const QString& text) { m_store->renamePrefix = text; });
        row->addWidget(prefix);
        row->addWidget(
            PanelKit::label(QStringLiteral("001…"), 9, ORYNFontWeight::regular, ZODColor::accent(), true, section));
        // The prefix, the sample number and the suffix stand in one row in the order in which they
        // make up a name.
        QLineEdit* suffix = field(s.renameSuffix, QStringLiteral("Suffix"), 70, false, section);
        suffix->setObjectName(QStringLiteral("selectionSuffix"));
        connect(suffix, &QLineEdit::textEdited, this, [this](const QString& text) { m_store->renameSuffix = text; });
        row->addWidget(suffix);
        row->addStretch(1);
        column->addLayout(row);
        auto* startRow = new QHBoxLayout();
        startRow->setSpacing(8);
        startRow->addWidget(PanelKit::label(QStringLiteral("Start: "), 9, ORYNFontWeight::regular,
                                            ZODColor::textSecondary(), false, section));
        auto* start = new QSpinBox(section);
        start->setObjectName(QStringLiteral("selectionStart"));
        // The range must come before the value. A new QSpinBox spans 0 to 99, so a stored start
        // number of 150 set first would be cut to 99.
        start->setRange(int(MultipleSelectionStore::kMinStartNumber), int(MultipleSelectionStore::kMaxStartNumber));
        start->setValue(int(s.renameStartNum()));
        start->setFont(ORYNType::uiFont(9));
        PanelKit::decorate(start);
        connect(start, &QSpinBox::valueChanged, this, [this](int value) {
            // Keeps the store's signals from running sync() during this change, which would
            // rebuild the section and take away the spin box while the user is typing or stepping
            // in it.
            const QSignalBlocker quiet(m_store.get());
            m_store->setRenameStartNum(value);
        });
        startRow->addWidget(start);
        startRow->addStretch(1);
        column->addLayout(startRow);
    }
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    QPushButton* cancel = PanelKit::borderedButton(QStringLiteral("Cancel"), section);
    cancel->setObjectName(QStringLiteral("selectionCancel"));
    // Clears only the pending action. Values already typed were written to the store as they were
    // edited, and this handler does not take them back.
    connect(cancel, &QPushButton::clicked, this, [this] { m_store->setPendingAction(std::nullopt); });
    buttons->addWidget(cancel);
    QPushButton* apply = PanelKit::prominentButton(QStringLiteral("Apply"), section, PanelKit::ButtonSize::mini);
    apply->setObjectName(QStringLiteral("selectionApply"));
    // The action is captured by value when the section is built, so the button applies the action
    // named in the title above it.
    connect(apply, &QPushButton::clicked, this, [this, action] { m_store->executeAction(action); });
    buttons->addWidget(apply);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return section;
}

} // namespace oryn
