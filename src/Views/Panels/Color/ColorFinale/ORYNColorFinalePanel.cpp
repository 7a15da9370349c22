/*
 * Builds the grading panel around a model it owns and keeps the widgets in step with it. Clicks
 * and slider moves write to the model and call touch(); the model's changed signal goes through a
 * coalescer to sync(), which redraws the widgets from the model. Effects on the clip itself leave
 * through the two actions, one for a node's tick and one for Apply. The widgets must exist before
 * the first sync(), because it uses them without null checks.
 */
#include "Views/Panels/Color/ColorFinale/ORYNColorFinalePanel.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SliderRow.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using namespace Qt::Literals::StringLiterals;

namespace {

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    return Kit::label(text, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, parent);
}

// A section of the scroll area: its title over `content`, inset, with a rule below.
QWidget* sectionOf(const QString& title, QWidget* content, QWidget* parent)
{
    // The title and content sit in an inset widget, and the divider sits outside it in a wrapper,
    // so the rule runs the full width of the section. The content is reparented here, and the
    // caller adds the returned wrapper to its layout.
    auto* section = new QWidget(parent);
    QVBoxLayout* column = Kit::column(section, QMargins(12, 10, 12, 10), 8);
    column->addWidget(sectionTitle(title, section));
    content->setParent(section);
    column->addWidget(content);
    auto* wrap = new QWidget(parent);
    QVBoxLayout* w = Kit::column(wrap);
    w->addWidget(section);
    w->addWidget(Kit::divider(wrap));
    return wrap;
}

} // namespace

// The coalescer is created first but observes the model only after all the widgets are built. The
// direct sync() at the end fills them once without waiting for a change.
ORYNColorFinalePanel::ORYNColorFinalePanel(ColorFinaleActions actions, QWidget* parent)
    : QWidget(parent)
    , m_model(new ColorFinaleModel(this))
    , m_actions(std::move(actions))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 540));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildModeBar(column);
    column->addWidget(Kit::divider(this));

    auto* body = new QWidget(this);
    QVBoxLayout* sections = Kit::column(body);
    sections->addWidget(buildOrderSection(body));
    sections->addWidget(buildNodesSection(body));
    sections->addWidget(buildAdjustmentsSection(body));
    sections->addWidget(buildOptionsSection(body));
    // Takes up the spare height, so the sections stay together at the top of the scroll area.
    sections->addStretch(1);
    column->addWidget(Kit::scrollArea(body, this), 1);

    column->addWidget(Kit::divider(this));
    buildFooter(column);
    m_sync->observe(m_model, &ColorFinaleModel::changed);
    sync();
}

void ORYNColorFinalePanel::buildHeader(QVBoxLayout* column)
{
    // The helper passes back the header's own row through this pointer, which lets the count label
    // join the title's line.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, u"paintpalette.fill"_s, ZODColor::aiPurple(), u"Color Finale"_s, &headerRow));
    m_active = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    headerRow->addWidget(m_active);
}

// Single, split or grid: how the viewer shows the grade.
void ORYNColorFinalePanel::buildModeBar(QVBoxLayout* column)
{
    QHBoxLayout* modes = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 6, 12, 6), 6, &modes));
    // Indexed by the mode's numeric value, so the order must follow the enum; a new mode needs an
    // entry here and a place in m_modes.
    const char* symbols[] = {"square", "rectangle.split.2x1", "square.grid.2x2"};
    for (ColorFinaleMode m : kAllColorFinaleModes) {
        auto* button = new QPushButton(colorFinaleModeName(m), this);
        button->setIcon(
            QIcon(OrynSymbols::pixmap(QString::fromLatin1(symbols[size_t(m)]), 10, ZODColor::textSecondary(), 2)));
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        modes->addWidget(button);
        m_modes[size_t(m)] = button;
        connect(button, &QPushButton::clicked, this, [this, m] {
            // The mode is a plain field, so touch() has to follow the write. The click leaves the
            // button colours alone; sync() sets them.
            m_model->mode = m;
            m_model->touch();
        });
    }
    modes->addStretch(1);
}

QWidget* ORYNColorFinalePanel::buildOrderSection(QWidget* body)
{
    auto* orders = new QWidget(body);
    QHBoxLayout* orderRow = Kit::row(orders, {}, 0);
    for (GradingOrder o : kAllGradingOrders) {
        auto* button = new QPushButton(gradingOrderName(o), orders);
        // A click toggles a checkable button by itself, even the one already chosen, so sync()
        // sets the checked state again from the model's order.
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        orderRow->addWidget(button, 1);
        m_orders[size_t(o)] = button;
        connect(button, &QPushButton::clicked, this, [this, o] {
            m_model->gradingOrder = o;
            m_model->touch();
        });
    }
    return sectionOf(u"GRADING ORDER"_s, orders, body);
}

QWidget* ORYNColorFinalePanel::buildNodesSection(QWidget* body)
{
    auto* nodes = new QWidget(body);
    QVBoxLayout* nodeColumn = Kit::column(nodes, {}, 0);
    // The rows get a holder of their own, so that sync() can hide them as a group and show the
    // empty text in their place.
    m_nodesHolder = new QWidget(nodes);
    m_nodes = Kit::column(m_nodesHolder, {}, 0);
    nodeColumn->addWidget(m_nodesHolder);
    QLabel* empty = Kit::label(u"No grade nodes. Select a graded clip from the timeline."_s, 10,
                               ORYNFontWeight::regular, ZODColor::textSecondary(), false, nodes);
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    m_empty = empty;
    nodeColumn->addWidget(m_empty);
    return sectionOf(u"GRADE NODES"_s, nodes, body);
}

QWidget* ORYNColorFinalePanel::buildAdjustmentsSection(QWidget* body)
{
    auto* adjustments = new QWidget(body);
    QVBoxLayout* rows = Kit::column(adjustments, {}, 4);
    struct Row {
        const char* label;
        // A pointer to member lets one loop bind every slider to its own field of the model.
        double ColorFinaleModel::*field;
        double low, high;
        const char* format;
    };
    // Each row holds label, field, lowest and highest value, and a printf format. The plus flag
    // shows the sign and a doubled percent sign prints one: contrast 25 reads "+25%", exposure 0.5
    // reads "+0.5 EV", and saturation 1 reads "1.00". The formats must take a double.
    const Row table[] = {{"Exposure", &ColorFinaleModel::exposure, -3, 3, "%+.1f EV"},
                         {"Contrast", &ColorFinaleModel::contrast, -100, 100, "%+.0f%%"},
                         {"Saturation", &ColorFinaleModel::saturation, 0, 2, "%.2f"},
                         {"Warmth", &ColorFinaleModel::warmth, -100, 100, "%+.0f"},
                         {"Tint", &ColorFinaleModel::tint, -100, 100, "%+.0f"}};
    // The bound is the number of table rows and must change with it; sync() goes through m_rows
    // without testing for null.
    for (size_t i = 0; i < 5; ++i) {
        const Row r = table[i];
        ORYNSliderRowOptions options;
        // Copied into a byte array that the lambda holds, so the formatter owns its text.
        const QByteArray format(r.format);
        options.format = [format](double v) { return QString::asprintf(format.constData(), v); };
        // The row is captured by value because the table is local to this function, while the
        // slider calls the binding long after it returns.
        m_rows[i] = new ORYNSliderRow(QString::fromLatin1(r.label),
                                      Binding<double>{[this, r] { return m_model->*(r.field); },
                                                      [this, r](const double& v) {
                                                          m_model->*(r.field) = v;
                                                          m_model->touch();
                                                      }},
                                      r.low, r.high, options, Scheduler::shared(), adjustments);
        rows->addWidget(m_rows[i]);
    }
    return sectionOf(u"GLOBAL ADJUSTMENTS"_s, adjustments, body);
}

QWidget* ORYNColorFinalePanel::buildOptionsSection(QWidget* body)
{
    auto* options = new QWidget(body);
    QHBoxLayout* optionRow = Kit::row(options, {}, 8);
    // The switch works directly on the model's flag, which ColorFinaleApply reads to choose
    // between one clip and the whole timeline.
    m_applyToAll = new PanelSwitch(Binding<bool>{[this] { return m_model->applyToAll; },
                                                 [this](const bool& on) {
                                                     m_model->applyToAll = on;
                                                     m_model->touch();
                                                 }},
                                   options);
    optionRow->addWidget(m_applyToAll);
    optionRow->addWidget(
        Kit::label(u"Apply to All Clips"_s, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, options));
    optionRow->addStretch(1);
    return sectionOf(u"OPTIONS"_s, options, body);
}

void ORYNColorFinalePanel::buildFooter(QVBoxLayout* column)
{
    QHBoxLayout* footer = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &footer));
    m_status = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::green(), false, this);
    m_status->setMinimumWidth(10);
    // With the Ignored policy the text's length doesn't count towards the layout's width, so a
    // long refusal can't widen the panel or push Apply aside. The minimum width of 10 keeps the
    // label from shrinking to nothing.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    footer->addWidget(m_status, 1);
    m_apply = Kit::prominentButton(u"Apply"_s, this);
    footer->addWidget(m_apply);
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // A returned text is a refusal and becomes the status. Without one, the model's
        // applyGrade() runs, which is also what happens when no onApply was given.
        const std::optional<QString> refused = m_actions.onApply ? m_actions.onApply(*m_model) : std::nullopt;
        if (refused)
            m_model->setStatus(*refused);
        else
            m_model->applyGrade();
    });
}

ORYNColorFinalePanel::~ORYNColorFinalePanel() = default;

// Rows in the order shown, read from the layout itself; layout items without a widget are skipped.
// The pointers hold only until the next sync(), which rebuilds the rows.
QList<QWidget*> ORYNColorFinalePanel::nodeRows() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_nodes->count(); ++i)
        if (QWidget* w = m_nodes->itemAt(i)->widget())
            out.append(w);
    return out;
}

// Flushes the coalescer, for callers that need the widgets to match the model at once.
void ORYNColorFinalePanel::syncNow()
{
    m_sync->flush();
}

// Copies the model's state to the widgets, in that direction only. It can be run at any time after
// construction, since it sets every value afresh and doesn't depend on what changed.
void ORYNColorFinalePanel::sync()
{
    m_active->setText(QString::number(m_model->activeCount()) + u" active"_s);
    for (ColorFinaleMode m : kAllColorFinaleModes) {
        const bool on = m == m_model->mode;
        m_modes[size_t(m)]->setStyleSheet(Kit::buttonStyle(on ? ZODColor::aiPurple() : ZODColor::bgLift(),
                                                           on ? ZODColor::textPrimary() : ZODColor::textSecondary(), 4,
                                                           3, 8));
    }
    for (GradingOrder o : kAllGradingOrders) {
        const bool on = o == m_model->gradingOrder;
        m_orders[size_t(o)]->setChecked(on);
        m_orders[size_t(o)]->setStyleSheet(Kit::buttonStyle(
            on ? ZODColor::accent() : ZODColor::bgLift(), on ? QColor(Qt::black) : ZODColor::textSecondary(), 3, 3, 6));
    }
    // Node rows are rebuilt each time instead of being matched to the grades, so additions,
    // removals and a new order need no special handling.
    Kit::clear(m_nodes);
    for (const ColorGrade& grade : m_model->grades()) {
        auto* row = new QWidget(m_nodesHolder);
        // The row carries the grade's id as its object name, so it can be found by id.
        row->setObjectName(grade.id);
        QHBoxLayout* line = Kit::row(row, QMargins(0, 3, 0, 3), 8);
        auto* tick = new QPushButton(row);
        tick->setObjectName(u"tick"_s);
        tick->setFlat(true);
        tick->setFocusPolicy(Qt::NoFocus);
        tick->setCursor(Qt::PointingHandCursor);
        tick->setIcon(
            QIcon(OrynSymbols::pixmap(grade.isApplied ? u"checkmark.square.fill"_s : u"square"_s, 12,
                                      grade.isApplied ? QColor(175, 82, 222) : ZODColor::textSecondary(), 2)));
        tick->setIconSize(QSize(12, 12));
        // The id and the state are copied for the click handler, since `grade` is a reference that
        // ends with this pass of the loop.
        const QString id = grade.id;
        const bool applied = grade.isApplied;
        // The model is toggled first, then the owner is told the new state. That state is the
        // opposite of the one the row was drawn with: a tick drawn as applied sends false.
        connect(tick, &QPushButton::clicked, this, [this, id, applied] {
            m_model->toggleGrade(id);
            if (m_actions.onToggle)
                m_actions.onToggle(id, !applied);
        });
        line->addWidget(tick);
        auto* texts = new QWidget(row);
        QVBoxLayout* stack = Kit::column(texts, {}, 1);
        stack->addWidget(Kit::label(grade.name, 11, ORYNFontWeight::regular,
                                    grade.isApplied ? ZODColor::textPrimary() : ZODColor::textSecondary(), false,
                                    texts));
        stack->addWidget(
            Kit::label(grade.nodeType, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, texts));
        line->addWidget(texts, 1);
        if (grade.isApplied)
            line->addWidget(Kit::label(u"●"_s, 8, ORYNFontWeight::regular, ZODColor::aiPurple(), false, row));
        m_nodes->addWidget(row);
    }
    // Exactly one of the two is visible: the rows when there are grades, otherwise the hint to
    // select a clip.
    m_nodesHolder->setVisible(!m_model->grades().isEmpty());
    m_empty->setVisible(m_model->grades().isEmpty());
    // The sliders and the switch read their values through the bindings they were built with, so
    // nothing is passed here.
    for (ORYNSliderRow* row : m_rows)
        row->sync();
    m_applyToAll->sync();
    m_status->setText(m_model->status().isEmpty() ? u"Ready"_s : m_model->status());
}

} // namespace oryn
