#include "Views/Panels/Audio/MusicCueSheet/ORYNMusicCueSheet.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Style/ZODColor.h"
#include "Export/MusicCueSheetStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Audio/MusicCueSheet/ORYNMusicCueForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QColor licenseColor(MusicCue::LicenseType type)
{
    switch (type) {
    case MusicCue::LicenseType::syncLicense:
    case MusicCue::LicenseType::masterLicense: return Kit::systemOrange();
    case MusicCue::LicenseType::none: return Kit::systemRed();
    default: return Kit::systemGreen();
    }
}

QPushButton* symbolButton(const QString& symbol, double size, const QColor& color, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, color, 2.0)));
    b->setIconSize(QSize(int(size) + 2, int(size) + 2));
    b->setCursor(Qt::PointingHandCursor);
    Kit::styleFlatButton(b, 2);
    return b;
}

QLabel* plain(const QString& text, double size, ORYNFontWeight weight, const QColor& color, bool mono, QWidget* parent)
{
    QLabel* l = Kit::label(text, size, weight, color, mono, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

ORYNMusicCueSheet::ORYNMusicCueSheet(MusicCueSheetStore* store, std::function<std::optional<Timeline>()> timeline,
                                     QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_timeline(std::move(timeline))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    m_store->setParent(this);
    setObjectName(QStringLiteral("musicCueSheetPanel"));
    QVBoxLayout* outer = Kit::panelColumn(this, QSize(480, 520));
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages, 1);
    m_pages->addWidget(buildSheetPage());
    m_pages->addWidget(buildExportPage());

    // The add and edit form.
    m_form = new ORYNMusicCueForm([this](const MusicCue& cue) { m_store->saveCue(cue); },
                                  [this] { m_store->setShowAddSheet(false); }, m_pages);
    m_pages->addWidget(m_form);

    m_sync->observe(m_store, &MusicCueSheetStore::changed);
    sync();
}

/// The sheet: its header, the cues (or the empty state) and the footer's actions.
QWidget* ORYNMusicCueSheet::buildSheetPage()
{
    auto* main = new QWidget(m_pages);
    QVBoxLayout* column = Kit::column(main, {}, 0);
    buildHeader(main, column);

    m_notice = plain({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, main);
    m_notice->setObjectName(QStringLiteral("loadNotice"));
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(12, 6, 12, 6);
    column->addWidget(m_notice);
    column->addWidget(buildEmptyState(main), 1);

    auto* listContent = new QWidget(main);
    m_rows = Kit::column(listContent, QMargins(12, 8, 12, 8), 6);
    m_rows->addStretch(1);
    m_list = Kit::scrollArea(listContent, main);
    column->addWidget(m_list, 1);

    column->addWidget(Kit::divider(main));
    buildFooter(main, column);
    return main;
}

void ORYNMusicCueSheet::buildHeader(QWidget* main, QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(main, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("music.note.list"), 11, ZODColor::accent(), header));
    row->addWidget(Kit::label(QStringLiteral("Music Cue Sheet"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, header));
    row->addStretch(1);
    m_badge = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::red(), false, header);
    m_badge->setObjectName(QStringLiteral("unlicensedBadge"));
    m_badge->setContentsMargins(4, 2, 4, 2);
    Kit::styleRoundedBackground(m_badge, ZODColor::withOpacity(ZODColor::red(), 0.12), 4, ZODColor::red());
    row->addWidget(m_badge);
    QPushButton* add = symbolButton(QStringLiteral("plus"), 11, ZODColor::accent(), header);
    add->setObjectName(QStringLiteral("addCue"));
    add->setToolTip(QStringLiteral("Add a music cue"));
    connect(add, &QPushButton::clicked, this, [this] {
        m_form->edit(m_store->newCue());
        m_store->beginEditing(std::nullopt);
    });
    row->addWidget(add);
    column->addWidget(header);
    column->addWidget(Kit::divider(main));
}

QWidget* ORYNMusicCueSheet::buildEmptyState(QWidget* main)
{
    m_empty = new QWidget(main);
    QVBoxLayout* empty = Kit::column(m_empty, QMargins(0, 40, 0, 40), 12);
    empty->addStretch(1);
    empty->addWidget(
        new SymbolView(QStringLiteral("music.note.list"), 36, ZODColor::withOpacity(ZODColor::accent(), 0.2), m_empty),
        0, Qt::AlignHCenter);
    QLabel* emptyText = Kit::label(
        QStringLiteral("No music cues.\nTap + to add music used in this project for licensing and delivery."), 10,
        ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_empty);
    emptyText->setAlignment(Qt::AlignHCenter);
    empty->addWidget(emptyText, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    return m_empty;
}

/// The cue count, "Fill from Timeline" and "Export CSV".
void ORYNMusicCueSheet::buildFooter(QWidget* main, QVBoxLayout* column)
{
    QHBoxLayout* actions = nullptr;
    QWidget* bar = Kit::bar(main, QMargins(12, 12, 12, 12), 8, &actions);
    m_count = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, bar);
    m_count->setObjectName(QStringLiteral("cueCount"));
    actions->addWidget(m_count);
    actions->addStretch(1);
    m_fill = Kit::plainButton(QStringLiteral("Fill from Timeline"), 10, ZODColor::accent(), bar);
    m_fill->setObjectName(QStringLiteral("fillFromTimeline"));
    connect(m_fill, &QPushButton::clicked, this, [this] {
        const std::optional<Timeline> t = m_timeline ? m_timeline() : std::nullopt;
        // A fill that adds no cue says why where the count stands.
        if (!t)
            m_count->setText(QStringLiteral("No timeline to read cues from."));
        else if (m_store->fillFromTimeline(*t) == 0)
            m_count->setText(MusicCueSheetStore::musicClipCount(*t) == 0
                                 ? QStringLiteral("No music clips on the timeline.")
                                 : QStringLiteral("Every music clip is listed already."));
    });
    actions->addWidget(m_fill);
    QPushButton* exportButton = Kit::plainButton(QStringLiteral("Export CSV"), 10, ZODColor::accent(), bar);
    exportButton->setObjectName(QStringLiteral("exportCSV"));
    connect(exportButton, &QPushButton::clicked, this, [this] { showExport(true); });
    actions->addWidget(exportButton);
    column->addWidget(bar);
}

/// The export sheet: the CSV as it will be copied, with Copy and Done.
QWidget* ORYNMusicCueSheet::buildExportPage()
{
    auto* sheet = new QWidget(m_pages);
    Kit::fill(sheet, ZODColor::bgDeep());
    QVBoxLayout* sheetColumn = Kit::column(sheet, QMargins(20, 20, 20, 20), 12);
    sheetColumn->addStretch(1);
    sheetColumn->addWidget(Kit::label(QStringLiteral("Music Cue Sheet"), 13, ORYNFontWeight::semibold,
                                      ZODColor::textPrimary(), false, sheet),
                           0, Qt::AlignHCenter);
    m_csv = new QPlainTextEdit(sheet);
    m_csv->setObjectName(QStringLiteral("csvText"));
    m_csv->setReadOnly(true);
    m_csv->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_csv->setFixedHeight(120);
    m_csv->setFont(Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::textPrimary(), true, sheet)->font());
    Kit::styleLook(m_csv,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::bgLift(),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 8,
                               .padding = 8}});
    sheetColumn->addWidget(m_csv);
    QHBoxLayout* sheetButtons = Kit::row(nullptr, {}, 8);
    QPushButton* copy = Kit::plainButton(QStringLiteral("Copy"), 10, ZODColor::accent(), sheet);
    copy->setObjectName(QStringLiteral("copyCSV"));
    connect(copy, &QPushButton::clicked, this, [this] {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(m_store->exportCSV());
    });
    QPushButton* done = Kit::prominentButton(QStringLiteral("Done"), sheet);
    done->setObjectName(QStringLiteral("doneExport"));
    connect(done, &QPushButton::clicked, this, [this] { showExport(false); });
    sheetButtons->addWidget(copy);
    sheetButtons->addStretch(1);
    sheetButtons->addWidget(done);
    sheetColumn->addLayout(sheetButtons);
    sheetColumn->addStretch(1);
    return sheet;
}

ORYNMusicCueSheet::~ORYNMusicCueSheet() = default;

bool ORYNMusicCueSheet::isShowingExport() const
{
    return m_pages->currentIndex() == 1;
}

bool ORYNMusicCueSheet::isShowingForm() const
{
    return m_pages->currentIndex() == 2;
}

void ORYNMusicCueSheet::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNMusicCueSheet::showExport(bool show)
{
    if (show)
        m_csv->setPlainText(m_store->exportCSV());
    m_pages->setCurrentIndex(show ? 1 : 0);
}

void ORYNMusicCueSheet::sync()
{
    const qsizetype unlicensed = m_store->unlicensedCount();
    m_badge->setVisible(unlicensed > 0);
    m_badge->setText(QString::number(unlicensed) + QStringLiteral(" unlicensed"));
    m_notice->setText(m_store->loadProblem());
    m_notice->setVisible(!m_store->loadProblem().isEmpty());
    const bool empty = m_store->cues().isEmpty();
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
    m_count->setText(QString::number(m_store->cues().size()) + QStringLiteral(" cues"));
    rebuildRows();
    if (m_store->showAddSheet()) {
        if (m_store->editingCue())
            m_form->edit(*m_store->editingCue());
        m_pages->setCurrentIndex(2);
    } else if (isShowingForm()) {
        m_pages->setCurrentIndex(0);
    }
}

void ORYNMusicCueSheet::rebuildRows()
{
    Kit::clear(m_rows, 1);
    QWidget* owner = m_rows->parentWidget();
    int index = 0;
    for (const MusicCue& cue : m_store->cues()) {
        auto* rowWidget = new QWidget(owner);
        rowWidget->setObjectName(QStringLiteral("cueRow"));
        rowWidget->setAttribute(Qt::WA_StyledBackground, true);
        Kit::styleOwnRoundedBackground(rowWidget, ZODColor::bgPanel(), 4);
        QHBoxLayout* line = Kit::row(rowWidget, QMargins(8, 8, 8, 8), 8);
        QLabel* number = plain(QStringLiteral("#") + QString::number(cue.cueNumber), 9, ORYNFontWeight::bold,
                               ZODColor::accent(), true, rowWidget);
        number->setMinimumWidth(22);
        line->addWidget(number);
        auto* names = new QWidget(rowWidget);
        QVBoxLayout* namesColumn = Kit::column(names, {}, 4);
        QLabel* title = plain(cue.title, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, names);
        title->setObjectName(QStringLiteral("cueTitle"));
        namesColumn->addWidget(title);
        namesColumn->addWidget(plain(cue.composer + QStringLiteral(" \u00b7 ") + cue.publisher, 8,
                                     ORYNFontWeight::regular, ZODColor::textSecondary(), false, names));
        line->addWidget(names, 1);
        auto* times = new QWidget(rowWidget);
        QVBoxLayout* timesColumn = Kit::column(times, {}, 4);
        QLabel* start = plain(cue.formattedStart(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, times);
        start->setObjectName(QStringLiteral("cueStart"));
        timesColumn->addWidget(start, 0, Qt::AlignRight);
        timesColumn->addWidget(
            plain(rawValue(cue.licenseType), 7, ORYNFontWeight::regular, licenseColor(cue.licenseType), false, times),
            0, Qt::AlignRight);
        line->addWidget(times);
        const QString id = cue.id;
        QPushButton* edit = symbolButton(QStringLiteral("pencil"), 9, ZODColor::textSecondary(), rowWidget);
        edit->setObjectName(QStringLiteral("editCue%1").arg(index));
        edit->setToolTip(QStringLiteral("Edit this cue"));
        connect(edit, &QPushButton::clicked, this, [this, id] { m_store->beginEditing(id); });
        line->addWidget(edit);
        QPushButton* remove =
            symbolButton(QStringLiteral("trash"), 9, ZODColor::withOpacity(ZODColor::red(), 0.5), rowWidget);
        remove->setObjectName(QStringLiteral("deleteCue%1").arg(index));
        remove->setToolTip(QStringLiteral("Delete this cue"));
        connect(remove, &QPushButton::clicked, this, [this, id] { m_store->removeCue(id); });
        line->addWidget(remove);
        m_rows->insertWidget(m_rows->count() - 1, rowWidget);
        ++index;
    }
}

} // namespace oryn
