/*
 * Shows the cards of an AIPlanRoom with a header of actions and opens the Brief Lab when a brief
 * is needed. The room owns the plan: buttons and rows call it, its change signals go through
 * m_sync, and sync() rebuilds the display from its current state. A plan is generated from a
 * stored brief when the panel is shown empty or when asked for on the empty page, and from a new
 * one when the Brief Lab saves. The sheet's visibility lives in m_showBriefSheet, which
 * m_briefHost reads through a binding.
 */
#include "Views/Creator/PlanRoom/ORYNPlanRoomPanel.h"

#include "Core/Style/ZODColor.h"
#include "Creator/AIPlanRoom.h"
#include "Creator/CreatorBriefStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/Presentation.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Creator/ORYNBriefLabSheet.h"
#include "Views/Creator/PlanRoom/PlanCardRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// Where the Brief Lab of the plan room keeps its brief.
const QString kPlanRoomProjectID = QStringLiteral("plan-room");

QToolButton* symbolButton(const QString& symbol, double size, const QColor& color, const QString& toolTip,
                          QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, color, 2.0)));
    b->setIconSize(QSize(qRound(size), qRound(size)));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(toolTip);
    Kit::styleFlatButton(b, 2);
    return b;
}

} // namespace

// The room is used by reference and must outlive the panel. The sync callback reads widgets built
// in the body, so the signals are connected and sync() is first called at the very end.
ORYNPlanRoomPanel::ORYNPlanRoomPanel(AIPlanRoom& room, CreatorBriefStore& briefs, QString openProjectID,
                                     QWidget* parent)
    : QWidget(parent)
    , m_room(room)
    , m_briefs(briefs)
    , m_openProjectID(std::move(openProjectID))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("planRoomPanel"));
    // Not a fixed size: the floating host, the dashboard's sheet and the sidebar
    // each give it their own.
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::column(this);

    auto* header = new QWidget(this);
    QHBoxLayout* bar = Kit::row(header, QMargins(12, 8, 12, 8), 8);
    bar->addWidget(new SymbolView(QStringLiteral("doc.text.magnifyingglass"), 11, ZODColor::ink6(), header));
    bar->addWidget(
        Kit::label(QStringLiteral("AI Plan Room"), 11, ORYNFontWeight::semibold, ZODColor::ink6(), false, header));
    m_badge = Kit::label({}, 9, ORYNFontWeight::semibold, ZODColor::ink5(), true, header);
    m_badge->setObjectName(QStringLiteral("approvedBadge"));
    Kit::styleBox(m_badge,
                  {.text = ZODColor::ink5(),
                   .fill = ZODColor::ink2(),
                   .edge = Kit::SheetEdge(1, ZODColor::ink4()),
                   .radius = 4,
                   .padding = {1, 5}});
    bar->addWidget(m_badge);
    bar->addStretch(1);
    auto* busy = new QProgressBar(header);
    // Equal minimum and maximum make Qt show a busy indicator without a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(32, 4);
    m_spinner = busy;
    bar->addWidget(m_spinner);
    m_clear = symbolButton(QStringLiteral("trash"), 10, ZODColor::ink5(), QStringLiteral("Clear plan"), header);
    m_clear->setObjectName(QStringLiteral("clearPlan"));
    // Only empties the room; the panel follows through cardsChanged. Stored briefs are not
    // touched, so showing the panel again can generate a new plan from one.
    connect(m_clear, &QToolButton::clicked, this, [this] { m_room.setCards({}); });
    bar->addWidget(m_clear);
    m_regenerate = symbolButton(QStringLiteral("arrow.clockwise"), 11, ZODColor::primary(),
                                QStringLiteral("Re-generate plan from current brief"), header);
    m_regenerate->setObjectName(QStringLiteral("regeneratePlan"));
    // Never generates by itself: the plan is replaced only when the Brief Lab saves.
    connect(m_regenerate, &QToolButton::clicked, this, [this] { setBriefSheetShown(true); });
    bar->addWidget(m_regenerate);
    column->addWidget(header);

    QWidget* line = Kit::divider(this);
    Kit::setDrawnOpacity(line, 0.4);
    column->addWidget(line);

    m_content = new QStackedWidget(this);
    auto* empty = new QWidget;
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(12, 24, 12, 0), 8);
    emptyColumn->addWidget(new SymbolView(QStringLiteral("doc.text.magnifyingglass"), 24, ZODColor::ink5(), empty), 0,
                           Qt::AlignHCenter);
    emptyColumn->addWidget(
        Kit::label(QStringLiteral("No plan yet"), 11, ORYNFontWeight::regular, ZODColor::ink5(), false, empty), 0,
        Qt::AlignHCenter);
    QPushButton* generate = Kit::plainButton(QStringLiteral("Generate from Brief"), 11, ZODColor::primary(), empty);
    generate->setObjectName(QStringLiteral("generateFromBrief"));
    connect(generate, &QPushButton::clicked, this, [this] { generateFromBrief(); });
    emptyColumn->addWidget(generate, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    // Added first and therefore page 0, with the card list as page 1; sync() picks between them by
    // these numbers.
    m_content->addWidget(empty);

    auto* list = new QWidget;
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 8);
    QScrollArea* scroll = Kit::scrollArea(list);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->addWidget(scroll);
    column->addWidget(m_content, 1);

    // The host builds the sheet through this factory and passes the layer that becomes its parent.
    // The flag stays in the panel, and the host reads and writes it through the two lambdas.
    m_briefHost = new SheetHost(
        this, Binding<bool>{[this] { return m_showBriefSheet; }, [this](bool shown) { m_showBriefSheet = shown; }},
        [this](QWidget* layer) -> QWidget* {
            // Without an initial brief the Brief Lab starts from its default brief.
            return new ORYNBriefLabSheet(
                kPlanRoomProjectID, std::nullopt, m_briefs,
                [this](const CreatorBrief& saved) {
                    // The sheet calls its dismiss callback right after this one, so a save asks
                    // for hiding twice. Both requests only set the flag and queue a host sync,
                    // which leaves the sheet alive until its save() has returned.
                    m_room.generateFromBrief(saved);
                    setBriefSheetShown(false);
                },
                [this] { setBriefSheetShown(false); }, layer);
        });

    // Both signals go through one request instead of calling sync() directly, because each sync()
    // rebuilds the whole list of rows.
    connect(&m_room, &AIPlanRoom::cardsChanged, m_sync, &SyncCoalescer::request);
    connect(&m_room, &AIPlanRoom::generatingChanged, m_sync, &SyncCoalescer::request);
    sync();
}

ORYNPlanRoomPanel::~ORYNPlanRoomPanel() = default;

QSize ORYNPlanRoomPanel::sizeHint() const
{
    return {440, 560};
}

void ORYNPlanRoomPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A stored brief makes a plan at once when there is none; an existing plan, with
    // its statuses, stays.
    if (m_room.cards().isEmpty())
        if (const auto brief = AIPlanRoom::currentBrief(m_briefs, m_openProjectID))
            m_room.generateFromBrief(*brief);
    // Brings the widgets up to date as part of showing the panel, including a plan generated just
    // above.
    syncNow();
}

// Uses the current brief if there is one and otherwise opens the Brief Lab, whose save then
// generates the plan.
void ORYNPlanRoomPanel::generateFromBrief()
{
    if (const auto brief = AIPlanRoom::currentBrief(m_briefs, m_openProjectID))
        m_room.generateFromBrief(*brief);
    else
        setBriefSheetShown(true);
}

void ORYNPlanRoomPanel::setBriefSheetShown(bool shown)
{
    // The flag changes at once and the host acts on it later. With this as the context object, Qt
    // drops the queued call if the panel is destroyed first.
    m_showBriefSheet = shown;
    // The sheet's own button may be asking: take it down after the event.
    QMetaObject::invokeMethod(
        this, [this] { m_briefHost->sync(); }, Qt::QueuedConnection);
}

// sync() runs whatever flush() did, so the widgets match the room when this returns.
void ORYNPlanRoomPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNPlanRoomPanel::sync()
{
    const auto& cards = m_room.cards();
    const bool generating = m_room.isGenerating();
    m_badge->setVisible(!cards.isEmpty());
    // Approved cards out of the total, such as 2/5.
    m_badge->setText(QStringLiteral("%1/%2").arg(m_room.approvedCount()).arg(cards.size()));
    m_spinner->setVisible(generating);
    // While a plan is being generated, the spinner stands in for both header actions.
    m_clear->setVisible(!generating && !cards.isEmpty());
    m_regenerate->setVisible(!generating);

    // Rows are replaced rather than updated, so a row keeps no state of its own from one sync to
    // the next.
    Kit::clear(m_rows);
    for (const PlanCard& card : cards) {
        // The callbacks run long after this loop, when the card reference may no longer be valid,
        // so they capture a copy of the id.
        const QString id = card.id;
        m_rows->addWidget(new PlanCardRow(
            card, [this, id] { m_room.approve(id); }, [this, id] { m_room.reject(id); }, m_rows->parentWidget()));
    }
    // Added again after the rows on each rebuild, so that a short list stays at the top.
    m_rows->addStretch(1);
    m_content->setCurrentIndex(cards.isEmpty() ? 0 : 1);
}

} // namespace oryn
