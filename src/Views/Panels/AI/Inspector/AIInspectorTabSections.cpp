// The AI tab's analysis, readiness, footage, B-roll, clip action, tracker, draft
// and export sections.

#include "Views/Panels/AI/Inspector/ORYNAIInspectorTab.h"

#include "AI/Inspector/AIInspectorTabModel.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/AI/Inspector/AIInspectorTabKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = AIInspectorTabKit;
using namespace Qt::StringLiterals;

namespace {

QColor bandColor(AIScoreBand band)
{
    switch (band) {
    case AIScoreBand::green: return Kit::green();
    case AIScoreBand::amber: return Kit::amber();
    case AIScoreBand::red: return Kit::red();
    }
    return Kit::red();
}

/// A 4-point track with its fill of `value` × the width in the band colour.
class ScoreBar : public QWidget {
public:
    ScoreBar(double value, QColor color, QWidget* parent)
        : QWidget(parent)
        , m_value(std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0)
        , m_color(std::move(color))
    {
        setFixedHeight(16);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track(0, (height() - 4) / 2.0, width(), 4);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::bgHover());
        p.drawRoundedRect(track, 2, 2);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * m_value, 4), 2, 2);
    }

private:
    double m_value;
    QColor m_color;
};

/// Per-scene tension as bars over three guide lines, with "50%" above the middle one.
class TensionChart : public QWidget {
public:
    TensionChart(const PerceptionTensionCurve& curve, QWidget* parent)
        : QWidget(parent)
        , m_curve(curve)
    {
        setFixedHeight(28);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setObjectName(u"tensionChart"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double W = width();
        const double H = height();
        for (const double f : {0.25, 0.5, 0.75}) {
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), f == 0.5 ? 0.15 : 0.07), 0.5));
            p.drawLine(QPointF(0, H * (1 - f)), QPointF(W, H * (1 - f)));
        }
        // One bar per score, 4 apart; a curve longer than the width has its runs of
        // scores drawn as their highest bar.
        const qsizetype maxBars = std::max<qsizetype>(1, qsizetype((W + 4) / 5));
        const QList<double> bars = AIInspectorTabModel::tensionBars(m_curve, maxBars);
        if (!bars.isEmpty()) {
            const double gap = 4;
            const double barW = std::max(1.0, (W - gap * double(bars.size() - 1)) / double(bars.size()));
            p.setPen(Qt::NoPen);
            for (qsizetype i = 0; i < bars.size(); ++i) {
                const double t = bars[i];
                const double h = std::max(t * H, 2.0);
                p.setBrush(ZODColor::withOpacity(ZODColor::primary(), t * 0.65 + 0.3));
                p.drawRoundedRect(QRectF(double(i) * (barW + gap), H - h, barW, h), 1, 1);
            }
        }
        p.setFont(ORYNType::systemFont(6, ORYNFontWeight::regular, true));
        p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.22));
        p.drawText(QPointF(2, H * 0.5 - 2), u"50%"_s);
    }

private:
    PerceptionTensionCurve m_curve;
};

AITabButtonLook filledLook(const QString& symbol, double size, const QColor& text, const QColor& fill, double radius,
                           int hPad, int vPad)
{
    AITabButtonLook look;
    look.symbol = symbol;
    look.symbolSize = size;
    look.textSize = size;
    look.textColor = text;
    look.fill = fill;
    look.radius = radius;
    look.hPad = hPad;
    look.vPad = vPad;
    return look;
}

} // namespace

// ---- pacing and mood

QWidget* ORYNAIInspectorTab::pacingContent(QWidget* parent)
{
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 8, &col);
    const PerceptionTensionCurve curve = m_store.analysis().perceptionGraph().value_or(PerceptionGraph{}).tensionCurve;
    auto* header = new QWidget(w);
    auto* h = PanelKit::row(header, {}, 8);
    h->addWidget(Kit::symbol(u"waveform.path.ecg"_s, 11, ZODColor::primary(), header));
    h->addWidget(
        Kit::text(CountText::of(curve.scores.size(), u"scene"), 11, ZODColor::ink6(), header, ORYNFontWeight::semibold),
        1);
    QLabel* avg =
        Kit::text(u"avg tension: "_s + AIInspectorTabModel::percentText(AIInspectorTabModel::avgTension(curve)), 9,
                  ZODColor::ink5(), header);
    avg->setObjectName(u"avgTension"_s);
    avg->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    h->addWidget(avg);
    col->addWidget(header);
    col->addWidget(new TensionChart(curve, w));
    auto* chips = new QWidget(w);
    auto* ch = PanelKit::row(chips, {}, 8);
    for (const auto& [mood, count] : AIInspectorTabModel::countMoods(curve)) {
        QString label = rawValue(mood);
        label[0] = label[0].toUpper();
        QWidget* chip =
            Kit::chip(label + u"  "_s + QString::number(count), 9, ZODColor::ink6(),
                      ZODColor::withOpacity(ZODColor::primary(), 0.12), ZODColor::withOpacity(ZODColor::primary(), 0.4),
                      4, 8, 2, chips, ORYNFontWeight::semibold);
        chip->setObjectName(u"mood_"_s + rawValue(mood));
        ch->addWidget(chip);
    }
    ch->addStretch(1);
    col->addWidget(chips);
    return w;
}

// ---- scene analysis

QWidget* ORYNAIInspectorTab::analysisContent(QWidget* parent)
{
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 8, &col);
    const AnalysisResults& analysis = m_store.analysis();
    AIInspectorTabModel* model = m_model.get();
    if (analysis.isAnalyzing()) {
        auto* row = new QWidget(w);
        row->setObjectName(u"analyzing"_s);
        auto* h = PanelKit::row(row, QMargins(0, 8, 0, 8), 8);
        QProgressBar* spin = PanelKit::progressLine(40, row);
        spin->setRange(0, 0);
        h->addWidget(spin);
        h->addWidget(Kit::text(u"Analyzing\u2026"_s, 11, ZODColor::textSecondary(), row), 1);
        col->addWidget(row);
        return w;
    }
    const auto& graph = analysis.perceptionGraph();
    if (graph && !graph->shots.isEmpty()) {
        const struct {
            const char* label;
            const char* icon;
            double value;
        } rows[] = {{"Pacing", "timer", graph->quality.pacingScore},
                    {"Audio", "waveform", graph->quality.audioScore},
                    {"Color", "circle.lefthalf.filled", graph->quality.colorScore},
                    {"Framing", "person.crop.rectangle", graph->quality.framingScore}};
        for (const auto& r : rows) {
            auto* row = new QWidget(w);
            auto* h = PanelKit::row(row, {}, 8);
            const QColor band = bandColor(AIInspectorTabModel::scoreBand(r.value));
            QWidget* icon = Kit::symbol(QString::fromUtf8(r.icon), 10, ZODColor::textSecondary(), row);
            icon->setFixedWidth(14);
            h->addWidget(icon);
            QLabel* label = Kit::text(QString::fromUtf8(r.label), 10, ZODColor::textSecondary(), row);
            label->setFixedWidth(48);
            h->addWidget(label);
            h->addWidget(new ScoreBar(r.value, band, row), 1);
            QLabel* pct = Kit::text(AIInspectorTabModel::percentText(r.value), 10, band, row, ORYNFontWeight::semibold,
                                    false, true);
            pct->setObjectName(u"score_"_s + QString::fromUtf8(r.label));
            pct->setFixedWidth(30);
            pct->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            h->addWidget(pct);
            col->addWidget(row);
        }
        auto* card = new QWidget(w);
        auto* cardCol = PanelKit::column(card, QMargins(8, 8, 8, 8), 0);
        card->setObjectName(u"narrativeCard"_s);
        card->setAttribute(Qt::WA_StyledBackground, true);
        PanelKit::styleOwnLook(
            card,
            {.normal = {.fill = ZODColor::literal(0.13, 0.09, 0.22, 0.55),
                        .edge = PanelKit::SheetEdge(0.5, ZODColor::withOpacity(ZODColor::aiPurple(), 0.25)),
                        .radius = 8}});
        QLabel* narrative = Kit::text(model->aiNarrativeSummary(*graph), 9, ZODColor::textSecondary(), card,
                                      ORYNFontWeight::regular, true);
        narrative->setObjectName(u"narrative"_s);
        cardCol->addWidget(narrative);
        col->addSpacing(4);
        col->addWidget(card);
        auto* counts = new QWidget(w);
        auto* h = PanelKit::row(counts, QMargins(0, 4, 0, 0), 0);
        h->addWidget(Kit::text(CountText::of(graph->shots.size(), u"shot") + QStringLiteral(" \u00b7 ")
                                   + QString::number(graph->subjects.size()) + u" subjects"_s,
                               9, ZODColor::textDisabled(), counts),
                     1);
        AITabButtonLook plain;
        plain.textColor = ZODColor::textSecondary();
        plain.weight = ORYNFontWeight::regular;
        plain.hPad = 0;
        plain.vPad = 0;
        AITabButton* again =
            Kit::button(u"reanalyze"_s, u"Re-Analyze"_s, plain, counts, [model] { model->triggerAnalysis(); });
        again->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        again->setEnabled(bool(m_store.currentTimeline()));
        h->addWidget(again);
        col->addWidget(counts);
        return w;
    }
    AITabButton* analyze = Kit::button(
        u"analyzeProject"_s, u"Analyze Project"_s,
        filledLook(u"waveform.badge.magnifyingglass"_s, 11, ZODColor::accent(), ZODColor::bgHover(), 8, 12, 8), w,
        [model] { model->triggerAnalysis(); });
    analyze->setEnabled(bool(m_store.currentTimeline()));
    col->addWidget(analyze);
    return w;
}

// ---- feature readiness

QWidget* ORYNAIInspectorTab::readinessContent(QWidget* parent)
{
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 8, &col);
    AIInspectorTabModel* model = m_model.get();
    if (!m_store.analysis().perceptionGraph())
        col->addWidget(Kit::text(u"Run Analyze Project for stronger per-feature readiness."_s, 9,
                                 ZODColor::textDisabled(), w, ORYNFontWeight::regular, true));
    auto* row = new QWidget(w);
    auto* h = PanelKit::row(row, {}, 8);
    AITabButton* all = Kit::button(
        u"runAll"_s, u"Run All 20"_s,
        filledLook(u"sparkles.rectangle.stack"_s, 10, ZODColor::textPrimary(), ZODColor::bgHover(), 8, 8, 4), row,
        [model] { model->runAllPhase4Features(); });
    all->setEnabled(canSend(AIInspectorTabModel::phase4AllCommand()));
    h->addWidget(all, 1);
    const auto toggle = [&](const char* name, const QString& on, const QString& off, bool set, const char* tip,
                            std::function<void()> action, bool enabled) {
        AITabButtonLook look = filledLook(set ? on : off, 11, set ? ZODColor::aiPurple() : ZODColor::textSecondary(),
                                          ZODColor::bgHover(), 8, 0, 0);
        look.centred = true;
        AITabButton* b = Kit::button(QString::fromUtf8(name), QString(), look, row, std::move(action));
        b->setFixedSize(28, 28);
        b->setToolTip(QString::fromUtf8(tip));
        b->setEnabled(enabled);
        h->addWidget(b);
    };
    toggle(
        "toggleQuality", u"chart.bar.fill"_s, u"chart.bar"_s, model->showClipQualityPanel(), "Per-Clip Quality Panel",
        [model] { model->setShowClipQualityPanel(!model->showClipQualityPanel()); }, true);
    toggle(
        "toggleSocial", u"video.badge.plus"_s, u"video"_s, model->showSocialPanel(), "Social Cutdowns Panel",
        [model] { model->setShowSocialPanel(!model->showSocialPanel()); }, true);
    col->addWidget(row);

    const auto grid = [&](qsizetype from, qsizetype to) {
        auto* g = new QWidget(w);
        auto* layout = new QGridLayout(g);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        const auto features = AIInspectorTabModel::phase4Features();
        for (qsizetype i = from; i < to && i < qsizetype(features.size()); ++i) {
            const QString key = QString::fromUtf8(features[std::size_t(i)].key);
            const AIPhase4Readiness r = model->phase4Readiness(key);
            const QColor level = r.level == AIPhase4ReadinessLevel::ready ? Kit::green()
                : r.level == AIPhase4ReadinessLevel::check                ? ZODColor::aiGold()
                                                                          : Kit::red();
            AITabButtonLook look;
            look.fill = ZODColor::bgPanel();
            look.border = ZODColor::withOpacity(ZODColor::aiPurple(), 0.28);
            look.borderWidth = 0.5;
            look.dot = level;
            look.textColor = ZODColor::withOpacity(ZODColor::aiPurple(), 0.9);
            look.trailing = r.level == AIPhase4ReadinessLevel::ready ? u"Ready"_s
                : r.level == AIPhase4ReadinessLevel::check           ? u"Check"_s
                                                                     : u"Low"_s;
            look.trailingColor = level;
            look.hPad = 4;
            look.vPad = 4;
            AITabButton* b = Kit::button(u"feature_"_s + key, QString::fromUtf8(features[std::size_t(i)].label), look,
                                         g, [model, key] { model->runPhase4Feature(key); });
            b->setToolTip(key + u" \u00b7 readiness "_s + AIInspectorTabModel::percentText(r.score));
            b->setEnabled(canSend(AIInspectorTabModel::phase4Command(key)));
            layout->addWidget(b, int((i - from) / 2), int((i - from) % 2));
        }
        layout->setColumnStretch(0, 1);
        layout->setColumnStretch(1, 1);
        return g;
    };
    col->addWidget(grid(0, 8));
    const bool more = model->showMoreFeatures();
    AITabButtonLook look;
    look.symbol = more ? u"chevron.up"_s : u"chevron.down"_s;
    look.symbolSize = 8;
    look.textColor = ZODColor::textDisabled();
    look.centred = true;
    look.vPad = 2;
    const qsizetype extra = std::max<qsizetype>(0, qsizetype(AIInspectorTabModel::phase4Features().size()) - 8);
    col->addWidget(Kit::button(u"moreFeatures"_s,
                               more ? u"Fewer Features"_s : QString::number(extra) + u" More Features"_s, look, w,
                               [model, more] { model->setShowMoreFeatures(!more); }));
    if (more)
        col->addWidget(grid(8, qsizetype(AIInspectorTabModel::phase4Features().size())));
    return w;
}

// ---- legacy footage

QWidget* ORYNAIInspectorTab::legacyContent(QWidget* parent)
{
    QVBoxLayout* col = nullptr;
    QWidget* w = Kit::column(parent, 8, &col);
    col->addWidget(Kit::text(u"One-click bundles for old VHS, SD, or archival footage."_s, 9, ZODColor::textDisabled(),
                             w, ORYNFontWeight::regular, true));
    auto* g = new QWidget(w);
    auto* layout = new QGridLayout(g);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    AIInspectorTabModel* model = m_model.get();
    const bool enabled = model->legacyBundlesEnabled();
    int i = 0;
    for (const AILegacyBundle& bundle : AIInspectorTabModel::legacyBundles()) {
        AITabButtonLook look =
            filledLook(QString::fromUtf8(bundle.icon), 9, ZODColor::textPrimary(), ZODColor::bgHover(), 8, 8, 4);
        look.symbolSize = 10;
        look.symbolColor = ZODColor::aiGreen();
        const QString label = QString::fromUtf8(bundle.label);
        AITabButton* b =
            Kit::button(u"bundle_"_s + label, label, look, g, [model, &bundle] { model->runLegacyBundle(bundle); });
        b->setToolTip(label);
        b->setEnabled(enabled && canSend(QString::fromUtf8(bundle.restore))
                      && canSend(QString::fromUtf8(bundle.upscale)));
        layout->addWidget(b, i / 2, i % 2);
        ++i;
    }
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    col->addWidget(g);
    return w;
}

} // namespace oryn
