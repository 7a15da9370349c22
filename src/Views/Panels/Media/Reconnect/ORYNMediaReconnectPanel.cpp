/*
 * Shows the project's offline files and lets the user find them again, by a search or by hand. The
 * MediaReconnectStore owned by the panel holds the state: the controls act on that store, its
 * changed signal asks the coalescer for a sync, and sync() copies the state into the widgets. The
 * build methods run once, from top to bottom of the panel, and must all finish before the first
 * sync. The project's assets are read once, at construction, and relinks reach the project only
 * through the completion callback.
 */
#include "Views/Panels/Media/Reconnect/ORYNMediaReconnectPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Media/Management/MediaReconnectStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Media/MediaPanelLook.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

struct ReasonLook {
    // Points at a string literal, so it stays valid without an owner.
    const char* symbol;
    QColor color;
};

// Gives the icon and color for a file that is still offline; rebuildRows() keeps the icon but
// turns it green once the file is relinked. A value outside the enum gets the same look as
// `moved`.
ReasonLook lookOf(OfflineReason reason)
{
    switch (reason) {
    case OfflineReason::moved: return {"arrow.triangle.2.circlepath", Kit::systemOrange()};
    case OfflineReason::renamed: return {"pencil.circle", Kit::systemOrange()};
    case OfflineReason::deleted: return {"trash.fill", Kit::systemRed()};
    case OfflineReason::driveOffline: return {"externaldrive.badge.xmark", ZODColor::yellow()};
    case OfflineReason::networkUnavailable: return {"wifi.slash", ZODColor::yellow()};
    case OfflineReason::permissionDenied: return {"lock.fill", QColor(0xAF, 0x52, 0xDE)};
    }
    return {"arrow.triangle.2.circlepath", Kit::systemOrange()};
}

} // namespace

// An empty chooser is replaced by the platform's, so the later calls to m_chooser need no check.
// Tests or other callers can pass their own to avoid a dialog.
ORYNMediaReconnectPanel::ORYNMediaReconnectPanel(EditorStore& store, JobRegistry& jobs, RelinkComplete onRelinkComplete,
                                                 MediaPathChooser chooser, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_reconnect(std::make_unique<MediaReconnectStore>(jobs))
    , m_onRelinkComplete(std::move(onRelinkComplete))
    , m_chooser(chooser ? std::move(chooser) : platformMediaPathChooser())
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("mediaReconnectPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(480, 520));
    column->addWidget(Kit::header(this, QStringLiteral("externaldrive.connected.to.line.below"), ZODColor::orange(),
                                  QStringLiteral("Media Reconnect")));
    column->addWidget(Kit::divider(this));
    buildCountTiles(column);
    buildSearchSection(column);
    buildFileList(column);
    buildActions(column);

    // Observed before loadMissing(), so that a change signalled during loading is not missed. The
    // direct sync afterwards fills the widgets with whatever state the store has by then.
    m_sync->observe(m_reconnect.get(), &MediaReconnectStore::changed);
    m_reconnect->loadMissing(m_store.mediaAssets());
    syncNow();
}

/// How many files are offline, relinked and still missing.
void ORYNMediaReconnectPanel::buildCountTiles(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 10, 12, 10), 8, &row));
    // Labels, colors and m_tiles share one index: 0 is the total, 1 the relinked and 2 the still
    // missing files. sync() writes the numbers by the same positions, so a reordering has to be
    // made there too.
    const char* labels[3] = {"Total Offline", "Relinked", "Still Missing"};
    const QColor colors[3] = {Kit::systemOrange(), Kit::systemGreen(), Kit::systemRed()};
    for (int i = 0; i < 3; ++i) {
        auto* tile = new QWidget(this);
        QVBoxLayout* tileColumn = Kit::column(tile, {}, 2);
        m_tiles[i] = Kit::label(QStringLiteral("0"), 20, ORYNFontWeight::bold, colors[i], true, tile);
        m_tiles[i]->setAlignment(Qt::AlignHCenter);
        tileColumn->addWidget(m_tiles[i]);
        QLabel* caption = Kit::label(QString::fromLatin1(labels[i]), 9, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, tile);
        caption->setAlignment(Qt::AlignHCenter);
        tileColumn->addWidget(caption);
        row->addWidget(tile, 1);
    }
    column->addWidget(Kit::divider(this));
}

/// The search strategy, the places searched and "Search for Missing Files".
void ORYNMediaReconnectPanel::buildSearchSection(QVBoxLayout* column)
{
    auto* search = new QWidget(this);
    search->setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* searchColumn = Kit::column(search, QMargins(12, 12, 12, 12), 8);
    // Made without a widget, since `search` already has its own layout; addLayout() below takes
    // the row over. The widgets in it are therefore given `search` as their parent explicitly.
    QHBoxLayout* strategyRow = Kit::row(nullptr, {}, 8);
    strategyRow->addWidget(Kit::label(QStringLiteral("Search Strategy"), 10, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, search));
    QStringList strategies;
    // The entries follow the order of allCases(), which lets the handler below turn an index into
    // a strategy and sync() turn a strategy back into an index.
    for (const RelinkStrategy s : allCases<RelinkStrategy>())
        strategies << rawValue(s);
    m_strategy = Kit::picker(strategies, 10, search);
    m_strategy->setObjectName(QStringLiteral("strategy"));
    connect(m_strategy, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the box has no current entry, which is no strategy to set.
        if (index >= 0)
            m_reconnect->setStrategy(allCases<RelinkStrategy>().value(index));
    });
    strategyRow->addWidget(m_strategy);
    strategyRow->addStretch(1);
    searchColumn->addLayout(strategyRow);
    QHBoxLayout* rootsRow = Kit::row(nullptr, {}, 8);
    rootsRow->addWidget(Kit::label(QStringLiteral("Search in:"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                   false, search));
    m_roots = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, search);
    rootsRow->addWidget(m_roots, 1);
    QPushButton* add = Kit::plainButton(QStringLiteral("Add Location"), 10, ZODColor::accent(), search);
    add->setObjectName(QStringLiteral("addLocation"));
    connect(add, &QPushButton::clicked, this, &ORYNMediaReconnectPanel::addLocation);
    rootsRow->addWidget(add);
    searchColumn->addLayout(rootsRow);
    QHBoxLayout* buttonRow = Kit::row(nullptr, {}, 8);
    m_search = Kit::prominentButton(QStringLiteral("Search for Missing Files"), search);
    m_search->setObjectName(QStringLiteral("search"));
    // Only starts the search; its state, progress and message are shown by sync().
    connect(m_search, &QPushButton::clicked, this, [this] { m_reconnect->searchForMedia(); });
    buttonRow->addWidget(m_search);
    m_progress = Kit::progressLine(200, search);
    buttonRow->addWidget(m_progress);
    buttonRow->addStretch(1);
    searchColumn->addLayout(buttonRow);
    m_message = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, search);
    m_message->setWordWrap(true);
    searchColumn->addWidget(m_message);
    column->addWidget(search);
    column->addWidget(Kit::divider(this));
}

void ORYNMediaReconnectPanel::buildFileList(QVBoxLayout* column)
{
    // Page 0 is the "all online" text and page 1 the list; sync() selects them by number, so they
    // must be added in this order.
    m_body = new QStackedWidget(this);
    auto* empty = new QWidget(m_body);
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(0, 40, 0, 40), 12);
    emptyColumn->addWidget(new SymbolView(QStringLiteral("externaldrive.badge.checkmark"), 32,
                                          ZODColor::withOpacity(ZODColor::accent(), 0.2), empty),
                           0, Qt::AlignHCenter);
    QLabel* emptyText = Kit::label(QStringLiteral("All media is online.\nOffline or missing files will appear here "
                                                  "automatically."),
                                   10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    emptyText->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_body->addWidget(empty);
    auto* list = new QWidget(m_body);
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 4);
    // Needed from the start, because the first sync skips rebuildRows() when there are no offline
    // files.
    m_rows->addStretch(1);
    m_body->addWidget(Kit::scrollArea(list, m_body));
    column->addWidget(m_body, 1);
    column->addWidget(Kit::divider(this));
}

// The button starts without regard to the state; sync() enables it once the store has relink
// results.
void ORYNMediaReconnectPanel::buildActions(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::actionBar(this, &row));
    row->addStretch(1);
    m_relinkAll = Kit::prominentButton(QStringLiteral("Relink All Found"), this);
    Kit::setProminentTint(m_relinkAll, Kit::systemOrange());
    m_relinkAll->setObjectName(QStringLiteral("relinkAll"));
    connect(m_relinkAll, &QPushButton::clicked, this, &ORYNMediaReconnectPanel::relinkAllFound);
    row->addWidget(m_relinkAll);
}

// Defined here, where MediaReconnectStore is a complete type. The header only forward-declares it,
// and the unique_ptr needs the full type to delete it.
ORYNMediaReconnectPanel::~ORYNMediaReconnectPanel() = default;

void ORYNMediaReconnectPanel::addLocation()
{
    // The last argument asks for a folder; "Locate" passes false to pick a file. An empty result
    // means that nothing was chosen, and the roots stay as they are.
    const QString folder = m_chooser(this, QStringLiteral("Add Search Location"), true);
    if (!folder.isEmpty())
        m_reconnect->addSearchRoot(folder);
}

// Hands over all relinks, found or made by hand, in one map from asset id to path. The map is
// tested here because the button is enabled from relinkResults(), not from this map. The panel's
// own list is left unchanged.
void ORYNMediaReconnectPanel::relinkAllFound()
{
    const QHash<QString, QString> relinks = m_reconnect->assetRelinks();
    if (!relinks.isEmpty() && m_onRelinkComplete)
        m_onRelinkComplete(relinks);
}

// Runs sync() even if nothing was pending, so callers can read the widgets right afterwards.
void ORYNMediaReconnectPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Replaces all the cards, so the pointers made here must not outlive the next rebuild. A relinked
// file gets a green look and its new path; a problem text is shown whether or not the file is
// relinked.
void ORYNMediaReconnectPanel::rebuildRows()
{
    Kit::clear(m_rows);
    QWidget* list = m_rows->parentWidget();
    for (const OfflineMedia& file : m_reconnect->offlineFiles()) {
        const bool relinked = file.relinkedPath.has_value();
        const ReasonLook look = lookOf(file.reason);
        auto* card = new QWidget(list);
        card->setObjectName(QStringLiteral("offlineFileRow"));
        card->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(
            card, relinked ? ZODColor::withOpacity(ZODColor::green(), 0.05) : ZODColor::bgPanel(), 4);
        QHBoxLayout* line = Kit::row(card, QMargins(8, 8, 8, 8), 8);
        line->addWidget(
            new SymbolView(QString::fromLatin1(look.symbol), 12, relinked ? Kit::systemGreen() : look.color, card), 0,
            Qt::AlignTop);
        auto* text = new QWidget(card);
        QVBoxLayout* lines = Kit::column(text, {}, 4);
        lines->addWidget(Kit::label(file.filename, 10, ORYNFontWeight::medium,
                                    relinked ? ZODColor::textPrimary() : Kit::systemOrange(), false, text));
        lines->addWidget(
            Kit::label(rawValue(file.reason), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, text));
        if (relinked) {
            QLabel* path = Kit::label(*file.relinkedPath, 8, ORYNFontWeight::regular, ZODColor::green(), true, text);
            path->setToolTip(*file.relinkedPath);
            lines->addWidget(path);
        }
        if (!file.problem.isEmpty()) {
            QLabel* problem = Kit::label(file.problem, 8, ORYNFontWeight::regular, ZODColor::red(), false, text);
            problem->setWordWrap(true);
            lines->addWidget(problem);
        }
        line->addWidget(text, 1);
        // The confidence is optional, and a file without one shows no figure. It is a fraction
        // rounded to the nearest percent: 0.874 becomes "87%".
        if (file.confidence)
            line->addWidget(Kit::label(QStringLiteral("%1%").arg(*file.confidence * 100, 0, 'f', 0), 10,
                                       ORYNFontWeight::medium, ZODColor::green(), false, card));
        // A relinked file needs no button, and for a deleted one there is no file to point to.
        if (!relinked && file.reason != OfflineReason::deleted) {
            QPushButton* locate = Kit::plainButton(QStringLiteral("Locate"), 9, ZODColor::accent(), card);
            locate->setObjectName(QStringLiteral("locate"));
            locate->setStyleSheet(
                Kit::buttonStyle(ZODColor::withOpacity(ZODColor::accent(), 0.1), ZODColor::accent(), 4, 2, 6));
            // Id and name are copied, since the click comes long after the loop variable `file` is
            // gone.
            connect(locate, &QPushButton::clicked, this, [this, id = file.id, name = file.filename] {
                const QString path = m_chooser(this, QStringLiteral("Locate \"%1\"").arg(name), false);
                if (!path.isEmpty())
                    m_reconnect->relinkFile(id, path);
            });
            line->addWidget(locate);
        }
        m_rows->addWidget(card);
    }
    m_rows->addStretch(1);
}

// Copies the whole state of the reconnect store into the widgets. It must not change that store,
// as a change made here would signal and ask for yet another sync.
void ORYNMediaReconnectPanel::sync()
{
    const MediaReconnectStore& r = *m_reconnect;
    m_tiles[0]->setText(QString::number(r.offlineFiles().size()));
    m_tiles[1]->setText(QString::number(r.relinkedCount()));
    m_tiles[2]->setText(QString::number(r.unlinkedCount()));
    {
        // Without the blocker, setting the index would emit currentIndexChanged and send the
        // strategy back to the store as if the user had picked it. The braces end the block before
        // the other widgets are updated.
        const QSignalBlocker block(m_strategy);
        m_strategy->setCurrentIndex(int(allCases<RelinkStrategy>().indexOf(r.strategy())));
    }
    m_roots->setText(r.searchRoots().isEmpty() ? QStringLiteral("No roots selected")
                                               : r.searchRoots().join(QStringLiteral(", ")));
    m_search->setText(r.isSearching() ? QStringLiteral("Searching…") : QStringLiteral("Search for Missing Files"));
    // Also off while the missing files are still being loaded, so a search cannot be started on a
    // half-filled list.
    m_search->setEnabled(!r.isSearching() && !r.isLoading());
    m_progress->setVisible(r.isSearching());
    // The bar counts in thousandths: a progress of 0.25 sets it to 250.
    m_progress->setValue(int(r.searchProgress() * 1000));
    m_message->setVisible(!r.message().isEmpty());
    m_message->setText(r.message());
    m_body->setCurrentIndex(r.offlineFiles().isEmpty() ? 0 : 1);
    // Made from id, relinked path and problem, so search progress alone leaves the cards in place.
    // File f1 relinked to /media/a.mov without a problem adds "f1|/media/a.mov|". With no files it
    // stays empty, equal to the initial m_shownRows, and nothing is built.
    QString signature;
    for (const OfflineMedia& f : r.offlineFiles())
        signature += f.id + u'|' + f.relinkedPath.value_or(QString()) + u'|' + f.problem + u'\n';
    if (signature != m_shownRows) {
        m_shownRows = signature;
        rebuildRows();
    }
    m_relinkAll->setEnabled(!r.relinkResults().isEmpty());
}

} // namespace oryn
