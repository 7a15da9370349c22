/*
 * Lists the project's media assets with their proxy state and passes the user's choices to
 * callbacks; it edits no asset itself. The constructor builds the fixed parts once, and sync()
 * then brings the changing parts up to date, rebuilding the rows only when a text signature of
 * them differs. Store changes, typing and refresh() ask the coalescer for a sync, while
 * setSearch() and syncNow() run one directly. Running generations are read from the progress
 * callback on each pass and not kept here, so the owner must call refresh() when they change.
 */
#include "Views/Panels/Media/Proxy/ORYNProxyManagerPanel.h"

#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QString typeSymbol(NLEMediaAssetType type)
{
    // There is no default case, so a compiler can warn when a new asset type is not handled.
    // Video, and a value outside the enum, take the return after the switch.
    switch (type) {
    case NLEMediaAssetType::audio: return QStringLiteral("music.note");
    case NLEMediaAssetType::image: return QStringLiteral("photo.fill");
    case NLEMediaAssetType::video: break;
    }
    return QStringLiteral("video.fill");
}

// Tests only that a path is recorded; the file on disk is not looked at.
bool hasProxy(const MediaAsset& asset)
{
    return asset.proxyFilePath.has_value();
}

// `!mode` tests for a missing value, not for false: nullopt gives "Auto", true "Proxy" and false
// "Original". The same word goes on the row's button and into the signature in sync().
QString modeWord(const std::optional<bool>& mode)
{
    return !mode ? QStringLiteral("Auto") : *mode ? QStringLiteral("Proxy") : QStringLiteral("Original");
}

} // namespace

ORYNProxyManagerPanel::ORYNProxyManagerPanel(EditorStore& store, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_callbacks(std::move(callbacks))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("proxyManagerPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(540, 440));
    // Reused for each bar: every Kit::bar() call points it at the new bar's layout, so widgets
    // must be added before the next call.
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::bar(this, QMargins(16, 12, 16, 12), 8, &row, ZODColor::ink3()));
    row->addWidget(new SymbolView(QStringLiteral("square.3.layers.3d.down.right"), 13, ZODColor::primary(), this));
    row->addWidget(
        Kit::label(QStringLiteral("Proxy Media"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, this));
    row->addStretch(1);
    QPushButton* close = Kit::plainButton(QString(), 11, ZODColor::textSecondary(), this);
    close->setObjectName(QStringLiteral("close"));
    close->setIcon(OrynSymbols::pixmap(QStringLiteral("xmark"), 11, ZODColor::textSecondary(), 2.0));
    close->setIconSize(QSize(11, 11));
    connect(close, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onDismiss)
            m_callbacks.onDismiss();
    });
    row->addWidget(close);

    column->addWidget(Kit::bar(this, QMargins(16, 8, 16, 8), 8, &row, ZODColor::ink2()));
    row->addWidget(new SymbolView(QStringLiteral("info.circle"), 10, ZODColor::warning(), this), 0, Qt::AlignTop);
    QLabel* info = Kit::label(QStringLiteral("Proxies are transcoded 960×540 MOV files stored locally. Original media "
                                             "is never modified."),
                              10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    info->setWordWrap(true);
    row->addWidget(info, 1);
    column->addWidget(Kit::divider(ZODColor::ink4(), this));

    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row, ZODColor::ink2()));
    row->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), this));
    m_search = Kit::entryField(QStringLiteral("Filter assets…"), ORYNType::systemFont(11, ORYNFontWeight::regular),
                               Qt::transparent, false, 0, 0, this);
    m_search->setObjectName(QStringLiteral("search"));
    // Typing only requests a sync, so quick keystrokes can share one pass over the assets.
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_sync->request(); });
    row->addWidget(m_search, 1);
    m_clear = Kit::plainButton(QString(), 10, ZODColor::textSecondary(), this);
    m_clear->setObjectName(QStringLiteral("clearSearch"));
    m_clear->setIcon(OrynSymbols::pixmap(QStringLiteral("xmark.circle.fill"), 10, ZODColor::textSecondary(), 2.0));
    connect(m_clear, &QPushButton::clicked, this, [this] { setSearch(QString()); });
    row->addWidget(m_clear);
    column->addWidget(Kit::divider(ZODColor::ink4(), this));

    m_body = new QStackedWidget(this);
    // Page 0 of the stack, with the list added after it as page 1. sync() picks pages by these
    // numbers, so the order of the two addWidget() calls matters. This page also shows when the
    // project has no assets.
    QLabel* none = Kit::label(QStringLiteral("No assets match your search."), 11, ORYNFontWeight::regular,
                              ZODColor::textSecondary(), false, m_body);
    none->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    none->setContentsMargins(20, 20, 20, 20);
    m_body->addWidget(none);
    auto* list = new QWidget(m_body);
    Kit::fill(list, ZODColor::ink1());
    // The layout sits on `list`, which rebuildRows() gets back through parentWidget() to parent
    // the new rows.
    m_rows = Kit::column(list, {}, 0);
    m_body->addWidget(Kit::scrollArea(list, m_body));
    column->addWidget(m_body, 1);
    column->addWidget(Kit::divider(ZODColor::ink4(), this));

    column->addWidget(Kit::bar(this, QMargins(16, 8, 16, 8), 8, &row, ZODColor::ink2()));
    m_count = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    row->addWidget(m_count);
    row->addStretch(1);
    m_generateAll = Kit::plainButton(QStringLiteral("Generate All Missing"), 10, ZODColor::primary(), this);
    m_generateAll->setObjectName(QStringLiteral("generateAll"));
    connect(m_generateAll, &QPushButton::clicked, this, &ORYNProxyManagerPanel::generateAllMissing);
    row->addWidget(m_generateAll);

    m_sync->observe(&m_store, &EditorStore::projectChanged);
    // Must come last, because sync() uses the stack, the count label and the button, which are
    // null until they are created above.
    syncNow();
}

ORYNProxyManagerPanel::~ORYNProxyManagerPanel() = default;

// A changed text already requests a sync through textChanged; syncNow() makes the rows match the
// filter before this returns.
void ORYNProxyManagerPanel::setSearch(const QString& text)
{
    m_search->setText(text);
    syncNow();
}

void ORYNProxyManagerPanel::refresh()
{
    m_sync->request();
}

// Flushes the coalescer first, then calls sync() itself, so the panel is updated even when no
// request was pending.
void ORYNProxyManagerPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Counts all assets in the project, whatever the filter hides. The three texts are filled in by
// one arg() call, so a percent sign in one of them cannot be taken for a placeholder.
QString ORYNProxyManagerPanel::countText() const
{
    // Held in a local so that both iterators below come from the same list.
    const QList<MediaAsset> assets = m_store.mediaAssets();
    const auto with = std::count_if(assets.cbegin(), assets.cend(), hasProxy);
    return QStringLiteral("%1 of %2 %3 proxies")
        .arg(QString::number(with), CountText::of(assets.size(), u"asset"),
             CountText::verb(assets.size(), u"has", u"have"));
}

// Works on the whole project, not just the rows the filter shows. Assets that have a proxy or are
// already being generated are skipped, so pressing the button again does not ask twice for one
// whose progress is reported.
void ORYNProxyManagerPanel::generateAllMissing()
{
    if (!m_callbacks.onGenerateProxy)
        return;
    // Read once before the loop, so it does not include the requests made below.
    const QMap<QString, double> running = m_callbacks.progress ? m_callbacks.progress() : QMap<QString, double>();
    // The editor's queue runs them a few at a time, in this order.
    for (const MediaAsset& asset : m_store.mediaAssets()) {
        if (!hasProxy(asset) && !running.contains(asset.id))
            m_callbacks.onGenerateProxy(asset.id);
    }
    refresh();
}

// Called only from sync(), after the signature has changed. It throws the old rows away and builds
// new ones, so no pointer to a row's widget may be kept between calls.
void ORYNProxyManagerPanel::rebuildRows()
{
    Kit::clear(m_rows);
    QWidget* list = m_rows->parentWidget();
    const QMap<QString, double> progress = m_callbacks.progress ? m_callbacks.progress() : QMap<QString, double>();
    const QString filter = m_search->text();
    for (const MediaAsset& asset : m_store.mediaAssets()) {
        // Has to stay the same test as in sync(), or the signature and the chosen page would
        // describe other rows than these.
        if (!filter.isEmpty() && !asset.name.contains(filter, Qt::CaseInsensitive))
            continue;
        auto* line = new QWidget(list);
        QHBoxLayout* cells = Kit::row(line, QMargins(12, 8, 12, 8), 12);
        auto* icon = new SymbolView(typeSymbol(asset.type), 11, ZODColor::textSecondary(), line);
        icon->setFixedWidth(16);
        cells->addWidget(icon);
        auto* text = new QWidget(line);
        QVBoxLayout* lines = Kit::column(text, {}, 4);
        lines->addWidget(Kit::label(asset.name, 11, ORYNFontWeight::medium, ZODColor::textPrimary(), false, text));
        // An iterator into `progress`; reaching cend() means that no generation is running for
        // this asset. The map must stay alive and unchanged while the row is built.
        const auto running = progress.constFind(asset.id);
        if (running != progress.cend()) {
            auto* bar = new QWidget(text);
            QHBoxLayout* barRow = Kit::row(bar, {}, 4);
            QProgressBar* line1 = Kit::progressLine(100, bar);
            // The bar counts in thousandths and the label in whole percent, rounded down: 0.375
            // sets the bar to 375 and shows "37%". Rounding down keeps "100%" from showing before
            // the fraction reaches 1.
            line1->setValue(int(*running * 1000));
            barRow->addWidget(line1);
            barRow->addWidget(Kit::label(QStringLiteral("%1%").arg(qint64(std::floor(*running * 100))), 9,
                                         ORYNFontWeight::regular, ZODColor::textSecondary(), true, bar));
            barRow->addStretch(1);
            lines->addWidget(bar);
        } else {
            lines->addWidget(Kit::label(
                hasProxy(asset) ? QStringLiteral("Proxy available") : QStringLiteral("No proxy"), 10,
                ORYNFontWeight::regular,
                hasProxy(asset) ? ZODColor::withOpacity(ZODColor::primary(), 0.8) : ZODColor::textSecondary(), false,
                text));
        }
        cells->addWidget(text, 1);
        // Copied for the lambdas below, which run on later clicks, when the loop's `asset` is
        // gone.
        const QString id = asset.id;
        // An asset with a proxy that is being generated again gets no "Generate" button, but keeps
        // its mode button beside the progress bar.
        if (!hasProxy(asset) && running == progress.cend()) {
            QPushButton* generate = Kit::plainButton(QStringLiteral("Generate"), 10, ZODColor::primary(), line);
            generate->setObjectName(QStringLiteral("generate"));
            generate->setStyleSheet(Kit::buttonStyle(ZODColor::ink3(), ZODColor::primary(), 4, 4, 8));
            connect(generate, &QPushButton::clicked, this, [this, id] {
                if (m_callbacks.onGenerateProxy)
                    m_callbacks.onGenerateProxy(id);
                // Goes through the coalescer and not straight to sync(), because a rebuild clears
                // the row that holds the button being clicked.
                refresh();
            });
            cells->addWidget(generate);
        }
        if (hasProxy(asset)) {
            QPushButton* mode = Kit::plainButton(modeWord(asset.useProxy), 10, ZODColor::textSecondary(), line);
            mode->setObjectName(QStringLiteral("proxyMode"));
            Kit::setSheet(mode, Kit::buttonStyle(ZODColor::ink3(), ZODColor::textSecondary(), 4, 4, 8));
            Kit::addLook(mode, {.menuIndicator = Kit::SheetMenuIndicator::hiddenNoRoom});
            mode->setIcon(OrynSymbols::pixmap(QStringLiteral("chevron.down"), 8, ZODColor::textSecondary(), 2.0));
            mode->setIconSize(QSize(8, 8));
            // Puts the chevron to the right of the word; a button otherwise draws its icon first.
            mode->setLayoutDirection(Qt::RightToLeft);
            // Parented to the button because setMenu() does not take ownership; the menu is
            // deleted along with its row.
            auto* menu = new QMenu(mode);
            const struct {
                const char* title;
                std::optional<bool> value;
            } items[] = {{"Auto (use proxy when available)", std::nullopt},
                         {"Always use proxy", true},
                         {"Always use original", false}};
            for (const auto& item : items) {
                // Only reports the choice. The word on the button changes when a later sync finds
                // a different useProxy in the store.
                menu->addAction(QString::fromUtf8(item.title), this, [this, id, value = item.value] {
                    if (m_callbacks.onUseProxyToggle)
                        m_callbacks.onUseProxyToggle(id, value);
                });
            }
            mode->setMenu(menu);
            cells->addWidget(mode);
        }
        m_rows->addWidget(line);
        m_rows->addWidget(Kit::divider(ZODColor::withOpacity(ZODColor::ink4(), 0.5), list));
    }
    // Takes up the spare height, so that a short list stays at the top.
    m_rows->addStretch(1);
}

// Reads store, progress and filter afresh, and updates the cheap parts on every call. The rows are
// replaced only when needed, which spares the widgets, and an open mode menu, on a sync that
// changes nothing in them.
void ORYNProxyManagerPanel::sync()
{
    const QList<MediaAsset> assets = m_store.mediaAssets();
    const QMap<QString, double> progress = m_callbacks.progress ? m_callbacks.progress() : QMap<QString, double>();
    const QString filter = m_search->text();
    m_clear->setVisible(!filter.isEmpty());
    bool anyShown = false;
    // One line per visible asset, after the filter. With no filter, an asset a1 named clip.mov,
    // without a proxy and at 0.375, adds "a1|clip.mov||Auto|37". Progress counts in whole percent,
    // so going from 0.371 to 0.378 rebuilds nothing. A value left out here cannot trigger a
    // rebuild by itself.
    QString signature = filter + u'\n';
    for (const MediaAsset& asset : assets) {
        if (!filter.isEmpty() && !asset.name.contains(filter, Qt::CaseInsensitive))
            continue;
        anyShown = true;
        signature += asset.id + u'|' + asset.name + u'|' + asset.proxyFilePath.value_or(QString()) + u'|'
            + modeWord(asset.useProxy) + u'|'
            + (progress.contains(asset.id) ? QString::number(int(progress.value(asset.id) * 100)) : QString()) + u'\n';
    }
    m_body->setCurrentIndex(anyShown ? 1 : 0);
    // The signature holds at least the newline after the filter, so it never equals the empty
    // initial m_shownRows and the first sync always builds the list.
    if (signature != m_shownRows) {
        m_shownRows = signature;
        rebuildRows();
    }
    m_count->setText(countText());
    // Looks at all assets, not just the filtered ones, to match what generateAllMissing() covers.
    // Assets still being generated count as missing here.
    m_generateAll->setEnabled(
        std::any_of(assets.cbegin(), assets.cend(), [](const MediaAsset& a) { return !hasProxy(a); }));
}

} // namespace oryn
