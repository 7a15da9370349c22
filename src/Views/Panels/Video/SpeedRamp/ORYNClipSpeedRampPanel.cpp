#include "Views/Panels/Video/SpeedRamp/ORYNClipSpeedRampPanel.h"

#include "Core/Models/Animation/SpeedPreset.h"
#include "Core/Store/Motion/SpeedRampStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelKitPartLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QString raw(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The curve between the first and the last point over the 25, 50, 100 and 200 %
// grid lines (speed 0 on the bottom edge, 2 on the top; faster is drawn on the top
// edge, backwards below the bottom).
class SpeedRampCurveView : public QWidget {
public:
    SpeedRampCurveView(const SpeedRampStore& ramp, QWidget* parent)
        : QWidget(parent)
        , m_ramp(ramp)
    {
        setFixedHeight(100);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double w = width(), h = height();
        painter.fillRect(rect(), ZODColor::bgLift());
        QFont small = font();
        small.setPointSizeF(7);
        painter.setFont(small);
        for (const double g : {0.25, 0.5, 1.0, 2.0}) {
            const double y = h - h * g * 0.5;
            const bool unit = g == 1.0;
            painter.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), unit ? 0.2 : 0.07), unit ? 1.0 : 0.5));
            painter.drawLine(QPointF(0, y), QPointF(w, y));
            painter.setPen(ZODColor::withOpacity(ZODColor::white(), 0.3));
            const QString text = QString::asprintf("%.0f%%", g * 100);
            painter.drawText(QRectF(0, y - 6 - 6, 40, 12), Qt::AlignCenter, text);
        }
        QList<SpeedRampPoint> points = m_ramp.keyframes();
        if (points.size() < 2)
            return;
        std::stable_sort(points.begin(), points.end(), [](const SpeedRampPoint& a, const SpeedRampPoint& b) {
            return a.normalizedTime < b.normalizedTime;
        });
        QPolygonF line;
        for (const SpeedRampPoint& p : points)
            line << QPointF(w * p.normalizedTime, h - h * std::min(p.speedFactor, 2.0) * 0.5);
        painter.setPen(QPen(ZODColor::accent(), 1.5));
        painter.drawPolyline(line);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ZODColor::accent());
        for (const QPointF& vertex : line)
            painter.drawEllipse(vertex, 5, 5);
    }

private:
    const SpeedRampStore& m_ramp;
};

QWidget* chipStrip(QWidget* parent, QHBoxLayout** row)
{
    auto* strip = new QWidget;
    Kit::fill(strip, ZODColor::bgPanel());
    *row = Kit::row(strip, QMargins(12, 8, 12, 8), 8);
    QScrollArea* scroll = Kit::scrollArea(strip, parent);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(strip->sizeHint().height() + 22);
    Kit::fill(scroll, ZODColor::bgPanel());
    return scroll;
}

QPushButton* symbolButton(const QString& symbol, const QColor& color, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, 10, color, 2.0)));
    button->setIconSize(QSize(10, 10));
    Kit::styleFlatButton(button, 2);
    return button;
}

} // namespace

ORYNClipSpeedRampPanel::ORYNClipSpeedRampPanel(ApplyHandler onApplySpeed, QWidget* parent)
    : QWidget(parent)
    , m_onApply(std::move(onApplySpeed))
    , m_ramp(new SpeedRampStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("clipSpeedRampPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(500, 500));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildModeChips());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildVariableSpeed(), 1);
    column->addWidget(buildConstantSpeedRow());
    column->addStretch(0);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildOptionsRow());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildApplyBar());

    connect(m_ramp, &SpeedRampStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

void ORYNClipSpeedRampPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    // The theme may lack the dotted gauge; the plain one stands in for it.
    const QString gauge = QStringLiteral("gauge.with.dots.needle.bottom.50percent");
    column->addWidget(Kit::header(this, OrynSymbols::isAvailable(gauge) ? gauge : QStringLiteral("gauge.with.needle"),
                                  ZODColor::accent(), QStringLiteral("Variable Speed"), &row));
    m_average = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, this);
    m_average->setObjectName(QStringLiteral("averageSpeed"));
    row->addWidget(m_average);
}

QWidget* ORYNClipSpeedRampPanel::buildModeChips()
{
    QHBoxLayout* row = nullptr;
    QWidget* modes = chipStrip(this, &row);
    modes->setObjectName(QStringLiteral("modeRow"));
    for (const auto& mode : EnumTraits<RetimeMode>::cases) {
        auto* chip = new QPushButton(raw(mode.raw), modes);
        chip->setObjectName(QStringLiteral("mode-") + raw(mode.raw));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, value = mode.value] { m_ramp->setMode(value); });
        row->addWidget(chip);
        m_modeChips << chip;
    }
    row->addStretch(1);
    return modes;
}

// Variable speed: the curve, the points and the presets.
QWidget* ORYNClipSpeedRampPanel::buildVariableSpeed()
{
    m_variable = new QWidget(this);
    QVBoxLayout* variable = Kit::column(m_variable, {}, 0);
    auto* curveBox = new QWidget(m_variable);
    Kit::column(curveBox, QMargins(8, 8, 8, 8), 0)->addWidget(m_curve = new SpeedRampCurveView(*m_ramp, curveBox));
    m_curve->setObjectName(QStringLiteral("speedCurveEditor"));
    variable->addWidget(curveBox);
    variable->addWidget(Kit::divider(m_variable));

    variable->addWidget(buildKeyframeList(), 1);
    variable->addWidget(Kit::divider(m_variable));

    variable->addWidget(buildPresetChips());
    return m_variable;
}

QScrollArea* ORYNClipSpeedRampPanel::buildKeyframeList()
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("keyframeList"));
    m_rows = Kit::column(list, QMargins(0, 0, 0, 8), 4);
    auto* heading = new QWidget(list);
    QHBoxLayout* headingRow = Kit::row(heading, QMargins(12, 8, 12, 0), 8);
    headingRow->addWidget(Kit::label(QStringLiteral("Keyframes"), 9, ORYNFontWeight::semibold,
                                     ZODColor::textSecondary(), false, heading));
    headingRow->addStretch(1);
    QPushButton* add = symbolButton(QStringLiteral("plus"), ZODColor::accent(), QStringLiteral("addKeyframe"), heading);
    connect(add, &QPushButton::clicked, this, [this] { m_ramp->addKeyframe(0.5); });
    headingRow->addWidget(add);
    m_rows->addWidget(heading);
    m_rows->addStretch(1);
    // The list grows with its points; past the panel's height it scrolls.
    QScrollArea* listScroll = Kit::scrollArea(list, m_variable);
    listScroll->setWidgetResizable(true);
    return listScroll;
}

// The ten presets are wider than the panel: they wrap onto a second line rather
// than run past its right edge, where a strip without scroll bars hid the last
// ones from a mouse.
QWidget* ORYNClipSpeedRampPanel::buildPresetChips()
{
    auto* presets = new QWidget(m_variable);
    presets->setObjectName(QStringLiteral("presetScroll"));
    Kit::fill(presets, ZODColor::bgPanel());
    auto* chips = new QWidget(presets);
    Kit::column(presets, QMargins(12, 8, 12, 8), 0)->addWidget(chips);
    auto* presetFlow = new FlowLayout(8, chips);
    for (const auto& preset : EnumTraits<SpeedPreset>::cases) {
        auto* chip = new QPushButton(raw(preset.raw), chips);
        chip->setObjectName(QStringLiteral("preset-") + raw(preset.raw));
        chip->setCursor(Qt::PointingHandCursor);
        Kit::styleLook(chip, Kit::chipLook(ZODColor::bgPanel(), ZODColor::textSecondary(), {.weight = 400}));
        connect(chip, &QPushButton::clicked, this, [this, value = preset.value] { m_ramp->applyPreset(value); });
        presetFlow->addWidget(chip);
    }
    return presets;
}

// Every other mode: one constant speed.
QWidget* ORYNClipSpeedRampPanel::buildConstantSpeedRow()
{
    m_constantRow = new QWidget(this);
    m_constantRow->setObjectName(QStringLiteral("constantSpeedRow"));
    QHBoxLayout* constant = Kit::row(m_constantRow, QMargins(12, 12, 12, 12), 12);
    constant->addWidget(Kit::label(QStringLiteral("Speed"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                   false, m_constantRow));
    m_constantSlider = new BoundSlider(
        {[this] { return m_ramp->constantSpeed(); }, [this](const double& v) { m_ramp->setConstantSpeed(v); }}, 0.05,
        8.0, m_constantRow);
    m_constantSlider->setObjectName(QStringLiteral("constantSpeedSlider"));
    m_constantSlider->setStyleSheet(Kit::accentSliderStyleSheet());
    constant->addWidget(m_constantSlider, 1);
    m_constantValue = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::accent(), true, m_constantRow);
    m_constantValue->setObjectName(QStringLiteral("constantSpeedValue"));
    m_constantValue->setFixedWidth(40);
    constant->addWidget(m_constantValue);
    return m_constantRow;
}

QWidget* ORYNClipSpeedRampPanel::buildOptionsRow()
{
    QHBoxLayout* row = nullptr;
    QWidget* options = Kit::bar(this, QMargins(12, 8, 12, 8), 16, &row);
    options->setObjectName(QStringLiteral("optionsRow"));
    auto toggle = [&](const QString& title, const QString& name, void (SpeedRampStore::*set)(bool)) {
        auto* box = new QCheckBox(title, options);
        box->setObjectName(name);
        // Through std::invoke: GCC 12 with the undefined-behaviour sanitizer builds a
        // member-function call on a member of a lambda's `this` wrongly.
        connect(box, &QCheckBox::toggled, this, [this, set](bool on) { std::invoke(set, m_ramp, on); });
        row->addWidget(box);
        return box;
    };
    m_pitch =
        toggle(QStringLiteral("Preserve Pitch"), QStringLiteral("preservePitch"), &SpeedRampStore::setPreservePitch);
    m_blend = toggle(QStringLiteral("Frame Blend"), QStringLiteral("frameBlend"), &SpeedRampStore::setFrameBlending);
    m_flow = toggle(QStringLiteral("Optical Flow"), QStringLiteral("opticalFlow"), &SpeedRampStore::setOpticalFlow);
    row->addStretch(1);
    return options;
}

QWidget* ORYNClipSpeedRampPanel::buildApplyBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* applyBar = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row);
    applyBar->setObjectName(QStringLiteral("applyBar"));
    row->addStretch(1);
    QPushButton* applyButton = Kit::prominentButton(QStringLiteral("Apply Variable Speed"), applyBar);
    applyButton->setObjectName(QStringLiteral("applySpeed"));
    connect(applyButton, &QPushButton::clicked, this, &ORYNClipSpeedRampPanel::apply);
    row->addWidget(applyButton);
    return applyBar;
}

ORYNClipSpeedRampPanel::~ORYNClipSpeedRampPanel() = default;

void ORYNClipSpeedRampPanel::apply()
{
    if (m_onApply)
        m_onApply(m_ramp->keyframes(), m_ramp->mode(), m_ramp->preservePitch(), m_ramp->constantSpeed());
}

QString ORYNClipSpeedRampPanel::averageText() const
{
    return QString::asprintf("Avg: %.0f%%", m_ramp->averageSpeed() * 100);
}

void ORYNClipSpeedRampPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNClipSpeedRampPanel::rebuildList()
{
    QList<SpeedRampPoint> points = m_ramp->keyframes();
    std::stable_sort(points.begin(), points.end(), [](const SpeedRampPoint& a, const SpeedRampPoint& b) {
        return a.normalizedTime < b.normalizedTime;
    });
    QStringList ids;
    for (const SpeedRampPoint& p : points)
        ids << p.id;
    if (ids == m_listedIDs)
        return;
    // Rows are rebuilt only when the set or order of points changes, so a slider
    // being dragged is never replaced under the pointer.
    while (m_rows->count() > 2) {
        QLayoutItem* item = m_rows->takeAt(1);
        if (QWidget* w = item->widget()) {
            // Out of the panel at once, deleted once the current event is done.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    m_pointRows.clear();
    m_listedIDs = ids;
    QWidget* list = m_rows->parentWidget();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QString id = points[i].id;
        auto* line = new QWidget(list);
        line->setObjectName(QStringLiteral("pointRow"));
        QHBoxLayout* cells = Kit::row(line, QMargins(12, 0, 12, 0), 8);
        QLabel* position = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, line);
        position->setFixedWidth(28);
        cells->addWidget(position);
        auto speedOf = [this, id] {
            for (const SpeedRampPoint& p : m_ramp->keyframes())
                if (p.id == id)
                    return p.speedFactor;
            return 1.0;
        };
        auto* slider =
            new BoundSlider({speedOf, [this, id](const double& v) { m_ramp->setPointSpeed(id, v); }}, 0.05, 8.0, line);
        slider->setObjectName(QStringLiteral("pointSpeed"));
        slider->setStyleSheet(Kit::accentSliderStyleSheet());
        cells->addWidget(slider, 1);
        QLabel* speed = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::accent(), true, line);
        speed->setFixedWidth(30);
        cells->addWidget(speed);
        QPushButton* remove = symbolButton(QStringLiteral("minus.circle"), ZODColor::withOpacity(ZODColor::red(), 0.5),
                                           QStringLiteral("removeKeyframe"), line);
        connect(remove, &QPushButton::clicked, this, [this, id] { m_ramp->removeKeyframe(id); });
        cells->addWidget(remove);
        m_rows->insertWidget(m_rows->count() - 1, line);
        m_pointRows.append({id, position, slider, speed});
    }
}

void ORYNClipSpeedRampPanel::sync()
{
    m_average->setText(averageText());
    const RetimeMode mode = m_ramp->mode();
    for (qsizetype i = 0; i < m_modeChips.size(); ++i) {
        const bool current = EnumTraits<RetimeMode>::cases[size_t(i)].value == mode;
        Kit::styleLook(m_modeChips[i],
                       current ? Kit::chipLook(ZODColor::accent(), Qt::black, {.weight = 500})
                               : Kit::chipLook(ZODColor::bgPanel(), ZODColor::textSecondary(), {.weight = 500}));
    }
    const bool variable = mode == RetimeMode::variableSpeed;
    m_variable->setVisible(variable);
    m_constantRow->setVisible(!variable);

    rebuildList();
    for (const SpeedRampPointRow& line : m_pointRows) {
        for (const SpeedRampPoint& p : m_ramp->keyframes()) {
            if (p.id != line.id)
                continue;
            line.position->setText(QString::asprintf("%.0f%%", p.normalizedTime * 100));
            line.speed->setText(QString::asprintf("%.0fx", p.speedFactor));
            line.slider->sync();
        }
    }
    m_curve->update();

    m_constantSlider->sync();
    m_constantValue->setText(QString::asprintf("%.0f%%", m_ramp->constantSpeed() * 100));
    for (auto [box, on] : {std::pair{m_pitch, m_ramp->preservePitch()}, std::pair{m_blend, m_ramp->frameBlending()},
                           std::pair{m_flow, m_ramp->opticalFlow()}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}

} // namespace oryn
