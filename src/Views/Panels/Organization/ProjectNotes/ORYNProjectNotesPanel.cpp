#include "Views/Panels/Organization/ProjectNotes/ORYNProjectNotesPanel.h"

#include "Core/Store/Notes/ProjectNotesStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBoundaryFinder>

namespace oryn {

namespace {

constexpr int kSide = 12;

/// The first `count` user-perceived characters of `text`, on one line.
QString preview(const QString& text, int count)
{
    QString line = text;
    line.replace(u'\n', u' ');
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    int seen = 0;
    qsizetype end = 0;
    while (seen < count && finder.toNextBoundary() >= 0) {
        end = finder.position();
        ++seen;
    }
    return seen < count ? line : line.left(end);
}

PanelKit::SheetLook fieldLook()
{
    return {.normal = {.text = ZODColor::textPrimary(),
                       .fill = ZODColor::bgLift(),
                       .edge = PanelKit::SheetEdge(1, ZODColor::border()),
                       .radius = 4,
                       .padding = {4, 6}}};
}

QWidget* band(QWidget* parent, QMargins margins, int spacing, QVBoxLayout** column)
{
    auto* holder = new QWidget(parent);
    PanelKit::fill(holder, ZODColor::bgPanel());
    *column = PanelKit::column(holder, margins, spacing);
    return holder;
}

/// One note in the list: pin, tag dot, title over a body preview, timecode.
class NoteRow : public QWidget {
public:
    NoteRow(const ProjectNote& note, bool selected, std::function<void()> onSelect, std::function<void()> onTogglePin,
            std::function<void()> onDelete, QWidget* parent)
        : QWidget(parent)
        , m_pinned(note.isPinned)
        , m_selected(selected)
        , m_onSelect(std::move(onSelect))
        , m_onTogglePin(std::move(onTogglePin))
        , m_onDelete(std::move(onDelete))
    {
        setObjectName(QStringLiteral("noteRow"));
        setCursor(Qt::PointingHandCursor);
        auto* row = PanelKit::row(this, QMargins(6, 4, 6, 4), 6);
        if (note.isPinned) {
            auto* pin = new QLabel(this);
            pin->setPixmap(OrynSymbols::pixmap(QStringLiteral("pin.fill"), 9, ZODColor::orange(), 2.0));
            pin->setFixedSize(9, 9);
            pin->setScaledContents(true);
            row->addWidget(pin);
        }
        auto* dot = new QLabel(this);
        dot->setFixedSize(8, 8);
        PanelKit::styleRoundedBackground(dot, noteTagColor(note.tag), 4);
        row->addWidget(dot);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        QLabel* title = PanelKit::label(note.title, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, this);
        title->setObjectName(QStringLiteral("noteRowTitle"));
        texts->addWidget(title);
        QLabel* body =
            PanelKit::label(preview(note.body, 60), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
        body->setObjectName(QStringLiteral("noteRowPreview"));
        texts->addWidget(body);
        row->addLayout(texts, 1);
        if (!note.timecode.isEmpty())
            row->addWidget(PanelKit::label(note.timecode, 7, ORYNFontWeight::regular, ZODColor::accent(), true, this));
    }
    bool isPinned() const { return m_pinned; }
    /// The context menu's entries: "Pin" or "Unpin", then "Delete".
    QMenu* makeMenu()
    {
        auto* menu = new QMenu(this);
        menu->addAction(m_pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"), this, [this] { m_onTogglePin(); });
        menu->addAction(QStringLiteral("Delete"), this, [this] { m_onDelete(); });
        return menu;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_selected)
            return;
        QPainter p(this);
        p.fillRect(rect(), ZODColor::withOpacity(ZODColor::accent(), 0.06));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onSelect();
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = makeMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    bool m_pinned;
    bool m_selected;
    std::function<void()> m_onSelect;
    std::function<void()> m_onTogglePin;
    std::function<void()> m_onDelete;
};

} // namespace

ORYNProjectNotesPanel::ORYNProjectNotesPanel(std::unique_ptr<ProjectNotesStore> store, std::function<void()> close,
                                             QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_close(std::move(close))
{
    setObjectName(QStringLiteral("projectNotesPanel"));
    auto* column = PanelKit::panelColumn(this, QSize(420, 540));
    setStyleSheet(PanelKit::controlStyleSheet(9));
    column->addWidget(makeHeader());
    column->addWidget(PanelKit::divider(this));
    column->addWidget(makeFilters());
    column->addWidget(PanelKit::divider(this));
    m_addForm = makeAddForm();
    column->addWidget(m_addForm);
    m_content = new QStackedWidget(this);
    auto* listHolder = new QWidget();
    m_rows = PanelKit::column(listHolder, QMargins(kSide - 6, 6, kSide - 6, 6), 2);
    m_content->addWidget(PanelKit::scrollArea(listHolder, m_content));
    auto* empty = new QWidget(m_content);
    auto* emptyColumn = PanelKit::column(empty, QMargins(0, 40, 0, 40), 12);
    auto* emptyIcon = new QLabel(empty);
    emptyIcon->setPixmap(OrynSymbols::pixmap(QStringLiteral("note.text"), 36,
                                             ZODColor::withOpacity(ZODColor::accent(), 0.2), devicePixelRatioF()));
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    QLabel* emptyText = PanelKit::label(QStringLiteral("No project notes.\nTap + to add a note."), 10,
                                        ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    emptyText->setObjectName(QStringLiteral("notesEmpty"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
    m_content->addWidget(makeDetail());
    column->addWidget(m_content, 1);
    column->addWidget(PanelKit::divider(this));
    column->addWidget(makeActionBar());
    connect(m_store.get(), &ProjectNotesStore::changed, this, &ORYNProjectNotesPanel::sync);
    sync();
}

ORYNProjectNotesPanel::~ORYNProjectNotesPanel() = default;

QWidget* ORYNProjectNotesPanel::makeHeader()
{
    QHBoxLayout* row = nullptr;
    QWidget* header =
        PanelKit::header(this, QStringLiteral("note.text"), ZODColor::yellow(), QStringLiteral("Project Notes"), &row);
    m_addToggle = PanelKit::borderedButton(QString(), header);
    m_addToggle->setObjectName(QStringLiteral("notesAddToggle"));
    m_addToggle->setToolTip(QStringLiteral("Add a note"));
    connect(m_addToggle, &QPushButton::clicked, this, [this] {
        m_store->showAddNote = !m_store->showAddNote;
        sync();
    });
    row->addWidget(m_addToggle);
    QPushButton* done = PanelKit::plainButton(QStringLiteral("Done"), 10, ZODColor::accent(), header);
    done->setObjectName(QStringLiteral("notesDone"));
    connect(done, &QPushButton::clicked, this, [this] {
        m_store->flush();
        if (m_close)
            m_close();
    });
    row->addWidget(done);
    return header;
}

QWidget* ORYNProjectNotesPanel::makeFilters()
{
    QVBoxLayout* column = nullptr;
    QWidget* filters = band(this, QMargins(kSide, 8, kSide, 8), 6, &column);
    auto* first = new QHBoxLayout();
    first->setSpacing(6);
    auto* glass = new QLabel(filters);
    glass->setPixmap(OrynSymbols::pixmap(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), 2.0));
    glass->setFixedSize(10, 10);
    glass->setScaledContents(true);
    first->addWidget(glass);
    m_search = new QLineEdit(filters);
    m_search->setObjectName(QStringLiteral("notesSearch"));
    m_search->setPlaceholderText(QString::fromUtf8("Search notes…"));
    m_search->setFrame(false);
    PanelKit::styleBareLineEdit(m_search, ZODColor::textPrimary());
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_store->searchQuery = text;
        sync();
    });
    first->addWidget(m_search, 1);
    m_pinnedOnly = new QPushButton(filters);
    m_pinnedOnly->setObjectName(QStringLiteral("notesPinnedOnly"));
    m_pinnedOnly->setCheckable(true);
    m_pinnedOnly->setToolTip(QStringLiteral("Pinned notes only"));
    m_pinnedOnly->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("pin.fill"), 10, ZODColor::orange(), 2.0)));
    m_pinnedOnly->setFixedSize(24, 20);
    PanelKit::styleLook(
        m_pinnedOnly,
        {.normal = {.fill = ZODColor::bgLift(), .edge = PanelKit::SheetEdge(1, ZODColor::border()), .radius = 4},
         .checked = PanelKit::SheetBox{.fill = ZODColor::withOpacity(ZODColor::orange(), 0.2),
                                       .edgeColour = ZODColor::orange()}});
    connect(m_pinnedOnly, &QPushButton::toggled, this, [this](bool on) {
        m_store->showPinnedOnly = on;
        sync();
    });
    first->addWidget(m_pinnedOnly);
    column->addLayout(first);
    auto* chips = new QWidget(filters);
    m_chips = PanelKit::row(chips, {}, 6);
    column->addWidget(chips);
    return filters;
}

QWidget* ORYNProjectNotesPanel::makeAddForm()
{
    QVBoxLayout* column = nullptr;
    QWidget* form = band(this, QMargins(kSide, 8, kSide, 8), 6, &column);
    form->setObjectName(QStringLiteral("notesAddForm"));
    m_newTitle = new QLineEdit(form);
    m_newTitle->setObjectName(QStringLiteral("notesNewTitle"));
    m_newTitle->setPlaceholderText(QString::fromUtf8("Note title…"));
    m_newTitle->setFont(ORYNType::systemFont(9));
    PanelKit::styleLook(m_newTitle, fieldLook());
    connect(m_newTitle, &QLineEdit::textEdited, this, [this](const QString& text) { m_store->newNoteTitle = text; });
    column->addWidget(m_newTitle);
    m_newBody = new QPlainTextEdit(form);
    m_newBody->setObjectName(QStringLiteral("notesNewBody"));
    m_newBody->setFixedHeight(60);
    m_newBody->setFont(ORYNType::systemFont(9));
    PanelKit::styleLook(m_newBody, fieldLook());
    connect(m_newBody, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_syncing)
            m_store->newNoteBody = m_newBody->toPlainText();
    });
    column->addWidget(m_newBody);
    auto* row = new QHBoxLayout();
    QStringList tags;
    for (const auto& c : EnumTraits<NoteTag>::cases)
        tags << rawValue(c.value);
    m_newTag = PanelKit::picker(tags, 9, form);
    m_newTag->setObjectName(QStringLiteral("notesNewTag"));
    connect(m_newTag, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_syncing && index >= 0)
            m_store->newNoteTag = EnumTraits<NoteTag>::cases[size_t(index)].value;
    });
    row->addWidget(m_newTag);
    row->addStretch(1);
    QPushButton* add = PanelKit::prominentButton(QStringLiteral("Add"), form, PanelKit::ButtonSize::mini);
    add->setObjectName(QStringLiteral("notesAdd"));
    connect(add, &QPushButton::clicked, this, [this] { m_store->addNote(); });
    row->addWidget(add);
    column->addLayout(row);
    return form;
}

QWidget* ORYNProjectNotesPanel::makeDetail()
{
    auto* detail = new QWidget(m_content);
    detail->setObjectName(QStringLiteral("notesDetail"));
    auto* column = PanelKit::column(detail, QMargins(kSide, 8, kSide, 8), 8);
    auto* top = new QHBoxLayout();
    top->setSpacing(6);
    QPushButton* back = PanelKit::plainButton(QString(), 10, ZODColor::textSecondary(), detail);
    back->setObjectName(QStringLiteral("notesBack"));
    back->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("chevron.left"), 10, ZODColor::textSecondary(), 2.0)));
    back->setToolTip(QStringLiteral("Back to the notes"));
    connect(back, &QPushButton::clicked, this, [this] {
        m_store->flush();
        m_store->selectedNoteId.reset();
        sync();
    });
    top->addWidget(back);
    m_detailTitle = new QLineEdit(detail);
    m_detailTitle->setObjectName(QStringLiteral("notesDetailTitle"));
    m_detailTitle->setPlaceholderText(QStringLiteral("Title"));
    m_detailTitle->setFont(ORYNType::systemFont(10, ORYNFontWeight::semibold));
    PanelKit::styleBareLineEdit(m_detailTitle, ZODColor::textPrimary());
    top->addWidget(m_detailTitle, 1);
    m_detailTag = PanelKit::label(QString(), 7, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, detail);
    m_detailTag->setObjectName(QStringLiteral("notesDetailTag"));
    top->addWidget(m_detailTag);
    column->addLayout(top);
    m_detailBody = new QPlainTextEdit(detail);
    m_detailBody->setObjectName(QStringLiteral("notesDetailBody"));
    m_detailBody->setMinimumHeight(80);
    m_detailBody->setFont(ORYNType::systemFont(9));
    PanelKit::styleLook(m_detailBody, fieldLook());
    column->addWidget(m_detailBody, 1);
    m_detailClock = new QWidget(detail);
    auto* clockRow = PanelKit::row(m_detailClock, {}, 4);
    auto* clock = new QLabel(m_detailClock);
    clock->setPixmap(OrynSymbols::pixmap(QStringLiteral("clock"), 8, ZODColor::accent(), 2.0));
    clock->setFixedSize(8, 8);
    clock->setScaledContents(true);
    clockRow->addWidget(clock);
    m_detailTimecode = PanelKit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::accent(), true, m_detailClock);
    m_detailTimecode->setObjectName(QStringLiteral("notesDetailTimecode"));
    clockRow->addWidget(m_detailTimecode);
    clockRow->addStretch(1);
    column->addWidget(m_detailClock);
    const auto edited = [this] {
        if (!m_syncing)
            m_store->editSelected(m_detailTitle->text(), m_detailBody->toPlainText());
    };
    connect(m_detailTitle, &QLineEdit::textEdited, this, edited);
    connect(m_detailBody, &QPlainTextEdit::textChanged, this, edited);
    return detail;
}

QWidget* ORYNProjectNotesPanel::makeActionBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = PanelKit::actionBar(this, &row);
    m_status = PanelKit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::green(), false, bar);
    m_status->setObjectName(QStringLiteral("notesStatus"));
    row->addWidget(m_status, 1);
    m_count = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, bar);
    m_count->setObjectName(QStringLiteral("notesCount"));
    row->addWidget(m_count);
    QPushButton* exportButton = PanelKit::borderedButton(QStringLiteral("Export"), bar);
    exportButton->setObjectName(QStringLiteral("notesExport"));
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString text = m_store->exportNotes();
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    });
    row->addWidget(exportButton);
    return bar;
}

void ORYNProjectNotesPanel::rebuildChips()
{
    PanelKit::clear(m_chips);
    QWidget* owner = m_chips->parentWidget();
    const auto chip = [&](const QString& text, bool selected, const QColor& tint, std::function<void()> pick) {
        QPushButton* button = PanelKit::chipButton(text, ORYNType::systemFont(8), 8, 3, owner);
        button->setObjectName(QStringLiteral("notesChip-") + text);
        PanelKit::setChipLook(button, selected ? tint : ZODColor::textSecondary(),
                              selected ? ZODColor::withOpacity(tint, tint == ZODColor::textPrimary() ? 0.15 : 0.2)
                                       : ZODColor::bgLift());
        connect(button, &QPushButton::clicked, this, [this, pick = std::move(pick)] {
            pick();
            sync();
        });
        m_chips->addWidget(button);
    };
    chip(QStringLiteral("All"), !m_store->filterTag, ZODColor::textPrimary(), [this] { m_store->filterTag.reset(); });
    for (const auto& c : EnumTraits<NoteTag>::cases) {
        const NoteTag tag = c.value;
        chip(rawValue(tag), m_store->filterTag == tag, noteTagColor(tag), [this, tag] {
            if (m_store->filterTag == tag)
                m_store->filterTag.reset();
            else
                m_store->filterTag = tag;
        });
    }
    m_chips->addStretch(1);
}

void ORYNProjectNotesPanel::rebuildList()
{
    PanelKit::clear(m_rows);
    QWidget* owner = m_rows->parentWidget();
    for (const ProjectNote& note : m_store->filteredNotes()) {
        const QString id = note.id;
        m_rows->addWidget(new NoteRow(
            note, m_store->selectedNoteId == id,
            [this, id] {
                m_store->selectedNoteId = id;
                sync();
            },
            [this, id] { m_store->togglePin(id); }, [this, id] { m_store->deleteNote(id); }, owner));
    }
    m_rows->addStretch(1);
}

void ORYNProjectNotesPanel::showDetail()
{
    const std::optional<ProjectNote> note = m_store->selectedNote();
    if (!note)
        return;
    if (m_detailTitle->text() != note->title)
        m_detailTitle->setText(note->title);
    if (m_detailBody->toPlainText() != note->body)
        m_detailBody->setPlainText(note->body);
    const QColor tint = noteTagColor(note->tag);
    m_detailTag->setText(rawValue(note->tag));
    PanelKit::styleBadge(m_detailTag, tint, ZODColor::withOpacity(tint, 0.2), 8, 2, 6);
    m_detailClock->setVisible(!note->timecode.isEmpty());
    m_detailTimecode->setText(note->timecode);
}

void ORYNProjectNotesPanel::sync()
{
    m_syncing = true;
    const ProjectNotesStore& s = *m_store;
    m_addToggle->setIcon(QIcon(OrynSymbols::pixmap(s.showAddNote ? QStringLiteral("xmark") : QStringLiteral("plus"), 10,
                                                   ZODColor::textPrimary(), 2.0)));
    m_addForm->setVisible(s.showAddNote);
    if (m_newTitle->text() != s.newNoteTitle)
        m_newTitle->setText(s.newNoteTitle);
    if (m_newBody->toPlainText() != s.newNoteBody)
        m_newBody->setPlainText(s.newNoteBody);
    for (int i = 0; i < int(EnumTraits<NoteTag>::cases.size()); ++i)
        if (EnumTraits<NoteTag>::cases[size_t(i)].value == s.newNoteTag)
            m_newTag->setCurrentIndex(i);
    if (m_pinnedOnly->isChecked() != s.showPinnedOnly)
        m_pinnedOnly->setChecked(s.showPinnedOnly);
    rebuildChips();
    const QList<ProjectNote> shown = s.filteredNotes();
    if (s.selectedNote()) {
        m_content->setCurrentIndex(2);
        showDetail();
    } else {
        rebuildList();
        m_content->setCurrentIndex(shown.isEmpty() ? 1 : 0);
    }
    m_status->setText(s.status());
    PanelKit::setTextColour(m_status,
                            s.status().startsWith(QStringLiteral("Notes not saved"))
                                    || s.status().startsWith(QStringLiteral("A note's"))
                                ? ZODColor::orange()
                                : ZODColor::green());
    m_count->setText(CountText::of(shown.size(), u"note"));
    m_syncing = false;
}

} // namespace oryn
