/*
 * Builds the trimming panel's widgets once and then keeps them in step with a model the panel
 * owns. Clicks and ticks go to the model; its changed signal runs sync, which reads the state
 * back, so the handlers here update no widget themselves. The tool cards are the exception to
 * building once: sync clears and remakes them on each run, because their colours depend on the
 * active tool. The labels, option boxes and foot button stay and only get new values.
 */
#include "Views/Panels/Timeline/TrimmingTools/ORYNTrimmingToolsPanel.h"

#include "Core/Store/TimelineTools/TrimmingToolsModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

QLabel* sectionHeader(const QString& text, QWidget* parent)
{
    QLabel* label = PanelKit::label(text, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, parent);
    label->setContentsMargins(12, 8, 12, 4);
    return label;
}

// Returns a card with a small title over a value label, and hands that label back through value so
// the caller can keep it. The label starts empty; sync fills it.
QWidget* timecodeCard(const QString& title, QLabel** value, QWidget* parent)
{
    auto* card = new QWidget(parent);
    auto* column = PanelKit::column(card, QMargins(0, 8, 0, 8), 4);
    QLabel* label = PanelKit::label(title, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, card);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    *value = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, card);
    (*value)->setAlignment(Qt::AlignCenter);
    column->addWidget(*value);
    return card;
}

} // namespace

// Lays out the header, the scrolling body and the foot, then ends with a first sync. The model
// must not be null, since sync and the handlers use it unchecked.
ORYNTrimmingToolsPanel::ORYNTrimmingToolsPanel(std::unique_ptr<TrimmingToolsModel> model, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
{
    setObjectName(QStringLiteral("trimmingToolsPanel"));
    setStyleSheet(PanelKit::controlStyleSheet(10));
    auto* column = PanelKit::panelColumn(this, QSize(360, 380));
    column->addWidget(PanelKit::header(this, QStringLiteral("scissors.circle.fill"), ZODColor::accent(),
                                       QStringLiteral("Trimming Tools")));
    column->addWidget(PanelKit::divider(this));

    // The body has no parent while it is being filled; scrollArea takes it at the end.
    auto* content = new QWidget();
    auto* body = PanelKit::column(content);
    body->addWidget(sectionHeader(QStringLiteral("TRIM TOOL"), content));
    auto* grid = new QWidget(content);
    // Only the empty grid is made here; sync puts the cards into it.
    m_tools = new QGridLayout(grid);
    m_tools->setContentsMargins(12, 0, 12, 8);
    m_tools->setHorizontalSpacing(8);
    m_tools->setVerticalSpacing(4);
    body->addWidget(grid);
    m_description = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, content);
    m_description->setObjectName(QStringLiteral("trimToolDescription"));
    m_description->setContentsMargins(12, 0, 12, 8);
    body->addWidget(m_description);
    body->addWidget(PanelKit::divider(content));

    body->addWidget(sectionHeader(QStringLiteral("SELECTED CLIP"), content));
    m_clipName = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, content);
    m_clipName->setObjectName(QStringLiteral("trimClipName"));
    m_clipName->setContentsMargins(12, 0, 12, 0);
    body->addWidget(m_clipName);
    auto* cards = new QWidget(content);
    cards->setObjectName(QStringLiteral("trimCards"));
    // Asks Qt to paint the style sheet's fill and border on this plain widget.
    cards->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnLook(
        cards,
        {.normal = {.fill = ZODColor::bgDeep(), .edge = PanelKit::SheetEdge(1, ZODColor::border()), .radius = 8}});
    auto* cardRow = PanelKit::row(cards);
    const auto separator = [&] {
        QWidget* line = PanelKit::divider(ZODColor::border(), cards, Qt::Vertical);
        line->setFixedHeight(40);
        cardRow->addWidget(line, 0, Qt::AlignVCenter);
    };
    // The equal stretch on the three cards shares out the width left beside the separators.
    cardRow->addWidget(timecodeCard(QStringLiteral("In"), &m_in, cards), 1);
    separator();
    cardRow->addWidget(timecodeCard(QStringLiteral("Out"), &m_out, cards), 1);
    separator();
    cardRow->addWidget(timecodeCard(QStringLiteral("Dur"), &m_duration, cards), 1);
    m_in->setObjectName(QStringLiteral("trimIn"));
    m_out->setObjectName(QStringLiteral("trimOut"));
    m_duration->setObjectName(QStringLiteral("trimDuration"));
    // The holder carries the outer margins; set on the cards' own layout, they would fall inside
    // the border.
    auto* cardsHolder = new QWidget(content);
    auto* holderRow = PanelKit::row(cardsHolder, QMargins(12, 8, 12, 8));
    holderRow->addWidget(cards);
    body->addWidget(cardsHolder);
    body->addWidget(sectionHeader(QStringLiteral("TRIM IN POINT"), content));
    // The row comes back without a parent, and adding it to the layout gives it one.
    body->addWidget(makeNudgeRow(true));
    body->addWidget(sectionHeader(QStringLiteral("TRIM OUT POINT"), content));
    body->addWidget(makeNudgeRow(false));
    auto* spaced = new QWidget(content);
    PanelKit::column(spaced, QMargins(0, 8, 0, 8))->addWidget(PanelKit::divider(spaced));
    body->addWidget(spaced);
    auto* options = new QWidget(content);
    auto* optionsRow = PanelKit::row(options, QMargins(12, 0, 12, 12), 12);
    m_snap = new QCheckBox(QStringLiteral("Snap"), options);
    m_snap->setObjectName(QStringLiteral("trimSnap"));
    // toggled also fires when code changes the box, which is why sync blocks the signals of both
    // boxes while it sets them.
    connect(m_snap, &QCheckBox::toggled, this, [this](bool on) { m_model->setSnapEnabled(on); });
    optionsRow->addWidget(m_snap);
    m_linked = new QCheckBox(QStringLiteral("Linked"), options);
    m_linked->setObjectName(QStringLiteral("trimLinked"));
    connect(m_linked, &QCheckBox::toggled, this, [this](bool on) { m_model->setLinkedEnabled(on); });
    optionsRow->addWidget(m_linked);
    optionsRow->addStretch(1);
    body->addWidget(options);
    body->addStretch(1);
    column->addWidget(PanelKit::scrollArea(content, this), 1);

    column->addWidget(PanelKit::divider(this));
    QHBoxLayout* footRow = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(12, 12, 12, 12), 8, &footRow));
    m_status = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setObjectName(QStringLiteral("trimStatus"));
    // An explicit minimum of 1 replaces the label's own minimum size hint, so a long status is cut
    // short instead of widening the panel. A minimum of 0 would count as unset.
    m_status->setMinimumWidth(1);
    footRow->addWidget(m_status, 1);
    m_action = PanelKit::prominentButton(QString(), this, PanelKit::ButtonSize::mini);
    m_action->setObjectName(QStringLiteral("trimAction"));
    // The tool is read at the moment of the click, so one connection serves both captions. The
    // else branch means the razor, because sync hides the button for the other tools.
    connect(m_action, &QPushButton::clicked, this, [this] {
        if (m_model->activeTool() == TrimTool::extend)
            m_model->applyExtend();
        else
            m_model->cutAtPlayhead();
    });
    footRow->addWidget(m_action);

    // Connected last, since sync touches the widgets made above. The direct call is needed because
    // no change has been signalled yet, and the labels and grid are still empty.
    connect(m_model.get(), &TrimmingToolsModel::changed, this, &ORYNTrimmingToolsPanel::sync);
    sync();
}

// Defined here, where TrimmingToolsModel is a complete type; the header only forward declares it,
// and unique_ptr needs the full type to delete the model.
ORYNTrimmingToolsPanel::~ORYNTrimmingToolsPanel() = default;

// Builds six buttons that move the in point or the out point by a signed number of frames.
// Negative amounts go to the model as they are, so direction needs no separate flag.
QWidget* ORYNTrimmingToolsPanel::makeNudgeRow(bool inPoint)
{
    auto* row = new QWidget();
    auto* line = PanelKit::row(row, QMargins(12, 0, 12, 0), 4);
    for (const qint64 amount : {-10, -5, -1, 1, 5, 10}) {
        // QString::number writes the minus sign itself but no plus, so only positive amounts get a
        // prefix: -5 shows as "-5" and 5 as "+5".
        auto* button = new QPushButton((amount >= 1 ? QStringLiteral("+") : QString()) + QString::number(amount), row);
        // The buttons of a row share one object name; the amount property tells them apart.
        button->setObjectName(inPoint ? QStringLiteral("trimInNudge") : QStringLiteral("trimOutNudge"));
        button->setProperty("amount", amount);
        button->setFont(ORYNType::monoFont(9, ORYNFontWeight::semibold));
        button->setMinimumSize(34, 24);
        button->setCursor(Qt::PointingHandCursor);
        PanelKit::styleLook(button,
                            {.normal = {.text = ZODColor::textPrimary(),
                                        .fill = ZODColor::bgPanel(),
                                        .edge = PanelKit::SheetEdge(1, ZODColor::border()),
                                        .radius = 4},
                             .pressed = PanelKit::SheetBox{.fill = ZODColor::bgLift()}});
        // Both values are captured by copy, because the click comes long after the loop and this
        // call have ended.
        connect(button, &QPushButton::clicked, this, [this, inPoint, amount] {
            if (inPoint)
                m_model->trimIn(amount);
            else
                m_model->trimOut(amount);
        });
        line->addWidget(button, 1);
    }
    return row;
}

// Brings the whole view in line with the model. It can run at any time after construction and
// writes nothing back to the model.
void ORYNTrimmingToolsPanel::sync()
{
    const TrimmingToolsModel& m = *m_model;
    PanelKit::clear(m_tools);
    int i = 0;
    for (const auto& c : EnumTraits<TrimTool>::cases) {
        const TrimTool tool = c.value;
        // The active tool differs from the others in three ways below: accent ink, an accent tint
        // at 0.15 opacity as fill, and an accent edge.
        const bool active = tool == m.activeTool();
        const QColor ink = active ? ZODColor::accent() : ZODColor::textPrimary();
        auto* card = new QPushButton(m_tools->parentWidget());
        card->setObjectName(QStringLiteral("trimToolCard"));
        card->setProperty("tool", rawValue(tool));
        card->setCursor(Qt::PointingHandCursor);
        // A QPushButton takes its size hint from its own text and icon, not from a layout placed
        // inside it, so the height for the two lines of text is set by hand.
        card->setMinimumHeight(38);
        PanelKit::styleLook(
            card,
            {.normal = {.fill = active ? ZODColor::withOpacity(ZODColor::accent(), 0.15) : ZODColor::bgPanel(),
                        .edge = PanelKit::SheetEdge(1, active ? ZODColor::accent() : ZODColor::border()),
                        .radius = 8}});
        auto* line = PanelKit::row(card, QMargins(8, 6, 8, 6), 6);
        auto* icon = new QLabel(card);
        icon->setPixmap(OrynSymbols::pixmap(TrimTools::symbol(tool), 11, ink, 2.0));
        icon->setFixedSize(11, 11);
        icon->setScaledContents(true);
        // The icon and both labels let the mouse through, so a click on them still lands on the
        // card beneath.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        PanelKit::styleBox(icon,
                           {.fill = PanelKit::SheetColour::transparent(), .edge = PanelKit::SheetEdge::nothing()});
        line->addWidget(icon);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(1);
        QLabel* name = PanelKit::label(rawValue(tool), 9, ORYNFontWeight::semibold, ink, false, card);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The card's style sheet would otherwise give its labels the button's text colour.
        PanelKit::styleBorderlessText(name, ink);
        texts->addWidget(name);
        QLabel* hint = PanelKit::label(TrimTools::shortcutHint(tool), 7, ORYNFontWeight::regular,
                                       ZODColor::withOpacity(ink, 0.6), false, card);
        hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        PanelKit::styleBorderlessText(hint, ZODColor::withOpacity(ink, 0.6));
        texts->addWidget(hint);
        line->addLayout(texts, 1);
        connect(card, &QPushButton::clicked, this, [this, tool] { m_model->setActiveTool(tool); });
        // Fills two columns row by row: the third tool has i = 2 and goes to row 1, column 0; the
        // sixth has i = 5 and goes to row 2, column 1.
        m_tools->addWidget(card, i / 2, i % 2);
        ++i;
    }
    m_description->setText(TrimTools::description(m.activeTool()));
    const QString clip = m.selectedClipName();
    // Emptiness is tested on the raw name, and only a real name goes through the escaping; the
    // placeholder is fixed text and is dimmed below.
    m_clipName->setText(clip.isEmpty() ? QStringLiteral("No clip selected") : ShownText::escaped(clip));
    PanelKit::setTextColour(m_clipName, clip.isEmpty() ? ZODColor::textSecondary() : ZODColor::textPrimary());
    m_in->setText(m.frameTC(m.clipInFrame()));
    m_out->setText(m.frameTC(m.clipOutFrame()));
    m_duration->setText(m.durTC());
    {
        // Without the blockers, setting a box would fire toggled and send the value back to the
        // model in the middle of a sync. The inner scope ends the block at once, so later ticks by
        // the user get through.
        const QSignalBlocker a(m_snap), b(m_linked);
        m_snap->setChecked(m.snapEnabled());
        m_linked->setChecked(m.linkedEnabled());
    }
    // With no status to report, the foot names the active tool, so the line is not left blank.
    m_status->setText(m.status().isEmpty() ? rawValue(m.activeTool()) : m.status());
    const bool extend = m.activeTool() == TrimTool::extend;
    // Just two tools have an action at the playhead. For the others the button is hidden, and the
    // "Cut at PH" caption it gets below is not seen.
    m_action->setVisible(extend || m.activeTool() == TrimTool::razor);
    m_action->setText(extend ? QStringLiteral("Extend to PH") : QStringLiteral("Cut at PH"));
}

} // namespace oryn
