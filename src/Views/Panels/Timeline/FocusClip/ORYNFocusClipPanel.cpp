/*
 * Shows the model's clips as a list of rows and turns clicks into FocusClipModel calls. The
 * constructor builds the fixed frame once; sync() then rebuilds the rows and refreshes the count,
 * footer text and buttons whenever the model emits changed. The picked row is kept here in
 * m_selected as a clip id, and the footer buttons act on that id. Row toggles and the context menu
 * carry their own clip id, so they work with no row picked.
 */
#include "Views/Panels/Timeline/FocusClip/ORYNFocusClipPanel.h"

#include "Core/Store/TimelineTools/FocusClipModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

// A row that takes clicks anywhere and offers its context menu.
class FocusRow : public QWidget {
public:
    // Either callback may be left empty. Both handlers test before calling, because calling an
    // empty std::function throws.
    std::function<void()> onClick;
    std::function<void(const QPoint&)> onMenu;

protected:
    // Presses on the row's labels arrive here because a plain QLabel leaves them to its parent. A
    // left press on the row's toggle button is taken by the button, so toggling focus does not
    // pick the row.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
        QWidget::mousePressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (onMenu)
            onMenu(event->globalPos());
    }
};

} // namespace

ORYNFocusClipPanel::ORYNFocusClipPanel(std::unique_ptr<FocusClipModel> model, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
{
    setObjectName(QStringLiteral("focusClipPanel"));
    setStyleSheet(PanelKit::controlStyleSheet(10));
    auto* column = PanelKit::panelColumn(this, QSize(340, 420));
    // Filled in by header() through its last argument, so the count label can be added only after
    // that call.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(
        PanelKit::header(this, QStringLiteral("scope"), ZODColor::accent(), QStringLiteral("Focus Clips"), &headerRow));
    m_focusedCount = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_focusedCount->setObjectName(QStringLiteral("focusCount"));
    headerRow->addWidget(m_focusedCount);
    column->addWidget(PanelKit::divider(this));

    m_empty = PanelKit::emptyState(QStringLiteral("scope"),
                                   QStringLiteral("No clips in focus view.\nSelect clips in the timeline to work with "
                                                  "them here."),
                                   this);
    m_empty->setObjectName(QStringLiteral("focusEmpty"));
    column->addWidget(m_empty);
    auto* list = new QWidget();
    m_rows = PanelKit::column(list);
    // The stretch takes the spare height below the rows; without it a short list would spread over
    // the whole scroll area.
    m_rows->addStretch(1);
    column->addWidget(PanelKit::scrollArea(list, this), 1);
    column->addWidget(PanelKit::divider(this));
    QHBoxLayout* footRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(12, 12, 12, 12), 6, &footRow));
    m_footer = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_footer->setObjectName(QStringLiteral("focusFooter"));
    // A minimum of 1 lets the layout squeeze the label below its text width, so a long message
    // does not widen the panel.
    m_footer->setMinimumWidth(1);
    footRow->addWidget(m_footer, 1);
    // The three buttons share one parent so that sync() can show or hide them together.
    m_buttons = new QWidget(this);
    auto* buttonRow = PanelKit::row(m_buttons, {}, 6);
    const auto act = [this](const QString& title, bool primary, const QString& name,
                            std::function<void(const QString&)> run) {
        QPushButton* b = primary ? PanelKit::prominentButton(title, m_buttons, PanelKit::ButtonSize::mini)
                                 : PanelKit::secondaryButton(title, m_buttons);
        b->setObjectName(name);
        // The id is read at click time, since these buttons are built once while the picked row
        // keeps changing. With nothing picked the click does nothing.
        connect(b, &QPushButton::clicked, this, [this, run] {
            if (m_selected)
                run(*m_selected);
        });
        return b;
    };
    buttonRow->addWidget(act(QStringLiteral("Demote"), false, QStringLiteral("focusDemote"),
                             [this](const QString& id) { m_model->demoteFromStoryline(id); }));
    buttonRow->addWidget(act(QStringLiteral("Promote"), false, QStringLiteral("focusPromote"),
                             [this](const QString& id) { m_model->promoteToStoryline(id); }));
    buttonRow->addWidget(act(QStringLiteral("Focus"), true, QStringLiteral("focusToggle"),
                             [this](const QString& id) { m_model->toggleFocus(id); }));
    footRow->addWidget(m_buttons);

    // Connected and run last, because sync() uses the labels, row layout and button group created
    // above.
    connect(m_model.get(), &FocusClipModel::changed, this, &ORYNFocusClipPanel::sync);
    sync();
}

// Defined here, where FocusClipModel is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
ORYNFocusClipPanel::~ORYNFocusClipPanel() = default;

// Passing nullopt clears the pick. The id is not checked here: sync() drops one that matches no
// clip.
void ORYNFocusClipPanel::select(const std::optional<QString>& id)
{
    m_selected = id;
    sync();
}

void ORYNFocusClipPanel::sync()
{
    const FocusClipModel& m = *m_model;
    m_focusedCount->setText(QString::number(m.focusedCount()) + QStringLiteral(" focused"));
    m_empty->setVisible(m.clips().isEmpty());
    // Must come before the rows and buttons are refreshed, as both read m_selected. If clip B was
    // picked and the model now lists only A, the pick is cleared, no row is tinted and the buttons
    // hide.
    if (m_selected
        && std::none_of(m.clips().cbegin(), m.clips().cend(), [&](const FocusClip& c) { return c.id == *m_selected; }))
        m_selected.reset();
    PanelKit::clear(m_rows, 1);
    int i = 0;
    // Rows go in from index 0, ahead of the trailing stretch: three clips take indexes 0, 1 and 2
    // in the model's order.
    for (const FocusClip& clip : m.clips())
        m_rows->insertWidget(i++, makeRow(clip));
    m_footer->setText(m.footerText());
    m_buttons->setVisible(m_selected.has_value());
}

QWidget* ORYNFocusClipPanel::makeRow(const FocusClip& clip)
{
    auto* row = new FocusRow();
    row->setObjectName(QStringLiteral("focusRow"));
    row->setProperty("clipID", clip.id);
    // An empty optional compares unequal to any id, so with nothing picked no row is tinted.
    const bool picked = m_selected == clip.id;
    // Lets this plain QWidget subclass paint a background that comes from a style sheet.
    row->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnLook(
        row,
        {.normal = {.fill = picked ? PanelKit::SheetColour(ZODColor::withOpacity(ZODColor::accent(), 0.08))
                                   : PanelKit::SheetColour::transparent()}});
    // Copied because the lambdas below run long after this call, when the clip reference may no
    // longer be valid.
    const QString id = clip.id;
    row->onClick = [this, id] { select(id); };
    const bool focused = clip.isFocused;
    row->onMenu = [this, id, focused](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(focused ? QStringLiteral("Unfocus") : QStringLiteral("Focus Clip"), this,
                       [this, id] { m_model->toggleFocus(id); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("Promote to Primary Storyline"), this,
                       [this, id] { m_model->promoteToStoryline(id); });
        menu.addAction(QStringLiteral("Demote to Connected Clip"), this,
                       [this, id] { m_model->demoteFromStoryline(id); });
        // exec() takes screen coordinates, which is why the row passes globalPos(). It blocks
        // until the menu closes, so the menu can live on the stack.
        menu.exec(at);
    };
    auto* line = PanelKit::row(row, QMargins(12, 8, 12, 8), 8);
    auto* bar = new QWidget(row);
    bar->setFixedSize(3, 32);
    PanelKit::fill(bar, clip.color);
    line->addWidget(bar);
    auto* toggle = new QPushButton(row);
    toggle->setObjectName(QStringLiteral("focusRowToggle"));
    toggle->setFlat(true);
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setIcon(QIcon(OrynSymbols::pixmap(focused ? QStringLiteral("scope") : QStringLiteral("circle"), 12,
                                              focused ? ZODColor::accent() : ZODColor::textSecondary(), 2.0)));
    toggle->setIconSize(QSize(12, 12));
    toggle->setFixedSize(20, 20);
    PanelKit::styleFlatButton(toggle);
    connect(toggle, &QPushButton::clicked, this, [this, id] { m_model->toggleFocus(id); });
    line->addWidget(toggle);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    QLabel* name =
        PanelKit::label(ShownText::escaped(clip.name), 10, focused ? ORYNFontWeight::semibold : ORYNFontWeight::regular,
                        ZODColor::textPrimary(), false, row);
    // Lets a long clip name be cut by the layout instead of forcing the row wider than the list.
    name->setMinimumWidth(1);
    texts->addWidget(name);
    auto* detail = new QHBoxLayout();
    detail->setSpacing(8);
    detail->addWidget(PanelKit::label(clip.role, 8, ORYNFontWeight::regular, clip.color, false, row));
    QLabel* times = PanelKit::label(m_model->framesToTC(clip.startFrame) + QStringLiteral(" · ")
                                        + m_model->framesToTC(clip.durationFrames),
                                    8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row);
    times->setObjectName(QStringLiteral("focusRowTimes"));
    detail->addWidget(times);
    // A zero offset gets no label, so the orange text marks just the clips with a non-zero
    // connection offset.
    if (clip.connectionOffset != 0)
        detail->addWidget(PanelKit::label(FocusClipModel::offsetLabel(clip.connectionOffset), 7,
                                          ORYNFontWeight::regular, ZODColor::orange(), false, row));
    detail->addStretch(1);
    texts->addLayout(detail);
    line->addLayout(texts, 1);
    if (focused) {
        QLabel* badge =
            PanelKit::label(QStringLiteral("FOCUSED"), 7, ORYNFontWeight::bold, ZODColor::accent(), false, row);
        PanelKit::styleBadge(badge, ZODColor::accent(), ZODColor::withOpacity(ZODColor::accent(), 0.12), 4, 2, 4);
        // Keeps the badge at its text size, so its tinted background does not stretch with the
        // row.
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        line->addWidget(badge, 0, Qt::AlignVCenter);
    }
    return row;
}

} // namespace oryn
