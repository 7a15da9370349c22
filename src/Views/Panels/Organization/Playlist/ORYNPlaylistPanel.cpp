#include "Views/Panels/Organization/Playlist/ORYNPlaylistPanel.h"

#include "Core/Store/Playlist/PlaylistStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QPushButton* iconButton(const QString& symbol, double size, const QColor& color, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, color, 2.0)));
    button->setIconSize(QSize(int(size), int(size)));
    button->setFixedSize(int(size) + 10, int(size) + 8);
    PanelKit::styleFlatButton(button);
    return button;
}

// A toggle on the lifted surface; switched on, a faint accent fill in an accent edge.
PanelKit::SheetLook toggleLook()
{
    return {.normal = {.fill = ZODColor::bgLift(), .edge = PanelKit::SheetEdge(1, ZODColor::border()), .radius = 4},
            .checked = PanelKit::SheetBox{.fill = ZODColor::withOpacity(ZODColor::accent(), 0.25),
                                          .edgeColour = ZODColor::accent()}};
}

} // namespace

ORYNPlaylistPanel::ORYNPlaylistPanel(std::unique_ptr<PlaylistStore> store, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
{
    setObjectName(QStringLiteral("playlistPanel"));
    auto* column = PanelKit::panelColumn(this, QSize(360, 480));
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("list.triangle"), ZODColor::orange(),
                                       QStringLiteral("Playlist"), &headerRow));
    m_count = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("playlistCount"));
    headerRow->addWidget(m_count);
    column->addWidget(PanelKit::divider(this));
    column->addWidget(makeTransport());
    column->addWidget(PanelKit::divider(this));

    m_content = new QStackedWidget(this);
    auto* empty = new QWidget(m_content);
    auto* emptyColumn = PanelKit::column(empty, QMargins(0, 40, 0, 40), 12);
    auto* emptyIcon = new QLabel(empty);
    emptyIcon->setPixmap(OrynSymbols::pixmap(QStringLiteral("list.bullet.rectangle"), 36,
                                             ZODColor::withOpacity(ZODColor::accent(), 0.2), 2.0));
    emptyIcon->setFixedSize(36, 36);
    emptyIcon->setScaledContents(true);
    emptyColumn->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    QLabel* emptyText = PanelKit::label(QStringLiteral("No clips in playlist.\nAdd clips from the timeline."), 10,
                                        ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    emptyText->setObjectName(QStringLiteral("playlistEmpty"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_content->addWidget(empty);
    m_list = new QListWidget(m_content);
    m_list->setObjectName(QStringLiteral("playlistList"));
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    const QString list = Kit::ownTypeSelector(m_list);
    Kit::setSheet(
        m_list,
        Kit::lookSheet({list}, {.normal = {.fill = Kit::SheetColour::transparent(), .edge = Kit::SheetEdge::nothing()}})
            + Kit::lookSheet({list + QStringLiteral("::item")}, {.normal = {.edge = Kit::SheetEdge::nothing()}})
            + Kit::lookSheet({list + QStringLiteral("::item:selected")},
                             {.normal = {.fill = Kit::SheetColour::transparent()}}));
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                // The list's row counts the gap before the move; the store's the new place.
                rowsMoved(start, row > start ? row - 1 : row);
            });
    m_content->addWidget(m_list);
    column->addWidget(m_content, 1);
    column->addWidget(PanelKit::divider(this));

    QHBoxLayout* bar = nullptr;
    column->addWidget(PanelKit::actionBar(this, &bar));
    m_status = PanelKit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("playlistStatus"));
    m_status->setMinimumWidth(1);
    bar->addWidget(m_status, 1);
    QPushButton* exportButton = PanelKit::borderedButton(QStringLiteral("Export"), this);
    exportButton->setObjectName(QStringLiteral("playlistExport"));
    connect(exportButton, &QPushButton::clicked, this, [this] {
        const QString text = m_store->exportPlaylist();
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    });
    bar->addWidget(exportButton);
    connect(m_store.get(), &PlaylistStore::changed, this, &ORYNPlaylistPanel::sync);
    sync();
}

ORYNPlaylistPanel::~ORYNPlaylistPanel() = default;

QWidget* ORYNPlaylistPanel::makeTransport()
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = PanelKit::bar(this, QMargins(12, 8, 12, 8), 12, &row);
    QPushButton* back = iconButton(QStringLiteral("backward.fill"), 12, ZODColor::textPrimary(),
                                   QStringLiteral("playlistPrevious"), bar);
    connect(back, &QPushButton::clicked, this, [this] { m_store->previous(); });
    row->addWidget(back);
    m_playPause = iconButton(QStringLiteral("play.fill"), 14, ZODColor::accent(), QStringLiteral("playlistPlay"), bar);
    connect(m_playPause, &QPushButton::clicked, this, [this] { m_store->playPause(); });
    row->addWidget(m_playPause);
    QPushButton* next =
        iconButton(QStringLiteral("forward.fill"), 12, ZODColor::textPrimary(), QStringLiteral("playlistNext"), bar);
    connect(next, &QPushButton::clicked, this, [this] { m_store->next(); });
    row->addWidget(next);
    row->addStretch(1);
    QPushButton* addSelection = PanelKit::borderedButton(QStringLiteral("Add Selection"), bar);
    addSelection->setObjectName(QStringLiteral("playlistAddSelection"));
    connect(addSelection, &QPushButton::clicked, this, [this] { m_store->addSelection(); });
    row->addWidget(addSelection);
    QPushButton* addRange = PanelKit::borderedButton(QStringLiteral("Add Range"), bar);
    addRange->setObjectName(QStringLiteral("playlistAddRange"));
    connect(addRange, &QPushButton::clicked, this, [this] { m_store->addRange(); });
    row->addWidget(addRange);
    const auto toggle = [&](const QString& symbol, const QString& tip, const QString& name) {
        auto* button = new QPushButton(bar);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setToolTip(tip);
        button->setIcon(QIcon(OrynSymbols::pixmap(symbol, 9, ZODColor::textPrimary(), 2.0)));
        button->setIconSize(QSize(9, 9));
        button->setFixedSize(22, 18);
        PanelKit::styleLook(button, toggleLook());
        row->addWidget(button);
        return button;
    };
    m_loop = toggle(QStringLiteral("repeat"), QStringLiteral("Loop"), QStringLiteral("playlistLoop"));
    connect(m_loop, &QPushButton::toggled, this, [this](bool on) { m_store->loopPlaylist = on; });
    m_repeat = toggle(QStringLiteral("repeat.1"), QStringLiteral("Repeat"), QStringLiteral("playlistRepeat"));
    connect(m_repeat, &QPushButton::toggled, this, [this](bool on) { m_store->repeatCurrent = on; });
    return bar;
}

void ORYNPlaylistPanel::rowsMoved(int from, int to)
{
    if (m_rebuilding)
        return;
    // Rebuilt after the drop has finished, so the list is not changed under it.
    QMetaObject::invokeMethod(
        this, [this, from, to] { m_store->move(from, to); }, Qt::QueuedConnection);
}

void ORYNPlaylistPanel::sync()
{
    const PlaylistStore& s = *m_store;
    m_count->setText(CountText::of(s.enabledItems().size(), u"clip"));
    m_playPause->setIcon(QIcon(OrynSymbols::pixmap(
        s.isPlaying() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 14, ZODColor::accent(), 2.0)));
    m_status->setText(s.status());
    m_rebuilding = true;
    m_list->clear();
    for (int p = 0; p < s.items().size(); ++p) {
        const PlaylistItem& item = s.items()[p];
        const bool current = s.currentIndex() == p;
        const bool playing = current && s.isPlaying();
        auto* row = new QWidget();
        row->setObjectName(QStringLiteral("playlistRow"));
        if (current) {
            row->setAttribute(Qt::WA_StyledBackground);
            PanelKit::styleOwnBackground(row, ZODColor::withOpacity(ZODColor::accent(), 0.06));
        }
        auto* line = PanelKit::row(row, QMargins(8, 4, 8, 4), 8);
        QPushButton* play = iconButton(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 9,
                                       current ? ZODColor::accent() : ZODColor::textSecondary(),
                                       QStringLiteral("playlistRowPlay"), row);
        connect(play, &QPushButton::clicked, this, [this, p] { m_store->play(p); });
        line->addWidget(play);
        const QString id = item.id;
        QPushButton* enable =
            iconButton(item.isEnabled ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), 9,
                       item.isEnabled ? PanelKit::systemGreen() : ZODColor::textSecondary(),
                       QStringLiteral("playlistRowEnable"), row);
        connect(enable, &QPushButton::clicked, this, [this, id] { m_store->toggleEnabled(id); });
        line->addWidget(enable);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        const QColor nameColor = current ? ZODColor::accent()
            : item.isEnabled             ? ZODColor::textPrimary()
                                         : ZODColor::textSecondary();
        QLabel* name = PanelKit::label(item.clipName, 10, ORYNFontWeight::regular, nameColor, false, row);
        name->setObjectName(QStringLiteral("playlistRowName"));
        texts->addWidget(name);
        texts->addWidget(
            PanelKit::label(item.duration, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, row));
        line->addLayout(texts, 1);
        QPushButton* remove = iconButton(QStringLiteral("trash"), 8, ZODColor::withOpacity(ZODColor::red(), 0.7),
                                         QStringLiteral("playlistRowDelete"), row);
        connect(remove, &QPushButton::clicked, this, [this, id] {
            QMetaObject::invokeMethod(
                this, [this, id] { m_store->removeItem(id); }, Qt::QueuedConnection);
        });
        line->addWidget(remove);
        auto* entry = new QListWidgetItem(m_list);
        entry->setSizeHint(row->sizeHint());
        m_list->setItemWidget(entry, row);
    }
    m_rebuilding = false;
    m_content->setCurrentIndex(s.items().isEmpty() ? 0 : 1);
}

} // namespace oryn
