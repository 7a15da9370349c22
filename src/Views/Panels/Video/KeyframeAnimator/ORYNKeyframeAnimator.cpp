#include "Views/Panels/Video/KeyframeAnimator/ORYNKeyframeAnimator.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/Motion/KeyframeAnimatorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/PrintfText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelKitPartLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QString raw(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString symbolOr(const QString& symbol, const QString& fallback)
{
    return OrynSymbols::isAvailable(symbol) ? symbol : fallback;
}

QColor colorOf(AnimatableParam p)
{
    switch (p) {
    case AnimatableParam::positionX: return Kit::systemRed();
    case AnimatableParam::positionY: return Kit::systemGreen();
    case AnimatableParam::scale: return Kit::systemBlue();
    case AnimatableParam::rotation: return Kit::systemOrange();
    case AnimatableParam::opacity: return Kit::grey(0.56);
    default: return Kit::systemPurple();
    }
}

QString unitOf(AnimatableParam p)
{
    return QString::fromUtf8(unitSuffix(p));
}

QString valueText(double value, AnimatableParam p)
{
    return PrintfText::format("%.1f", value) + unitOf(p);
}

QPushButton* iconButton(const QString& symbol, double size, const QColor& color, const QString& name, QWidget* parent)
{
    QPushButton* button = Kit::symbolButton(symbol, size, color, parent);
    button->setObjectName(name);
    return button;
}

// The selected parameter's curve over the clip with its playhead and keyframe dots;
// a press or drag moves the playhead.
class AnimatorCurveArea : public QWidget {
public:
    AnimatorCurveArea(const KeyframeAnimatorStore& anim, std::function<void(double)> scrub, QWidget* parent)
        : QWidget(parent)
        , m_anim(anim)
        , m_scrub(std::move(scrub))
    {
        setFixedHeight(100);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double w = width(), h = height();
        painter.fillRect(rect(), ZODColor::bgLift());
        painter.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), 0.07), 0.5));
        for (const double f : {0.75, 0.5, 0.25})
            painter.drawLine(QPointF(0, h * f), QPointF(w, h * f));
        const std::optional<AnimCurve> curve = m_anim.selectedCurve();
        if (!curve || curve->keyframes.size() < 2)
            return;
        const AnimatableRange range = valueRange(curve->param);
        const QColor color = colorOf(curve->param);
        auto yOf = [&](double v) { return h - h * (v - range.low) / (range.high - range.low); };
        QPolygonF line;
        for (int i = 0; i <= 100; ++i) {
            const double t = i / 100.0;
            const double v = curve->value(t);
            line << QPointF(w * t, std::isfinite(v) ? yOf(v) : h);
        }
        painter.setPen(QPen(color, 1.5));
        painter.drawPolyline(line);
        painter.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), 0.5), 1));
        const double x = w * m_anim.currentTime();
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
        painter.setPen(Qt::NoPen);
        for (const AnimKeyframe& k : curve->sortedKeyframes()) {
            const bool selected = m_anim.selectedKeyframeID() == k.id;
            painter.setBrush(selected ? ZODColor::white() : ZODColor::withOpacity(color, 0.8));
            painter.drawEllipse(QPointF(w * k.normalizedTime, yOf(k.value)), 4, 4);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { m_scrub(event->position().x()); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            m_scrub(event->position().x());
    }

private:
    const KeyframeAnimatorStore& m_anim;
    std::function<void(double)> m_scrub;
};

// A filled diamond, the keyframe mark of the rows.
QIcon diamondIcon(const QColor& color)
{
    QPixmap mark(20, 20);
    mark.setDevicePixelRatio(2.0);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(QPolygonF({QPointF(5, 0.5), QPointF(9.5, 5), QPointF(5, 9.5), QPointF(0.5, 5)}));
    return QIcon(mark);
}

QIcon dotIcon(const QColor& color)
{
    QPixmap dot(10, 10);
    dot.setDevicePixelRatio(2.0);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, 5, 5));
    return QIcon(dot);
}

} // namespace

ORYNKeyframeAnimator::ORYNKeyframeAnimator(EditorStore* store, KeyframeAnimatorStore* animStore,
                                           ApplyHandler onApplyAnimation, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_anim(animStore)
    , m_onApply(std::move(onApplyAnimation))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    if (!m_anim->parent())
        m_anim->setParent(this);
    setObjectName(QStringLiteral("keyframeAnimator"));
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 360));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildParamChips());
    column->addWidget(Kit::divider(this));

    auto* curveBox = new QWidget(this);
    m_curveArea = new AnimatorCurveArea(
        *m_anim, [this](double x) { scrubTo(x); }, curveBox);
    m_curveArea->setObjectName(QStringLiteral("curveEditor"));
    Kit::column(curveBox, QMargins(4, 0, 4, 0), 0)->addWidget(m_curveArea);
    column->addWidget(curveBox);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildKeyframeList(), 1);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildTimeBar());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildApplyBar());

    connect(m_anim, &KeyframeAnimatorStore::changed, m_sync, &SyncCoalescer::request);
    if (m_store) {
        // The curves shown are always the selected clip's.
        connect(m_store, &EditorStore::selectedClipIDsChanged, this, [this] { m_anim->openOn(*m_store); });
        connect(m_store, &EditorStore::projectChanged, m_sync, &SyncCoalescer::request);
    }
    sync();
}

void ORYNKeyframeAnimator::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("diamond.fill"), ZODColor::accent(),
                                  QStringLiteral("Keyframe Animator"), &row));
    m_playhead = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, this);
    m_playhead->setObjectName(QStringLiteral("playheadReadout"));
    row->addWidget(m_playhead);
    QPushButton* add = iconButton(symbolOr(QStringLiteral("plus.diamond"), QStringLiteral("plus")), 11,
                                  ZODColor::accent(), QStringLiteral("addKeyframe"), this);
    add->setToolTip(QStringLiteral("Add Keyframe"));
    connect(add, &QPushButton::clicked, this, [this] { m_anim->addKeyframe(); });
    row->addWidget(add);
}

// A chip per parameter the animator can curve.
QScrollArea* ORYNKeyframeAnimator::buildParamChips()
{
    auto* strip = new QWidget;
    Kit::fill(strip, ZODColor::bgPanel());
    QHBoxLayout* chips = Kit::row(strip, QMargins(12, 8, 12, 8), 4);
    for (const auto& param : EnumTraits<AnimatableParam>::cases) {
        auto* chip = new QPushButton(raw(param.raw), strip);
        chip->setObjectName(QStringLiteral("paramChip-") + raw(param.raw));
        chip->setCursor(Qt::PointingHandCursor);
        chip->setIcon(dotIcon(colorOf(param.value)));
        chip->setIconSize(QSize(5, 5));
        connect(chip, &QPushButton::clicked, this, [this, value = param.value] {
            m_anim->setSelectedParam(value);
            m_anim->ensureCurve(value);
        });
        chips->addWidget(chip);
        m_chips << chip;
    }
    chips->addStretch(1);
    QScrollArea* chipScroll = Kit::scrollArea(strip, this);
    chipScroll->setObjectName(QStringLiteral("paramSelector"));
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFixedHeight(strip->sizeHint().height());
    Kit::fill(chipScroll, ZODColor::bgPanel());
    return chipScroll;
}

// The keyframes of the selected curve; a long list scrolls rather than pushing
// the time and apply bars out of the panel.
QScrollArea* ORYNKeyframeAnimator::buildKeyframeList()
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("keyframeList"));
    m_rows = Kit::column(list, QMargins(0, 4, 0, 4), 4);
    m_rows->addStretch(1);
    QScrollArea* listScroll = Kit::scrollArea(list, this);
    listScroll->setWidgetResizable(true);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return listScroll;
}

QWidget* ORYNKeyframeAnimator::buildTimeBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* timeBar = Kit::bar(this, QMargins(12, 8, 12, 8), 6, &row);
    timeBar->setObjectName(QStringLiteral("timelineBar"));
    row->addWidget(
        Kit::label(QStringLiteral("t"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, timeBar));
    m_timeSlider = new BoundSlider(
        {[this] { return m_anim->currentTime(); }, [this](const double& t) { m_anim->setCurrentTime(t); }}, 0.0, 1.0,
        timeBar);
    m_timeSlider->setObjectName(QStringLiteral("timeSlider"));
    m_timeSlider->setStyleSheet(Kit::accentSliderStyleSheet());
    row->addWidget(m_timeSlider, 1);
    m_activeValue = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::accent(), true, timeBar);
    m_activeValue->setObjectName(QStringLiteral("activeValue"));
    m_activeValue->setFixedWidth(50);
    m_activeValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_activeValue);
    return timeBar;
}

QWidget* ORYNKeyframeAnimator::buildApplyBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* applyBar = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row);
    applyBar->setObjectName(QStringLiteral("applyBar"));
    row->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Animation"), applyBar);
    m_apply->setObjectName(QStringLiteral("applyAnimation"));
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // Nothing to apply is said by the apply path rather than ignored here.
        if (m_onApply)
            m_onApply(m_anim->enabledCurves());
    });
    row->addWidget(m_apply);
    return applyBar;
}

ORYNKeyframeAnimator::~ORYNKeyframeAnimator() = default;

void ORYNKeyframeAnimator::scrubTo(double x)
{
    const double w = m_curveArea->width();
    if (w > 0)
        m_anim->setCurrentTime(std::clamp(x / w, 0.0, 1.0));
}

void ORYNKeyframeAnimator::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNKeyframeAnimator::rebuildRows()
{
    const std::optional<AnimCurve> curve = m_anim->selectedCurve();
    QStringList ids;
    if (curve)
        for (const AnimKeyframe& k : curve->sortedKeyframes())
            ids << k.id;
    const int param = int(m_anim->selectedParam());
    if (ids == m_listedIDs && param == m_listedParam)
        return;
    m_listedIDs = ids;
    m_listedParam = param;
    Kit::clear(m_rows, 1);
    m_rowWidgets.clear();
    if (!curve)
        return;
    QWidget* list = m_rows->parentWidget();
    QStringList interpolations;
    for (const auto& c : EnumTraits<InterpolationType>::cases)
        interpolations << raw(c.raw);
    for (const AnimKeyframe& k : curve->sortedKeyframes()) {
        const QString id = k.id;
        auto* line = new QWidget(list);
        line->setObjectName(QStringLiteral("keyframeRow"));
        QHBoxLayout* cells = Kit::row(line, QMargins(12, 2, 12, 2), 8);
        QPushButton* select = iconButton(QStringLiteral("diamond.fill"), 9, ZODColor::textSecondary(),
                                         QStringLiteral("selectKeyframe"), line);
        connect(select, &QPushButton::clicked, this, [this, id] { m_anim->setSelectedKeyframeID(id); });
        cells->addWidget(select);
        QLabel* time = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, line);
        time->setObjectName(QStringLiteral("keyframeTime"));
        time->setFixedWidth(28);
        cells->addWidget(time);
        QLabel* value = Kit::label(QString(), 9, ORYNFontWeight::medium, ZODColor::textPrimary(), false, line);
        value->setObjectName(QStringLiteral("keyframeValue"));
        value->setFixedWidth(55);
        cells->addWidget(value);
        QComboBox* interpolation = Kit::picker(interpolations, 9, line);
        interpolation->setObjectName(QStringLiteral("interpolationPicker"));
        connect(interpolation, &QComboBox::activated, this, [this, id](int index) {
            if (index >= 0 && index < int(EnumTraits<InterpolationType>::cases.size()))
                m_anim->setKeyframeInterpolation(id, EnumTraits<InterpolationType>::cases[size_t(index)].value);
        });
        cells->addWidget(interpolation);
        cells->addStretch(1);
        QPushButton* remove = iconButton(QStringLiteral("minus"), 9, ZODColor::withOpacity(ZODColor::red(), 0.5),
                                         QStringLiteral("deleteKeyframe"), line);
        connect(remove, &QPushButton::clicked, this, [this, id] { m_anim->deleteKeyframe(id); });
        cells->addWidget(remove);
        m_rows->insertWidget(m_rows->count() - 1, line);
        m_rowWidgets.append({id, select, time, value, interpolation});
    }
}

void ORYNKeyframeAnimator::sync()
{
    const AnimatableParam selected = m_anim->selectedParam();
    m_playhead->setText(PrintfText::format("t = %.0f%%", m_anim->currentTime() * 100));
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const AnimatableParam p = EnumTraits<AnimatableParam>::cases[size_t(i)].value;
        bool enabled = false;
        for (const AnimCurve& c : m_anim->curves())
            enabled = enabled || (c.param == p && c.isEnabled);
        if (p == selected)
            Kit::styleLook(m_chips[i], Kit::chipLook(colorOf(p), Qt::black, {.fontPx = 8}));
        else if (enabled)
            Kit::styleLook(
                m_chips[i],
                Kit::chipLook(ZODColor::withOpacity(colorOf(p), 0.15), ZODColor::textSecondary(), {.fontPx = 8}));
        else
            Kit::styleLook(m_chips[i], Kit::chipLook(ZODColor::bgPanel(), ZODColor::textSecondary(), {.fontPx = 8}));
    }
    rebuildRows();
    const std::optional<AnimCurve> curve = m_anim->selectedCurve();
    for (const KeyframeRow& line : m_rowWidgets) {
        if (!curve)
            break;
        for (const AnimKeyframe& k : curve->keyframes) {
            if (k.id != line.id)
                continue;
            const bool highlighted = m_anim->selectedKeyframeID() == k.id;
            line.select->setIcon(diamondIcon(highlighted ? colorOf(selected) : ZODColor::textSecondary()));
            line.time->setText(PrintfText::format("%.0f%%", k.normalizedTime * 100));
            line.value->setText(valueText(k.value, selected));
            const QSignalBlocker block(line.interpolation);
            for (size_t c = 0; c < EnumTraits<InterpolationType>::cases.size(); ++c)
                if (EnumTraits<InterpolationType>::cases[c].value == k.interpolation)
                    line.interpolation->setCurrentIndex(int(c));
            break;
        }
    }
    m_timeSlider->sync();
    m_activeValue->setText(valueText(m_anim->activeParamValue(), selected));
    m_apply->setEnabled(!m_anim->curves().isEmpty());
    m_curveArea->update();
}

} // namespace oryn
