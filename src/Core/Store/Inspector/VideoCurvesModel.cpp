#include "Core/Store/Inspector/VideoCurvesModel.h"

#include "Core/Engine/Timeline/DedicatedEffect.h"
#include "Core/Models/Effects/EffectTypeName.h"

namespace oryn {

namespace {

// Reads {"<name>": [{"x": .., "y": ..}, …], …} as the seeding rule says: a name
// whose value is an array becomes a curve of the array's readable points.
template <class Adjustment, class Point, class Kinds, class NameOf>
std::optional<Adjustment> readCurves(const Clip& clip, const QString& key, const Kinds& kinds, NameOf nameOf)
{
    const Effect* grade = DedicatedEffect::find(clip.details().effects, EffectTypeName::colorGrade);
    if (!grade)
        return std::nullopt;
    const auto parameter = grade->parameters.find(key);
    if (parameter == grade->parameters.end() || !parameter->asObject())
        return std::nullopt;
    const CodableValue::Object& object = *parameter->asObject();
    const auto number = [](const CodableValue* v) -> std::optional<double> {
        if (!v)
            return std::nullopt;
        if (const double* d = v->asDouble())
            return *d;
        if (const qint64* i = v->asInt())
            return double(*i);
        return std::nullopt;
    };
    Adjustment out;
    for (const auto kind : kinds) {
        const auto entry = object.find(nameOf(kind));
        if (entry == object.end() || !entry->asArray())
            continue;
        QList<Point> points;
        for (const CodableValue& element : *entry->asArray()) {
            const CodableValue::Object* xy = element.asObject();
            if (!xy)
                continue;
            const auto xi = xy->find(QStringLiteral("x"));
            const auto yi = xy->find(QStringLiteral("y"));
            const auto x = number(xi == xy->end() ? nullptr : &*xi);
            const auto y = number(yi == xy->end() ? nullptr : &*yi);
            if (x && y)
                points.append(Point{QUuid::createUuid(), *x, *y});
        }
        out.curves.insert(kind, points);
    }
    if (out.curves.isEmpty())
        return std::nullopt;
    return out;
}

// Whether two sets put the same coordinates in the document: ids are not stored,
// and a curve the set lacks is stored empty.
template <class Adjustment, class Kinds>
bool sameStored(const std::optional<Adjustment>& a, const std::optional<Adjustment>& b, const Kinds& kinds)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    for (const auto kind : kinds) {
        const auto pa = a->curves.value(kind);
        const auto pb = b->curves.value(kind);
        if (pa.size() != pb.size())
            return false;
        for (qsizetype i = 0; i < pa.size(); ++i)
            if (pa[i].x != pb[i].x || pa[i].y != pb[i].y)
                return false;
    }
    return true;
}

} // namespace

VideoCurvesModel::VideoCurvesModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks, Scheduler& scheduler,
                                   QObject* parent)
    : QObject(parent)
    , m_clip(std::move(clip))
    , m_callbacks(std::move(callbacks))
    , m_scheduler(scheduler)
{
    seed(m_clip);
}

VideoCurvesModel::~VideoCurvesModel()
{
    flush();
}

std::optional<CurveAdjustment> VideoCurvesModel::storedCurves(const Clip& clip)
{
    return readCurves<CurveAdjustment, CurvePoint>(clip, QStringLiteral("curves"), kAllCurveChannels,
                                                   &curveChannelName);
}

std::optional<HSLCurveAdjustment> VideoCurvesModel::storedHSLCurves(const Clip& clip)
{
    return readCurves<HSLCurveAdjustment, HSLCurvePoint>(clip, QStringLiteral("hsl_curves"), kAllHSLCurveTypes,
                                                         &hslCurveName);
}

void VideoCurvesModel::seed(const std::optional<Clip>& clip)
{
    m_documentCurves = clip ? storedCurves(*clip) : std::nullopt;
    m_documentHSL = clip ? storedHSLCurves(*clip) : std::nullopt;
    m_curves = m_documentCurves.value_or(CurveAdjustment::identity());
    m_hslCurves = m_documentHSL.value_or(HSLCurveAdjustment::identity());
}

void VideoCurvesModel::setCurves(const CurveAdjustment& curves)
{
    if (curves == m_curves)
        return;
    m_curves = curves;
    Q_EMIT changed();
    schedule(Pending::rgb);
}

void VideoCurvesModel::setHSLCurves(const HSLCurveAdjustment& curves)
{
    if (curves == m_hslCurves)
        return;
    m_hslCurves = curves;
    m_pendingHSL = curves;
    Q_EMIT changed();
    schedule(Pending::hsl);
}

void VideoCurvesModel::schedule(Pending kind)
{
    if (m_task)
        m_scheduler.cancel(m_task);
    m_pending = kind;
    m_task = scheduleFor(m_scheduler, kDebounceMs, this, [this] {
        m_task = 0;
        send();
    });
}

void VideoCurvesModel::flush()
{
    if (!m_task)
        return;
    m_scheduler.cancel(m_task);
    m_task = 0;
    send();
}

void VideoCurvesModel::send()
{
    const Pending kind = std::exchange(m_pending, Pending::none);
    if (kind == Pending::rgb && m_callbacks.onCurveChange) {
        m_documentCurves = m_curves;
        m_callbacks.onCurveChange(m_curves, QStringLiteral("curves.rgb"));
    } else if (kind == Pending::hsl && m_callbacks.onHSLCurveChange) {
        m_documentHSL = m_pendingHSL;
        m_callbacks.onHSLCurveChange(m_pendingHSL, QStringLiteral("curves.hsl"));
    }
}

void VideoCurvesModel::clipChanged(const std::optional<Clip>& clip)
{
    if (!clip || !m_clip || clip->id != m_clip->id)
        return;
    m_clip = clip;
    if (m_task)
        return; // the waiting edit is newer than what the document shows
    const auto storedRgb = storedCurves(*clip);
    const auto storedHsl = storedHSLCurves(*clip);
    if (sameStored(storedRgb, m_documentCurves, kAllCurveChannels)
        && sameStored(storedHsl, m_documentHSL, kAllHSLCurveTypes))
        return;
    seed(clip);
    Q_EMIT changed();
}

} // namespace oryn
