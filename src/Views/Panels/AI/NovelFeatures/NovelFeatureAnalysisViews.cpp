// The hub's details over the analysis engines: emotional arc, audience ghosts,
// retention risks, narrative structure and the energy budget.

#include "AI/Director/EmotionalArcComposer.h"
#include "AI/Director/EnergyBudgetSystem.h"
#include "AI/Director/NarrativeIntelligenceEngine.h"
#include "AI/Director/NovelFeaturesPanelModel.h"
#include "AI/Director/NovelFeaturesStore.h"
#include "AI/Director/PredictiveRetentionOptimizer.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Panels/AI/NovelFeatures/NovelFeatureDetailKit.h"
#include "Views/Panels/AI/NovelFeatures/ORYNNovelFeaturesPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;
namespace DK = NovelFeatureDetailKit;
using Model = NovelFeaturesPanelModel;
using W = ORYNFontWeight;

namespace {

// The fixed width makes a text column line up across rows whatever each row's text is. Callers
// give only the horizontal alignment; vertical centring is added here.
QLabel* boxedLabel(const QString& text, double size, ORYNFontWeight weight, const QColor& color, bool mono, int width,
                   Qt::Alignment alignment, QWidget* parent)
{
    QLabel* label = Kit::label(text, size, weight, color, mono, parent);
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

// Like the other detail methods here, it appends to the given column, parents its widgets to the
// card and does not clear what is already there. Channel rows come first, then any suggestions.
void ORYNNovelFeaturesPanel::emotionalArcDetail(QVBoxLayout* column, QWidget* card)
{
    const NovelFeaturesStore& store = m_model->store();
    column->addWidget(scoreHeader(u"Arc Alignment"_s, store.emotionalAlignmentScore(), card));
    for (const Model::ChannelRow& r : m_model->channelRows()) {
        QHBoxLayout* row = nullptr;
        // DK::row returns the row's widget and hands back its layout through the last argument, so
        // the layout pointer is usable only after this call.
        QWidget* box = DK::row(card, 8, &row);
        box->setObjectName(u"channel_"_s + rawValue(r.channel));
        row->addWidget(DK::symbolBox(r.icon, 10, r.color, 16, box));
        row->addWidget(boxedLabel(r.label, 10, W::medium, ZODColor::textPrimary(), false, 72, Qt::AlignLeft, box));
        // The bar alone has a stretch factor and takes the width left between the fixed columns,
        // so bars in different rows start and end at the same place.
        row->addWidget(DK::bar(r.current, r.barColor, box), 1);
        row->addWidget(boxedLabel(r.percent, 9, W::medium, ZODColor::textSecond(), true, 30, Qt::AlignHCenter, box));
        column->addWidget(box);
    }
    const QStringList suggestions = store.emotionalSuggestions();
    // Leaving here also skips the divider, which would otherwise close the card with a line and
    // nothing under it.
    if (suggestions.isEmpty())
        return;
    column->addWidget(Kit::divider(ZODColor::border(), card));
    const qsizetype shown = std::min(suggestions.size(), Model::kMaxDetailRows);
    for (qsizetype i = 0; i < shown; ++i)
        column->addWidget(DK::symbolLabel(u"lightbulb"_s, suggestions[i], 10, W::regular, ZODColor::aiPurple(), card));
    // The total is taken from the composer itself while the lines come from the store's list, so
    // the note is measured against everything the composer holds.
    addOverflowNote(column, card, shown, store.engines().emotionalArc->suggestions().size());
}

// Shows one row per persona below the overall score. A row always has icon and name, then either a
// bar or a dash, and a red drop text only where the model supplies one.
void ORYNNovelFeaturesPanel::ghostCursorDetail(QVBoxLayout* column, QWidget* card)
{
    column->addWidget(scoreHeader(u"Audience Retention"_s, m_model->store().overallRetention(), card));
    for (const Model::PersonaRow& r : m_model->personaRows()) {
        QHBoxLayout* row = nullptr;
        QWidget* box = DK::row(card, 8, &row);
        box->setObjectName(u"persona_"_s + r.id);
        row->addWidget(DK::symbolBox(r.icon, 10, r.color, 16, box));
        row->addWidget(boxedLabel(r.name, 10, W::medium, ZODColor::textPrimary(), false, 100, Qt::AlignLeft, box));
        // The test asks whether a value exists, not whether it is above zero, so an attention of 0
        // still draws a bar. It also guards the dereference.
        if (r.attention) {
            row->addWidget(DK::bar(*r.attention, r.barColor, box), 1);
        } else {
            // No analysis has given this viewer an attention yet.
            QLabel* none = Kit::label(u"—"_s, 9, W::medium, ZODColor::textTertiary(), true, box);
            none->setObjectName(u"noAttention"_s);
            // The dash gets the same stretch as the bar it stands in for, which keeps a following
            // drop text at the right edge.
            row->addWidget(none, 1);
        }
        if (!r.dropText.isEmpty()) {
            QLabel* drop = Kit::label(r.dropText, 9, W::medium, ZODColor::red(), true, box);
            drop->setObjectName(u"dropFrame"_s);
            row->addWidget(drop);
        }
        column->addWidget(box);
    }
}

// Lists the risks between a header with the fixed count and a row of buttons. The projected lift
// appears only when the model has a text for it, while the buttons are added even if there are no
// risks.
void ORYNNovelFeaturesPanel::retentionDetail(QVBoxLayout* column, QWidget* card)
{
    QHBoxLayout* header = nullptr;
    QWidget* top = DK::row(card, 6, &header);
    header->addWidget(DK::symbolLabel(u"chart.line.downtrend.xyaxis"_s, u"Retention Risks"_s, 11, W::semibold,
                                      ZODColor::textPrimary(), top));
    header->addStretch(1);
    QLabel* fixed = Kit::label(m_model->fixedCountText(), 9, W::medium, ZODColor::textSecond(), true, top);
    fixed->setObjectName(u"fixedCount"_s);
    header->addWidget(fixed);
    column->addWidget(top);

    const QList<Model::RiskRow> risks = m_model->riskRows();
    // Leaves 150 pixels for the rest of the row but never goes below 80: a viewport of 400 gives
    // 250, while one of 200 would give 50 and is raised to 80. The width is read once per build,
    // so descriptions keep their cut until the detail is built again.
    const int textWidth = std::max(80, m_detailScroll->viewport()->width() - 150);
    for (const Model::RiskRow& r : risks) {
        QHBoxLayout* row = nullptr;
        QWidget* box = DK::row(card, 8, &row);
        box->setObjectName(u"risk"_s);
        row->addWidget(DK::symbolBox(r.symbol, 10, r.symbolColor, 16, box));
        auto* texts = new QWidget(box);
        QVBoxLayout* t = Kit::column(texts, {}, 4);
        t->addWidget(Kit::label(r.reason, 10, W::medium, ZODColor::textPrimary(), false, texts));
        // One line each, the whole text as the tip: wrapped labels make a long list slow to lay out.
        QLabel* description = Kit::label(QString(), 9, W::regular, ZODColor::textSecond(), false, texts);
        // The label is created empty and filled afterwards because the text is measured with the
        // label's own font metrics.
        description->setText(description->fontMetrics().elidedText(r.description, Qt::ElideRight, textWidth));
        description->setToolTip(r.description);
        t->addWidget(description);
        row->addWidget(texts, 1);
        // An applied risk shows a check mark in place of its severity, so a row carries one or the
        // other.
        if (r.applied)
            row->addWidget(new SymbolView(u"checkmark.circle.fill"_s, 12, ZODColor::green(), box));
        else
            row->addWidget(Kit::label(r.severity, 9, W::medium, ZODColor::red(), true, box));
        column->addWidget(box);
    }
    // The model decides how many risks become rows; the optimizer's full list supplies the total
    // for the note.
    addOverflowNote(column, card, risks.size(), m_model->store().engines().retention->risks().size());
    const QString lift = m_model->liftText();
    if (!lift.isEmpty()) {
        QWidget* line = DK::symbolLabel(u"arrow.up.right"_s, lift, 10, W::medium, ZODColor::green(), card);
        line->setObjectName(u"projectedLift"_s);
        column->addWidget(line);
    }
    QHBoxLayout* actions = nullptr;
    QWidget* buttons = DK::row(card, 8, &actions);
    const auto analyse = [this] { m_model->run(NovelFeatureID::retentionOptimizer); };
    actions->addWidget(actionButton(u"Analyze"_s, u"magnifyingglass"_s, analyse, buttons));
    actions->addWidget(actionButton(u"Fix All"_s, u"wrench.and.screwdriver"_s, analyse, buttons));
    actions->addStretch(1);
    column->addWidget(buttons);
}

// Shows the narrative score, then one row per classified line with its time range, function and
// confidence. Missing story parts follow at the end.
void ORYNNovelFeaturesPanel::narrativeDetail(QVBoxLayout* column, QWidget* card)
{
    const NovelFeaturesStore& store = m_model->store();
    column->addWidget(scoreHeader(u"Story Structure"_s, store.engines().narrative->narrativeScore(), card));
    const QList<NovelFeaturesStore::NarrativeLine> lines = store.narrativeClassifications();
    // first() requires a count no larger than the list, and the minimum guarantees that for short
    // and empty lists too.
    const qsizetype shown = std::min(lines.size(), Model::kMaxDetailRows);
    for (const NovelFeaturesStore::NarrativeLine& line : lines.first(shown)) {
        QHBoxLayout* row = nullptr;
        QWidget* box = DK::row(card, 8, &row);
        box->setObjectName(u"narrativeSegment"_s);
        row->addWidget(boxedLabel(line.timeRange, 9, W::medium, ZODColor::textSecond(), true, 60, Qt::AlignLeft, box));
        row->addWidget(Kit::label(line.function, 10, W::medium, ZODColor::textPrimary(), false, box));
        row->addStretch(1);
        row->addWidget(Kit::label(Model::percentText(line.confidence), 9, W::medium, ZODColor::aiPurple(), true, box));
        column->addWidget(box);
    }
    // The engine's segment count is the total here, not the size of the store's list the rows were
    // taken from.
    addOverflowNote(column, card, shown, store.engines().narrative->segments().size());
    const QStringList gaps = store.narrativeGaps();
    // The gaps must remain the last block: anything added below this return would vanish whenever
    // the structure has none.
    if (gaps.isEmpty())
        return;
    column->addWidget(Kit::divider(ZODColor::border(), card));
    // All gaps share one line, so two gaps named A and B read "Missing: A, B".
    QWidget* missing = DK::symbolLabel(u"exclamationmark.triangle"_s, u"Missing: "_s + gaps.join(u", "_s), 10,
                                       W::medium, ZODColor::orange(), card);
    missing->setObjectName(u"narrativeGaps"_s);
    column->addWidget(missing);
}

// Stacks three blocks: the allocations with their intensity, the list of energy dimensions and the
// hotspots of the compliance report. The first two are built whether or not a report exists.
void ORYNNovelFeaturesPanel::energyBudgetDetail(QVBoxLayout* column, QWidget* card)
{
    const EnergyBudgetSystem& energy = *m_model->store().engines().energyBudget;
    column->addWidget(scoreHeader(u"Budget Compliance"_s, m_model->energyCompliance(), card));
    column->addWidget(
        DK::symbolLabel(u"chart.bar"_s, u"Energy Allocations"_s, 10, W::semibold, ZODColor::textPrimary(), card));
    for (const Model::AllocationRow& r : m_model->allocationRows()) {
        QHBoxLayout* row = nullptr;
        QWidget* box = DK::row(card, 8, &row);
        box->setObjectName(u"allocation"_s);
        row->addWidget(boxedLabel(r.range, 10, W::medium, ZODColor::textPrimary(), false, 78, Qt::AlignLeft, box));
        row->addWidget(DK::bar(r.intensity, r.barColor, box), 1);
        row->addWidget(boxedLabel(r.percent, 9, W::medium, ZODColor::textSecond(), true, 30, Qt::AlignHCenter, box));
        column->addWidget(box);
    }
    column->addWidget(Kit::divider(ZODColor::border(), card));
    column->addWidget(DK::symbolLabel(u"slider.horizontal.3"_s, u"Energy Dimensions"_s, 10, W::semibold,
                                      ZODColor::textPrimary(), card));
    // These rows carry only an icon and a name, no measured value. They follow the enum, so a new
    // dimension appears by itself but needs a display name and an icon.
    for (const auto& c : EnumTraits<EnergyDimension>::cases) {
        QHBoxLayout* row = nullptr;
        QWidget* box = DK::row(card, 8, &row);
        row->addWidget(DK::symbolBox(Model::dimensionIcon(c.value), 10, ZODColor::aiPurple(), 16, box));
        row->addWidget(Kit::label(displayName(c.value), 10, W::regular, ZODColor::textPrimary(), false, box));
        row->addStretch(1);
        column->addWidget(box);
    }
    const auto& report = energy.complianceReport();
    // Without a report there is nothing to list, and the return also protects the dereferences
    // below.
    if (!report)
        return;
    column->addWidget(Kit::divider(ZODColor::border(), card));
    // A report without hotspots gives 0 here, so the loop adds no lines, though the divider above
    // is already in place.
    const qsizetype shown = std::min(report->hotspots.size(), Model::kMaxDetailRows);
    for (const auto& hotspot : report->hotspots.first(shown)) {
        QWidget* line =
            DK::symbolLabel(u"exclamationmark.triangle"_s, hotspot.description, 9, W::medium, ZODColor::orange(), card);
        line->setObjectName(u"hotspot"_s);
        column->addWidget(line);
    }
    // Rows and total both come from the same report, so the note reflects exactly the hotspots
    // left out by the row limit.
    addOverflowNote(column, card, shown, report->hotspots.size());
}

} // namespace oryn
