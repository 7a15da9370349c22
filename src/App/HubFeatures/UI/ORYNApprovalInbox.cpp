/*
 * Lists approval records with their kind, summary and requester, and passes the user's decisions
 * to the register. One list serves two views: m_audit chooses between pending records and the
 * audit log, and rebuild() refills the header texts, the empty state and the rows to match. It
 * runs at construction, when the mode button is clicked and when the register reports a change.
 * The decision buttons never edit the list themselves; they call the register, whose changed
 * signal brings the new state back.
 */
#include "App/HubFeatures/UI/ORYNApprovalInbox.h"

#include "App/HubFeatures/UI/HubSheetKit.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

QColor severityColor(ApprovalSeverity severity)
{
    switch (severity) {
    case ApprovalSeverity::high: return ZODColor::destructive();
    case ApprovalSeverity::notable: return ZODColor::warning();
    case ApprovalSeverity::routine: return ZODColor::primary();
    }
    // Covers a value outside the listed severities, which is coloured like a routine one.
    return ZODColor::primary();
}

QColor statusColor(ApprovalStatus status)
{
    switch (status) {
    case ApprovalStatus::approved: return ZODColor::primary();
    case ApprovalStatus::rejected: return ZODColor::destructive();
    // makeRow() asks for a colour only once a record is no longer pending, so this grey is for
    // outcomes other than approved and rejected.
    default: return ZODColor::textSecondary();
    }
}

// The look shared by Reject and Approve. The caller names the button and connects it.
QPushButton* smallButton(const QString& text, const QColor& textColor, const QColor& fill, const QColor& edge,
                         QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(ORYNType::systemFont(10, ORYNFontWeight::semibold));
    PanelKit::styleLook(
        button,
        {.normal = {
             .text = textColor, .fill = fill, .edge = PanelKit::SheetEdge(1, edge), .radius = 4, .padding = {4, 8}}});
    return button;
}

} // namespace

ORYNApprovalInbox::ORYNApprovalInbox(ApprovalCenter& center, std::function<void()> onDismiss, QWidget* parent)
    : ORYNSheetSurface(ZODColor::bgPanel(), parent)
    , m_center(center)
{
    setObjectName(QStringLiteral("ORYNApprovalInbox"));
    setFixedSize(540, 480);
    auto* column = PanelKit::column(this);

    auto* header = new QWidget(this);
    auto* head = PanelKit::row(header, {16, 12, 16, 12}, 8);
    head->addWidget(new SymbolView(QStringLiteral("bell.fill"), 13, ZODColor::primary(), header));
    // The title and the mode button's text stay blank here because both depend on the mode;
    // rebuild() sets them.
    m_title = PanelKit::label({}, 14, ORYNFontWeight::semibold, ZODColor::textPrimary());
    head->addWidget(m_title);
    head->addStretch(1);
    m_mode = new QPushButton(header);
    m_mode->setCursor(Qt::PointingHandCursor);
    m_mode->setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
    PanelKit::styleLook(m_mode,
                        {.normal = {.text = ZODColor::textSecondary(),
                                    .fill = ZODColor::bgPanel(),
                                    .edge = PanelKit::SheetEdge(1, ZODColor::border()),
                                    .radius = 4,
                                    .padding = {4, 8}}});
    // Switching the view changes nothing in the register, so no changed signal follows and the
    // handler has to rebuild by itself.
    connect(m_mode, &QPushButton::clicked, this, [this] {
        m_audit = !m_audit;
        rebuild();
    });
    head->addWidget(m_mode);
    m_close = HubSheetKit::closeButton(std::move(onDismiss), header);
    head->addWidget(m_close);
    column->addWidget(header);
    column->addWidget(PanelKit::divider(ZODColor::border(), this));

    // The title is passed empty because its wording depends on the mode, while the text below it
    // is the same for both.
    m_empty = HubSheetKit::emptyState(
        QStringLiteral("checkmark.circle.fill"), 28, ZODColor::primary(), QString(),
        QStringLiteral("Sensitive actions (publish, restore, brand memory writes…) show up here for your sign-off."),
        this);
    // rebuild() uses this pointer without a null check, so the name must match the one
    // HubSheetKit::emptyState() gives its title label.
    m_emptyTitle = m_empty->findChild<QLabel*>(QStringLiteral("emptyTitle"));
    column->addWidget(m_empty, 1);
    auto* list = new QWidget;
    m_rows = PanelKit::column(list);
    PanelKit::fill(list, ZODColor::bgPanel());
    // Keeps the rows at the top and stays the last item of the layout; rows() and rebuild() depend
    // on that.
    m_rows->addStretch(1);
    m_scroll = HubSheetKit::quietScroll(list, this);
    column->addWidget(m_scroll, 1);

    connect(&m_center, &ApprovalCenter::changed, this, &ORYNApprovalInbox::rebuild);
    // Fills the sheet with the records that already exist. It belongs after the layout code
    // because it uses nearly every widget made there.
    rebuild();
}

QList<QWidget*> ORYNApprovalInbox::rows() const
{
    QList<QWidget*> out;
    // Rows sit at even positions, each followed by its divider, and the stretch comes last. Two
    // records make 5 items: i takes 0 and 2, and at 4 the test 4 + 1 < 5 fails, so the stretch is
    // left out.
    for (int i = 0; i + 1 < m_rows->count(); i += 2)
        out.append(m_rows->itemAt(i)->widget());
    return out;
}

void ORYNApprovalInbox::rebuild()
{
    // The title names the view on show, while the button names the one a click leads to, so their
    // texts are always opposite.
    m_title->setText(m_audit ? QStringLiteral("Audit Log") : QStringLiteral("Pending Approvals"));
    m_mode->setText(m_audit ? QStringLiteral("Show Pending") : QStringLiteral("Audit Log"));
    m_emptyTitle->setText(m_audit ? QStringLiteral("No history yet.") : QStringLiteral("No pending approvals."));
    // The audit log is capped at kAuditLimit records; the pending list is asked for without a
    // limit.
    const QList<ApprovalRecord> records =
        m_audit ? m_center.auditLog(ApprovalCenter::kAuditLimit) : m_center.pendingRecords();
    m_empty->setVisible(records.isEmpty());
    m_scroll->setVisible(!records.isEmpty());
    // Removes the previous rows and dividers but keeps the one closing item, the stretch, so the
    // inserts below all land in front of it.
    PanelKit::clear(m_rows, 1);
    int at = 0;
    for (const ApprovalRecord& record : records) {
        HubSheetKit::insertShown(m_rows, at++, makeRow(record));
        HubSheetKit::insertShown(m_rows, at++,
                                 PanelKit::divider(ZODColor::withOpacity(ZODColor::bgHover(), 0.6), nullptr));
    }
}

// Builds one row without a parent; rebuild() hands it to the list layout, which gives it one. The
// right-hand side holds either the two decision buttons or a status badge, depending on the
// record.
QWidget* ORYNApprovalInbox::makeRow(const ApprovalRecord& record)
{
    auto* row = new QWidget;
    // Carrying the record's id as its name lets a widget returned by rows() be matched to its
    // record.
    row->setObjectName(record.id);
    auto* line = PanelKit::row(row, {16, 8, 16, 8}, 12);
    line->setAlignment(Qt::AlignTop);
    auto* icon =
        new SymbolView(ApprovalKinds::icon(record.kind), 13, severityColor(ApprovalKinds::severity(record.kind)), row);
    icon->setFixedWidth(20);
    line->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(PanelKit::label(ApprovalKinds::displayLabel(record.kind), 12, ORYNFontWeight::semibold,
                                     ZODColor::textPrimary()));
    QLabel* summary = PanelKit::label(record.summary, 11, ORYNFontWeight::regular, ZODColor::textSecondary());
    // The summary wraps without a line limit, so the reader sees all of what is being approved and
    // the row grows with it.
    summary->setWordWrap(true);
    texts->addWidget(summary);
    // The first 19 characters of an ISO 8601 time in the form YYYY-MM-DDTHH:MM:SS end at the
    // seconds, which drops any fraction and zone. The time is shown as recorded, not converted to
    // local time; a shorter string is kept whole.
    texts->addWidget(PanelKit::label(QStringLiteral("Requested by: ") + record.requestedByFeatureKey
                                         + QStringLiteral(" · ") + record.requestedAtISO8601.left(19),
                                     9, ORYNFontWeight::semibold, ZODColor::textSecondary(), true));
    line->addLayout(texts, 1);
    // The record's status decides, not the view, so a record that is still pending has its buttons
    // wherever it is listed.
    if (record.status == ApprovalStatus::pending) {
        // The click comes long after rebuild() has returned and its list of records is gone, so
        // the handlers capture their own copy of the id, not the record reference.
        const QString id = record.id;
        QPushButton* reject = smallButton(QStringLiteral("Reject"), ZODColor::destructive(),
                                          ZODColor::withOpacity(ZODColor::destructive(), 0.1),
                                          ZODColor::withOpacity(ZODColor::destructive(), 0.4), row);
        reject->setObjectName(QStringLiteral("reject"));
        connect(reject, &QPushButton::clicked, this, [this, id] { m_center.reject(id); });
        QPushButton* approve = smallButton(QStringLiteral("Approve"), ZODColor::textPrimary(), ZODColor::primary(),
                                           ZODColor::primary(), row);
        approve->setObjectName(QStringLiteral("approve"));
        // As with Reject, only the register is told; the row is replaced when its changed signal
        // leads to rebuild().
        connect(approve, &QPushButton::clicked, this, [this, id] { m_center.approve(id); });
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(4);
        buttons->addWidget(reject);
        buttons->addWidget(approve);
        line->addLayout(buttons);
    } else {
        // One colour serves the badge twice, at full strength for the text and at 0.12 opacity for
        // the background.
        const QColor color = statusColor(record.status);
        QLabel* badge = PanelKit::label(rawValue(record.status).toUpper(), 9, ORYNFontWeight::semibold, color, true);
        badge->setObjectName(QStringLiteral("status"));
        PanelKit::styleLabelBadge(badge, ZODColor::withOpacity(color, 0.12), 4, 2, 8);
        line->addWidget(badge, 0, Qt::AlignTop);
    }
    return row;
}

} // namespace oryn
