/*
 * Shows the activity log as a list that is thrown away and rebuilt whenever the log changes. The
 * constructor lays out the header, the empty state and the scroll area once, then rebuild() fills
 * them from the log. Clearing goes to the log itself, and the sheet learns of it through the same
 * entriesChanged signal as of any other change. The list layout always ends in a stretch, which
 * both rebuild() and rowCount() rely on.
 */
#include "App/HubFeatures/UI/ORYNActivityCenter.h"

#include "App/HubFeatures/UI/HubSheetKit.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

using Kind = ActivityEntry::Kind;

QString ORYNActivityCenter::symbol(Kind kind)
{
    switch (kind) {
    case Kind::importEvent: return QStringLiteral("square.and.arrow.down");
    case Kind::aiAction: return QStringLiteral("sparkles");
    case Kind::timelineEdit: return QStringLiteral("scissors");
    case Kind::export_: return QStringLiteral("square.and.arrow.up");
    case Kind::error: return QStringLiteral("exclamationmark.triangle.fill");
    }
    // Reached only by a value outside the listed kinds; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return {};
}

QColor ORYNActivityCenter::tint(Kind kind)
{
    switch (kind) {
    case Kind::importEvent: return ZODColor::primary();
    case Kind::aiAction: return ZODColor::literal(0.5, 0.35, 0.9);
    case Kind::timelineEdit: return ZODColor::ink5();
    case Kind::export_: return ZODColor::warning();
    case Kind::error: return ZODColor::destructive();
    }
    return ZODColor::ink5();
}

ORYNActivityCenter::ORYNActivityCenter(ActivityCenter& center, std::function<void()> onDismiss, QWidget* parent)
    : ORYNSheetSurface(ZODColor::ink2(), parent)
    , m_center(center)
{
    setObjectName(QStringLiteral("ORYNActivityCenter"));
    setFixedSize(480, 420);
    auto* column = PanelKit::column(this);

    auto* header = new QWidget(this);
    auto* head = PanelKit::row(header, {16, 12, 16, 12}, 0);
    head->addWidget(PanelKit::label(QStringLiteral("Activity Center"), 14, ORYNFontWeight::semibold, ZODColor::ink6()));
    head->addStretch(1);
    // Starts empty because rebuild() writes the text, at the end of the constructor and after each
    // change.
    m_count = PanelKit::label({}, 10, ORYNFontWeight::regular, ZODColor::ink5());
    head->addWidget(m_count);
    head->addSpacing(8);
    m_clear = PanelKit::plainButton(QStringLiteral("Clear"), 10, ZODColor::withOpacity(ZODColor::ink5(), 0.7), header);
    // The handler touches only the log; the rows go when entriesChanged brings rebuild() round.
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_center.clear(); });
    head->addWidget(m_clear);
    m_close = HubSheetKit::closeButton(std::move(onDismiss), header);
    head->addWidget(m_close);
    column->addWidget(header);
    column->addWidget(PanelKit::divider(ZODColor::ink4(), this));

    m_empty = HubSheetKit::emptyState(QStringLiteral("tray"), 30, ZODColor::ink5(), QStringLiteral("Nothing here yet."),
                                      QStringLiteral("Import, AI actions, edits, and exports appear here."), this);
    column->addWidget(m_empty, 1);
    auto* list = new QWidget;
    m_rows = PanelKit::column(list);
    PanelKit::fill(list, ZODColor::ink2());
    // The stretch takes up the spare height below the rows, so a short list stays at the top
    // instead of spreading out.
    m_rows->addStretch(1);
    m_scroll = HubSheetKit::quietScroll(list, this);
    column->addWidget(m_scroll, 1);

    connect(&m_center, &ActivityCenter::entriesChanged, this, &ORYNActivityCenter::rebuild);
    // The signal reports only later changes, so the entries already in the log need this first
    // call. It must come last, since rebuild() uses the labels, the button and the layout created
    // above.
    rebuild();
}

int ORYNActivityCenter::rowCount() const
{
    // Each entry adds a row and a divider, and the stretch is one item more: 3 entries make 7
    // items, and (7 - 1) / 2 = 3.
    return (m_rows->count() - 1) / 2;
}

void ORYNActivityCenter::rebuild()
{
    const QList<ActivityEntry>& entries = m_center.entries();
    m_count->setText(QString::number(entries.size()) + QStringLiteral(" of 50"));
    m_clear->setVisible(!entries.isEmpty());
    // The empty state and the scroll area share the space below the header, and exactly one of
    // them is visible at a time.
    m_empty->setVisible(entries.isEmpty());
    m_scroll->setVisible(!entries.isEmpty());
    // The 1 stands for the closing stretch, which stays while the old rows and dividers go.
    PanelKit::clear(m_rows, 1);
    // Counting up from 0 keeps the log's order and puts everything before the stretch: entry n has
    // its row at 2n and its divider at 2n + 1.
    int at = 0;
    for (const ActivityEntry& entry : entries) {
        auto* row = new QWidget;
        auto* line = PanelKit::row(row, {16, 8, 16, 8}, 12);
        line->setAlignment(Qt::AlignTop);
        auto* icon = new SymbolView(symbol(entry.kind), 12, tint(entry.kind), row);
        icon->setFixedWidth(20);
        line->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        QLabel* title = PanelKit::label(entry.title, 12, ORYNFontWeight::semibold, ZODColor::ink6());
        // The row is 480 wide; less 32 of margins, the 20 icon and two gaps of 12, 404 remain.
        // Holding the texts to 330 leaves 74 for the time.
        HubSheetKit::elide(title, 330);
        texts->addWidget(title);
        if (!entry.detail.isEmpty()) {
            QLabel* detail = PanelKit::label(entry.detail, 10, ORYNFontWeight::regular, ZODColor::ink5());
            HubSheetKit::wrapLines(detail, 2, 330);
            texts->addWidget(detail);
        }
        line->addLayout(texts, 1);
        line->addWidget(PanelKit::label(entry.timestamp.toLocalTime().toString(QStringLiteral("HH:mm:ss")), 10,
                                        ORYNFontWeight::semibold, ZODColor::ink5(), true),
                        0, Qt::AlignTop);
        HubSheetKit::insertShown(m_rows, at++, row);
        HubSheetKit::insertShown(m_rows, at++,
                                 PanelKit::divider(ZODColor::withOpacity(ZODColor::ink4(), 0.6), nullptr));
    }
}

} // namespace oryn
