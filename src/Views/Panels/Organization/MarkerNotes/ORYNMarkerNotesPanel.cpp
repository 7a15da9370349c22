#include "Views/Panels/Organization/MarkerNotes/ORYNMarkerNotesPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/Notes/MarkerNotes.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Organization/MarkerNotes/ChapterExportSheet.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QWidget* dot(const QColor& color, int size, QWidget* parent)
{
    auto* d = new QWidget(parent);
    d->setFixedSize(size, size);
    d->setAttribute(Qt::WA_StyledBackground);
    Kit::styleRoundedBackground(d, color, size / 2);
    return d;
}

QToolButton* symbolButton(const QString& symbol, double size, const QColor& color, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, color, 2)));
    button->setIconSize(QSize(int(size + 2), int(size + 2)));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    Kit::styleFlatButton(button, 1);
    return button;
}

QPlainTextEdit* notesEditor(int height, QWidget* parent)
{
    auto* editor = new QPlainTextEdit(parent);
    editor->setFixedHeight(height);
    Kit::styleLook(editor,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::bgLift(),
                               .edge = Kit::SheetEdge(1, ZODColor::border()),
                               .radius = 4,
                               .padding = 2,
                               .fontPx = 10}});
    return editor;
}

QColor filterDotColor(MarkerKindFilter filter)
{
    switch (filter) {
    case MarkerKindFilter::standard: return Kit::systemBlue();
    case MarkerKindFilter::chapter: return QColor(255, 204, 0);
    case MarkerKindFilter::todo: return Kit::systemOrange();
    case MarkerKindFilter::all: break;
    }
    return Qt::transparent;
}

} // namespace

ORYNMarkerNotesPanel::ORYNMarkerNotesPanel(EditorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("markerNotesPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 500));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildFilterBar(column);
    column->addWidget(Kit::divider(this));

    m_content = new QStackedWidget(this);
    buildMarkerList();
    buildAddSheet();
    m_chapterSheet = new ChapterExportSheet([this] { closeSheet(); }, m_content);
    m_content->addWidget(m_chapterSheet);
    column->addWidget(m_content, 1);
    column->addWidget(Kit::divider(this));

    buildActionBar(column);

    connect(&m_store, &EditorStore::timelineChanged, m_sync, &SyncCoalescer::request);
    connect(&m_store, &EditorStore::projectChanged, m_sync, &SyncCoalescer::request);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, m_sync, &SyncCoalescer::request);
    sync();
}

void ORYNMarkerNotesPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("bookmark.fill"), ZODColor::accent(),
                                  QStringLiteral("Markers & Chapters"), &row));
    auto* search = new QWidget(this);
    search->setObjectName(QStringLiteral("markerSearch"));
    search->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(search, ZODColor::bgLift(), 8);
    QHBoxLayout* searchRow = Kit::row(search, QMargins(6, 2, 6, 2), 4);
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), search));
    auto* field = new QLineEdit(search);
    field->setObjectName(QStringLiteral("markerSearchField"));
    field->setPlaceholderText(QStringLiteral("Search…"));
    field->setFrame(false);
    field->setFixedWidth(80);
    Kit::styleLook(field, {.normal = {.fill = Kit::SheetColour::transparent(), .edge = Kit::SheetEdge::nothing()}});
    connect(field, &QLineEdit::textChanged, this, &ORYNMarkerNotesPanel::setSearchText);
    searchRow->addWidget(field);
    row->addWidget(search);
}

void ORYNMarkerNotesPanel::buildFilterBar(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* filters = Kit::bar(this, QMargins(12, 6, 12, 6), 4, &row);
    for (MarkerKindFilter filter : allCases<MarkerKindFilter>()) {
        auto* button = new QPushButton(filters);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        QHBoxLayout* inner = Kit::row(button, QMargins(6, 3, 6, 3), 4);
        if (filter != MarkerKindFilter::all)
            inner->addWidget(dot(filterDotColor(filter), 6, button));
        QLabel* text =
            Kit::label(rawValue(filter), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, button);
        text->setObjectName(QStringLiteral("filterText"));
        inner->addWidget(text);
        button->setMinimumSize(inner->sizeHint());
        connect(button, &QPushButton::clicked, this, [this, filter] { setFilter(filter); });
        row->addWidget(button);
        m_filterButtons << button;
    }
    row->addStretch(1);
    m_count = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, filters);
    m_count->setObjectName(QStringLiteral("markerCount"));
    row->addWidget(m_count);
    column->addWidget(filters);
}

void ORYNMarkerNotesPanel::buildMarkerList()
{
    m_listPages = new QStackedWidget(m_content);
    auto* none = new QWidget(m_listPages);
    QVBoxLayout* noneColumn = Kit::column(none, QMargins(0, 24, 0, 24), 0);
    QLabel* noneText =
        Kit::label(QStringLiteral("No markers."), 11, ORYNFontWeight::regular, ZODColor::textSecondary(), false, none);
    noneText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    noneColumn->addWidget(noneText);
    noneColumn->addStretch(1);
    m_listPages->addWidget(none);
    auto* list = new QWidget;
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 4);
    m_rows->addStretch(1);
    m_listPages->addWidget(Kit::scrollArea(list, m_listPages));
    m_content->addWidget(m_listPages);
}

void ORYNMarkerNotesPanel::buildAddSheet()
{
    m_addSheet = new QWidget(m_content);
    m_addSheet->setObjectName(QStringLiteral("addMarkerSheet"));
    QVBoxLayout* sheet = Kit::column(m_addSheet, QMargins(20, 20, 20, 20), 16);
    sheet->addWidget(Kit::label(QStringLiteral("Add Marker"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                                false, m_addSheet));
    m_addName = new QLineEdit(m_addSheet);
    m_addName->setObjectName(QStringLiteral("addMarkerName"));
    m_addName->setPlaceholderText(QStringLiteral("Name"));
    sheet->addWidget(m_addName);
    QHBoxLayout* kinds = Kit::row(nullptr, {}, 0);
    kinds->addWidget(
        Kit::label(QStringLiteral("Kind"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_addSheet));
    kinds->addSpacing(8);
    m_addKind = new QButtonGroup(this);
    const std::pair<const char*, MarkerKind> kindChoices[] = {
        {"Standard", MarkerKind::standard}, {"Chapter", MarkerKind::chapter}, {"To-Do", MarkerKind::todoIncomplete}};
    for (const auto& [title, kind] : kindChoices) {
        QFont chipFont = font();
        chipFont.setPixelSize(10);
        QPushButton* choice = Kit::chipButton(QString::fromUtf8(title), chipFont, 10, 4, m_addSheet);
        choice->setCheckable(true);
        m_addKind->addButton(choice, int(kind));
        kinds->addWidget(choice);
    }
    auto restyleKinds = [this] {
        for (QAbstractButton* b : m_addKind->buttons())
            Kit::setChipLook(static_cast<QPushButton*>(b), b->isChecked() ? Qt::black : ZODColor::textSecondary(),
                             b->isChecked() ? ZODColor::accent() : ZODColor::bgLift());
    };
    connect(m_addKind, &QButtonGroup::idClicked, this, restyleKinds);
    kinds->addStretch(1);
    sheet->addLayout(kinds);
    m_addNotes = notesEditor(60, m_addSheet);
    m_addNotes->setObjectName(QStringLiteral("addMarkerNotes"));
    sheet->addWidget(m_addNotes);
    QHBoxLayout* sheetButtons = Kit::row(nullptr, {}, 8);
    QPushButton* cancel = Kit::secondaryButton(QStringLiteral("Cancel"), m_addSheet);
    connect(cancel, &QPushButton::clicked, this, &ORYNMarkerNotesPanel::closeSheet);
    QPushButton* add = Kit::prominentButton(QStringLiteral("Add"), m_addSheet);
    add->setObjectName(QStringLiteral("addMarkerFromSheet"));
    connect(add, &QPushButton::clicked, this,
            [this] { addFromSheet(m_addName->text(), MarkerKind(m_addKind->checkedId()), m_addNotes->toPlainText()); });
    sheetButtons->addWidget(cancel);
    sheetButtons->addStretch(1);
    sheetButtons->addWidget(add);
    sheet->addLayout(sheetButtons);
    sheet->addStretch(1);
    m_content->addWidget(m_addSheet);
}

void ORYNMarkerNotesPanel::buildActionBar(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* actions = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    const std::tuple<const char*, const char*, QColor, MarkerKind> adds[] = {
        {"Marker", "plus", ZODColor::textSecondary(), MarkerKind::standard},
        {"Chapter", "bookmark.fill", ZODColor::yellow(), MarkerKind::chapter},
        {"To-Do", "checkmark.circle", ZODColor::orange(), MarkerKind::todoIncomplete}};
    for (const auto& [title, symbol, color, kind] : adds) {
        auto* button = new QToolButton(actions);
        button->setObjectName(QStringLiteral("add-%1").arg(rawValue(kind)));
        button->setText(QString::fromUtf8(title));
        button->setIcon(QIcon(OrynSymbols::pixmap(QString::fromUtf8(symbol), 10, color, 2)));
        button->setIconSize(QSize(11, 11));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        Kit::styleLook(button,
                       {.normal = {.text = color,
                                   .fill = Kit::SheetColour::transparent(),
                                   .edge = Kit::SheetEdge::nothing(),
                                   .fontPx = 10}});
        button->ensurePolished();
        button->setMinimumWidth(button->sizeHint().width());
        connect(button, &QToolButton::clicked, this, [this, kind] { addMarkerAtPlayhead(kind); });
        row->addWidget(button);
    }
    QPushButton* more = Kit::plainButton(QStringLiteral("Add…"), 10, ZODColor::textSecondary(), actions);
    more->setObjectName(QStringLiteral("showAddMarkerSheet"));
    connect(more, &QPushButton::clicked, this, &ORYNMarkerNotesPanel::showAddSheet);
    row->addWidget(more);
    row->addStretch(1);
    m_exportChapters = Kit::plainButton(QStringLiteral("Export Chapters"), 10, ZODColor::accent(), actions);
    m_exportChapters->setObjectName(QStringLiteral("exportChapters"));
    m_exportChapters->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("arrow.up.doc"), 10, ZODColor::accent(), 2)));
    m_exportChapters->setIconSize(QSize(11, 11));
    m_exportChapters->ensurePolished();
    m_exportChapters->setMinimumWidth(m_exportChapters->sizeHint().width() + 4);
    connect(m_exportChapters, &QPushButton::clicked, this, &ORYNMarkerNotesPanel::showChapterExport);
    row->addWidget(m_exportChapters);
    column->addWidget(actions);
}

ORYNMarkerNotesPanel::~ORYNMarkerNotesPanel() = default;

QList<Marker> ORYNMarkerNotesPanel::filteredMarkers() const
{
    const auto timeline = m_store.currentTimeline();
    return timeline ? MarkerNotes::filtered(timeline->markers, m_filter, m_searchText) : QList<Marker>{};
}

void ORYNMarkerNotesPanel::setFilter(MarkerKindFilter filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    sync();
}

void ORYNMarkerNotesPanel::setSearchText(const QString& text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    sync();
}

void ORYNMarkerNotesPanel::addMarkerAtPlayhead(MarkerKind kind)
{
    MarkerNotes::addAtPlayhead(m_store, kind);
}

void ORYNMarkerNotesPanel::toggleEditing(const QString& id)
{
    m_editingID = m_editingID == id ? std::nullopt : std::optional<QString>(id);
    m_shown.clear(); // the expanded row loads its fields afresh
    sync();
}

void ORYNMarkerNotesPanel::saveEditing(const QString& name, const QString& note)
{
    if (m_editingID)
        MarkerNotes::saveEdit(m_store, *m_editingID, name, note);
}

void ORYNMarkerNotesPanel::jumpTo(const QString& id)
{
    for (const Marker& marker : filteredMarkers())
        if (marker.id == id)
            m_store.seek(marker.frame);
}

void ORYNMarkerNotesPanel::remove(const QString& id)
{
    MarkerNotes::remove(m_store, id);
}

void ORYNMarkerNotesPanel::showAddSheet()
{
    m_addName->setText(QStringLiteral("New Marker"));
    m_addNotes->clear();
    m_addKind->button(int(MarkerKind::standard))->setChecked(true);
    Q_EMIT m_addKind->idClicked(int(MarkerKind::standard));
    m_content->setCurrentWidget(m_addSheet);
    m_addName->setFocus();
}

void ORYNMarkerNotesPanel::addFromSheet(const QString& name, MarkerKind kind, const QString& note)
{
    if (m_store.currentTimeline()) {
        Marker marker = MarkerNotes::markerAt(kind, m_store.playheadFrame(), {});
        marker.name = name;
        marker.color = QStringLiteral("#d6c071");
        marker.note = note;
        m_store.addMarker(marker);
    }
    closeSheet();
}

void ORYNMarkerNotesPanel::showChapterExport()
{
    const auto timeline = m_store.currentTimeline();
    m_chapterSheet->setChapters(timeline ? MarkerNotes::chapters(timeline->markers) : QList<Marker>{},
                                timeline ? timeline->frameRate : 30);
    m_content->setCurrentWidget(m_chapterSheet);
}

void ORYNMarkerNotesPanel::closeSheet()
{
    m_content->setCurrentWidget(m_listPages);
}

void ORYNMarkerNotesPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNMarkerNotesPanel::sync()
{
    const auto timeline = m_store.currentTimeline();
    const QList<Marker> shown = filteredMarkers();
    m_count->setText(QString::number(shown.size()));
    const QList<MarkerKindFilter> filters = allCases<MarkerKindFilter>();
    for (qsizetype i = 0; i < m_filterButtons.size(); ++i) {
        const bool active = filters[i] == m_filter;
        QPushButton* button = m_filterButtons[i];
        Kit::styleLook(
            button,
            {.normal = {.fill = active ? Kit::SheetColour(ZODColor::bgLift()) : Kit::SheetColour::transparent(),
                        .edge = Kit::SheetEdge::nothing(),
                        .radius = 4}});
        if (auto* text = button->findChild<QLabel*>(QStringLiteral("filterText"))) {
            QFont f = text->font();
            f.setWeight(active ? QFont::DemiBold : QFont::Normal);
            text->setFont(f);
            Kit::setTextColour(text, active ? ZODColor::textPrimary() : ZODColor::textSecondary());
        }
    }
    m_exportChapters->setVisible(timeline && !MarkerNotes::chapters(timeline->markers).isEmpty());
    m_listPages->setCurrentIndex(shown.isEmpty() ? 0 : 1);
    if (m_editingID
        && (!timeline || std::none_of(timeline->markers.begin(), timeline->markers.end(), [&](const Marker& m) {
               return m.id == *m_editingID;
           })))
        m_editingID.reset();
    if (shown != m_shown || m_rows->count() - 1 != shown.size())
        rebuildRows(shown, timeline ? timeline->frameRate : 30);
}

void ORYNMarkerNotesPanel::rebuildRows(const QList<Marker>& shown, double fps)
{
    // An open edit area keeps what the user typed while the marker changes elsewhere.
    std::optional<std::pair<QString, QString>> typed;
    if (m_editName && m_editNotes && !m_shown.isEmpty())
        typed = std::pair{m_editName->text(), m_editNotes->toPlainText()};
    m_shown = shown;
    m_editName = nullptr;
    m_editNotes = nullptr;
    Kit::clear(m_rows, 1);
    QWidget* owner = m_rows->parentWidget();
    int at = 0;
    for (const Marker& marker : shown) {
        const QString id = marker.id;
        const bool editing = m_editingID == id;
        const QColor color = MarkerNotes::kindColor(marker.kind);
        auto* card = new QWidget(owner);
        card->setObjectName(QStringLiteral("markerRow"));
        card->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(card, ZODColor::bgPanel(), 8);
        QVBoxLayout* cardColumn = Kit::column(card, QMargins(10, 8, 8, 8), 8);
        QHBoxLayout* line = Kit::row(nullptr, {}, 8);
        line->addWidget(dot(color, 8, card));
        auto* text = new QWidget(card);
        QVBoxLayout* lines = Kit::column(text, {}, 2);
        lines->addWidget(Kit::label(ShownText::escaped(marker.name), 10, ORYNFontWeight::medium,
                                    ZODColor::textPrimary(), false, text));
        lines->addWidget(Kit::label(marker.timecodeString(std::isfinite(fps) ? fps : 30.0), 8, ORYNFontWeight::regular,
                                    ZODColor::textSecondary(), true, text));
        line->addWidget(text, 1);
        QLabel* badge =
            Kit::label(MarkerNotes::badgeText(marker.kind), 8, ORYNFontWeight::semibold, color, false, card);
        Kit::styleLabelBadge(badge, ZODColor::withOpacity(color, 0.15), 4, 2, 4);
        line->addWidget(badge);
        QToolButton* jump = symbolButton(QStringLiteral("arrow.forward.circle"), 11, ZODColor::textSecondary(),
                                         QStringLiteral("Go to marker"), card);
        connect(jump, &QToolButton::clicked, this, [this, id] { jumpTo(id); });
        line->addWidget(jump);
        QToolButton* edit = symbolButton(editing ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 10,
                                         ZODColor::textSecondary(), QStringLiteral("Edit name and note"), card);
        edit->setObjectName(QStringLiteral("editMarker"));
        connect(edit, &QToolButton::clicked, this, [this, id] { toggleEditing(id); });
        line->addWidget(edit);
        QToolButton* trash = symbolButton(QStringLiteral("trash"), 10, ZODColor::withOpacity(ZODColor::red(), 0.7),
                                          QStringLiteral("Delete marker"), card);
        connect(trash, &QToolButton::clicked, this, [this, id] { remove(id); });
        line->addWidget(trash);
        cardColumn->addLayout(line);
        if (editing) {
            m_editName = new QLineEdit(typed ? typed->first : marker.name, card);
            m_editName->setObjectName(QStringLiteral("markerNameField"));
            m_editName->setPlaceholderText(QStringLiteral("Marker name"));
            cardColumn->addWidget(m_editName);
            m_editNotes = notesEditor(60, card);
            m_editNotes->setObjectName(QStringLiteral("markerNotesField"));
            m_editNotes->setPlainText(typed ? typed->second : marker.note.value_or(QString()));
            cardColumn->addWidget(m_editNotes);
            connect(m_editName, &QLineEdit::returnPressed, this,
                    [this] { saveEditing(m_editName->text(), m_editNotes->toPlainText()); });
            QHBoxLayout* saveRow = Kit::row(nullptr, {}, 0);
            saveRow->addStretch(1);
            QPushButton* save = Kit::prominentButton(QStringLiteral("Save"), card, Kit::ButtonSize::mini);
            save->setObjectName(QStringLiteral("saveMarker"));
            connect(save, &QPushButton::clicked, this,
                    [this] { saveEditing(m_editName->text(), m_editNotes->toPlainText()); });
            saveRow->addWidget(save);
            cardColumn->addLayout(saveRow);
        }
        m_rows->insertWidget(at++, card);
    }
}

} // namespace oryn
