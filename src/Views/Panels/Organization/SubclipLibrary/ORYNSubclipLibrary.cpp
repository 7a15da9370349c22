/*
 * Shows a library of kept subclips as a filtered, sorted list and turns clicks into calls on the
 * library store. Control runs in a circle: a widget changes the store, the store emits changed,
 * the coalescer calls sync(), and sync() writes the store's state back into the widgets and
 * rebuilds the rows. The widgets therefore hold no filter state of their own. Inserting goes out
 * through a callback supplied by the owner, and its result decides whether the entry's use count
 * goes up. The editor store is read only when a new entry is made from the selected clip.
 */
#include "Views/Panels/Organization/SubclipLibrary/ORYNSubclipLibrary.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Subclips/SubclipLibraryStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>

namespace oryn {

// Builds the panel from top to bottom: header with search and add button, bin chips, sort and star
// bar, then the scrolling list. sync() uses nearly all of these widgets, so its first direct call
// must stay at the end, after they exist.
ORYNSubclipLibrary::ORYNSubclipLibrary(EditorStore& store, std::unique_ptr<SubclipLibraryStore> library,
                                       Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_library(std::move(library))
    , m_callbacks(std::move(callbacks))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("subclipLibraryPanel"));
    auto* column = PanelKit::panelColumn(this, QSize(420, 540));
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("film.stack"), ZODColor::accent(),
                                       QStringLiteral("Subclip Library"), &headerRow));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("subclipLibrarySearch"));
    m_search->setPlaceholderText(QStringLiteral("Search…"));
    m_search->setFixedWidth(90);
    // textEdited fires for typing but not for setText(), so the text that sync() writes does not
    // come back here as a new search.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_library->setSearchText(text); });
    headerRow->addWidget(m_search);
    QAbstractButton* plus = EditorChrome::symbolButton(
        QStringLiteral("plus"), 11, ZODColor::accent(), QStringLiteral("Keep the selected clip's range"),
        [this] {
            // Both are local copies, so the clip pointer passed on is good only during the call.
            // With nothing selected the store gets a null pointer, and with no timeline the rate
            // is taken as 30 frames per second.
            const std::optional<Timeline> timeline = m_store.currentTimeline();
            const std::optional<Clip> selected = m_store.selectedClip();
            m_library->addFromClip(selected ? &*selected : nullptr, timeline ? timeline->frameRate : 30.0);
        },
        this);
    plus->setObjectName(QStringLiteral("subclipLibraryAdd"));
    headerRow->addWidget(plus);
    column->addWidget(PanelKit::divider(this));

    // The bin chips scroll sideways when they do not fit.
    auto* chips = new QWidget();
    auto* chipRow = PanelKit::row(chips, QMargins(12, 6, 12, 6), 6);
    // Chip 0 is "All" and chip i stands for bin i - 1. sync() uses the same offset, so anything
    // put in front of the bins has to change both places.
    QStringList chipNames{QStringLiteral("All")};
    chipNames << SubclipLibraryStore::bins();
    for (int i = 0; i < chipNames.size(); ++i) {
        QPushButton* chip =
            PanelKit::chipButton(chipNames[i], ORYNType::systemFont(9, ORYNFontWeight::medium), 8, 3, chips);
        chip->setObjectName(QStringLiteral("subclipLibraryChip"));
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(chip, &QPushButton::clicked, this, [this, i, chipNames] {
            // "All" is stored as no bin at all, not as a bin with that name. Chip 3, for example,
            // selects chipNames[3], which is entry 2 of bins().
            m_library->setSelectedBin(i == 0 ? std::nullopt : std::optional<QString>(chipNames[i]));
        });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch(1);
    PanelKit::fill(chips, ZODColor::bgPanel());
    auto* chipScroll = PanelKit::chipStrip(chips, this);
    column->addWidget(chipScroll);
    column->addWidget(PanelKit::divider(this));

    QHBoxLayout* sortRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(12, 6, 12, 6), 6, &sortRow));
    sortRow->addWidget(
        PanelKit::label(QStringLiteral("Sort:"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    QStringList modes;
    // The picker's rows follow the order of the enum's cases, which lets the handler below turn a
    // row index straight into a sort mode.
    for (const auto& c : EnumTraits<SubclipLibrarySortMode>::cases)
        modes << QString::fromLatin1(c.raw.data(), qsizetype(c.raw.size()));
    m_sort = PanelKit::picker(modes, 9, this);
    m_sort->setObjectName(QStringLiteral("subclipLibrarySort"));
    // activated reports only a choice made by the user, unlike currentIndexChanged, which also
    // fires when code sets the index.
    connect(m_sort, &QComboBox::activated, this, [this](int index) {
        m_library->setSortMode(EnumTraits<SubclipLibrarySortMode>::cases[size_t(std::clamp(index, 0, 4))].value);
    });
    sortRow->addWidget(m_sort);
    sortRow->addStretch(1);
    sortRow->addWidget(PanelKit::label(QStringLiteral("Min Stars:"), 9, ORYNFontWeight::regular,
                                       ZODColor::textSecondary(), false, this));
    QAbstractButton* fewer = EditorChrome::symbolButton(
        QStringLiteral("minus"), 9, ZODColor::textSecondary(), QString(),
        [this] { m_library->setMinRating(m_library->minRating() - 1); }, this);
    fewer->setObjectName(QStringLiteral("subclipLibraryStarsDown"));
    sortRow->addWidget(fewer);
    m_minStars = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, this);
    m_minStars->setObjectName(QStringLiteral("subclipLibraryMinStars"));
    sortRow->addWidget(m_minStars);
    QAbstractButton* more = EditorChrome::symbolButton(
        QStringLiteral("plus"), 9, ZODColor::textSecondary(), QString(),
        [this] { m_library->setMinRating(m_library->minRating() + 1); }, this);
    more->setObjectName(QStringLiteral("subclipLibraryStarsUp"));
    sortRow->addWidget(more);
    column->addWidget(PanelKit::divider(this));

    auto* list = new QWidget();
    m_rows = PanelKit::column(list, QMargins(8, 8, 8, 8), 4);
    // This stretch stays the last item and takes the spare height, so a short list sits at the
    // top. sync() inserts the rows in front of it.
    m_rows->addStretch(1);
    column->addWidget(PanelKit::scrollArea(list, this), 1);

    // Store changes go through the coalescer instead of straight to sync(), because each sync
    // rebuilds all the rows. A caller that needs the widgets up to date at once uses syncNow().
    m_sync->observe(m_library.get(), &SubclipLibraryStore::changed);
    sync();
}

// Defined here because the header only forward declares SubclipLibraryStore, and the unique_ptr
// needs the complete type to delete it.
ORYNSubclipLibrary::~ORYNSubclipLibrary() = default;

void ORYNSubclipLibrary::syncNow()
{
    m_sync->flush();
}

// Hands the entry to the owner's callback and counts a use only if that returns true. Without a
// callback nothing happens and nothing is counted.
void ORYNSubclipLibrary::insert(const SubclipEntry& entry)
{
    if (!m_callbacks.onInsertSubclip)
        return;
    // The id is copied first because the entry belongs to the Insert button's handler, and the
    // callback may lead to that row being removed.
    const QString id = entry.id;
    // The callback runs outside code that may close this panel. The pointer turns null in that
    // case, and because it is tested after the call, the library member is not touched on a
    // deleted panel.
    const QPointer<ORYNSubclipLibrary> alive(this);
    if (m_callbacks.onInsertSubclip(entry) && alive)
        m_library->incrementUsage(id);
}

// Builds one row for an entry: thumbnail box, texts with stars, heart, Insert and delete. The
// handlers capture the id or the whole entry by value, since the reference comes from a list that
// lives only as long as the loop in sync(). A row is not updated in place; a change to its entry
// shows when the next sync replaces it.
QWidget* ORYNSubclipLibrary::makeRow(const SubclipEntry& e, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("subclipLibraryRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnRoundedBackground(row, ZODColor::bgPanel(), 4);
    auto* line = PanelKit::row(row, QMargins(6, 5, 8, 5), 8);
    auto* thumb = new QWidget(row);
    thumb->setFixedSize(36, 22);
    thumb->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleRoundedBackground(thumb, ZODColor::bgLift(), 4);
    line->addWidget(thumb);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    // The name is escaped because it is user text going into a label, where markup could otherwise
    // be rendered.
    QLabel* name =
        PanelKit::label(ShownText::escaped(e.name), 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, row);
    name->setObjectName(QStringLiteral("subclipLibraryRowName"));
    // A minimum width of 1 lets the layout squeeze a long name instead of forcing the row wider
    // than the list. The source name below gets the same treatment.
    name->setMinimumWidth(1);
    texts->addWidget(name);
    auto* details = new QHBoxLayout();
    details->setSpacing(4);
    QLabel* source = PanelKit::label(ShownText::escaped(e.sourceClipName), 8, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, row);
    source->setMinimumWidth(1);
    details->addWidget(source);
    details->addWidget(
        PanelKit::label(QStringLiteral("·"), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row));
    QLabel* length = PanelKit::label(e.durationLabel(), 8, ORYNFontWeight::regular, ZODColor::accent(), true, row);
    length->setObjectName(QStringLiteral("subclipLibraryRowLength"));
    details->addWidget(length);
    // An entry that has not been used yet shows no counter rather than a zero.
    if (e.useCount >= 1) {
        QLabel* used = PanelKit::label(QStringLiteral("· used %1×").arg(e.useCount), 7, ORYNFontWeight::regular,
                                       ZODColor::textSecondary(), false, row);
        used->setObjectName(QStringLiteral("subclipLibraryRowUsed"));
        details->addWidget(used);
    }
    details->addStretch(1);
    texts->addLayout(details);
    auto* stars = new QHBoxLayout();
    stars->setSpacing(1);
    for (int n = 1; n <= 5; ++n) {
        // Star n is lit up to the rating: a rating of 3 lights stars 1 to 3 and leaves 4 and 5 as
        // outlines. Clicking star 4 then asks for a rating of 4.
        const bool lit = n <= e.rating;
        QAbstractButton* star = EditorChrome::symbolButton(
            lit ? QStringLiteral("star.fill") : QStringLiteral("star"), 7,
            lit ? ZODColor::yellow() : ZODColor::withOpacity(ZODColor::textSecondary(), 0.4), QString(),
            [this, id = e.id, n] { m_library->setRating(id, n); }, row);
        star->setObjectName(QStringLiteral("subclipLibraryStar%1").arg(n));
        stars->addWidget(star);
    }
    stars->addStretch(1);
    texts->addLayout(stars);
    line->addLayout(texts, 1);
    QAbstractButton* heart = EditorChrome::symbolButton(
        e.isFavorite ? QStringLiteral("heart.fill") : QStringLiteral("heart"), 9,
        e.isFavorite ? PanelKit::systemRed() : ZODColor::textSecondary(), QString(),
        [this, id = e.id] { m_library->toggleFavorite(id); }, row);
    heart->setObjectName(QStringLiteral("subclipLibraryRowHeart"));
    line->addWidget(heart);
    // Insert keeps a full copy of the entry as it was when the row was built, as the callback
    // needs more than the id.
    QAbstractButton* insertButton = EditorChrome::flatButton(
        QStringLiteral("Insert"), ORYNType::systemFont(9), ZODColor::accent(),
        ZODColor::withOpacity(ZODColor::accent(), 0.1), 4, 6, 2, [this, e] { insert(e); }, Qt::transparent, row);
    insertButton->setObjectName(QStringLiteral("subclipLibraryRowInsert"));
    line->addWidget(insertButton);
    QAbstractButton* trash = EditorChrome::symbolButton(
        QStringLiteral("trash"), 9, ZODColor::withOpacity(ZODColor::red(), 0.4), QString(),
        [this, id = e.id] {
            // The removal is queued so that it runs after the button's click handling has
            // returned, not in the middle of it. With the panel as context, the pending call is
            // dropped if the panel is destroyed first.
            QMetaObject::invokeMethod(
                this, [this, id] { m_library->remove(id); }, Qt::QueuedConnection);
        },
        row);
    trash->setObjectName(QStringLiteral("subclipLibraryRowDelete"));
    line->addWidget(trash);
    return row;
}

// Copies the store's state into the widgets and never the other way round. Signals are blocked
// where a widget is set, so the update is not taken for user input.
void ORYNSubclipLibrary::sync()
{
    // Setting the text moves the cursor to the end, so it is left alone when it already matches;
    // otherwise typing in the middle of a search would be disturbed.
    if (m_search->text() != m_library->searchText()) {
        const QSignalBlocker block(m_search);
        m_search->setText(m_library->searchText());
    }
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool selected =
            i == 0 ? !m_library->selectedBin() : m_library->selectedBin() == SubclipLibraryStore::bins().value(i - 1);
        PanelKit::setChipLook(m_chips[i], selected ? QColor(Qt::black) : ZODColor::textSecondary(),
                              selected ? ZODColor::accent() : ZODColor::bgPanel());
    }
    {
        const QSignalBlocker block(m_sort);
        // The mode's numeric value is used as the row index, so the enum's values must run from 0
        // in the same order as its cases.
        m_sort->setCurrentIndex(int(m_library->sortMode()));
    }
    m_minStars->setText(QString::number(m_library->minRating()));
    // The rows are rebuilt from scratch, in the order the store returns them. Counting up from 0
    // keeps that order and leaves the constructor's stretch below the last row.
    PanelKit::clear(m_rows, 1);
    int at = 0;
    for (const SubclipEntry& e : m_library->filteredSubclips())
        m_rows->insertWidget(at++, makeRow(e, m_rows->parentWidget()));
}

} // namespace oryn
