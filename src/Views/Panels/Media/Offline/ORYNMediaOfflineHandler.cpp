/*
 * Shows the entries of a MediaOfflineStore and turns button clicks into calls on that store. The
 * click handlers don't touch the widgets: the store emits changed, the coalescer runs sync(), and
 * sync() redraws from the store's state. Results leave the other way, through the store's
 * reconnectRequested and useProxyRequested signals, which call the two functions given at
 * construction. The editor's assets are read when rescan() runs, so the list reflects the project
 * as it was at the last scan.
 */
#include "Views/Panels/Media/Offline/ORYNMediaOfflineHandler.h"

#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Media/Management/MediaOfflineStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Media/MediaPanelLook.h"

#include <QCheckBox>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using Status = OfflineMediaEntry::OfflineStatus;

namespace {

// The text appears on the row's badge and also enters the signature in sync(), so each status
// needs its own wording for a change between two of them to redraw the row. The empty string after
// the switch covers a value with no case.
QString statusLabel(Status status)
{
    switch (status) {
    case Status::missing: return QStringLiteral("Missing");
    case Status::moved: return QStringLiteral("Moved");
    case Status::renamed: return QStringLiteral("Renamed");
    case Status::externalDrive: return QStringLiteral("Offline Drive");
    case Status::proxyOnly: return QStringLiteral("Proxy Only");
    case Status::networkUnavailable: return QStringLiteral("Network Share Unavailable");
    }
    return {};
}

// Red is the fallback: missing, externalDrive and networkUnavailable break out of the switch to
// reach it, and so does a value with no case. The cases are still listed by name so that a
// compiler can warn about a new status.
QColor statusColor(Status status)
{
    switch (status) {
    case Status::moved:
    case Status::renamed: return Kit::systemOrange();
    case Status::proxyOnly: return ZODColor::yellow();
    case Status::missing:
    case Status::externalDrive:
    case Status::networkUnavailable: break;
    }
    return Kit::systemRed();
}

// Reparents `text` to the new box, so callers can pass a label made without a parent. The closing
// stretch takes the spare height, which keeps the symbol and text near the top.
QWidget* centred(const QString& symbol, double size, const QColor& color, QLabel* text, QWidget* parent)
{
    auto* box = new QWidget(parent);
    QVBoxLayout* column = Kit::column(box, QMargins(0, 32, 0, 32), 12);
    column->addWidget(new SymbolView(symbol, size, color, box), 0, Qt::AlignHCenter);
    text->setParent(box);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace

// An empty `chooser` is replaced by the platform dialog, so m_chooser can be called without a
// test. sync() uses the header, badge, page, row, folder and button members unchecked, which is
// why the first sync comes after all of them have been created.
ORYNMediaOfflineHandler::ORYNMediaOfflineHandler(EditorStore& store, JobRegistry& jobs, Reconnect onReconnect,
                                                 UseProxy onUseProxy, MediaPathChooser chooser, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_offline(std::make_unique<MediaOfflineStore>(jobs))
    , m_chooser(chooser ? std::move(chooser) : platformMediaPathChooser())
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("mediaOfflineHandler"));
    // The callback is moved into the lambda and lives as long as the connection. An empty one is
    // skipped, since calling an empty std::function throws.
    connect(m_offline.get(), &MediaOfflineStore::reconnectRequested, this,
            [onReconnect = std::move(onReconnect)](const QString& assetID, const QString& path) {
                if (onReconnect)
                    onReconnect(assetID, path);
            });
    connect(m_offline.get(), &MediaOfflineStore::useProxyRequested, this,
            [onUseProxy = std::move(onUseProxy)](const QString& assetID) {
                if (onUseProxy)
                    onUseProxy(assetID);
            });

    QVBoxLayout* column = Kit::panelColumn(this, QSize(480, 500));
    QHBoxLayout* row = nullptr;
    auto* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    m_headerSymbol = new SymbolView(QStringLiteral("checkmark.circle.fill"), 11, ZODColor::green(), header);
    row->addWidget(m_headerSymbol);
    row->addWidget(Kit::label(QStringLiteral("Media Status"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, header));
    // Starts without text; sync() writes the count and hides the badge while nothing is missing.
    m_badge = Kit::label(QString(), 9, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, header);
    Kit::styleLabelBadge(m_badge, ZODColor::orange(), 8, 2, 6);
    row->addWidget(m_badge);
    row->addStretch(1);
    QPushButton* rescanButton = Kit::plainButton(QStringLiteral("Rescan"), 10, ZODColor::textSecondary(), header);
    rescanButton->setObjectName(QStringLiteral("rescan"));
    connect(rescanButton, &QPushButton::clicked, this, &ORYNMediaOfflineHandler::rescan);
    row->addWidget(rescanButton);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));

    // The order in which pages are added matters, because sync() selects them by index: 0 is
    // scanning, 1 is everything online, 2 is the list.
    m_body = new QStackedWidget(this);
    m_body->addWidget(centred(
        QStringLiteral("arrow.triangle.2.circlepath"), 24, ZODColor::textSecondary(),
        Kit::label(QStringLiteral("Scanning media…"), 10, ORYNFontWeight::regular, ZODColor::textSecondary()), m_body));
    m_body->addWidget(centred(
        QStringLiteral("checkmark.circle.fill"), 36, ZODColor::withOpacity(ZODColor::green(), 0.5),
        Kit::label(QStringLiteral("All media is online"), 11, ORYNFontWeight::regular, ZODColor::textSecondary()),
        m_body));
    auto* listPage = new QWidget(m_body);
    QVBoxLayout* listColumn = Kit::column(listPage, {}, 0);
    auto* list = new QWidget(listPage);
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 4);
    // Keeps a short list at the top of the scroll area; rebuildRows() adds a stretch again after
    // the new rows.
    m_rows->addStretch(1);
    listColumn->addWidget(Kit::scrollArea(list, listPage), 1);
    listColumn->addWidget(Kit::divider(listPage));
    auto* batch = new QWidget(listPage);
    Kit::fill(batch, ZODColor::bgPanel());
    batch->setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* batchColumn = Kit::column(batch, QMargins(12, 12, 12, 12), 8);
    QHBoxLayout* folderRow = Kit::row(nullptr, {}, 8);
    folderRow->addWidget(Kit::label(QStringLiteral("Reconnect folder:"), 10, ORYNFontWeight::regular,
                                    ZODColor::textSecondary(), false, batch));
    m_folder = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, batch);
    folderRow->addWidget(m_folder, 1);
    QPushButton* choose = Kit::plainButton(QStringLiteral("Choose…"), 10, ZODColor::accent(), batch);
    choose->setObjectName(QStringLiteral("chooseFolder"));
    connect(choose, &QPushButton::clicked, this, &ORYNMediaOfflineHandler::chooseFolder);
    folderRow->addWidget(choose);
    batchColumn->addLayout(folderRow);
    m_fuzzy = new QCheckBox(QStringLiteral("Fuzzy filename matching"), batch);
    // Runs when the box is toggled by the user, not when sync() sets it, as that blocks the box's
    // signals. The setting reaches the store before rescan(), so the new scan starts with it.
    connect(m_fuzzy, &QCheckBox::toggled, this, [this](bool on) {
        m_offline->setFuzzyMatchEnabled(on);
        rescan();
    });
    batchColumn->addWidget(m_fuzzy);
    QHBoxLayout* allRow = Kit::row(nullptr, {}, 8);
    allRow->addStretch(1);
    m_reconnectAll = Kit::prominentButton(QStringLiteral("Reconnect All Suggestions"), batch);
    m_reconnectAll->setObjectName(QStringLiteral("reconnectAll"));
    connect(m_reconnectAll, &QPushButton::clicked, this, [this] { m_offline->reconnectAll(); });
    allRow->addWidget(m_reconnectAll);
    batchColumn->addLayout(allRow);
    listColumn->addWidget(batch);
    m_body->addWidget(listPage);
    column->addWidget(m_body, 1);

    // Observing starts before the first scan so that a change reported during it is not missed.
    // syncNow() then fills the widgets at once, whatever state the scan is in.
    m_sync->observe(m_offline.get(), &MediaOfflineStore::changed);
    rescan();
    syncNow();
}

// Defined here because std::unique_ptr needs the complete MediaOfflineStore to delete it, and the
// header only declares that class.
ORYNMediaOfflineHandler::~ORYNMediaOfflineHandler() = default;

// Passes on the editor's asset list as it is at this moment. A new reconnect folder or a change of
// the matching option also ends here, so that the entries are worked out again with the new
// setting.
void ORYNMediaOfflineHandler::rescan()
{
    m_offline->scan(m_store.mediaAssets());
}

void ORYNMediaOfflineHandler::chooseFolder()
{
    const QString folder = m_chooser(this, QStringLiteral("Choose Reconnect Folder"), true);
    if (folder.isEmpty())
        return;
    // Normalises the path first: "/media//a/../b" becomes "/media/b". The folder has to be stored
    // before rescan() for the scan to use it.
    m_offline->setReconnectFolderPath(QDir::cleanPath(folder));
    rescan();
}

// Calls sync() directly as well as flushing, so the widgets match the store on return even if the
// coalescer had nothing pending. A repeated sync() is cheap, since unchanged rows are not rebuilt.
void ORYNMediaOfflineHandler::syncNow()
{
    m_sync->flush();
    sync();
}

// Builds the card for one entry; `index` must be a valid position in offlineEntries(). An open
// entry gets action buttons and perhaps a problem text, while a reconnected one is struck through,
// dimmed and has no buttons.
QWidget* ORYNMediaOfflineHandler::entryRow(int index, QWidget* parent)
{
    const OfflineMediaEntry entry = m_offline->offlineEntries().at(index);
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("offlineRow"));
    card->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(
        card, entry.reconnected ? ZODColor::withOpacity(ZODColor::bgPanel(), 0.5) : ZODColor::bgPanel(), 8);
    QVBoxLayout* column = Kit::column(card, QMargins(8, 8, 8, 8), 8);
    QHBoxLayout* top = Kit::row(nullptr, {}, 8);
    const QColor color = statusColor(entry.status);
    top->addWidget(entry.reconnected
                       ? new SymbolView(QStringLiteral("checkmark.circle.fill"), 12, Kit::systemGreen(), card)
                       : new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 12, color, card));
    auto* names = new QWidget(card);
    QVBoxLayout* nameColumn = Kit::column(names, {}, 4);
    QLabel* name = Kit::label(entry.clipName, 10, ORYNFontWeight::medium,
                              entry.reconnected ? ZODColor::textSecondary() : ZODColor::textPrimary(), false, names);
    if (entry.reconnected) {
        // Works on a copy of the label's font, so the size and weight set by Kit::label are kept.
        QFont struck = name->font();
        struck.setStrikeOut(true);
        name->setFont(struck);
    }
    nameColumn->addWidget(name);
    QLabel* path = Kit::label(entry.lastKnownPath, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, names);
    path->setToolTip(entry.lastKnownPath);
    nameColumn->addWidget(path);
    top->addWidget(names, 1);
    top->addWidget(MediaPanelLook::badge(statusLabel(entry.status), color, 8, card), 0, Qt::AlignTop);
    column->addLayout(top);

    if (!entry.reconnected) {
        QHBoxLayout* actions = Kit::row(nullptr, {}, 8);
        const QString id = entry.id;
        // The handlers capture the id by value rather than `entry` or `index`: `entry` ends with
        // this function, and a position may mean another entry by the time of the click.
        const auto skip = [this, id] { m_offline->skip(id); };
        // A suggestion replaces both Locate and Use Proxy, so an entry that has a suggestion and a
        // proxy offers just Accept and Skip.
        if (entry.suggestedMatch) {
            actions->addWidget(new SymbolView(QStringLiteral("arrow.turn.down.right"), 9, ZODColor::orange(), card));
            QLabel* match =
                Kit::label(*entry.suggestedMatch, 8, ORYNFontWeight::regular, ZODColor::orange(), false, card);
            match->setToolTip(*entry.suggestedMatch);
            actions->addWidget(match, 1);
            // The confidence is a fraction shown as a whole percentage: 0.874 gives "87%". The
            // colour tests the unrounded value, so 0.903 is green and 0.9 is orange although both
            // read "90%".
            actions->addWidget(Kit::label(
                QStringLiteral("%1%").arg(entry.matchConfidence * 100, 0, 'f', 0), 8, ORYNFontWeight::regular,
                entry.matchConfidence > 0.9 ? Kit::systemGreen() : Kit::systemOrange(), false, card));
            QPushButton* accept = Kit::plainButton(QStringLiteral("Accept"), 9, ZODColor::green(), card);
            accept->setObjectName(QStringLiteral("accept"));
            connect(accept, &QPushButton::clicked, this, [this, id] { m_offline->acceptSuggestion(id); });
            actions->addWidget(accept);
        } else {
            QPushButton* locate = Kit::plainButton(QStringLiteral("Locate…"), 9, ZODColor::accent(), card);
            locate->setObjectName(QStringLiteral("locate"));
            connect(locate, &QPushButton::clicked, this, [this, id, name = entry.clipName] {
                // Cancelling leaves the entry untouched. A chosen file goes to the store rather
                // than straight to onReconnect, so the store decides whether reconnectRequested
                // follows.
                const QString file = m_chooser(this, QStringLiteral("Locate \"%1\"").arg(name), false);
                if (!file.isEmpty())
                    m_offline->locate(id, file);
            });
            actions->addWidget(locate);
            if (entry.proxyAvailable) {
                QPushButton* proxy = Kit::plainButton(QStringLiteral("Use Proxy"), 9, ZODColor::yellow(), card);
                proxy->setObjectName(QStringLiteral("useProxy"));
                connect(proxy, &QPushButton::clicked, this, [this, id] { m_offline->useProxy(id); });
                actions->addWidget(proxy);
            }
            actions->addStretch(1);
        }
        QPushButton* skipButton = Kit::plainButton(QStringLiteral("Skip"), 9, ZODColor::textSecondary(), card);
        skipButton->setObjectName(QStringLiteral("skip"));
        connect(skipButton, &QPushButton::clicked, this, skip);
        actions->addWidget(skipButton);
        column->addLayout(actions);
        // The problem text is part of the signature in sync(), so a new message for the same entry
        // rebuilds its row.
        if (!entry.problem.isEmpty()) {
            QLabel* problem = Kit::label(entry.problem, 8, ORYNFontWeight::regular, ZODColor::red(), false, card);
            problem->setWordWrap(true);
            column->addWidget(problem);
        }
    } else {
        Kit::setDrawnOpacity(card, 0.6);
    }
    return card;
}

// Replaces every card instead of patching single ones, so a card must not hold state that has to
// survive; that belongs in the store. New cards are parented to the widget that carries the m_rows
// layout.
void ORYNMediaOfflineHandler::rebuildRows()
{
    Kit::clear(m_rows);
    for (int i = 0; i < m_offline->offlineEntries().size(); ++i)
        m_rows->addWidget(entryRow(i, m_rows->parentWidget()));
    m_rows->addStretch(1);
}

void ORYNMediaOfflineHandler::sync()
{
    const MediaOfflineStore& o = *m_offline;
    const int missing = o.missingCount();
    m_headerSymbol->setSymbol(missing > 0 ? QStringLiteral("exclamationmark.triangle.fill")
                                          : QStringLiteral("checkmark.circle.fill"));
    m_headerSymbol->setColor(missing > 0 ? ZODColor::orange() : ZODColor::green());
    m_badge->setVisible(missing > 0);
    m_badge->setText(QStringLiteral("%1 offline").arg(missing));
    // Scanning is tested first, so page 0 shows even while the store still holds entries. After
    // that the page depends on the entry list alone, not on the missing count that drives the
    // header.
    m_body->setCurrentIndex(o.isScanning() ? 0 : o.offlineEntries().isEmpty() ? 1 : 2);
    // One line of text per entry, compared with the last one drawn. An entry "a1" that is missing,
    // still open, without a problem and with the suggestion "/m/x.mov" gives
    // "a1|Missing0/m/x.mov"; once it is reconnected the 0 becomes 1 and the rows are rebuilt.
    // Added, removed or reordered entries change the text too.
    QString signature;
    for (const OfflineMediaEntry& e : o.offlineEntries())
        signature += e.id + u'|' + statusLabel(e.status) + (e.reconnected ? u'1' : u'0') + e.problem
            + e.suggestedMatch.value_or(QString()) + u'\n';
    // m_shownRows starts empty, which equals the signature of an empty list, so a first sync
    // without entries builds no rows. This check also spares the cards when only the folder or the
    // header changed.
    if (signature != m_shownRows) {
        m_shownRows = signature;
        rebuildRows();
    }
    m_folder->setText(o.reconnectFolderPath());
    m_folder->setToolTip(o.reconnectFolderPath());
    {
        // Without the blocker, setChecked() could emit toggled, whose handler starts a scan, and
        // changes from that scan would lead back to sync().
        const QSignalBlocker block(m_fuzzy);
        m_fuzzy->setChecked(o.fuzzyMatchEnabled());
    }
    m_reconnectAll->setEnabled(o.hasOpenSuggestions());
}

} // namespace oryn
