/*
 * Builds the sound library window and keeps it in step with its store. Clicks and typing don't
 * touch the widgets directly: they call the store, whose changed signal leads back to sync(),
 * which reads the whole state and updates the chips, search field, status and rows. The sound rows
 * are thrown away and built anew, but only when a text key made from the visible list differs from
 * the last one. Adding a sound goes through the store too, which calls back with the sound and its
 * file path for the owner's callback.
 */
#include "Views/Panels/Audio/SoundLibrary/ORYNSoundLibraryPanel.h"

#include "Core/Store/Audio/SoundLibraryStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/Library/AudioLibraryBar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

} // namespace

ORYNSoundLibraryPanel::ORYNSoundLibraryPanel(SoundLibraryStore* store, AddSound onAdd, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onAdd(std::move(onAdd))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    // The panel becomes the store's parent, so Qt deletes the store along with the panel.
    m_store->setParent(this);
    setObjectName(QStringLiteral("soundLibraryPanel"));
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 540));

    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("music.note.list"), 11, ZODColor::aiMag(), header));
    row->addWidget(Kit::label(QStringLiteral("Sound Library"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, header));
    row->addStretch(1);
    m_count = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, header);
    m_count->setObjectName(QStringLiteral("soundCount"));
    row->addWidget(m_count);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));

    auto* chips = new QWidget(this);
    Kit::fill(chips, ZODColor::bgPanel());
    QHBoxLayout* chipRow = Kit::row(chips, QMargins(12, 4, 12, 4), 4);
    QFont chipFont = Kit::label({}, 9, ORYNFontWeight::medium, ZODColor::textPrimary(), false, chips)->font();
    for (const auto& c : EnumTraits<SoundLibraryCategory>::cases) {
        QPushButton* chip = Kit::chipButton(rawValue(c.value), chipFont, 8, 4, chips);
        chip->setObjectName(QStringLiteral("chip") + rawValue(c.value));
        // The click handler needs its own copy of the value, because the loop variable is gone by
        // the time a chip is pressed.
        const SoundLibraryCategory category = c.value;
        connect(chip, &QPushButton::clicked, this, [this, category] { m_store->setSelectedCategory(category); });
        m_chips.append({int(c.value), chip});
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    auto* chipScroll = Kit::chipStrip(chips, this);
    column->addWidget(chipScroll);
    column->addWidget(Kit::divider(this));
    // The library is looked up once, here. A store must therefore have its library set before it
    // is handed to the panel, or the strip is left out and m_libraryBar stays null.
    if (m_store->library()) {
        m_libraryBar = new AudioLibraryBar(*m_store->library(), this);
        column->addWidget(m_libraryBar);
        column->addWidget(Kit::divider(this));
    }

    QHBoxLayout* searchRow = nullptr;
    QWidget* searchBar = Kit::bar(this, QMargins(12, 4, 12, 4), 4, &searchRow);
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 9, ZODColor::textSecondary(), searchBar));
    m_search = new QLineEdit(searchBar);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Search sounds, tags\u2026"));
    m_search->setMaxLength(200);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { m_store->setSearchQuery(text); });
    searchRow->addWidget(m_search, 1);
    column->addWidget(searchBar);
    column->addWidget(Kit::divider(this));

    auto* listContent = new QWidget(this);
    m_rows = Kit::column(listContent, QMargins(12, 4, 12, 4), 2);
    // This stretch stays the last item of the layout and pushes the rows to the top. rebuildRows()
    // counts on it when it inserts.
    m_rows->addStretch(1);
    column->addWidget(Kit::scrollArea(listContent, this), 1);

    QHBoxLayout* statusRow = nullptr;
    QWidget* statusBar = Kit::bar(this, QMargins(8, 8, 8, 8), 0, &statusRow);
    m_status = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::green(), false, statusBar);
    m_status->setObjectName(QStringLiteral("status"));
    // Plain text keeps Qt from reading markup into a status that happens to contain angle
    // brackets.
    m_status->setTextFormat(Qt::PlainText);
    statusRow->addWidget(m_status, 1);
    column->addWidget(statusBar);

    // Observing starts after the widgets exist, since sync() uses the labels, the search field and
    // the row layout without null checks. The direct call then fills the panel for the first time.
    m_sync->observe(m_store, &SoundLibraryStore::changed);
    sync();
}

ORYNSoundLibraryPanel::~ORYNSoundLibraryPanel() = default;

void ORYNSoundLibraryPanel::syncNow()
{
    // The flush deals with an update already waiting, and sync() follows in either case, so the
    // panel is current on return even if nothing was pending.
    m_sync->flush();
    sync();
}

void ORYNSoundLibraryPanel::sync()
{
    m_count->setText(QString::number(m_store->filtered().size()) + QStringLiteral(" sounds"));
    for (const auto& [index, chip] : m_chips) {
        // Chips are matched by the integer value of their category, as stored when they were made,
        // so one chip at most is lit per category value.
        const bool on = index == int(m_store->selectedCategory());
        Kit::setChipLook(chip, on ? QColor(Qt::white) : ZODColor::textSecondary(),
                         on ? ZODColor::aiMag() : ZODColor::bgLift());
    }
    {
        // The blocker stops setText() from sending the query back to the store. The comparison
        // matters as well: setting the text while the user types would move the cursor to the end
        // of the field.
        const QSignalBlocker block(m_search);
        if (m_search->text() != m_store->searchQuery())
            m_search->setText(m_store->searchQuery());
    }
    m_status->setText(m_store->status());
    rebuildRows();
    // This must come after rebuildRows(), which may replace both widgets or leave them null when
    // no visible sound is playing. The fill takes its share of the track's width: a 300 pixel
    // track at progress 0.25 gives 75 pixels.
    if (m_progressFill && m_progressTrack)
        m_progressFill->setFixedWidth(int(m_progressTrack->width() * m_store->playheadProgress()));
}

void ORYNSoundLibraryPanel::rebuildRows()
{
    // The key starts with the playing id, then has each visible id with a star for a favourite or
    // a dash otherwise. With b playing, a as a favourite and b not, it reads "ba*b-". A new order,
    // filter, favourite or playing sound changes it; playback progress does not, so a progress
    // update leaves the buttons in place.
    const QList<SoundAsset> sounds = m_store->filtered();
    QString shown = m_store->isPlaying().value_or(QString());
    for (const SoundAsset& s : sounds)
        shown += s.id + (s.isFavorite ? u'*' : u'-');
    // An empty list with nothing playing gives an empty key, equal to the initial m_shownRows, so
    // the first call then returns with just the stretch in the layout.
    if (shown == m_shownRows)
        return;
    m_shownRows = shown;
    // Both widgets live inside a row that is about to be cleared, so the pointers are dropped
    // first. They are set again below if the playing sound is among the visible ones.
    m_progressFill = nullptr;
    m_progressTrack = nullptr;
    Kit::clear(m_rows, 1);
    QWidget* owner = m_rows->parentWidget();
    int index = 0;
    for (const SoundAsset& s : sounds) {
        // With nothing playing the optional is empty and compares unequal to any id, so no row is
        // marked.
        const bool playing = m_store->isPlaying() == s.id;
        auto* rowWidget = new QWidget(owner);
        QVBoxLayout* stack = Kit::column(rowWidget, QMargins(0, 4, 0, 4), 4);
        QHBoxLayout* line = Kit::row(nullptr, {}, 8);
        // The handlers below capture this copy of the id, not the asset, because the list is local
        // to this function and the buttons outlive it.
        const QString id = s.id;
        QPushButton* play = Kit::symbolButton(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 10,
                                              playing ? ZODColor::accent() : ZODColor::textSecondary(), rowWidget);
        play->setObjectName(QStringLiteral("play%1").arg(index));
        connect(play, &QPushButton::clicked, this, [this, id] { m_store->togglePlay(id); });
        line->addWidget(play);
        auto* texts = new QWidget(rowWidget);
        QVBoxLayout* textColumn = Kit::column(texts, {}, 1);
        QLabel* name = Kit::label(s.name, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, texts);
        name->setTextFormat(Qt::PlainText);
        textColumn->addWidget(name);
        QHBoxLayout* meta = Kit::row(nullptr, {}, 4);
        meta->addWidget(Kit::label(s.duration, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, texts));
        if (s.bpm)
            meta->addWidget(Kit::label(QString::number(*s.bpm) + QStringLiteral(" BPM"), 7, ORYNFontWeight::regular,
                                       ZODColor::textSecondary(), false, texts));
        if (s.key)
            meta->addWidget(Kit::label(*s.key, 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, texts));
        meta->addStretch(1);
        textColumn->addLayout(meta);
        line->addWidget(texts, 1);
        QPushButton* favorite =
            Kit::symbolButton(s.isFavorite ? QStringLiteral("heart.fill") : QStringLiteral("heart"), 9,
                              s.isFavorite ? Kit::systemRed() : ZODColor::textSecondary(), rowWidget);
        favorite->setObjectName(QStringLiteral("favorite%1").arg(index));
        connect(favorite, &QPushButton::clicked, this, [this, id] { m_store->toggleFavorite(id); });
        line->addWidget(favorite);
        QPushButton* add = Kit::symbolButton(QStringLiteral("plus.circle"), 9, ZODColor::accent(), rowWidget);
        add->setObjectName(QStringLiteral("add%1").arg(index));
        add->setToolTip(QStringLiteral("Add to timeline"));
        connect(add, &QPushButton::clicked, this, [this, id] {
            // The store supplies the file path through this callback, and m_onAdd is tested when
            // it runs, so a panel made without an add callback ignores the result.
            m_store->addToTimeline(id, [this](const SoundAsset& sound, const QString& path) {
                if (m_onAdd)
                    m_onAdd(sound, path);
            });
        });
        line->addWidget(add);
        stack->addLayout(line);
        if (playing) {
            m_progressTrack = new QWidget(rowWidget);
            m_progressTrack->setFixedHeight(2);
            m_progressTrack->setAttribute(Qt::WA_StyledBackground, true);
            Kit::styleRoundedBackground(m_progressTrack, ZODColor::bgLift(), 1);
            // The fill is a child of the track but in no layout, so it stays at the track's left
            // edge and its fixed width alone shows the progress. It starts at zero until sync()
            // sizes it.
            m_progressFill = new QWidget(m_progressTrack);
            m_progressFill->setObjectName(QStringLiteral("previewProgress"));
            m_progressFill->setFixedHeight(2);
            m_progressFill->setFixedWidth(0);
            m_progressFill->setAttribute(Qt::WA_StyledBackground, true);
            Kit::styleRoundedBackground(m_progressFill, ZODColor::accent(), 1);
            stack->addWidget(m_progressTrack);
        }
        // Inserting at count minus one puts the row just before the trailing stretch, which keeps
        // the rows in the order of the filtered list.
        m_rows->insertWidget(m_rows->count() - 1, rowWidget);
        ++index;
    }
}

} // namespace oryn
