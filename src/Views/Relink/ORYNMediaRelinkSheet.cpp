/*
 * Shows the store's relink entries as a list of rows and turns button presses into store calls.
 * The constructor builds the fixed parts, a header, an empty scroll list and a footer; sync()
 * fills in whatever depends on the store. A press changes the store, whose change signal reaches
 * sync() through the coalescer, and sync() then throws the rows away and builds new ones with
 * buildRow(). Row widgets are therefore short-lived: code that needs one later has to find it
 * again by entry id with rowFor().
 */
#include "Views/Relink/ORYNMediaRelinkSheet.h"
#include "Core/Models/Timecode.h"
#include "Platform/Foundation/CountText.h"
#include "Views/Components/PanelKit.h"

#include "Core/Store/MediaRelinkStore.h"
#include "Core/Style/KitTextRules.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PresetStrips.h"
#include "Views/Components/SyncCoalescer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace {

// The platform's standard orange in the dark appearance; green as the toast uses it.
QColor platformOrange()
{
    return QColor(255, 159, 10);
}

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // With QLabel's automatic format, a name that contains markup would be laid out as rich text
    // instead of being shown as written.
    label->setTextFormat(Qt::PlainText); // names come from a hand-off bundle
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

/// Colours a button drawn by textButton(); a disabled button reads in the secondary text colour.
void setButtonColor(QPushButton* button, const QColor& color)
{
    using PanelKit::SheetColour;
    PanelKit::styleLook(button,
                        {.normal = {.text = SheetColour::hexArgb(color),
                                    .fill = SheetColour::hexArgb(ZODColor::surfaceControl()),
                                    .edge = PanelKit::SheetEdge(1, SheetColour::hexArgb(ZODColor::borderSubtle())),
                                    .radius = 5,
                                    .padding = {3, 10}},
                         .hover = PanelKit::SheetBox{.fill = SheetColour::hexArgb(ZODColor::bgHover())},
                         .pressed = PanelKit::SheetBox{.fill = SheetColour::hexArgb(ZODColor::bgSelected())},
                         .disabled = PanelKit::SheetBox{.text = SheetColour::hexArgb(ZODColor::textSecondary())}});
}

/// A push button in the dark theme's control look, with its own font and text colour.
QPushButton* textButton(const QString& title, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    setButtonColor(button, color);
    return button;
}

/// The last path component of a located file (a path or a file URL).
QString lastComponent(const QString& location)
{
    const QUrl url(location);
    // A file URL is turned into a path first, which also decodes it: a name written as
    // my%20clip.mov reads "my clip.mov". Anything else is taken as a path already.
    const QString path = url.isLocalFile() ? url.toLocalFile() : location;
    return QFileInfo(path).fileName();
}

} // namespace

ORYNMediaRelinkSheet::ORYNMediaRelinkSheet(MediaRelinkStore& store, std::function<void()> onApply,
                                           std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_onApply(std::move(onApply))
    , m_onSkip(std::move(onSkip))
{
    setObjectName(QStringLiteral("ORYNMediaRelinkSheet"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    header->setSpacing(12);
    header->addWidget(new SymbolView(QStringLiteral("link.badge.plus"), 18, ZODColor::orange(), this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(textLabel(QStringLiteral("Media Files Need Relinking"),
                                ORYNType::systemFont(13, ORYNFontWeight::semibold), ZODColor::textPrimary(), this));
    m_count = textLabel(QString(), ORYNType::systemFont(11), ZODColor::textSecondary(), this);
    titles->addWidget(m_count);
    header->addLayout(titles);
    header->addStretch(1);
    m_locateAll =
        textButton(QStringLiteral("Locate All in Folder"), ORYNType::systemFont(11), ZODColor::accent(), this);
    connect(m_locateAll, &QPushButton::clicked, this, [this] { m_store.relinkAll(); });
    header->addWidget(m_locateAll);
    column->addLayout(header);
    column->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this, Qt::Horizontal));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("relinkEntryList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a bar, a list taller than kListMaxHeight is still scrolled with the wheel.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    PanelKit::styleClearScrollArea(m_scroll);
    m_rows = new QWidget;
    m_rows->setAutoFillBackground(false);
    m_rowStack = new QVBoxLayout(m_rows);
    m_rowStack->setContentsMargins(0, 0, 0, 0);
    m_rowStack->setSpacing(0);
    // The scroll area takes ownership of the rows widget, which was made without a parent. Its
    // layout is set beforehand, as QScrollArea requires for the content to show.
    m_scroll->setWidget(m_rows);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll);
    column->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this, Qt::Horizontal));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    m_skip = textButton(QStringLiteral("Skip Relink"), ORYNType::systemFont(12), ZODColor::textSecondary(), this);
    connect(m_skip, &QPushButton::clicked, this, [this] {
        // The store is marked skipped and told to close before the callback runs, so the callback
        // already finds the final state. The callback may be empty, and calling an empty
        // std::function would throw, hence the check.
        m_store.setStatus(MediaRelinkStore::RelinkStatus::skipped);
        m_store.setPresented(false);
        if (m_onSkip)
            m_onSkip();
    });
    // The doubled ampersand shows as a single one; alone it would mark a shortcut letter.
    m_apply = textButton(QStringLiteral("Apply && Open"), ORYNType::systemFont(12, ORYNFontWeight::semibold),
                         ZODColor::accent(), this);
    m_apply->setDefault(true);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // The store applies the located files first, so that the callback can open the project
        // with them.
        m_store.applyRelinkedAssets();
        if (m_onApply)
            m_onApply();
    });
    footer->addWidget(m_skip);
    footer->addStretch(1);
    footer->addWidget(m_apply);
    column->addLayout(footer);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&store, &MediaRelinkStore::changed);
    sync();
}

QString ORYNMediaRelinkSheet::countLine(qsizetype unresolved, qsizetype total)
{
    // Both values go into one arg() call, which fills the places in a single pass.
    return QStringLiteral("%1 of %2 not yet located").arg(QString::number(unresolved), CountText::of(total, u"file"));
}

QString ORYNMediaRelinkSheet::formattedDuration(double seconds)
{
    // NaN fails both comparisons, so it needs the finite check of its own. Zero is a valid length
    // and does not show the dashes.
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= 9.2e18)
        return QStringLiteral("--:--");
    return Timecode::clockText(Timecode::secondsFields(seconds), u"m:ss");
}

QString ORYNMediaRelinkSheet::formattedSize(qint64 bytes)
{
    // Counted in units of 1024 x 1024 bytes, so 5,242,880 bytes read "5 MB" and a file of less
    // than half a unit "0 MB". The switch to GB comes at 1000 but the division is by 1024: exactly
    // 1000 MB gives 0.977 and reads "1.0 GB".
    const double megabytes = double(bytes) / 1'048'576.0;
    if (megabytes < 1000)
        return QString::asprintf("%.0f MB", megabytes);
    return QString::asprintf("%.1f GB", megabytes / 1024.0);
}

void ORYNMediaRelinkSheet::flush()
{
    m_sync->flush();
}

QWidget* ORYNMediaRelinkSheet::rowFor(const QString& entryID) const
{
    // Looks for the object name that buildRow() gives each row and returns null when there is
    // none. The pointer is good only until the next sync(), which deletes the rows.
    return m_rows->findChild<QWidget*>(QStringLiteral("relinkRow:") + entryID, Qt::FindDirectChildrenOnly);
}

QWidget* ORYNMediaRelinkSheet::buildRow(int index, bool last)
{
    // This reference is used only while the row is built. The click handler below keeps a copy of
    // the id instead, as it runs much later.
    const MediaRelinkStore::RelinkEntry& entry = m_store.entries().at(index);
    auto* block = new QWidget(m_rows);
    block->setObjectName(QStringLiteral("relinkRow:") + entry.id);
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(0, 0, 0, 0);
    blockColumn->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    const bool resolved = entry.isResolved();
    row->addWidget(new SymbolView(resolved ? QStringLiteral("checkmark.circle.fill")
                                           : QStringLiteral("exclamationmark.circle.fill"),
                                  16, resolved ? AIResultToastLook::platformGreen() : platformOrange(), block));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel* name =
        textLabel(entry.webName, ORYNType::systemFont(12, ORYNFontWeight::medium), ZODColor::textPrimary(), block);
    name->setObjectName(QStringLiteral("webName"));
    texts->addWidget(name);
    auto* details = new QHBoxLayout;
    details->setSpacing(8);
    details->addWidget(textLabel(formattedDuration(entry.durationSeconds), ORYNType::systemFont(10),
                                 ZODColor::textSecondary(), block));
    details->addWidget(
        textLabel(formattedSize(entry.sizeBytes), ORYNType::systemFont(10), ZODColor::textSecondary(), block));
    // The located file's name takes the rest of the line; without one a stretch does, so the
    // duration and size stay at the left either way.
    if (entry.resolvedURL) {
        QLabel* located =
            textLabel(lastComponent(*entry.resolvedURL), ORYNType::systemFont(10), ZODColor::green(), block);
        located->setObjectName(QStringLiteral("locatedName"));
        details->addWidget(located, 1);
    } else {
        details->addStretch(1);
    }
    texts->addLayout(details);
    row->addLayout(texts, 1);
    QPushButton* locate =
        textButton(resolved ? QStringLiteral("Relink") : QStringLiteral("Locate"), ORYNType::systemFont(11),
                   resolved ? ZODColor::textSecondary() : ZODColor::accent(), block);
    locate->setObjectName(QStringLiteral("locateButton"));
    // The entry is looked up by id at the moment of the click, since its place in the list may
    // have changed; an id that is gone does nothing. Returning right after the call keeps the loop
    // from going on over a list that the call may have altered.
    connect(locate, &QPushButton::clicked, this, [this, id = entry.id] {
        for (const auto& current : m_store.entries()) {
            if (current.id == id) {
                m_store.relinkEntry(current);
                return;
            }
        }
    });
    row->addWidget(locate);
    blockColumn->addLayout(row);
    // A divider stands between rows only, so the last row has none above the sheet's own line.
    if (!last) {
        auto* divider = new QHBoxLayout;
        divider->setContentsMargins(40, 0, 0, 0);
        auto* line = PanelKit::divider(ZODColor::borderSubtle(), block, Qt::Horizontal);
        line->setObjectName(QStringLiteral("rowDivider"));
        divider->addWidget(line);
        blockColumn->addLayout(divider);
    }
    return block;
}

void ORYNMediaRelinkSheet::sync()
{
    const auto& entries = m_store.entries();
    qsizetype unresolved = 0;
    for (const auto& entry : entries)
        unresolved += entry.isResolved() ? 0 : 1;
    m_count->setText(countLine(unresolved, entries.size()));

    // Deleting a layout item does not delete its widget, so both are deleted. The stretch at the
    // end has no widget, and deleting null does nothing. takeAt() returns null once the layout is
    // empty, which ends the loop.
    while (QLayoutItem* item = m_rowStack->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < entries.size(); ++i) {
        QWidget* row = buildRow(i, entries.at(i).id == entries.last().id);
        m_rowStack->addWidget(row);
        // Shown now, not on the next turn, so the list's height below counts it.
        row->show();
    }
    // Takes up spare height below the rows, so they are not stretched apart.
    m_rowStack->addStretch(1);
    m_rows->adjustSize();
    // The list is as high as its rows up to the limit: three rows of 60 give 180, ten would give
    // 600 and are held at 320. The rows have to be in place before this is measured.
    m_scroll->setFixedHeight(std::min(m_rows->sizeHint().height(), kListMaxHeight));

    // Applying is possible as soon as the store's status is no longer pending; whether every entry
    // is located is not checked here.
    const bool canApply = m_store.status() != MediaRelinkStore::RelinkStatus::pending;
    m_apply->setEnabled(canApply);
    setButtonColor(m_apply, canApply ? ZODColor::accent() : ZODColor::textSecondary());
    // Comes last, because the sheet's height depends on the list height set above.
    adjustSize();
}

void ORYNMediaRelinkSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Fills the sheet itself; the list's viewport does not fill its own background, so this colour
    // is seen behind the rows.
    p.fillRect(rect(), ZODColor::bgPanel());
}

} // namespace oryn
