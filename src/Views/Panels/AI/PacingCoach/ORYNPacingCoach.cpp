#include "Views/Panels/AI/PacingCoach/ORYNPacingCoach.h"

#include "AI/Pacing/PacingMetrics.h"
#include "AI/Pacing/PacingTightening.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr double kDefaultRate = 24.0;

// The score as a filled track, with the creator style's target as a tick.
class PacingScoreBar final : public QWidget {
public:
    explicit PacingScoreBar(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(60, 8);
    }
    void show(double score, const QColor& color, std::optional<double> target)
    {
        m_score = score;
        m_color = color;
        m_target = target;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const double w = width();
        p.setBrush(ZODColor::bgHover());
        p.drawRoundedRect(QRectF(0, 2, w, 4), 2, 2);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(0, 2, w * m_score, 4), 2, 2);
        if (m_target) {
            p.setBrush(ZODColor::aiPurple());
            p.drawRoundedRect(QRectF(w * *m_target - 0.75, 0, 1.5, 8), 0.5, 0.5);
        }
    }

private:
    double m_score = 0;
    QColor m_color;
    std::optional<double> m_target;
};

// The clip lengths as a line with a dot per clip, the longest near the top.
class PacingSparkline final : public QWidget {
public:
    explicit PacingSparkline(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(60, 14);
    }
    void show(QList<double> values, const QColor& color)
    {
        m_values = std::move(values);
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_values.size() < 2)
            return;
        const auto [lowest, highest] = std::minmax_element(m_values.cbegin(), m_values.cend());
        const double low = *lowest;
        const double range = std::max(*highest - low, 0.001);
        const double w = width();
        const double h = height();
        const double step = w / double(m_values.size() - 1);
        QList<QPointF> points;
        points.reserve(m_values.size());
        for (qsizetype i = 0; i < m_values.size(); ++i)
            points.append(QPointF(double(i) * step, h - (0.075 * h + h * ((m_values.at(i) - low) / range) * 0.85)));
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen line(ZODColor::withOpacity(m_color, 0.75), 1.2);
        line.setCapStyle(Qt::FlatCap);
        line.setJoinStyle(Qt::RoundJoin);
        p.setPen(line);
        p.drawPolyline(points.constData(), int(points.size()));
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(m_color, 0.9));
        for (const QPointF& point : points)
            p.drawEllipse(point, 1.5, 1.5);
    }

private:
    QList<double> m_values;
    QColor m_color;
};

QLabel* symbol(const QString& name, double size, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    QPixmap pixmap = OrynSymbols::pixmap(name, size, color, 2.0);
    pixmap.setDevicePixelRatio(2.0);
    label->setPixmap(pixmap);
    return label;
}

QWidget* stripDivider(QWidget* parent)
{
    QWidget* line = Kit::divider(ZODColor::border(), parent, Qt::Vertical);
    line->setFixedHeight(12);
    return line;
}

QFont digits(ORYNFontWeight weight)
{
    return ORYNType::systemFont(9, weight, true);
}

} // namespace

ORYNPacingCoach::ORYNPacingCoach(EditorStore& store, LearningModuleStore& learning, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_learning(learning)
{
    Kit::fill(this, ZODColor::bgPanel());
    QVBoxLayout* column = Kit::column(this);
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("pacingCoachStrip"));
    QVBoxLayout* stripColumn = Kit::column(m_strip);
    stripColumn->addWidget(Kit::divider(ZODColor::borderSubtle(), m_strip));
    auto* content = new QWidget;
    Kit::fill(content, ZODColor::bgPanel());
    content->setFixedHeight(24);
    QHBoxLayout* row = Kit::row(content, QMargins(12, 0, 12, 0), 12);

    buildMeasures(row, content);
    buildSilenceGroup(row, content);
    buildTightenGroup(row, content);
    buildStyleGroup(row, content);
    row->addStretch(1);

    QScrollArea* scroll = Kit::scrollArea(content, m_strip);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(24);
    scroll->setWidgetResizable(true);
    stripColumn->addWidget(scroll);
    stripColumn->addWidget(Kit::divider(ZODColor::borderSubtle(), m_strip));
    column->addWidget(m_strip);
    column->addStretch(1);

    connect(m_tighten, &QPushButton::clicked, this, &ORYNPacingCoach::tightenPacing);
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    connect(&m_store, &EditorStore::timelineChanged, m_sync, &SyncCoalescer::request);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, m_sync, &SyncCoalescer::request);
    connect(&m_store, &EditorStore::projectChanged, m_sync, &SyncCoalescer::request);
    connect(&m_store.analysis(), &AnalysisResults::silenceRegionsChanged, m_sync, &SyncCoalescer::request);
    connect(&m_learning, &LearningModuleStore::thresholdOverrideChanged, m_sync, &SyncCoalescer::request);
    connect(&m_learning, &LearningModuleStore::thresholdOverrideLabelChanged, m_sync, &SyncCoalescer::request);
    sync();
}

void ORYNPacingCoach::buildMeasures(QHBoxLayout* row, QWidget* content)
{
    auto* title = new QWidget(content);
    QHBoxLayout* titleRow = Kit::row(title, {}, 4);
    titleRow->addWidget(symbol(QStringLiteral("timer"), 9, ZODColor::textDisabled(), title), 0, Qt::AlignVCenter);
    titleRow->addWidget(
        Kit::label(QStringLiteral("Pacing"), 9, ORYNFontWeight::semibold, ZODColor::textDisabled(), false, title), 0,
        Qt::AlignVCenter);
    m_bar = new PacingScoreBar(title);
    titleRow->addWidget(m_bar, 0, Qt::AlignVCenter);
    m_label = Kit::label(QString(), digits(ORYNFontWeight::semibold), ZODColor::textDisabled(), title);
    m_label->setFixedWidth(56);
    titleRow->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addWidget(title);
    row->addWidget(stripDivider(content), 0, Qt::AlignVCenter);
    m_sparkline = new PacingSparkline(content);
    m_sparkline->setToolTip(QStringLiteral("Per-clip duration sparkline"));
    row->addWidget(m_sparkline, 0, Qt::AlignVCenter);
    row->addWidget(stripDivider(content), 0, Qt::AlignVCenter);
    m_count = Kit::label(QString(), digits(ORYNFontWeight::medium), ZODColor::textDisabled(), content);
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addWidget(stripDivider(content), 0, Qt::AlignVCenter);
    m_variation = Kit::label(QString(), digits(ORYNFontWeight::semibold), ZODColor::textSecondary(), content);
    m_variation->setToolTip(QStringLiteral("Duration variance (CV) — lower = more consistent pacing"));
    row->addWidget(m_variation, 0, Qt::AlignVCenter);
    row->addWidget(stripDivider(content), 0, Qt::AlignVCenter);
    m_average = Kit::label(QString(), digits(ORYNFontWeight::regular), ZODColor::textSecondary(), content);
    row->addWidget(m_average, 0, Qt::AlignVCenter);
}

void ORYNPacingCoach::buildSilenceGroup(QHBoxLayout* row, QWidget* content)
{
    m_silenceGroup = new QWidget(content);
    QHBoxLayout* silenceRow = Kit::row(m_silenceGroup, {}, 12);
    silenceRow->addWidget(stripDivider(m_silenceGroup), 0, Qt::AlignVCenter);
    auto* silenceInner = new QWidget(m_silenceGroup);
    QHBoxLayout* silenceInnerRow = Kit::row(silenceInner, {}, 4);
    silenceInnerRow->addWidget(symbol(QStringLiteral("waveform.slash"), 9, ZODColor::aiGold(), silenceInner), 0,
                               Qt::AlignVCenter);
    m_silence = Kit::label(QString(), digits(ORYNFontWeight::medium), ZODColor::aiGold(), silenceInner);
    silenceInnerRow->addWidget(m_silence, 0, Qt::AlignVCenter);
    silenceInner->setToolTip(QStringLiteral("Detected silent regions — run Remove Silences to clean up"));
    silenceRow->addWidget(silenceInner);
    row->addWidget(m_silenceGroup);
}

void ORYNPacingCoach::buildTightenGroup(QHBoxLayout* row, QWidget* content)
{
    m_tightenGroup = new QWidget(content);
    QHBoxLayout* tightenRow = Kit::row(m_tightenGroup, {}, 12);
    tightenRow->addWidget(stripDivider(m_tightenGroup), 0, Qt::AlignVCenter);
    m_tighten = new QPushButton(QStringLiteral("Tighten 10%"), m_tightenGroup);
    m_tighten->setObjectName(QStringLiteral("pacingCoachTighten"));
    m_tighten->setFlat(true);
    m_tighten->setCursor(Qt::PointingHandCursor);
    m_tighten->setFont(ORYNType::systemFont(9, ORYNFontWeight::semibold));
    {
        QPixmap scissors = OrynSymbols::pixmap(QStringLiteral("scissors"), 9, ZODColor::aiPurple(), 2.0);
        scissors.setDevicePixelRatio(2.0);
        m_tighten->setIcon(QIcon(scissors));
        m_tighten->setIconSize(QSize(10, 10));
    }
    Kit::styleFlatTextButton(m_tighten, ZODColor::aiPurple(), 0);
    tightenRow->addWidget(m_tighten, 0, Qt::AlignVCenter);
    row->addWidget(m_tightenGroup);
}

void ORYNPacingCoach::buildStyleGroup(QHBoxLayout* row, QWidget* content)
{
    m_styleGroup = new QWidget(content);
    QHBoxLayout* styleRow = Kit::row(m_styleGroup, {}, 12);
    styleRow->addWidget(stripDivider(m_styleGroup), 0, Qt::AlignVCenter);
    auto* styleInner = new QWidget(m_styleGroup);
    QHBoxLayout* styleInnerRow = Kit::row(styleInner, {}, 4);
    styleInnerRow->addWidget(symbol(QStringLiteral("sparkles.rectangle.stack"), 8, ZODColor::aiPurple(), styleInner), 0,
                             Qt::AlignVCenter);
    m_styleLabel = Kit::label(QString(), 8, ORYNFontWeight::semibold, ZODColor::aiPurple(), false, styleInner);
    styleInnerRow->addWidget(m_styleLabel, 0, Qt::AlignVCenter);
    styleRow->addWidget(styleInner);
    row->addWidget(m_styleGroup);
}

ORYNPacingCoach::~ORYNPacingCoach() = default;

void ORYNPacingCoach::tightenPacing()
{
    PacingTightening::tighten(m_store);
    syncNow();
}

void ORYNPacingCoach::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNPacingCoach::sync()
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    const QList<Clip> clips = PacingMetrics::storylineClips(timeline);
    m_strip->setVisible(clips.size() >= 3);
    if (clips.size() < 3)
        return;
    const double fps = timeline ? timeline->frameRate : kDefaultRate;
    const PacingMetrics metrics = PacingMetrics::of(clips, fps);
    const QString& styleName = m_learning.thresholdOverrideLabel();
    const std::optional<double> target = PacingMetrics::styleTargetScore(styleName, m_learning.thresholdOverride());

    static_cast<PacingScoreBar*>(m_bar)->show(metrics.score, metrics.color, target);
    m_bar->setToolTip(target ? QStringLiteral("Purple tick = %1 pacing target").arg(styleName)
                             : QStringLiteral("Pacing score"));
    m_label->setText(metrics.label);
    Kit::setTextColour(m_label, metrics.color);
    QList<double> seconds;
    seconds.reserve(clips.size());
    for (const Clip& c : clips)
        seconds.append(double(c.durationFrames) / std::max(fps, 1.0));
    static_cast<PacingSparkline*>(m_sparkline)->show(std::move(seconds), metrics.color);
    m_count->setText(CountText::of(clips.size(), u"clip"));
    m_variation->setText(QStringLiteral("±%1%").arg(metrics.cvPercent));
    Kit::setTextColour(m_variation, PacingMetrics::variationColor(metrics.cvPercent));
    m_average->setText(QStringLiteral("avg ") + QString::asprintf("%.1f", metrics.averageSeconds) + u's');
    const qsizetype silences = m_store.analysis().silenceRegions().size();
    m_silenceGroup->setVisible(silences > 0);
    m_silence->setText(CountText::of(silences, u"silence"));
    m_tightenGroup->setVisible(metrics.score < 0.4);
    m_styleGroup->setVisible(!styleName.isEmpty());
    m_styleLabel->setText(styleName);
    m_styleGroup->setToolTip(QStringLiteral("Active creator style: ") + styleName);
}

} // namespace oryn
