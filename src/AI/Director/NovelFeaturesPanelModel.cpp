/*
 * Turns the state of the hub's store and engines into rows, texts and colours that widgets can
 * draw as they are. The row builders walk an engine's results, replace missing or non-finite
 * numbers where a bar needs one, and pass values to the static helpers for colour and wording.
 * Commands go the other way: open and run are forwarded to the store, which holds the selection
 * and the processing state. The model itself keeps just the tier filter and a guarded pointer to
 * the editor, so a view has to listen to the store as well as to changed().
 */
#include "AI/Director/NovelFeaturesPanelModel.h"

#include "AI/Director/AudienceGhostCursorEngine.h"
#include "AI/Director/BrandMetric.h"
#include "AI/Director/CreatorFingerprintProtection.h"
#include "AI/Director/EditLikeThisVideoEngine.h"
#include "AI/Director/EmotionalArcComposer.h"
#include "AI/Director/EnergyBudgetSystem.h"
#include "AI/Director/GhostPersona.h"
#include "AI/Director/NovelFeaturesStore.h"
#include "AI/Director/PredictiveRetentionOptimizer.h"
#include "AI/Director/StyleDNASnapshot.h"
#include "AI/Director/StyleTransferParameterMap.h"
#include "AI/Director/StyleTransferRequest.h"
#include "Core/Models/CodableValue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Catalogue = NovelFeatureCatalogue;

namespace {

// Tests for finiteness only, not for the range 0 to 1: 4.0 passes.
bool finiteFraction(double value)
{
    return std::isfinite(value);
}

/// The persona's attention at `frame`: the last sample at or before it (the first
/// before any), none without samples.
std::optional<double> attentionAt(const QList<AudienceGhostCursorEngine::GhostFrameState>& samples, qint64 frame)
{
    if (samples.isEmpty())
        return std::nullopt;
    // The binary search needs the samples in ascending frame order. With samples at 0, 10 and 20,
    // frame 15 finds 20 and steps back to 10; frame 10 also gives 10, since upper_bound skips
    // equal frames.
    auto after = std::upper_bound(samples.cbegin(), samples.cend(), frame,
                                  [](qint64 f, const auto& sample) { return f < sample.frame; });
    const auto& sample = after == samples.cbegin() ? *samples.cbegin() : *(after - 1);
    // Clamping would let NaN through, so a non-finite sample counts as no attention at all.
    if (!std::isfinite(sample.attention))
        return std::nullopt;
    return std::clamp(sample.attention, 0.0, 1.0);
}

} // namespace

// The store is kept by reference and must outlive the model. The editor may be null or be
// destroyed earlier, because QPointer then reads as null.
NovelFeaturesPanelModel::NovelFeaturesPanelModel(NovelFeaturesStore& store, EditorStore* editor, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_editor(editor)
{
}

NovelFeaturesPanelModel::~NovelFeaturesPanelModel() = default;

EditorStore* NovelFeaturesPanelModel::editor() const
{
    return m_editor.data();
}

// Setting the same tier again emits nothing, so views do not rebuild for it. The new value is
// stored before the signal, because slots read it back through visibleFeatures().
void NovelFeaturesPanelModel::setFilterTier(std::optional<int> tier)
{
    if (m_filterTier == tier)
        return;
    m_filterTier = tier;
    Q_EMIT changed();
}

QList<NovelFeatureID> NovelFeaturesPanelModel::visibleFeatures() const
{
    return Catalogue::filtered(m_filterTier);
}

// The selection belongs to the store, so changed() is not emitted here.
void NovelFeaturesPanelModel::open(std::optional<NovelFeatureID> feature)
{
    m_store.setSelectedFeature(feature);
}

void NovelFeaturesPanelModel::run(NovelFeatureID feature)
{
    m_store.runFeature(feature, m_editor.data());
}

NovelFeaturesPanelModel::StatusLook NovelFeaturesPanelModel::status() const
{
    // Processing is tested before the tone, so a tone left over from an earlier run cannot colour
    // the line while a new one is working.
    if (m_store.isProcessing())
        return {m_store.statusMessage(), ZODColor::aiPurple(), true};
    switch (m_store.statusTone()) {
    case NovelFeaturesStore::StatusTone::success: return {m_store.statusMessage(), ZODColor::green(), false};
    case NovelFeaturesStore::StatusTone::failure: return {m_store.statusMessage(), ZODColor::red(), false};
    // Neutral leaves the switch and takes the secondary text colour below.
    case NovelFeaturesStore::StatusTone::neutral: break;
    }
    return {m_store.statusMessage(), ZODColor::textSecond(), false};
}

NovelFeaturesPanelModel::CardLook NovelFeaturesPanelModel::card(NovelFeatureID feature) const
{
    const int tier = Catalogue::tier(feature);
    const bool lastRun = m_store.lastRunFeature() == feature;
    // The values fill CardLook by position. Title, subtitle, icon and badge are all QString, so
    // swapping two of them would still compile.
    return {feature,
            Catalogue::title(feature),
            Catalogue::subtitle(feature),
            Catalogue::icon(feature),
            Catalogue::tierBadge(tier),
            tierBadgeColor(tier),
            tier == 1,
            tierSymbolColor(tier),
            lastRun ? ZODColor::green() : ZODColor::borderSoft(),
            lastRun ? 0.4 : 1.0};
}

NovelFeaturesPanelModel::RunButtonLook NovelFeaturesPanelModel::runButton(NovelFeatureID feature) const
{
    const bool busy = m_store.isProcessing();
    // While the store is processing, its last-run feature is taken as the one running. That button
    // alone reads "Running" with a spinner; the buttons of the other features keep "Run" but are
    // disabled and dimmed too.
    const bool thisOne = busy && m_store.lastRunFeature() == feature;
    return {thisOne ? u"Running"_s : u"Run"_s, thisOne, !busy, busy ? 0.5 : 1.0};
}

// Gives one row per channel in EnumTraits order, even before there are readings or targets; both
// numbers then stay at the neutral 0.5.
QList<NovelFeaturesPanelModel::ChannelRow> NovelFeaturesPanelModel::channelRows() const
{
    const EmotionalArcComposer& arc = *m_store.engines().emotionalArc;
    QList<ChannelRow> rows;
    for (const auto& c : EnumTraits<EmotionalChannel>::cases) {
        ChannelRow row;
        row.channel = c.value;
        row.label = channelLabel(c.value);
        row.icon = channelIcon(c.value);
        row.color = channelColor(c.value);
        if (!arc.currentReadings().isEmpty()) {
            // The last reading in the list counts as the current one, wherever the playhead is. A
            // channel it lacks reads 0.5.
            const double now = arc.currentReadings().constLast().channels.value(c.value, 0.5);
            row.current = std::isfinite(now) ? std::clamp(now, 0.0, 1.0) : 0.5;
        }
        // The target is the plain mean over the segments that set this channel, not weighted by
        // their length. Targets of 0.2 and 0.6 plus a segment without one give 0.4, and a current
        // value of 0.7 then deviates by 0.3 and draws red.
        double total = 0;
        int count = 0;
        for (const auto& segment : arc.targetArc().segments) {
            const auto it = segment.targets.constFind(c.value);
            if (it != segment.targets.cend() && std::isfinite(*it)) {
                total += *it;
                ++count;
            }
        }
        row.target = count > 0 ? total / count : 0.5;
        row.barColor = deviationColor(std::abs(row.current - row.target));
        row.percent = percentText(row.current);
        rows.append(row);
    }
    return rows;
}

QList<NovelFeaturesPanelModel::PersonaRow> NovelFeaturesPanelModel::personaRows() const
{
    const AudienceGhostCursorEngine& ghosts = *m_store.engines().ghostCursor;
    // Without an editor the simulated samples are read at frame 0.
    const qint64 playhead = m_editor ? m_editor->playheadFrame() : 0;
    QList<PersonaRow> rows;
    for (const GhostPersona& persona : GhostPersona::builtInPersonas()) {
        PersonaRow row{persona.id, persona.name, persona.icon, personaColor(persona.color), {}, {}, {}};
        // The engine's own value at the playhead when it publishes one; else the
        // simulated sample at the playhead.
        row.attention = m_store.attentionFor(persona.id);
        if (!row.attention)
            row.attention = attentionAt(ghosts.ghostStates().value(persona.id), playhead);
        // A persona without attention gets the red of 0; the row's empty attention is what tells
        // it apart from a real zero.
        row.barColor = attentionColor(row.attention.value_or(0));
        if (const auto drop = m_store.predictedDropFrame(persona.id))
            row.dropText = u"@%1f"_s.arg(*drop);
        rows.append(row);
    }
    return rows;
}

QList<NovelFeaturesPanelModel::RiskRow> NovelFeaturesPanelModel::riskRows() const
{
    QList<RiskRow> rows;
    for (const RetentionRiskWithFix& entry : m_store.engines().retention->risks()) {
        // Keeps the first rows in the optimizer's order, without sorting by severity. The full
        // count stays available from the engine for overflowText().
        if (rows.size() == kMaxDetailRows)
            break;
        rows.append({entry.id, fixSymbol(entry.fix.action), riskColor(entry), rawValue(entry.risk.reason),
                     entry.fix.description, entry.isApplied, severityText(entry.risk.severity)});
    }
    return rows;
}

QString NovelFeaturesPanelModel::fixedCountText() const
{
    const PredictiveRetentionOptimizer& retention = *m_store.engines().retention;
    return u"%1/%2 fixed"_s.arg(retention.fixesApplied()).arg(retention.risks().size());
}

QString NovelFeaturesPanelModel::liftText() const
{
    return liftLine(m_store.engines().retention->projectedRetentionLift());
}

QString NovelFeaturesPanelModel::liftLine(double lift)
{
    // The negated comparison also catches NaN, which a plain lift <= 0 would let through. Infinity
    // is refused too, or the cap below would show it as 100%.
    if (!(lift > 0) || !std::isfinite(lift))
        return {};
    // The lift is capped at 1, so 1.7 reads "+100.0%".
    return u"Projected lift: +%1%"_s.arg(QString::asprintf("%.1f", std::min(lift, 1.0) * 100.0));
}

QList<NovelFeaturesPanelModel::AllocationRow> NovelFeaturesPanelModel::allocationRows() const
{
    QList<AllocationRow> rows;
    for (const EnergyAllocation& allocation : m_store.engines().energyBudget->allocations()) {
        if (rows.size() == kMaxDetailRows)
            break;
        // The bar needs a number, so a non-finite intensity draws as 0, while the text is made
        // from the raw value and shows a dash. An intensity of 1.5 fills the bar at 1.0 but still
        // reads "150%".
        const double intensity = std::isfinite(allocation.targetIntensity) ? allocation.targetIntensity : 0.0;
        rows.append({allocation.startLabel() + u"\u2013"_s + allocation.endLabel(), std::clamp(intensity, 0.0, 1.0),
                     allocationColor(intensity), percentText(allocation.targetIntensity)});
    }
    return rows;
}

double NovelFeaturesPanelModel::energyCompliance() const
{
    const auto& report = m_store.engines().energyBudget->complianceReport();
    return report ? report->overallCompliance : 0.85;
}

// Icon colour and badge come from the same sigma and share the limit of 2, so the badge appears
// exactly when the icon stops being green: 2.5 gives orange and "2.5σ".
QList<NovelFeaturesPanelModel::DeviationRow> NovelFeaturesPanelModel::deviationRows() const
{
    QList<DeviationRow> rows;
    for (const BrandDeviation& deviation : m_store.engines().fingerprint->deviations()) {
        if (rows.size() == kMaxDetailRows)
            break;
        rows.append({rawValue(deviation.metric), BrandMetrics::icon(deviation.metric),
                     sigmaColor(deviation.deviationSigma), sigmaBadge(deviation.deviationSigma)});
    }
    return rows;
}

QList<NovelFeaturesPanelModel::ParameterRow> NovelFeaturesPanelModel::styleParameterRows() const
{
    QList<ParameterRow> rows;
    const auto& request = m_store.engines().editLikeThis->activeRequest();
    // The request must exist, have completed and carry a style DNA; the last test also guards the
    // dereference below.
    if (!request || request->status != StyleTransferStatus::completed || !request->styleDNA)
        return rows;
    const QMap<QString, CodableValue> parameters = StyleTransferParameterMap::extractAllParameters(*request->styleDNA);
    // QMap keeps its keys in code-point order, the order the detail lists them in.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        rows.append({it.key(), parameterText(it.value())});
    return rows;
}

// Processing is tested first, so the request's status matters only once the engine is idle. With
// no request at all the colour is green.
QColor NovelFeaturesPanelModel::editLikeMessageColor() const
{
    const EditLikeThisVideoEngine& engine = *m_store.engines().editLikeThis;
    if (engine.isProcessing())
        return ZODColor::orange();
    // A failure never reads in the success colour.
    const auto& request = engine.activeRequest();
    return request && request->status == StyleTransferStatus::failed ? ZODColor::red() : ZODColor::green();
}

// Equal counts give an empty text, so a list of exactly 20 rows has no note.
QString NovelFeaturesPanelModel::overflowText(qsizetype shown, qsizetype total)
{
    return total > shown ? u"Showing %1 of %2"_s.arg(shown).arg(total) : QString();
}

QString NovelFeaturesPanelModel::percentText(double fraction)
{
    // The check below runs on the scaled number because a finite fraction can overflow here: 1e307
    // times 100 is infinite.
    const double scaled = fraction * 100.0;
    // Beyond this a whole number of percent no longer fits a 64-bit integer.
    if (!finiteFraction(scaled) || std::abs(scaled) >= 9.0e18)
        return u"—"_s;
    return QString::number(qint64(std::trunc(scaled))) + u'%';
}

// The limits are exclusive: 0.7 itself is orange and 0.4 itself is red.
QColor NovelFeaturesPanelModel::scoreColor(double score)
{
    if (score > 0.7)
        return ZODColor::green();
    if (score > 0.4)
        return ZODColor::orange();
    return ZODColor::red();
}

QColor NovelFeaturesPanelModel::tierBadgeColor(int tier)
{
    switch (tier) {
    case 1: return ZODColor::aiMag();
    case 2: return ZODColor::aiPurple();
    // Teal serves tier 3 and also any number that is not a tier.
    default: return ZODColor::teal();
    }
}

QColor NovelFeaturesPanelModel::tierSymbolColor(int tier)
{
    // Tier 1 draws the AI gradient; its first stop stands in where one colour is needed.
    return tier == 1 ? ZODColor::aiPurple() : tierBadgeColor(tier);
}

// Exactly 0.5 is red, and so is NaN, which fails the comparison.
QColor NovelFeaturesPanelModel::attentionColor(double attention)
{
    return attention > 0.5 ? ZODColor::green() : ZODColor::red();
}

QColor NovelFeaturesPanelModel::deviationColor(double deviation)
{
    return deviation > 0.15 ? ZODColor::red() : ZODColor::green();
}

QColor NovelFeaturesPanelModel::allocationColor(double intensity)
{
    return intensity > 0.85 ? ZODColor::orange() : ZODColor::green();
}

// An applied fix wins over severity, so a risk of 0.9 turns green once it is fixed.
QColor NovelFeaturesPanelModel::riskColor(const RetentionRiskWithFix& entry)
{
    if (entry.isApplied)
        return ZODColor::green();
    return entry.risk.severity > 0.75 ? ZODColor::red() : ZODColor::orange();
}

QString NovelFeaturesPanelModel::severityText(double severity)
{
    if (!std::isfinite(severity))
        return u"—"_s;
    // The clamp bounds the length of the text; ordinary severities pass unchanged. Unlike
    // percentText(), this rounds instead of truncating.
    return QString::asprintf("%.0f%%", std::clamp(severity, -1.0e6, 1.0e6) * 100.0);
}

// The higher limit has to be tested first, or a sigma of 4 would stop at orange. Exactly 3 is
// orange and exactly 2 is green.
QColor NovelFeaturesPanelModel::sigmaColor(double sigma)
{
    if (sigma > 3)
        return ZODColor::red();
    if (sigma > 2)
        return ZODColor::orange();
    return ZODColor::green();
}

QString NovelFeaturesPanelModel::sigmaBadge(double sigma)
{
    // Written as a negation so that NaN gives no badge either.
    if (!(sigma > 2))
        return {};
    // A huge spread still reads as one short badge.
    return QString::asprintf("%.1f", std::min(sigma, 999.9)) + u"σ"_s;
}

QColor NovelFeaturesPanelModel::personaColor(const QString& hex)
{
    QString digits;
    for (const QChar c : hex) {
        if (c.isSpace() || c == u'#')
            continue;
        digits.append(c);
    }
    bool ok = false;
    // More than eight digits are refused before parsing. In that case, and for empty or
    // non-hexadecimal text, ok stays or becomes false and the colour is black.
    const qulonglong value = digits.isEmpty() || digits.size() > 8 ? 0 : digits.toULongLong(&ok, 16);
    if (!ok)
        return QColor(0, 0, 0);
    // Only the low 24 bits are used, so the leading pair of an eight-digit value is dropped:
    // "#FF336699" gives 51, 102, 153.
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

// Tries double, integer, boolean and string in turn; a value of any other kind gives an empty
// text.
QString NovelFeaturesPanelModel::parameterText(const CodableValue& value)
{
    if (const double* number = value.asDouble()) {
        QString text = QString::number(*number, 'g', QLocale::FloatingPointShortest);
        // The added ".0" keeps a whole double distinct from an integer, which prints as plain
        // "12". Exponent forms such as "1e+20" and non-finite values are left alone.
        if (std::isfinite(*number) && !text.contains(u'.') && !text.contains(u'e'))
            text += u".0"_s;
        return text;
    }
    if (const qint64* whole = value.asInt())
        return QString::number(*whole);
    if (const bool* flag = value.asBool())
        return *flag ? u"true"_s : u"false"_s;
    if (const QString* text = value.asString())
        return *text;
    return {};
}

QString NovelFeaturesPanelModel::fixSymbol(RetentionFixAction action)
{
    using A = RetentionFixAction;
    // Without a default, a compiler with switch warnings reports an action that has no symbol; the
    // empty return below covers values outside the enum.
    switch (action) {
    case A::addCut: return u"scissors"_s;
    case A::insertBRoll: return u"photo.on.rectangle.angled"_s;
    case A::addAmbient: return u"speaker.wave.2"_s;
    case A::insertCutaway: return u"rectangle.on.rectangle.angled"_s;
    case A::addTransition: return u"arrow.right.arrow.left"_s;
    case A::tightenPacing: return u"gauge.with.dots.needle.67percent"_s;
    case A::addMotionGraphic: return u"textformat.size"_s;
    case A::boostAudio: return u"speaker.wave.3"_s;
    }
    return {};
}

QString NovelFeaturesPanelModel::channelIcon(EmotionalChannel channel)
{
    using C = EmotionalChannel;
    switch (channel) {
    case C::curiosity: return u"questionmark.circle"_s;
    case C::excitement: return u"bolt.heart"_s;
    case C::satisfaction: return u"checkmark.seal"_s;
    case C::tension: return u"exclamationmark.triangle"_s;
    case C::humor: return u"theatermask.and.paintbrush"_s;
    case C::empathy: return u"heart.text.square"_s;
    }
    return {};
}

// These colours identify the channel. They are separate from a row's barColor, which reports
// deviation, so the red of excitement is no warning.
QColor NovelFeaturesPanelModel::channelColor(EmotionalChannel channel)
{
    using C = EmotionalChannel;
    switch (channel) {
    case C::curiosity: return ZODColor::accent();
    case C::excitement: return ZODColor::red();
    case C::satisfaction: return ZODColor::green();
    case C::tension: return ZODColor::orange();
    case C::humor: return ZODColor::yellow();
    case C::empathy: return ZODColor::aiPurple();
    }
    return ZODColor::textPrimary();
}

QString NovelFeaturesPanelModel::channelLabel(EmotionalChannel channel)
{
    const QString raw = rawValue(channel);
    // Only the first character is raised; the rest of the raw value keeps its case. An empty raw
    // value stays empty.
    return raw.left(1).toUpper() + raw.mid(1);
}

// Some names also occur in fixSymbol(), such as "scissors" for addCut, so a symbol alone does not
// tell a dimension from a fix.
QString NovelFeaturesPanelModel::dimensionIcon(EnergyDimension dimension)
{
    using D = EnergyDimension;
    switch (dimension) {
    case D::cutFrequency: return u"scissors"_s;
    case D::motionEffects: return u"arrow.up.and.down.and.arrow.left.and.right"_s;
    case D::musicIntensity: return u"music.note.list"_s;
    case D::colorContrast: return u"circle.lefthalf.filled"_s;
    case D::textDensity: return u"textformat.size"_s;
    case D::transitionForce: return u"arrow.right.arrow.left"_s;
    }
    return {};
}

} // namespace oryn
