#include "Views/Panels/Audio/SoundDesign/ORYNSoundDesignPanel.h"

#include "Core/Store/Audio/SoundDesignStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using Category = SoundDesignItem::SoundCategory;

namespace {

struct CategoryLook {
    QColor color;
    const char* symbol;
};

CategoryLook lookOf(Category c)
{
    switch (c) {
    case Category::foley: return {Kit::systemOrange(), "person"};
    case Category::impact: return {Kit::systemRed(), "bolt.fill"};
    case Category::ambient: return {Kit::systemTeal(), "wind"};
    case Category::transition: return {Kit::systemPurple(), "arrow.right"};
    case Category::ui: return {Kit::systemBlue(), "iphone"};
    case Category::nature: return {Kit::systemGreen(), "leaf"};
    case Category::mechanical: return {Kit::grey(0.6), "gearshape.fill"};
    case Category::vocal: return {Kit::systemYellow(), "mic.fill"};
    }
    return {Kit::grey(0.6), "waveform"};
}

} // namespace

ORYNSoundDesignPanel::ORYNSoundDesignPanel(SoundDesignStore* store, InsertSound onInsertSound, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onInsert(std::move(onInsertSound))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
    , m_more(new QTimer(this))
{
    m_more->setSingleShot(true);
    m_more->setInterval(0);
    connect(m_more, &QTimer::timeout, this, [this] { buildMoreRows(kRowsPerTurn); });
    m_store->setParent(this);
    setObjectName(QStringLiteral("soundDesignPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 520));
    buildHeader(column);
    buildCategoryChips(column);
    buildModifiers(column);

    m_problem = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    m_problem->setContentsMargins(12, 4, 12, 4);
    column->addWidget(m_problem);
    m_progress = Kit::progressLine(396, this);
    m_progress->setObjectName(QStringLiteral("previewProgress"));
    column->addWidget(m_progress, 0, Qt::AlignHCenter);

    auto* listContent = new QWidget(this);
    m_rows = Kit::column(listContent, QMargins(12, 8, 12, 8), 6);
    m_rows->addStretch(1);
    column->addWidget(Kit::scrollArea(listContent, this), 1);

    m_sync->observe(m_store, &SoundDesignStore::changed);
    sync();
}

void ORYNSoundDesignPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("waveform.badge.plus"), 11, ZODColor::accent(), header));
    row->addWidget(Kit::label(QStringLiteral("Sound Design"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, header));
    row->addStretch(1);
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

void ORYNSoundDesignPanel::buildCategoryChips(QVBoxLayout* column)
{
    auto* chips = new QWidget(this);
    Kit::fill(chips, ZODColor::bgPanel());
    QHBoxLayout* chipRow = Kit::row(chips, QMargins(12, 8, 12, 8), 8);
    QFont chipFont = Kit::label({}, 9, ORYNFontWeight::medium, ZODColor::textPrimary(), false, chips)->font();
    for (int index = -1; index < int(EnumTraits<Category>::cases.size()); ++index) {
        const QString title = index < 0 ? QStringLiteral("All") : rawValue(Category(index));
        QPushButton* chip = Kit::chipButton(title, chipFont, 8, 4, chips);
        chip->setObjectName(QStringLiteral("chip") + title);
        connect(chip, &QPushButton::clicked, this, [this, index] {
            m_store->setSelectedCategory(index < 0 ? std::nullopt : std::optional<Category>(Category(index)));
        });
        m_chips.append({index, chip});
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    auto* chipScroll = Kit::chipStrip(chips, this);
    column->addWidget(chipScroll);
    column->addWidget(Kit::divider(this));
}

/// The volume, pitch and reverb every inserted sound takes.
void ORYNSoundDesignPanel::buildModifiers(QVBoxLayout* column)
{
    auto* modifiers = new QWidget(this);
    Kit::fill(modifiers, ZODColor::bgPanel());
    QHBoxLayout* modifierRow = Kit::row(modifiers, QMargins(12, 4, 12, 4), 12);
    const auto addModifier = [&](const char* title, const char* symbol, BoundSlider* slider) {
        QHBoxLayout* pair = Kit::row(nullptr, {}, 4);
        pair->addWidget(new SymbolView(QString::fromLatin1(symbol), 9, ZODColor::textSecondary(), modifiers));
        pair->addWidget(Kit::label(QString::fromLatin1(title), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                   false, modifiers));
        slider->setFixedWidth(60);
        slider->setStyleSheet(Kit::accentSliderStyleSheet());
        pair->addWidget(slider);
        modifierRow->addLayout(pair);
    };
    m_volume =
        new BoundSlider({[this] { return m_store->volume(); }, [this](const double& v) { m_store->setVolume(v); }}, 0.0,
                        1.0, modifiers);
    m_volume->setObjectName(QStringLiteral("volumeSlider"));
    addModifier("Vol", "speaker.wave.1", m_volume);
    m_pitch = new BoundSlider({[this] { return m_store->pitch(); }, [this](const double& v) { m_store->setPitch(v); }},
                              -12.0, 12.0, modifiers);
    m_pitch->setObjectName(QStringLiteral("pitchSlider"));
    addModifier("Pitch", "music.note", m_pitch);
    m_reverb =
        new BoundSlider({[this] { return m_store->reverb(); }, [this](const double& v) { m_store->setReverb(v); }}, 0.0,
                        1.0, modifiers);
    m_reverb->setObjectName(QStringLiteral("reverbSlider"));
    addModifier("Reverb", "waveform", m_reverb);
    modifierRow->addStretch(1);
    column->addWidget(modifiers);
    column->addWidget(Kit::divider(this));
}

ORYNSoundDesignPanel::~ORYNSoundDesignPanel() = default;

void ORYNSoundDesignPanel::syncNow()
{
    m_sync->flush();
    sync();
    m_more->stop();
    buildMoreRows(m_rowItems.size());
}

void ORYNSoundDesignPanel::sync()
{
    {
        const QSignalBlocker block(m_search);
        if (m_search->text() != m_store->searchText())
            m_search->setText(m_store->searchText());
    }
    const int selected = m_store->selectedCategory() ? int(*m_store->selectedCategory()) : -1;
    for (const auto& [index, chip] : m_chips) {
        const QColor color = index < 0 ? QColor(Qt::white) : lookOf(Category(index)).color;
        const bool on = index == selected;
        Kit::setChipLook(chip, on ? QColor(Qt::black) : color, on ? color : ZODColor::withOpacity(color, 0.12));
    }
    m_volume->sync();
    m_pitch->sync();
    m_reverb->sync();
    m_problem->setText(m_store->problem());
    m_problem->setVisible(!m_store->problem().isEmpty());
    m_progress->setVisible(m_store->playingID().has_value());
    m_progress->setValue(int(m_store->previewProgress() * 1000));
    rebuildRows();
}

void ORYNSoundDesignPanel::rebuildRows()
{
    const QList<SoundDesignItem> items = m_store->filteredItems();
    // Rows are rebuilt only when what they show changed, not on each progress tick.
    QString shown = m_store->playingID().value_or(QString());
    for (const SoundDesignItem& item : items)
        shown += item.id + (item.isFavorite ? u'*' : u'-');
    if (shown == m_shownRows)
        return;
    m_shownRows = shown;
    Kit::clear(m_rows, 1);
    m_rowItems = items;
    m_built = 0;
    m_more->stop();
    buildMoreRows(kRowsPerTurn);
}

void ORYNSoundDesignPanel::buildMoreRows(qsizetype count)
{
    QWidget* owner = m_rows->parentWidget();
    const qsizetype end = std::min(m_rowItems.size(), m_built + count);
    for (; m_built < end; ++m_built) {
        const SoundDesignItem& item = m_rowItems[m_built];
        const qsizetype index = m_built;
        const CategoryLook look = lookOf(item.category);
        auto* rowWidget = new QWidget(owner);
        rowWidget->setObjectName(QStringLiteral("soundRow"));
        rowWidget->setAttribute(Qt::WA_StyledBackground, true);
        Kit::styleOwnRoundedBackground(rowWidget, ZODColor::bgPanel(), 4);
        QHBoxLayout* line = Kit::row(rowWidget, QMargins(8, 4, 8, 4), 8);
        auto* symbol = new SymbolView(QString::fromLatin1(look.symbol), 11, look.color, rowWidget);
        symbol->setFixedWidth(18);
        line->addWidget(symbol);
        auto* texts = new QWidget(rowWidget);
        QVBoxLayout* textColumn = Kit::column(texts, {}, 4);
        QLabel* name = Kit::label(item.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, texts);
        name->setTextFormat(Qt::PlainText);
        textColumn->addWidget(name);
        QHBoxLayout* meta = Kit::row(nullptr, {}, 4);
        meta->addWidget(Kit::label(QString::asprintf("%.1fs", item.durationSeconds), 8, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), true, texts));
        for (qsizetype t = 0; t < std::min<qsizetype>(2, item.tags.size()); ++t) {
            QLabel* tag = Kit::label(item.tags[t], 7, ORYNFontWeight::regular, ZODColor::textSecondary(), false, texts);
            tag->setTextFormat(Qt::PlainText);
            tag->setContentsMargins(4, 1, 4, 1);
            Kit::styleRoundedBackground(tag, ZODColor::bgLift(), 4, ZODColor::textSecondary());
            meta->addWidget(tag);
        }
        meta->addStretch(1);
        textColumn->addLayout(meta);
        line->addWidget(texts, 1);
        const QString id = item.id;
        QPushButton* favorite =
            Kit::symbolButton(item.isFavorite ? QStringLiteral("star.fill") : QStringLiteral("star"), 9,
                              item.isFavorite ? Kit::systemYellow() : ZODColor::textSecondary(), rowWidget);
        favorite->setObjectName(QStringLiteral("favorite%1").arg(index));
        connect(favorite, &QPushButton::clicked, this, [this, id] { m_store->toggleFavorite(id); });
        line->addWidget(favorite);
        const bool playing = m_store->playingID() == id;
        QPushButton* play = Kit::symbolButton(playing ? QStringLiteral("stop.fill") : QStringLiteral("play.fill"), 10,
                                              ZODColor::accent(), rowWidget);
        play->setObjectName(QStringLiteral("play%1").arg(index));
        connect(play, &QPushButton::clicked, this, [this, id] { m_store->preview(id); });
        line->addWidget(play);
        QPushButton* insert = Kit::plainButton(QStringLiteral("Insert"), 9, ZODColor::textSecondary(), rowWidget);
        insert->setObjectName(QStringLiteral("insert%1").arg(index));
        insert->setStyleSheet(Kit::buttonStyle(ZODColor::bgLift(), ZODColor::textSecondary(), 4, 4, 8));
        connect(insert, &QPushButton::clicked, this, [this, id] {
            const double volume = m_store->volume(), pitch = m_store->pitch(), reverb = m_store->reverb();
            m_store->prepareInsert(id, [this, volume, pitch, reverb](const SoundDesignItem& ready) {
                if (m_onInsert)
                    m_onInsert(ready, volume, pitch, reverb);
            });
        });
        line->addWidget(insert);
        m_rows->insertWidget(m_rows->count() - 1, rowWidget);
    }
    if (m_built < m_rowItems.size())
        m_more->start();
}

} // namespace oryn
