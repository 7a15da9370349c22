/*
 * Builds the clip speed controls over a VideoSpeedModel and repaints them from it. The controls
 * only write to the model, through bindings or click handlers; highlights, notices, visibility and
 * segment rows are set in sync(), which reads the model back. Nothing here listens to the model,
 * so the owner has to call sync() after a change. Segment rows are recreated only when the list of
 * keyframe ids differs from the one last shown; otherwise the existing rows are refreshed in
 * place.
 */
#include "Views/Editor/Inspector/ORYNSpeedSection.h"

#include "Core/Store/Inspector/RetimerGraphGeometry.h"
#include "Core/Store/Inspector/VideoSpeedModel.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/ORYNCheckRow.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SliderRow.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/RetimerVelocityGraph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace {

// Rates are in percent, the unit setSpeedRate() takes, so "0.5×" carries 50. The loops run over
// std::size of this table and index m_ratePresets with it, so an added entry needs a larger array
// in the header too.
constexpr std::pair<const char*, double> kRatePresets[] = {
    {"0.25×", 25}, {"0.5×", 50}, {"1×", 100}, {"2×", 200}, {"4×", 400}};
// Velocities are factors, not percentages: "½×" carries 0.5, which its segment row shows as 50%.
// The entry count is tied to the size of m_segmentPresets.
constexpr std::pair<const char*, double> kSegmentPresets[] = {
    {"Hold", 0}, {"¼×", 0.25}, {"½×", 0.5}, {"2×", 2}, {"4×", 4}};
// The entry count is tied to the size of m_quality, and the table's order is the index
// qualityButton() takes.
constexpr std::pair<RetimerQuality, const char*> kQualities[] = {{RetimerQuality::none, "Floor"},
                                                                 {RetimerQuality::frameBlend, "Frame Blend"},
                                                                 {RetimerQuality::opticalFlow, "Optical Flow"}};

// The text doubles as the object name, so changing a label also changes the name the button is
// found by. The look is left to the caller, through styleSpeedPill().
QToolButton* pill(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(text);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// chosenBackground is read only when chosen is true, which is why a caller that passes false can
// hand over an empty colour. `vertical` is the padding above and below the text; the sides stay at
// 8.
void styleSpeedPill(QAbstractButton* pill, bool chosen, const QColor& chosenBackground, int size, int vertical)
{
    using PanelKit::SheetColour;
    PanelKit::styleLook(
        pill,
        {.normal = {.text = chosen ? SheetColour::white() : SheetColour::hex(ZODColor::textSecondary()),
                    .fill = chosen ? SheetColour::hexArgb(chosenBackground) : SheetColour::hex(ZODColor::bgHover()),
                    .edge = PanelKit::SheetEdge::nothing(),
                    .radius = 4,
                    .padding = {vertical, 8},
                    .fontPx = size,
                    .weight = chosen ? 600 : 400}});
}

QHBoxLayout* row(QWidget* host, int spacing)
{
    auto* l = new QHBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

} // namespace

// The model and the scheduler are kept as references and must outlive the section. The controls
// are created from top to bottom, and sync() closes the constructor because it dereferences nearly
// all of them.
ORYNSpeedSection::ORYNSpeedSection(VideoSpeedModel& model, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_scheduler(scheduler)
{
    setObjectName(QStringLiteral("speedSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_rate = new ORYNSliderRow(
        QStringLiteral("Rate (%)"),
        {[this] { return m_model.speedRate(); }, [this](const double& v) { m_model.setSpeedRate(v); }},
        VideoSpeedModel::kMinimumRate, VideoSpeedModel::kMaximumRate, {}, m_scheduler, this);
    m_rate->setObjectName(QStringLiteral("Rate (%)"));
    column->addWidget(m_rate);
    m_reverse = new ORYNCheckRow(
        QStringLiteral("Reverse Clip"),
        {[this] { return m_model.reversed(); }, [this](const bool& on) { m_model.setReversed(on); }}, this);
    styleInspectorCheckBox(m_reverse->box());
    column->addWidget(m_reverse);

    column->addWidget(makeRatePresets());
    // Created empty; sync() fills in the text and shows the line only while the clip is reversed.
    m_notice = inspectorText(QString(), 10, ZODColor::aiGold(), this);
    column->addWidget(m_notice);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    PanelKit::styleBox(divider,
                       {.fill = PanelKit::SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::borderSubtle(), 0.5))});
    column->addWidget(divider);

    column->addWidget(makeVariableSpeedHeader());
    column->addWidget(makeRamp());
    m_status = inspectorText(QString(), 9, ZODColor::warning(), this);
    m_status->setWordWrap(true);
    column->addWidget(m_status);
    sync();
}

QWidget* ORYNSpeedSection::makeRatePresets()
{
    auto* presets = new QWidget(this);
    auto* p = row(presets, 4);
    for (size_t i = 0; i < std::size(kRatePresets); ++i) {
        auto* b = pill(QString::fromUtf8(kRatePresets[i].first), presets);
        const double value = kRatePresets[i].second;
        // The rate is captured by value, so the handler doesn't depend on the loop. The pill isn't
        // styled here, since its look depends on the current rate and sync() sets it.
        connect(b, &QToolButton::clicked, this, [this, value] { m_model.setSpeedRate(value); });
        m_ratePresets[i] = b;
        p->addWidget(b);
    }
    p->addStretch(1);
    return presets;
}

QWidget* ORYNSpeedSection::makeVariableSpeedHeader()
{
    auto* header = new QWidget(this);
    auto* h = row(header, 8);
    h->addWidget(
        inspectorText(QStringLiteral("Variable Speed"), 10, ZODColor::textSecondary(), header, ORYNFontWeight::medium));
    h->addStretch(1);
    // The switch sits in the header, outside m_ramp. Inside it, turning variable speed off would
    // hide the very control that turns it on again.
    m_variable = new BoundToggle({[this] { return m_model.variableSpeedEnabled(); },
                                  [this](const bool& on) { m_model.setVariableSpeedEnabled(on); }},
                                 {}, header);
    m_variable->setObjectName(QStringLiteral("variableSpeed"));
    styleInspectorCheckBox(m_variable);
    h->addWidget(m_variable);
    return header;
}

QWidget* ORYNSpeedSection::makeRamp()
{
    // m_ramp has to be set before makeSegmentPresets() and makeQualityRow() run, because both take
    // it as the parent of their widgets.
    m_ramp = new QWidget(this);
    auto* ramp = new QVBoxLayout(m_ramp);
    ramp->setContentsMargins(0, 0, 0, 0);
    ramp->setSpacing(6);
    m_graph = new RetimerVelocityGraph(m_ramp);
    ramp->addWidget(m_graph);
    // Stays empty until sync() first sees keyframes. It is a layout without a widget of its own,
    // so the rows put into it are children of m_ramp and hide along with it.
    m_segments = new QVBoxLayout;
    m_segments->setSpacing(4);
    ramp->addLayout(m_segments);

    ramp->addWidget(makeSegmentPresets());
    ramp->addWidget(makeQualityRow());
    return m_ramp;
}

QWidget* ORYNSpeedSection::makeSegmentPresets()
{
    auto* add = new QWidget(m_ramp);
    auto* a = row(add, 4);
    for (size_t i = 0; i < std::size(kSegmentPresets); ++i) {
        auto* b = pill(QString::fromUtf8(kSegmentPresets[i].first), add);
        // Styled once, as never chosen: a click adds a segment and selects nothing, so sync() has
        // no state to show on these pills.
        styleSpeedPill(b, false, {}, 9, 4);
        const double velocity = kSegmentPresets[i].second;
        connect(b, &QToolButton::clicked, this, [this, velocity] { m_model.addSegment(velocity); });
        m_segmentPresets[i] = b;
        a->addWidget(b);
    }
    a->addStretch(1);
    auto* segment = new QToolButton(add);
    segment->setObjectName(QStringLiteral("Segment"));
    segment->setText(QStringLiteral("Segment"));
    segment->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("plus"), 9, ZODColor::accent(), 2)));
    segment->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    PanelKit::styleLook(segment,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::accent()),
                                    .fill = PanelKit::SheetColour::transparent(),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .fontPx = 9}});
    // Adds a segment at normal speed, a factor of 1.0, which its row shows as 100%.
    connect(segment, &QToolButton::clicked, this, [this] { m_model.addSegment(1.0); });
    m_addSegment = segment;
    a->addWidget(segment);
    return add;
}

QWidget* ORYNSpeedSection::makeQualityRow()
{
    auto* quality = new QWidget(m_ramp);
    auto* q = row(quality, 4);
    q->addWidget(inspectorText(QStringLiteral("Quality"), 9, ZODColor::textDisabled(), quality));
    for (size_t i = 0; i < std::size(kQualities); ++i) {
        auto* b = pill(QString::fromLatin1(kQualities[i].second), quality);
        const RetimerQuality value = kQualities[i].first;
        // Only the model is changed here; the highlight moves to the clicked pill at the next
        // sync().
        connect(b, &QToolButton::clicked, this, [this, value] { m_model.setRetimerQuality(value); });
        m_quality[i] = b;
        q->addWidget(b);
    }
    q->addStretch(1);
    return quality;
}

QList<QWidget*> ORYNSpeedSection::segmentRows() const
{
    // Reads the rows back from the layout, skipping items that hold no widget. rebuildSegments()
    // appends in keyframe order, so position i here belongs to keyframe i, and sync() relies on
    // that.
    QList<QWidget*> rows;
    for (int i = 0; i < m_segments->count(); ++i)
        if (QWidget* w = m_segments->itemAt(i)->widget())
            rows.append(w);
    return rows;
}

void ORYNSpeedSection::rebuildSegments()
{
    // The old rows have to go first. Left in the layout they would come before the new ones, and
    // segmentRows() would no longer line up with the keyframes.
    clearLayout(m_segments);
    const auto& keyframes = m_model.speedKeyframes();
    for (qsizetype i = 0; i < keyframes.size(); ++i) {
        auto* r = new QWidget(m_ramp);
        // Names and captions count from 1 while the handlers use the index from 0: keyframe 0 is
        // "segment1" and reads "seg 1".
        r->setObjectName(QStringLiteral("segment%1").arg(i + 1));
        auto* l = row(r, 8);
        auto* label =
            inspectorText(QStringLiteral("seg %1").arg(i + 1), 9, ZODColor::textDisabled(), r, ORYNFontWeight::medium);
        label->setFixedWidth(32);
        l->addWidget(label);
        auto* pct = inspectorText(QString(), 10, ZODColor::textPrimary(), r, ORYNFontWeight::semibold);
        pct->setObjectName(QStringLiteral("percent"));
        pct->setFixedWidth(38);
        pct->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->addWidget(pct);
        // The row knows its keyframe by index, which stays right because any change in the ids or
        // their order rebuilds the rows. Between such a change and the next sync() a row may point
        // past the end of a shortened list, so the getter checks the index and answers 1.0 in that
        // case.
        auto* slider = new BoundSlider(
            {[this, i] { return i < m_model.speedKeyframes().size() ? m_model.speedKeyframes()[i].velocity : 1.0; },
             [this, i](const double& v) { m_model.setSegmentVelocity(i, v); }},
            VideoSpeedModel::kMinimumVelocity, VideoSpeedModel::kMaximumVelocity, r);
        styleInspectorSlider(slider);
        l->addWidget(slider, 1);
        auto* ease = new QToolButton(r);
        ease->setObjectName(QStringLiteral("ease"));
        ease->setAutoRaise(true);
        PanelKit::styleFlatButton(ease);
        connect(ease, &QToolButton::clicked, this, [this, i] { m_model.toggleSegmentEase(i); });
        l->addWidget(ease);
        // Asked while the row is being built, so a segment that can't be removed has no button at
        // all rather than a disabled one.
        if (m_model.canRemoveSegment(i)) {
            auto* remove = new QToolButton(r);
            remove->setObjectName(QStringLiteral("remove"));
            remove->setAutoRaise(true);
            PanelKit::styleFlatButton(remove);
            remove->setIcon(
                QIcon(OrynSymbols::pixmap(QStringLiteral("minus.circle.fill"), 11, ZODColor::textDisabled(), 2)));
            connect(remove, &QToolButton::clicked, this, [this, i] { m_model.removeSegment(i); });
            l->addWidget(remove);
        }
        m_segments->addWidget(r);
    }
}

void ORYNSpeedSection::sync()
{
    m_rate->sync();
    m_reverse->sync();
    // The comparison is exact: a rate of 100 lights "1×", while 150 or 100.5 lights none of the
    // pills.
    for (size_t i = 0; i < std::size(kRatePresets); ++i)
        styleSpeedPill(m_ratePresets[i], m_model.speedRate() == kRatePresets[i].second,
                       ZODColor::withOpacity(ZODColor::accent(), 0.85), 10, 4);
    m_notice->setVisible(m_model.reversed());
    // The fraction is cut, not rounded: a rate of 149.7 reads "149%".
    m_notice->setText(QStringLiteral("Playing in reverse at %1%").arg(qint64(std::trunc(m_model.speedRate()))));
    m_variable->sync();
    m_ramp->setVisible(m_model.variableSpeedEnabled());
    m_graph->setKeyframes(m_model.speedKeyframes(), m_model.clipDuration());

    // Ids are compared in order, so an added, removed or moved keyframe rebuilds the rows. A new
    // velocity or ease under the same ids doesn't, which keeps a slider alive while it is being
    // dragged; a rebuild at that point would delete it under the pointer.
    QStringList ids;
    for (const SpeedKeyframe& k : m_model.speedKeyframes())
        ids.append(k.id);
    if (ids != m_segmentIDs) {
        m_segmentIDs = ids;
        rebuildSegments();
    }
    const QList<QWidget*> rows = segmentRows();
    const auto& keyframes = m_model.speedKeyframes();
    // Bounded by both lengths, so neither list is read past its end if they differ.
    for (qsizetype i = 0; i < rows.size() && i < keyframes.size(); ++i) {
        const SpeedKeyframe& k = keyframes[i];
        // The lookups by name and type are used without a null check, so "percent", "ease" and the
        // one BoundSlider must stay in step with what rebuildSegments() puts in a row.
        auto* pct = rows[i]->findChild<QLabel*>(QStringLiteral("percent"));
        // Turns the factor into a whole percentage: 0.25 reads "25%" and 4 reads "400%".
        pct->setText(QString::asprintf("%.0f%%", k.velocity * 100));
        // The number's colour tells the pace: teal for slower, gold for faster, the primary text
        // colour for the rest.
        const auto pace = RetimerGraphGeometry::pace(k.velocity);
        const QColor colour = pace == RetimerGraphGeometry::Pace::slower ? ZODColor::teal()
            : pace == RetimerGraphGeometry::Pace::faster                 ? ZODColor::aiGold()
                                                                         : ZODColor::textPrimary();
        QPalette palette = pct->palette();
        palette.setColor(QPalette::WindowText, colour);
        pct->setPalette(palette);
        rows[i]->findChild<BoundSlider*>()->sync();
        auto* ease = rows[i]->findChild<QToolButton*>(QStringLiteral("ease"));
        ease->setIcon(
            QIcon(OrynSymbols::pixmap(k.ease ? QStringLiteral("wave.3.forward") : QStringLiteral("arrow.right"), 10,
                                      k.ease ? ZODColor::accent() : ZODColor::textDisabled(), 2)));
        ease->setToolTip(k.ease ? QStringLiteral("Smooth ramp (click for hard cut)")
                                : QStringLiteral("Hard cut (click for smooth ramp)"));
    }
    for (size_t i = 0; i < std::size(kQualities); ++i)
        styleSpeedPill(m_quality[i], m_model.retimerQuality() == kQualities[i].first, ZODColor::bgSelected(), 9, 2);
    // An empty status hides the line, so it takes no room in the column when there is nothing to
    // report.
    m_status->setText(m_model.status());
    m_status->setVisible(!m_model.status().isEmpty());
}

} // namespace oryn
