#include "Views/Panels/Audio/MusicLibrary/ORYNMusicLibraryPanel.h"

#include "Core/Store/Audio/MusicLibraryStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/Library/AudioLibraryBar.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// The playing track's bars.
class WaveformBars final : public QWidget {
public:
    WaveformBars(QList<float> samples, QWidget* parent)
        : QWidget(parent)
        , m_samples(std::move(samples))
    {
        setFixedHeight(16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(clip, ZODColor::bgLift());
        p.setClipPath(clip);
        const double w = double(width()) / std::max<qsizetype>(m_samples.size(), 1);
        for (qsizetype i = 0; i < m_samples.size(); ++i) {
            const double h = height() * std::clamp(double(m_samples[i]), 0.0, 1.0);
            p.fillRect(QRectF(i * w + 0.5, (height() - h) / 2, std::max(w - 1, 1.0), h),
                       ZODColor::withOpacity(ZODColor::accent(), 0.7));
        }
    }

private:
    QList<float> m_samples;
};

QLabel* filterCaption(const char* text, int width, QWidget* filters)
{
    QLabel* l =
        Kit::label(QString::fromUtf8(text), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, filters);
    if (width > 0)
        l->setFixedWidth(width);
    return l;
}

} // namespace

ORYNMusicLibraryPanel::ORYNMusicLibraryPanel(MusicLibraryStore* store,
                                             std::function<void(const MusicTrack&)> onInsertTrack, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onInsert(std::move(onInsertTrack))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
    , m_more(new QTimer(this))
{
    m_more->setSingleShot(true);
    m_more->setInterval(0);
    connect(m_more, &QTimer::timeout, this, [this] { buildMoreRows(kRowsPerTurn); });
    m_store->setParent(this);
    setObjectName(QStringLiteral("musicLibraryPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 560));
    buildHeader(column);
    buildFilters(column);
    if (m_store->library()) {
        m_libraryBar = new AudioLibraryBar(*m_store->library(), this);
        column->addWidget(m_libraryBar);
        column->addWidget(Kit::divider(this));
    }

    m_problem = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->setContentsMargins(12, 4, 12, 4);
    column->addWidget(m_problem);

    auto* listContent = new QWidget(this);
    m_rows = Kit::column(listContent, {}, 1);
    m_rows->addStretch(1);
    column->addWidget(Kit::scrollArea(listContent, this), 1);

    m_sync->observe(m_store, &MusicLibraryStore::changed);
    sync();
}

/// The title, "favourites only" and the search field.
void ORYNMusicLibraryPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("music.note.list"), 11, ZODColor::accent(), header));
    row->addWidget(Kit::label(QStringLiteral("Music & SFX"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, header));
    row->addStretch(1);
    m_favorites = Kit::symbolButton(QStringLiteral("heart"), 10, ZODColor::textSecondary(), header);
    m_favorites->setObjectName(QStringLiteral("favoritesOnly"));
    m_favorites->setToolTip(QStringLiteral("Show favourites only"));
    connect(m_favorites, &QPushButton::clicked, this, [this] { m_store->setFavoritesOnly(!m_store->favoritesOnly()); });
    row->addWidget(m_favorites);
    m_search = new QLineEdit(header);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Search\u2026"));
    m_search->setFixedWidth(100);
    m_search->setMaxLength(200);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { m_store->setSearchText(text); });
    row->addWidget(m_search);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

void ORYNMusicLibraryPanel::buildFilters(QVBoxLayout* column)
{
    auto* filters = new QWidget(this);
    Kit::fill(filters, ZODColor::bgPanel());
    QVBoxLayout* filterColumn = Kit::column(filters, QMargins(12, 8, 12, 8), 4);
    filterColumn->addLayout(buildGenreAndMood(filters));
    filterColumn->addLayout(buildTempoRange(filters));
    column->addWidget(filters);
    column->addWidget(Kit::divider(this));
}

QHBoxLayout* ORYNMusicLibraryPanel::buildGenreAndMood(QWidget* filters)
{
    QHBoxLayout* first = Kit::row(nullptr, {}, 8);
    first->addWidget(filterCaption("Genre", 36, filters));
    QStringList genres, moods;
    for (const auto& c : EnumTraits<MusicLibraryGenre>::cases)
        genres.append(rawValue(c.value));
    for (const auto& c : EnumTraits<MusicMood>::cases)
        moods.append(rawValue(c.value));
    m_genre = new BoundMenuPicker(
        {[this] { return int(m_store->genre()); }, [this](const int& i) { m_store->setGenre(MusicLibraryGenre(i)); }},
        genres, filters);
    m_genre->setObjectName(QStringLiteral("genrePicker"));
    first->addWidget(m_genre, 1);
    first->addWidget(filterCaption("Mood", 28, filters));
    m_mood = new BoundMenuPicker(
        {[this] { return int(m_store->mood()); }, [this](const int& i) { m_store->setMood(MusicMood(i)); }}, moods,
        filters);
    m_mood->setObjectName(QStringLiteral("moodPicker"));
    first->addWidget(m_mood, 1);
    return first;
}

/// The tempo range, low and high, and how many tracks fall in it.
QHBoxLayout* ORYNMusicLibraryPanel::buildTempoRange(QWidget* filters)
{
    QHBoxLayout* second = Kit::row(nullptr, {}, 8);
    second->addWidget(filterCaption("BPM", 0, filters));
    m_bpmMinText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, filters);
    second->addWidget(m_bpmMinText);
    m_bpmMin =
        new BoundSlider({[this] { return m_store->bpmMin(); }, [this](const double& v) { m_store->setBpmMin(v); }},
                        40.0, 220.0, filters);
    m_bpmMin->setObjectName(QStringLiteral("bpmMin"));
    m_bpmMin->setFixedWidth(60);
    m_bpmMin->setStyleSheet(Kit::accentSliderStyleSheet());
    second->addWidget(m_bpmMin);
    second->addWidget(filterCaption("\u2013", 0, filters));
    m_bpmMax =
        new BoundSlider({[this] { return m_store->bpmMax(); }, [this](const double& v) { m_store->setBpmMax(v); }},
                        40.0, 220.0, filters);
    m_bpmMax->setObjectName(QStringLiteral("bpmMax"));
    m_bpmMax->setFixedWidth(60);
    m_bpmMax->setStyleSheet(Kit::accentSliderStyleSheet());
    second->addWidget(m_bpmMax);
    m_bpmMaxText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, filters);
    second->addWidget(m_bpmMaxText);
    second->addStretch(1);
    m_count = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, filters);
    m_count->setObjectName(QStringLiteral("trackCount"));
    second->addWidget(m_count);
    return second;
}

ORYNMusicLibraryPanel::~ORYNMusicLibraryPanel() = default;

void ORYNMusicLibraryPanel::syncNow()
{
    m_sync->flush();
    sync();
    m_more->stop();
    buildMoreRows(m_rowTracks.size());
}

void ORYNMusicLibraryPanel::sync()
{
    {
        const QSignalBlocker block(m_search);
        if (m_search->text() != m_store->searchText())
            m_search->setText(m_store->searchText());
    }
    const bool favorites = m_store->favoritesOnly();
    m_favorites->setIcon(QIcon(OrynSymbols::pixmap(favorites ? QStringLiteral("heart.fill") : QStringLiteral("heart"),
                                                   10, favorites ? Kit::systemRed() : ZODColor::textSecondary(), 2.0)));
    m_genre->sync();
    m_mood->sync();
    m_bpmMin->sync();
    m_bpmMax->sync();
    m_bpmMinText->setText(QString::number(qint64(m_store->bpmMin())));
    m_bpmMaxText->setText(QString::number(qint64(m_store->bpmMax())));
    m_count->setText(CountText::of(m_store->filteredTracks().size(), u"track"));
    m_problem->setText(m_store->problem());
    m_problem->setVisible(!m_store->problem().isEmpty());
    rebuildRows();
}

void ORYNMusicLibraryPanel::rebuildRows()
{
    const QList<MusicTrack> tracks = m_store->filteredTracks();
    QString shown = m_store->nowPlayingID().value_or(QString());
    for (const MusicTrack& t : tracks)
        shown += t.id + (t.isFavorite ? u'*' : u'-');
    if (shown == m_shownRows)
        return;
    m_shownRows = shown;
    Kit::clear(m_rows, 1);
    m_rowTracks = tracks;
    m_built = 0;
    m_more->stop();
    if (tracks.isEmpty()) {
        QWidget* owner = m_rows->parentWidget();
        auto* empty = new QWidget(owner);
        QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(0, 32, 0, 32), 8);
        emptyColumn->addWidget(new SymbolView(QStringLiteral("music.note"), 28,
                                              ZODColor::withOpacity(ZODColor::textSecondary(), 0.3), empty),
                               0, Qt::AlignHCenter);
        emptyColumn->addWidget(Kit::label(QStringLiteral("No tracks match filters"), 10, ORYNFontWeight::regular,
                                          ZODColor::textSecondary(), false, empty),
                               0, Qt::AlignHCenter);
        m_rows->insertWidget(0, empty);
        return;
    }
    buildMoreRows(kRowsPerTurn);
}

void ORYNMusicLibraryPanel::buildMoreRows(qsizetype count)
{
    QWidget* owner = m_rows->parentWidget();
    const qsizetype end = std::min(m_rowTracks.size(), m_built + count);
    for (; m_built < end; ++m_built) {
        const MusicTrack& t = m_rowTracks[m_built];
        const qsizetype index = m_built;
        const bool playing = m_store->nowPlayingID() == t.id;
        auto* rowWidget = new QWidget(owner);
        rowWidget->setObjectName(QStringLiteral("trackRow"));
        rowWidget->setAttribute(Qt::WA_StyledBackground, true);
        Kit::styleOwnLook(
            rowWidget,
            {.normal = {.fill = playing ? Kit::SheetColour(ZODColor::withOpacity(ZODColor::accent(), 0.08))
                                        : Kit::SheetColour::transparent()}});
        QHBoxLayout* line = Kit::row(rowWidget, QMargins(12, 8, 12, 8), 8);
        const QString id = t.id;
        QPushButton* play = Kit::symbolButton(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 16,
                                              playing ? ZODColor::accent() : ZODColor::textSecondary(), rowWidget);
        play->setObjectName(QStringLiteral("play%1").arg(index));
        connect(play, &QPushButton::clicked, this, [this, id] { m_store->preview(id); });
        line->addWidget(play);
        auto* texts = new QWidget(rowWidget);
        QVBoxLayout* textColumn = Kit::column(texts, {}, 4);
        QHBoxLayout* titleRow = Kit::row(nullptr, {}, 4);
        QLabel* title = Kit::label(t.title, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, texts);
        title->setTextFormat(Qt::PlainText);
        titleRow->addWidget(title);
        if (t.isLoop) {
            QLabel* loop =
                Kit::label(QStringLiteral("LOOP"), 7, ORYNFontWeight::bold, ZODColor::accent(), false, texts);
            loop->setContentsMargins(4, 0, 4, 0);
            Kit::styleRoundedBackground(loop, ZODColor::withOpacity(ZODColor::accent(), 0.15), 4, ZODColor::accent());
            titleRow->addWidget(loop);
        }
        titleRow->addStretch(1);
        textColumn->addLayout(titleRow);
        QString meta = t.bpm > 0
            ? QString::number(t.bpm) + QStringLiteral(" BPM   ") + t.musicalKey + QStringLiteral("   ")
            : QString();
        // A file of the user's library reads as its own genre (or artist).
        meta += MusicLibraryStore::isLibraryTrack(t)
            ? (t.tags.isEmpty() ? QStringLiteral("Your library") : t.tags.first())
            : rawValue(t.genre);
        textColumn->addWidget(Kit::label(meta, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, texts));
        if (playing)
            textColumn->addWidget(new WaveformBars(t.waveformSamples, texts));
        line->addWidget(texts, 1);
        auto* right = new QWidget(rowWidget);
        QVBoxLayout* rightColumn = Kit::column(right, {}, 4);
        rightColumn->addWidget(Kit::label(MusicLibraryStore::formattedDuration(t), 9, ORYNFontWeight::regular,
                                          ZODColor::textSecondary(), true, right),
                               0, Qt::AlignRight);
        rightColumn->addWidget(
            Kit::label(rawValue(t.mood), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, right), 0,
            Qt::AlignRight);
        line->addWidget(right);
        QPushButton* favorite =
            Kit::symbolButton(t.isFavorite ? QStringLiteral("heart.fill") : QStringLiteral("heart"), 10,
                              t.isFavorite ? Kit::systemRed() : ZODColor::textSecondary(), rowWidget);
        favorite->setObjectName(QStringLiteral("favorite%1").arg(index));
        connect(favorite, &QPushButton::clicked, this, [this, id] { m_store->toggleFavorite(id); });
        line->addWidget(favorite);
        QPushButton* insert = Kit::symbolButton(QStringLiteral("plus.circle.fill"), 14, ZODColor::accent(), rowWidget);
        insert->setObjectName(QStringLiteral("insert%1").arg(index));
        insert->setToolTip(QStringLiteral("Insert at the playhead"));
        connect(insert, &QPushButton::clicked, this, [this, id] {
            m_store->prepareInsert(id, [this](const MusicTrack& ready) {
                if (m_onInsert)
                    m_onInsert(ready);
            });
        });
        line->addWidget(insert);
        m_rows->insertWidget(m_rows->count() - 1, rowWidget);
        QWidget* divider = Kit::divider(ZODColor::withOpacity(ZODColor::border(), 0.5), owner);
        m_rows->insertWidget(m_rows->count() - 1, divider);
        // Rows added to a panel on show appear at once, not a turn later.
        rowWidget->show();
        divider->show();
    }
    if (m_built < m_rowTracks.size())
        m_more->start();
}

} // namespace oryn
