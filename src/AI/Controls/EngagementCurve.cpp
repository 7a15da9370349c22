#include "AI/Controls/EngagementCurve.h"

#include "AI/Controls/TimelineMeasures.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipList.h"

#include <algorithm>
#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

/// Truncation toward zero for counts and frame numbers that must fit a 64-bit int.
qint64 wholeInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<qint64>(std::clamp(std::trunc(value), -9.2e18, 9.2e18));
}

} // namespace

QPointF EngagementCurveModel::point(qsizetype i, double w, double h) const
{
    const double n = static_cast<double>(samples.size());
    return {w / (n - 1) * static_cast<double>(i), h * (1 - samples.at(i))};
}

double EngagementCurveModel::markerX(double w) const
{
    return w * std::min(30.0 / length, 1.0);
}

std::optional<EngagementCurveModel> EngagementCurve::build(const ClipList& clips, double fps,
                                                           const std::optional<std::pair<QString, double>>& reference)
{
    const auto m = TimelineMeasures::of(clips, fps);
    if (!m || m->video.isEmpty() || !(m->length > 5) || !std::isfinite(fps) || fps <= 0)
        return std::nullopt;
    const double T = m->length;
    EngagementCurveModel model;
    model.length = T;

    const qint64 count = std::max<qint64>(wholeInt(T * 0.5), 2);
    const double extra = std::max((T - 60) / T * 0.004, 0.0);
    const double decay = 1 - (extra + 0.003);
    double carried = 1;
    // Starts are sorted, so each bucket's clips follow the last bucket's.
    qsizetype next = 0;
    model.samples.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const double s = 2.0 * static_cast<double>(i);
        const qint64 first = wholeInt(fps * s);
        const qint64 last = wholeInt(fps * (s + 2));
        while (next < m->video.size() && m->video.at(next)->timelineStartFrame < first)
            ++next;
        qsizetype n = 0;
        double frames = 0;
        for (qsizetype k = next; k < m->video.size() && m->video.at(k)->timelineStartFrame < last; ++k) {
            ++n;
            frames += static_cast<double>(m->video.at(k)->durationFrames);
        }
        const double rate = static_cast<double>(n) * 30.0;
        const double boost = std::min(std::max((rate - 20) / 20 * 0.008, 0.0), 0.012);
        double v = std::min(decay * carried + boost, 1.0);
        if (i > 0 && s < 30)
            v = std::min(model.samples.last(), v + 0.002);
        const double average = n > 0 ? frames / static_cast<double>(n) / fps : 0.0;
        if (average > 8)
            v = std::max(v - 0.005, 0.15);
        carried = v;
        model.samples.append(std::max(v, 0.1));
    }

    double sum = 0;
    for (double sample : model.samples)
        sum += sample;
    const double avg = sum / static_cast<double>(model.samples.size());
    const qint64 watch = wholeInt(T * avg);
    const QString watchText =
        watch < 60 ? u"%1s"_s.arg(watch) : Timecode::clockText(Timecode::unitFields(watch), u"m'm 's's'");
    model.summary = u"~%1% avg retention \u00B7 %2"_s.arg(wholeInt(avg * 100)).arg(watchText);
    model.endLabel =
        T >= 60 ? u"%1m%2s"_s.arg(wholeText(T / 60), wholeText(std::fmod(T, 60.0))) : u"%1s"_s.arg(wholeText(T));
    if (reference) {
        const double level = 0.8 - 0.4 * (T / 600) * (2 - reference->second);
        model.targetLevel = std::isnan(level) ? 0.95 : std::clamp(level, 0.3, 0.95);
        QString name = reference->first;
        name.remove(u" Style"_s, Qt::CaseSensitive);
        model.targetLabel = u"\u2014 %1 target"_s.arg(name);
    }
    return model;
}

} // namespace oryn
