/*
 * Builds the panel's fixed parts once and then keeps them in step with the two stores. Store
 * signals pass through a SyncCoalescer to sync(), which refreshes the labels and filter chips and
 * rebuilds the conflict boxes and the comment rows. User actions go the other way: buttons and row
 * callbacks call the comment store, mostly by id, and the view follows from its change signal. The
 * expanded comment's id and the reply draft live in the panel, because the rows are replaced on
 * every rebuild. Expanding a row touches no store, so toggleExpanded() rebuilds the list itself.
 */
#include "Views/Panels/Collaboration/Collaboration/ORYNCollaborationPanel.h"

#include "Core/Models/Review/ReviewCommentFilterMode.h"
#include "Core/Store/Collaboration/ReviewCommentJump.h"
#include "Core/Store/Collaboration/ReviewCommentStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/Collaboration/Collaboration/CommentRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace oryn {

namespace {

// The order is that of the filter buttons: sync() matches m_filterButtons[i] with kModes[i], so
// both must come from this array.
constexpr ReviewCommentFilterMode kModes[] = {ReviewCommentFilterMode::all, ReviewCommentFilterMode::open,
                                              ReviewCommentFilterMode::resolved};
// The order is that of the priority picker's entries, and post() turns the picker's index back
// into a priority through it. A change in length also affects the upper bound of 3 used there.
constexpr ReviewCommentPriority kPriorities[] = {ReviewCommentPriority::low, ReviewCommentPriority::normal,
                                                 ReviewCommentPriority::high, ReviewCommentPriority::critical};

// Empty text counts as blank too, since all_of holds for an empty range.
bool blank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

} // namespace

ORYNCollaborationPanel::ORYNCollaborationPanel(EditorStore& store, ReviewCommentStore& comments,
                                               std::function<void(const QString&)> showStatus, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_comments(comments)
    , m_showStatus(std::move(showStatus))
{
    setObjectName(QStringLiteral("ORYNCollaborationPanel"));
    QVBoxLayout* column = PanelKit::panelColumn(this, QSize(kWidth, kHeight));

    QHBoxLayout* header = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("bubble.left.and.bubble.right.fill"), ZODColor::aiPurple(),
                                       QStringLiteral("Review Comments"), &header));
    m_openCount = PanelKit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_openCount->setObjectName(QStringLiteral("openCount"));
    header->addWidget(m_openCount);
    column->addWidget(PanelKit::divider(this));

    auto* compose = new QWidget(this);
    PanelKit::fill(compose, ZODColor::bgPanel());
    QVBoxLayout* composeColumn = PanelKit::column(compose, QMargins(10, 8, 10, 8), 6);
    auto* firstRow = new QHBoxLayout();
    firstRow->setSpacing(6);
    m_draft = new QLineEdit(compose);
    m_draft->setObjectName(QStringLiteral("draftField"));
    m_draft->setPlaceholderText(QStringLiteral("Add comment at playhead…"));
    firstRow->addWidget(m_draft, 1);
    QStringList priorityLabels;
    for (ReviewCommentPriority p : kPriorities)
        priorityLabels << rawValue(p);
    m_priority = PanelKit::picker(priorityLabels, 10, compose);
    m_priority->setObjectName(QStringLiteral("priorityPicker"));
    m_priority->setFixedWidth(80);
    // Index 1 is `normal` in kPriorities, the priority a comment gets unless the user picks
    // another.
    m_priority->setCurrentIndex(1);
    firstRow->addWidget(m_priority);
    composeColumn->addLayout(firstRow);
    auto* secondRow = new QHBoxLayout();
    m_playhead = PanelKit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, compose);
    m_playhead->setObjectName(QStringLiteral("playheadLine"));
    secondRow->addWidget(m_playhead);
    secondRow->addStretch(1);
    m_post = PanelKit::prominentButton(QStringLiteral("Post"), compose);
    m_post->setObjectName(QStringLiteral("postButton"));
    secondRow->addWidget(m_post);
    composeColumn->addLayout(secondRow);
    column->addWidget(compose);
    column->addWidget(PanelKit::divider(this));

    QHBoxLayout* filters = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(10, 5, 10, 5), 4, &filters));
    for (ReviewCommentFilterMode mode : kModes) {
        QPushButton* button = PanelKit::chipButton(rawValue(mode), ORYNType::systemFont(10), 8, 2, this);
        button->setObjectName(QStringLiteral("filter") + rawValue(mode));
        button->setCursor(Qt::PointingHandCursor);
        // The click only sets the mode in the store; the chips and the list are redrawn by sync().
        connect(button, &QPushButton::clicked, this, [this, mode] { m_comments.setFilterMode(mode); });
        filters->addWidget(button);
        m_filterButtons << button;
    }
    filters->addStretch(1);
    m_shownCount = PanelKit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_shownCount->setObjectName(QStringLiteral("shownCount"));
    filters->addWidget(m_shownCount);
    column->addWidget(PanelKit::divider(this));

    m_status = PanelKit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, this);
    m_status->setObjectName(QStringLiteral("syncStatus"));
    m_status->setWordWrap(true);
    m_status->setContentsMargins(10, 4, 10, 4);
    column->addWidget(m_status);
    m_conflictBox = new QWidget(this);
    m_conflicts = PanelKit::column(m_conflictBox, QMargins(10, 4, 10, 4), 6);
    column->addWidget(m_conflictBox);

    auto* listContent = new QWidget(this);
    m_list = PanelKit::column(listContent, QMargins(10, 8, 10, 8), 6);
    // The rows are inserted ahead of this stretch, which takes up the spare height and keeps a
    // short list at the top.
    m_list->addStretch(1);
    column->addWidget(PanelKit::scrollArea(listContent, this), 1);

    connect(m_draft, &QLineEdit::textChanged, this, [this] { m_post->setEnabled(!blank(m_draft->text())); });
    connect(m_post, &QPushButton::clicked, this, &ORYNCollaborationPanel::post);

    // All four signals lead to the same full sync(), so a playhead move alone also rebuilds the
    // rows. A half-typed reply comes through that because it is held in m_replyDraft and not just
    // in the row's field.
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&m_comments, &ReviewCommentStore::changed);
    m_sync->observe(&m_store, &EditorStore::playheadFrameChanged);
    m_sync->observe(&m_store, &EditorStore::selectedTimelineIDChanged);
    m_sync->observe(&m_store, &EditorStore::timelineChanged);
    // The first fill is made directly, as no signal has arrived yet; it also sets the Post
    // button's first state.
    sync();
}

ORYNCollaborationPanel::~ORYNCollaborationPanel() = default;

// The blank check is needed besides the disabled button because post() is public and can be called
// without it. The text is stored as typed, with any spaces around it.
void ORYNCollaborationPanel::post()
{
    const QString text = m_draft->text();
    if (blank(text))
        return;
    // The frame is read once, so the stored frame and the timecode made from it belong to the same
    // position.
    const qint64 frame = m_store.playheadFrame();
    const auto timeline = m_store.currentTimeline();
    // The clamp covers a picker with nothing selected: index -1 becomes 0, which is `low`. Without
    // a current timeline the comment gets an empty timeline id.
    m_comments.addComment(frame, ReviewCommentJump::timecode(frame, ReviewCommentJump::currentRate(m_store)), text,
                          kPriorities[std::clamp(m_priority->currentIndex(), 0, 3)],
                          timeline ? timeline->id : QString());
    // Clearing the field emits textChanged, which disables Post again.
    m_draft->clear();
}

// At most one comment is expanded. With "a" open, a click on "a" closes it, and a click on "b"
// closes "a" and opens "b". The draft is shared by all rows, so it is dropped here, or text meant
// for one comment would turn up under another. `id` can belong to the callback of a row that the
// rebuild replaces, so it must not be used after rebuildList().
void ORYNCollaborationPanel::toggleExpanded(const QString& id)
{
    m_expanded = m_expanded == id ? std::nullopt : std::optional<QString>(id);
    m_replyDraft.clear();
    rebuildList();
}

// Reads everything afresh from the stores and can be called at any time; it does not depend on
// which signal led to it.
void ORYNCollaborationPanel::sync()
{
    m_openCount->setText(QStringLiteral("%1 open").arg(m_comments.openCount()));
    const qint64 frame = m_store.playheadFrame();
    m_playhead->setText(QStringLiteral("@ frame %1 · %2")
                            .arg(frame)
                            .arg(ReviewCommentJump::timecode(frame, ReviewCommentJump::currentRate(m_store))));
    m_post->setEnabled(!blank(m_draft->text()));
    for (int i = 0; i < m_filterButtons.size(); ++i) {
        const bool current = kModes[i] == m_comments.filterMode();
        m_filterButtons[i]->setFont(
            ORYNType::systemFont(10, current ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
        PanelKit::setChipLook(m_filterButtons[i], current ? ZODColor::textPrimary() : ZODColor::textSecondary(),
                              current ? ZODColor::bgLift() : QColor(Qt::transparent));
    }
    m_shownCount->setText(CountText::of(m_comments.filtered().size(), u"comment"));
    m_status->setText(m_comments.syncStatus());
    // An empty status hides the label, so its margins leave no gap above the list.
    m_status->setVisible(!m_comments.syncStatus().isEmpty());
    rebuildConflicts();
    rebuildList();
}

// The boxes are made anew each time, and the whole area is hidden when there are no conflicts.
void ORYNCollaborationPanel::rebuildConflicts()
{
    PanelKit::clear(m_conflicts);
    const auto& conflicts = m_comments.conflicts();
    m_conflictBox->setVisible(!conflicts.isEmpty());
    for (const ReviewCommentConflict& conflict : conflicts) {
        auto* box = new QWidget(m_conflictBox);
        box->setObjectName(QStringLiteral("conflictRow"));
        box->setAttribute(Qt::WA_StyledBackground);
        // The sheet is tied to the box's object name so that its border and fill do not spread to
        // the label and buttons inside.
        PanelKit::setSheet(box,
                           PanelKit::lookSheet({QStringLiteral("#conflictRow")},
                                               {.normal = {.fill = ZODColor::withOpacity(ZODColor::orange(), 0.08),
                                                           .edge = PanelKit::SheetEdge(
                                                               1, ZODColor::withOpacity(ZODColor::orange(), 0.35)),
                                                           .radius = 6}}));
        QVBoxLayout* column = PanelKit::column(box, QMargins(8, 6, 8, 6), 4);
        QString mine = conflict.mine.label();
        // A changed text is quoted before a reply is considered, and a change with neither shows
        // its label alone.
        if (conflict.mine.text)
            mine += QStringLiteral(" “%1”").arg(ShownText::escaped(*conflict.mine.text));
        else if (conflict.mine.reply)
            mine += QStringLiteral(" “%1”").arg(ShownText::escaped(conflict.mine.reply->text));
        // Both values go into one arg() call, which fills the places in a single pass. With two
        // chained calls, a "%2" typed in the user's own text would be replaced by the message.
        QLabel* what = PanelKit::label(QStringLiteral("Not applied: %1. %2").arg(mine, conflict.message), 9,
                                       ORYNFontWeight::regular, ZODColor::textPrimary(), false, box);
        what->setWordWrap(true);
        column->addWidget(what);
        auto* buttons = new QHBoxLayout();
        buttons->addStretch(1);
        QPushButton* keep = PanelKit::secondaryButton(QStringLiteral("Keep theirs"), box);
        keep->setObjectName(QStringLiteral("keepTheirs"));
        // The id is copied for the two handlers, because `conflict` refers to an entry in the
        // store's list that may be gone by the time of a click.
        const QUuid id = conflict.event.id;
        connect(keep, &QPushButton::clicked, this, [this, id] { m_comments.keepTheirs(id); });
        buttons->addWidget(keep);
        QPushButton* again =
            PanelKit::prominentButton(QStringLiteral("Apply mine again"), box, PanelKit::ButtonSize::mini);
        again->setObjectName(QStringLiteral("applyMineAgain"));
        // Without a `theirs` there is no comment left to change, so only "Keep theirs" can be
        // used.
        again->setEnabled(conflict.theirs.has_value());
        if (!conflict.theirs)
            again->setToolTip(QStringLiteral("The comment was deleted; there is nothing to apply it to."));
        connect(again, &QPushButton::clicked, this, [this, id] { m_comments.applyMineAgain(id); });
        buttons->addWidget(again);
        column->addLayout(buttons);
        m_conflicts->addWidget(box);
    }
}

// m_expanded is left alone here: if the filter hides the expanded comment, it is expanded again,
// with its draft, once the filter shows it.
void ORYNCollaborationPanel::rebuildList()
{
    PanelKit::clear(m_list, 1);
    const QList<ReviewComment> shown = m_comments.filtered();
    if (shown.isEmpty()) {
        // not a count: the filter's name, "No open comments."
        const QString none = QStringLiteral("No %1 comments.").arg(rawValue(m_comments.filterMode()).toLower());
        QLabel* empty = PanelKit::label(none, 11, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
        empty->setObjectName(QStringLiteral("emptyList"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 24, 0, 24);
        m_list->insertWidget(0, empty);
        return;
    }
    int index = 0;
    const double rate = ReviewCommentJump::currentRate(m_store);
    // Each comment is taken by value, so the timecode set below changes only what the row shows
    // and not the store's comment.
    for (ReviewComment comment : shown) {
        // The row names the comment's frame as the toolbar does now, whatever text
        // the comment was stored with.
        comment.timecodeString = ReviewCommentJump::timecode(comment.frame, rate);
        const QString id = comment.id;
        CommentRowActions actions;
        actions.onJump = [this, id] {
            // The comment is looked up at the click, so one that has been removed since the row
            // was built is passed over. jump() gives back a text only when it refuses, and that
            // text goes to the status callback if there is one.
            if (const auto c = m_comments.comment(id))
                if (const auto refused = ReviewCommentJump::jump(m_store, *c); refused && m_showStatus)
                    m_showStatus(*refused);
        };
        actions.onResolve = [this, id] { m_comments.resolve(id); };
        actions.onReopen = [this, id] { m_comments.reopen(id); };
        actions.onDelete = [this, id] { m_comments.remove(id); };
        actions.onToggleExpand = [this, id] { toggleExpanded(id); };
        actions.onReply = [this, id] {
            // The draft is cleared only after it has been handed over, so the next rebuild shows
            // an empty reply field.
            m_comments.addReply(id, m_replyDraft, m_comments.authorName());
            m_replyDraft.clear();
        };
        // Rows go in from position 0 upwards, in the order of filtered(). An empty m_expanded
        // equals no id, so then every row is collapsed. Each row gets the address of the one
        // draft, but only the expanded row uses it.
        m_list->insertWidget(
            index++,
            new CommentRow(comment, m_expanded == id, &m_replyDraft, std::move(actions), m_list->parentWidget()));
    }
}

} // namespace oryn
