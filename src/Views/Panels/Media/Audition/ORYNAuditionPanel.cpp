/*
 * Shows the audition groups held by an AuditionPanelModel and turns clicks into calls on that
 * model. The header is built once in the constructor, while everything below it is thrown away and
 * rebuilt by sync(). Button, picker and row handlers only call the model and touch no widgets
 * themselves; the model's changed signal comes back through m_sync, which runs sync() to read the
 * new state. Inside sync() the body is either an empty-state message or an optional group picker
 * followed by what buildGroup() appends.
 */
#include "Views/Panels/Media/Audition/ORYNAuditionPanel.h"

#include "Core/Store/Auditions/AuditionPanelModel.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

namespace oryn {

namespace {

/// A take row: the whole row answers a click.
class TakeRow : public QWidget {
public:
    TakeRow(std::function<void()> onClick, QWidget* parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
        // A QWidget subclass paints no style sheet background by default; this attribute turns it
        // on, so the active row's tint can show.
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt delivers the release to the widget that took the press, even when the pointer has
        // since left it. The rect test therefore lets a user cancel by dragging off the row before
        // letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    // May be empty, in which case a click does nothing; calling an empty std::function would
    // throw.
    std::function<void()> m_onClick;
};

} // namespace

ORYNAuditionPanel::ORYNAuditionPanel(std::unique_ptr<AuditionPanelModel> model, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("auditionPanel"));
    // The same 400 by 480 is declared in the panel's descriptor, so change both together.
    auto* column = PanelKit::panelColumn(this, QSize(400, 480));
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("rectangle.stack.fill"), ZODColor::aiPurple(),
                                       QStringLiteral("Auditions"), &headerRow));
    m_count = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("auditionCount"));
    headerRow->addWidget(m_count);
    m_plus = EditorChrome::symbolButton(
        QStringLiteral("plus"), 12, ZODColor::accent(), QStringLiteral("Create audition from selected clip (Y)"),
        [this] { m_model->create(); }, this);
    m_plus->setObjectName(QStringLiteral("auditionPlus"));
    headerRow->addWidget(m_plus);
    column->addWidget(PanelKit::divider(this));
    // Only this widget's contents are rebuilt. The count label and plus button live outside it, so
    // m_count and m_plus stay valid across syncs.
    m_content = new QWidget(this);
    PanelKit::column(m_content);
    column->addWidget(m_content, 1);
    // Observing covers later changes only, so the sync() that follows fills the panel for the
    // first time. It has to come last because it uses m_count, m_plus and the layout of m_content.
    m_sync->observe(m_model.get(), &AuditionPanelModel::changed);
    sync();
}

ORYNAuditionPanel::~ORYNAuditionPanel() = default;

void ORYNAuditionPanel::syncNow()
{
    m_sync->flush();
}

// Rebuilds the body from the model's present state. No pointer to a body widget is kept in a
// member, so nothing dangles when the old ones are cleared.
void ORYNAuditionPanel::sync()
{
    const QList<AuditionGroup> groups = m_model->groups();
    m_count->setText(AuditionPanelModel::groupCountText(groups.size()));
    m_plus->setEnabled(m_model->canCreate());
    // The cast is unchecked and relies on the constructor having given m_content its layout
    // through PanelKit::column().
    auto* column = static_cast<QVBoxLayout*>(m_content->layout());
    // Clearing comes before the branches because both of them append; otherwise a second sync
    // would stack a new body under the old one.
    PanelKit::clear(column);
    if (groups.isEmpty()) {
        auto* empty = new QWidget(m_content);
        auto* inner = PanelKit::column(empty, QMargins(24, 32, 24, 32), 8);
        inner->addWidget(PanelKit::symbolLabel(QStringLiteral("rectangle.stack.badge.plus"), 32,
                                               ZODColor::textSecondary(), empty, 2),
                         0, Qt::AlignHCenter);
        inner->addWidget(PanelKit::label(QStringLiteral("No Auditions"), 12, ORYNFontWeight::semibold,
                                         ZODColor::textPrimary(), false, empty),
                         0, Qt::AlignHCenter);
        QLabel* hint =
            PanelKit::label(QStringLiteral("Select a clip and press + to create an audition with alternate takes."), 10,
                            ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
        hint->setFixedWidth(220);
        // Measured after word wrap is on and at the same 220 pixels as the fixed width, so the
        // layout reserves room for all the wrapped lines.
        hint->setMinimumHeight(hint->heightForWidth(220));
        inner->addWidget(hint, 0, Qt::AlignHCenter);
        // With no clip to build from, the button is left out altogether, whereas the header's plus
        // button stays visible but disabled.
        if (m_model->canCreate()) {
            QPushButton* create = PanelKit::prominentButton(QStringLiteral("Create Audition"), empty);
            create->setObjectName(QStringLiteral("auditionCreate"));
            PanelKit::setProminentTint(create, ZODColor::aiPurple());
            create->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("plus"), 10, ZODColor::textPrimary(), 2.0)));
            connect(create, &QPushButton::clicked, this, [this] { m_model->create(); });
            inner->addWidget(create, 0, Qt::AlignHCenter);
        }
        inner->addStretch(1);
        column->addWidget(empty, 1);
        return;
    }
    // A single group leaves nothing to choose between, so the picker appears from two groups
    // upwards.
    if (groups.size() >= 2) {
        QHBoxLayout* row = nullptr;
        column->addWidget(PanelKit::bar(m_content, QMargins(12, 6, 12, 6), 8, &row));
        row->addWidget(PanelKit::label(QStringLiteral("Audition:"), 10, ORYNFontWeight::regular,
                                       ZODColor::textSecondary(), false, m_content));
        QStringList names;
        for (const AuditionGroup& g : groups)
            names << g.name;
        QComboBox* picker = PanelKit::picker(names, 10, m_content);
        picker->setObjectName(QStringLiteral("auditionPicker"));
        // Stays at -1 when no group has the selected ID, which leaves the combo box with no
        // current entry.
        int current = -1;
        for (int i = 0; i < groups.size(); ++i)
            if (m_model->selectedGroupID() == groups[i].id)
                current = i;
        picker->setCurrentIndex(current);
        // The handler keeps its own copy of groups, since the local list is gone by the time the
        // user picks. Indexes thus refer to the list the names came from. The activated signal
        // fires on user choice only, so setCurrentIndex() above never selects a group in the
        // model.
        connect(picker, &QComboBox::activated, this, [this, groups](int index) {
            if (index >= 0 && index < groups.size())
                m_model->selectGroup(groups[index].id);
        });
        row->addWidget(picker);
        row->addStretch(1);
    }
    buildGroup(column);
    column->addStretch(1);
}

// Appends the active group's take switcher, take list and action bar to the given column, in that
// order. Adds nothing when the model has no active group. It expects a column that sync() has just
// cleared.
void ORYNAuditionPanel::buildGroup(QVBoxLayout* column)
{
    const std::optional<AuditionGroup> group = m_model->activeGroup();
    if (!group)
        return;
    column->addWidget(PanelKit::divider(m_content));
    QHBoxLayout* cycle = nullptr;
    column->addWidget(PanelKit::bar(m_content, QMargins(12, 8, 12, 8), 8, &cycle));
    QAbstractButton* previous = EditorChrome::symbolButton(
        QStringLiteral("chevron.left.circle.fill"), 20, ZODColor::accent(), QStringLiteral("Previous take"),
        [this] { m_model->previousTake(); }, m_content);
    previous->setObjectName(QStringLiteral("auditionPrevious"));
    cycle->addWidget(previous);
    auto* centre = new QVBoxLayout();
    centre->setSpacing(2);
    QLabel* name =
        PanelKit::label(group->name, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, m_content);
    name->setAlignment(Qt::AlignCenter);
    centre->addWidget(name);
    QLabel* take = PanelKit::label(AuditionPanelModel::takeLabel(*group), 10, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, m_content);
    take->setObjectName(QStringLiteral("auditionTakeLabel"));
    take->setAlignment(Qt::AlignCenter);
    centre->addWidget(take);
    cycle->addLayout(centre, 1);
    QAbstractButton* next = EditorChrome::symbolButton(
        QStringLiteral("chevron.right.circle.fill"), 20, ZODColor::accent(), QStringLiteral("Next take"),
        [this] { m_model->nextTake(); }, m_content);
    next->setObjectName(QStringLiteral("auditionNext"));
    cycle->addWidget(next);
    column->addWidget(PanelKit::divider(m_content));

    auto* list = new QWidget();
    auto* rows = PanelKit::column(list, QMargins(8, 8, 8, 8), 4);
    for (qsizetype i = 0; i < group->alternateAssetIDs.size(); ++i) {
        // Indexes are zero-based and labels one-based: with three takes and activeIndex 1, the
        // second row is tinted, reads "Take 2" and carries the badge. An activeIndex outside the
        // list marks no row.
        const bool active = i == group->activeIndex;
        // The index is captured by value, so each row keeps its own; clicking "Take 3" calls
        // pickTake(2).
        auto* row = new TakeRow([this, i] { m_model->pickTake(i); }, list);
        row->setObjectName(QStringLiteral("auditionTakeRow"));
        PanelKit::styleOwnRoundedBackground(
            row, active ? ZODColor::withOpacity(ZODColor::aiPurple(), 0.08) : ZODColor::bgPanel(), 8);
        auto* line = PanelKit::row(row, QMargins(10, 6, 10, 6), 8);
        line->addWidget(
            PanelKit::symbolLabel(active ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), 12,
                                  active ? ZODColor::aiPurple() : ZODColor::textSecondary(), row, 2));
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        texts->addWidget(PanelKit::label(QStringLiteral("Take %1").arg(i + 1), 10, ORYNFontWeight::medium,
                                         active ? ZODColor::aiPurple() : ZODColor::textPrimary(), false, row));
        QLabel* asset = PanelKit::label(group->alternateAssetIDs[i], 8, ORYNFontWeight::regular,
                                        ZODColor::textSecondary(), true, row);
        // A label's minimum width otherwise follows its text, so a long asset ID would push the
        // row wider than the list. With 1 it can shrink and be cut off instead.
        asset->setMinimumWidth(1);
        texts->addWidget(asset);
        line->addLayout(texts, 1);
        if (active) {
            QLabel* badge =
                PanelKit::label(QStringLiteral("ACTIVE"), 8, ORYNFontWeight::bold, ZODColor::aiPurple(), false, row);
            badge->setObjectName(QStringLiteral("auditionActiveBadge"));
            PanelKit::styleBox(
                badge, {.fill = ZODColor::withOpacity(ZODColor::aiPurple(), 0.15), .radius = 4, .padding = {1, 5}});
            line->addWidget(badge);
        }
        rows->addWidget(row);
    }
    rows->addStretch(1);
    QScrollArea* scroll = PanelKit::scrollArea(list, m_content);
    // Hides the bar only; the wheel still scrolls the list.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Caps the list so that many takes scroll inside it rather than pushing the action bar down.
    scroll->setMaximumHeight(200);
    column->addWidget(scroll);
    column->addWidget(PanelKit::divider(m_content));

    QHBoxLayout* actions = nullptr;
    column->addWidget(PanelKit::bar(m_content, QMargins(12, 8, 12, 8), 8, &actions));
    actions->addWidget(PanelKit::label(AuditionPanelModel::takeCountText(group->alternateAssetIDs.size()), 10,
                                       ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_content));
    actions->addStretch(1);
    // Picks the button's text and tint only; a click calls finalize() in either state.
    const bool done = m_model->finalizeConfirmed();
    QPushButton* finalize =
        PanelKit::prominentButton(done ? QStringLiteral("Done") : QStringLiteral("Finalize"), m_content);
    finalize->setObjectName(QStringLiteral("auditionFinalize"));
    finalize->setToolTip(QStringLiteral("Keep active take, discard alternates"));
    PanelKit::setProminentTint(finalize, done ? ZODColor::green() : ZODColor::aiPurple());
    connect(finalize, &QPushButton::clicked, this, [this] { m_model->finalize(); });
    actions->addWidget(finalize);
}

} // namespace oryn
