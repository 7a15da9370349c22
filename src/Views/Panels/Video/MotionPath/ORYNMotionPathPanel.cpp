/*
 * Shows and edits the keyframes of a motion path held in the panel's own model. Clicks on the
 * canvas or on a list row choose a keyframe, and the sliders and easing buttons change the chosen
 * one through the model. The model's change signal asks the coalescer for a sync, which rebuilds
 * the list if its ids differ, then refreshes the texts, highlights, editor and status. The canvas
 * paints straight from the model, and hit testing uses the same point mapping as the painting, so
 * the two have to stay in step.
 */
#include "Views/Panels/Video/MotionPath/ORYNMotionPathPanel.h"

#include "Core/Store/Motion/MotionPathModel.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/PrintfText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/SliderRow.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QString symbolOr(const QString& symbol, const QString& fallback)
{
    return OrynSymbols::isAvailable(symbol) ? symbol : fallback;
}

// The lookup runs once, at the first call, and its answer is kept for the life of the program.
const QString& curveSymbol()
{
    static const QString symbol = symbolOr(QStringLiteral("point.topleft.down.curvedto.point.bottomright.up"),
                                           QStringLiteral("cursorarrow.motionlines"));
    return symbol;
}

QString easingSymbol(EasingType easing)
{
    switch (easing) {
    case EasingType::linear: return QStringLiteral("arrow.right");
    case EasingType::easeIn: return QStringLiteral("arrow.up.right");
    case EasingType::easeOut: return symbolOr(QStringLiteral("arrow.down.right"), QStringLiteral("arrow.right"));
    case EasingType::easeBoth: return QStringLiteral("waveform");
    case EasingType::bezier:
        return symbolOr(QStringLiteral("point.topleft.down.curvedto.point.bottomright.up"),
                        QStringLiteral("chart.line.uptrend.xyaxis"));
    }
    // Reached for a value outside the listed cases. Leaving out a default lets the compiler warn
    // when a new easing is not handled.
    return QStringLiteral("arrow.right");
}

// Maps -1 to 1 on both axes onto the canvas, with y pointing up while widget coordinates point
// down. On a 400 by 100 canvas, x 0.5 and y 0.5 give (300, 25), and (0, 0) is the centre.
QPointF pointOf(const MotionKeyframe& k, const QSizeF& size)
{
    return QPointF((k.x + 1) / 2 * size.width(), (1 - (k.y + 1) / 2) * size.height());
}

// The length is passed along because a string_view need not end in a null character.
QString raw(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Clicks on the canvas select the handle under them.
class MotionPathHandles : public PaintedView {
public:
    // `clicked` must hold a function, as a press calls it without checking; it receives the
    // position in the canvas's own coordinates.
    MotionPathHandles(Painter paint, std::function<void(QPointF)> clicked, QWidget* parent)
        : PaintedView(std::move(paint), parent)
        , m_clicked(std::move(clicked))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { m_clicked(event->position()); }

private:
    std::function<void(QPointF)> m_clicked;
};

// A row of the list: its whole rectangle selects its keyframe.
class ClickableRow : public QWidget {
public:
    ClickableRow(std::function<void()> clicked, QWidget* parent)
        : QWidget(parent)
        , m_clicked(std::move(clicked))
    {
        // A plain QWidget subclass does not paint a style sheet background without this attribute,
        // and the selected row's tint would not show.
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Any mouse button selects, and the handler is called unchecked, so it must not be empty.
    void mousePressEvent(QMouseEvent*) override { m_clicked(); }

private:
    std::function<void()> m_clicked;
};

// An easing choice: a rounded tile, the accent when it is the keyframe's.
Kit::SheetLook easingLook(bool current)
{
    return {.normal = {.fill = current ? ZODColor::accent() : ZODColor::bgLift(),
                       .edge = Kit::SheetEdge::nothing(),
                       .radius = 4,
                       .padding = 4}};
}

} // namespace

// The model comes first because the builders connect to it and hand its values to the switches and
// sliders. The closing sync() touches widgets from every builder, so it must stay after them.
ORYNMotionPathPanel::ORYNMotionPathPanel(QWidget* parent)
    : QWidget(parent)
    , m_model(new MotionPathModel(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("motionPathPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 480));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildCanvas());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildKeyframeList());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildKeyframeEditor());
    column->addStretch(1);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildFooter());

    connect(m_model, &MotionPathModel::changed, m_sync, &SyncCoalescer::request);
    sync();
}

void ORYNMotionPathPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, curveSymbol(), ZODColor::accent(), QStringLiteral("Motion Path"), &row));
    // The switch holds a getter and a setter on the model; sync() later makes it read the getter
    // again.
    m_showPath = new PanelSwitch(
        {[this] { return m_model->showPath(); }, [this](const bool& on) { m_model->setShowPath(on); }}, this);
    m_showPath->setObjectName(QStringLiteral("showPath"));
    m_showPath->setToolTip(QStringLiteral("Show Path"));
    row->addWidget(m_showPath);
    row->addWidget(
        Kit::label(QStringLiteral("Path"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
}

// The keyframes drawn where they put the clip, and clicked to choose one.
QWidget* ORYNMotionPathPanel::buildCanvas()
{
    auto* canvasBox = new QWidget(this);
    m_canvas = new MotionPathHandles(
        [this](QPainter& painter, const QRectF& area) {
            QPainterPath ground;
            ground.addRoundedRect(area, 8, 8);
            painter.fillPath(ground, ZODColor::withOpacity(ZODColor::bgDeep(), 0.4));
            const QList<MotionKeyframe>& keys = m_model->keyframes();
            // With no keyframes, the rounded ground alone is drawn.
            if (keys.isEmpty())
                return;
            if (m_model->showPath()) {
                QPolygonF line;
                // Points are joined by straight lines in the model's order, whatever their easing.
                // A single keyframe gives one point and so no visible segment.
                for (const MotionKeyframe& k : keys)
                    line << pointOf(k, area.size());
                painter.setPen(QPen(ZODColor::withOpacity(ZODColor::accent(), 0.7), 1.5, Qt::SolidLine, Qt::FlatCap,
                                    Qt::MiterJoin));
                painter.drawPolyline(line);
            }
            painter.setPen(Qt::NoPen);
            // Handles go on top of the line, and later keyframes cover earlier ones; clickCanvas()
            // searches backwards to match this order.
            for (const MotionKeyframe& k : keys) {
                painter.setBrush(m_model->selected() == k.id ? ZODColor::accent() : ZODColor::orange());
                painter.drawEllipse(pointOf(k, area.size()), 4, 4);
            }
        },
        [this](QPointF p) { clickCanvas(p); }, canvasBox);
    m_canvas->setObjectName(QStringLiteral("pathCanvas"));
    m_canvas->setFixedHeight(100);
    Kit::column(canvasBox, QMargins(12, 12, 12, 12), 0)->addWidget(m_canvas);
    return canvasBox;
}

// Creates just the heading with its add and delete buttons; rebuildRows() adds the keyframe rows
// below it.
QWidget* ORYNMotionPathPanel::buildKeyframeList()
{
    auto* list = new QWidget(this);
    list->setObjectName(QStringLiteral("keyframeList"));
    m_rows = Kit::column(list, QMargins(12, 12, 12, 12), 4);
    auto* heading = new QWidget(list);
    QHBoxLayout* headingRow = Kit::row(heading, {}, 8);
    headingRow->addWidget(Kit::label(QStringLiteral("KEYFRAMES"), 9, ORYNFontWeight::semibold,
                                     ZODColor::textSecondary(), false, heading));
    headingRow->addStretch(1);
    QPushButton* plus = Kit::symbolButton(QStringLiteral("plus"), 9, ZODColor::accent(), heading);
    plus->setObjectName(QStringLiteral("addKeyframe"));
    connect(plus, &QPushButton::clicked, this, [this] { m_model->addKeyframe(); });
    headingRow->addWidget(plus);
    m_minus = Kit::symbolButton(QStringLiteral("minus"), 9, ZODColor::red(), heading);
    m_minus->setObjectName(QStringLiteral("deleteKeyframe"));
    connect(m_minus, &QPushButton::clicked, this, [this] { m_model->deleteSelected(); });
    headingRow->addWidget(m_minus);
    // The heading must remain item 0 of this layout, since rebuildRows() removes everything from
    // index 1 on.
    m_rows->addWidget(heading);
    return list;
}

// The chosen keyframe's position, scale, rotation and easing.
QWidget* ORYNMotionPathPanel::buildKeyframeEditor()
{
    m_editor = new QWidget(this);
    m_editor->setObjectName(QStringLiteral("keyframeEditor"));
    QVBoxLayout* editor = Kit::column(m_editor, QMargins(12, 12, 12, 12), 8);
    editor->addWidget(Kit::label(QStringLiteral("KEYFRAME EDITOR"), 9, ORYNFontWeight::semibold,
                                 ZODColor::textSecondary(), false, m_editor));
    // Describes one slider: the keyframe field it edits, as a member pointer, with its range and
    // printf format. One loop can then build all four.
    struct SliderKind {
        const char* label;
        double MotionKeyframe::*field;
        double low, high;
        const char* format;
    };
    const SliderKind kinds[] = {
        {"Position X", &MotionKeyframe::x, -1, 1, "%+.2f"},
        {"Position Y", &MotionKeyframe::y, -1, 1, "%+.2f"},
        {"Scale", &MotionKeyframe::scale, 0.1, 3.0, "%.2f×"},
        {"Rotation", &MotionKeyframe::rotation, -360, 360, "%.0f°"},
    };
    for (const SliderKind& kind : kinds) {
        ORYNSliderRowOptions options;
        // The table is local, so the lambdas copy the format pointer and the field out of it; the
        // format itself is a string literal and stays valid.
        options.format = [format = kind.format](double v) { return PrintfText::format(format, v); };
        auto* slider =
            new ORYNSliderRow(QString::fromUtf8(kind.label),
                              {[this, field = kind.field] {
                                   // With nothing selected there is no field to read, so the
                                   // slider gets 0. sync() hides the editor in that state.
                                   const std::optional<MotionKeyframe> k = m_model->sel();
                                   return k ? (*k).*field : 0.0;
                               },
                               [this, field = kind.field](const double& v) { m_model->updateSelected(field, v); }},
                              kind.low, kind.high, options, Scheduler::shared(), m_editor);
        slider->setObjectName(QStringLiteral("slider-") + QString::fromUtf8(kind.label));
        editor->addWidget(slider);
        m_sliders << slider;
    }
    editor->addWidget(buildEasingRow());
    return m_editor;
}

QWidget* ORYNMotionPathPanel::buildEasingRow()
{
    auto* easingLine = new QWidget(m_editor);
    QHBoxLayout* easingRow = Kit::row(easingLine, {}, 4);
    QLabel* easingLabel =
        Kit::label(QStringLiteral("Easing"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, easingLine);
    easingLabel->setFixedWidth(60);
    easingRow->addWidget(easingLabel);
    // Buttons are appended in the order of the enum's cases, and sync() relies on that by using
    // the same index for both.
    for (const auto& easing : EnumTraits<EasingType>::cases) {
        auto* button = new QPushButton(easingLine);
        button->setObjectName(QStringLiteral("easing-") + raw(easing.raw));
        button->setToolTip(raw(easing.raw));
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(10, 10));
        connect(button, &QPushButton::clicked, this,
                [this, value = easing.value] { m_model->updateSelectedEasing(value); });
        easingRow->addWidget(button);
        m_easingButtons << button;
    }
    easingRow->addStretch(1);
    return easingLine;
}

QWidget* ORYNMotionPathPanel::buildFooter()
{
    QHBoxLayout* row = nullptr;
    QWidget* footer = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    footer->setObjectName(QStringLiteral("footer"));
    m_loop = new PanelSwitch(
        {[this] { return m_model->loopPath(); }, [this](const bool& on) { m_model->setLoopPath(on); }}, footer);
    m_loop->setObjectName(QStringLiteral("loopPath"));
    row->addWidget(m_loop);
    row->addWidget(
        Kit::label(QStringLiteral("Loop"), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, footer));
    m_status = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::green(), false, footer);
    m_status->setObjectName(QStringLiteral("status"));
    // A kept-settings answer gives its reason: it wraps rather than being cut off.
    m_status->setWordWrap(true);
    // The label takes the width left over instead of asking for its text's width, so a long
    // message wraps within the footer and does not stretch the panel.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_status, 1);
    QPushButton* apply = Kit::prominentButton(QStringLiteral("Apply"), footer);
    apply->setObjectName(QStringLiteral("apply"));
    // The outcome is not handled here: sync() shows whatever status text the model then holds.
    connect(apply, &QPushButton::clicked, this, [this] { m_model->apply(); });
    row->addWidget(apply);
    return footer;
}

ORYNMotionPathPanel::~ORYNMotionPathPanel() = default;

// Selects the keyframe whose handle lies under the point; a click that hits none leaves the
// selection as it was.
void ORYNMotionPathPanel::clickCanvas(const QPointF& point)
{
    const QList<MotionKeyframe>& keys = m_model->keyframes();
    // The handle drawn last is on top.
    for (qsizetype i = keys.size() - 1; i >= 0; --i) {
        // Handles are drawn with radius 4 and accept clicks up to 5 from their centre, a small
        // margin for the pointer. Mapping with the canvas size assumes the painter was given the
        // whole canvas as its area.
        if (QLineF(pointOf(keys[i], m_canvas->size()), point).length() <= 5) {
            m_model->setSelected(keys[i].id);
            return;
        }
    }
}

// After flushing the coalescer, it syncs directly, so the widgets are current even when no request
// was waiting.
void ORYNMotionPathPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Recreates the rows when the keyframes' ids or their order changed. A changed value, such as a
// dragged position, keeps the existing rows, and sync() rewrites their texts.
void ORYNMotionPathPanel::rebuildRows()
{
    QStringList ids;
    for (const MotionKeyframe& k : m_model->keyframes())
        ids << k.id;
    if (ids == m_listedIDs)
        return;
    m_listedIDs = ids;
    // Index 1 is taken each time because the remaining items move up; the heading at index 0
    // stays.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(1);
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            // Deletion is deferred because a row may still be handling the event that led here.
            // Hiding and unparenting it first takes it out of the list at once.
            w->deleteLater();
        }
        // takeAt() hands over the layout item, which is separate from the widget and has to be
        // deleted on its own.
        delete item;
    }
    // The old entries point at rows about to be deleted, so they must go before anything reads
    // them.
    m_lines.clear();
    QWidget* list = m_rows->parentWidget();
    for (const MotionKeyframe& k : m_model->keyframes()) {
        const QString id = k.id;
        auto* line = new ClickableRow([this, id] { m_model->setSelected(id); }, list);
        line->setObjectName(QStringLiteral("keyframeRow"));
        QHBoxLayout* cells = Kit::row(line, QMargins(4, 2, 4, 2), 8);
        auto* dot = new QWidget(line);
        dot->setFixedSize(6, 6);
        dot->setAttribute(Qt::WA_StyledBackground);
        cells->addWidget(dot);
        QLabel* time = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, line);
        time->setObjectName(QStringLiteral("keyframeTime"));
        time->setFixedWidth(28);
        cells->addWidget(time);
        QLabel* position = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, line);
        position->setObjectName(QStringLiteral("keyframePosition"));
        cells->addWidget(position);
        cells->addStretch(1);
        QLabel* easing = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, line);
        easing->setObjectName(QStringLiteral("keyframeEasing"));
        cells->addWidget(easing);
        // Presses on the labels pass through to the row, so its whole area selects the keyframe.
        for (QWidget* w : {static_cast<QWidget*>(time), static_cast<QWidget*>(position), static_cast<QWidget*>(easing)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_rows->addWidget(line);
        // The labels are still empty here; sync() finds each line by its id and fills them in.
        m_lines.append({id, line, dot, time, position, easing});
    }
}

// Copies the model's state into the widgets. Rows are rebuilt first, so that the loop below finds
// a line for each current keyframe.
void ORYNMotionPathPanel::sync()
{
    m_showPath->sync();
    m_loop->sync();
    rebuildRows();
    for (const KeyframeLine& line : m_lines) {
        for (const MotionKeyframe& k : m_model->keyframes()) {
            if (k.id != line.id)
                continue;
            const bool selected = m_model->selected() == k.id;
            Kit::styleOwnLook(line.row,
                              {.normal = {.fill = selected ? ZODColor::withOpacity(ZODColor::accent(), 0.08)
                                                           : QColor(Qt::transparent),
                                          .radius = 4}});
            Kit::styleRoundedBackground(
                line.dot, selected ? ZODColor::accent() : ZODColor::withOpacity(ZODColor::textSecondary(), 0.4), 3);
            // The time is stored as a fraction: 0.25 is shown as "25%".
            line.time->setText(PrintfText::format("%.0f%%", k.timePercent * 100));
            line.position->setText(PrintfText::format("X: %+.2f  Y: %+.2f", k.x, k.y));
            line.easing->setText(rawValue(k.easing));
            break;
        }
    }
    m_minus->setEnabled(m_model->selected().has_value());
    const std::optional<MotionKeyframe> sel = m_model->sel();
    m_editor->setVisible(sel.has_value());
    // The sliders and easing buttons are refreshed just while a keyframe is chosen; otherwise they
    // keep their old state inside the hidden editor.
    if (sel) {
        for (ORYNSliderRow* slider : m_sliders)
            slider->sync();
        for (qsizetype i = 0; i < m_easingButtons.size(); ++i) {
            // Button i stands for enum case i, the order in which buildEasingRow() added them.
            const bool current = EnumTraits<EasingType>::cases[size_t(i)].value == sel->easing;
            Kit::styleLook(m_easingButtons[i], easingLook(current));
            m_easingButtons[i]->setIcon(
                QIcon(OrynSymbols::pixmap(easingSymbol(EnumTraits<EasingType>::cases[size_t(i)].value), 10,
                                          current ? QColor(Qt::white) : ZODColor::textSecondary(), 2.0)));
        }
    }
    m_status->setText(m_model->statusText());
    // The canvas has no state of its own to set, so a repaint is enough to show new positions,
    // selection or path visibility.
    m_canvas->update();
}

} // namespace oryn
