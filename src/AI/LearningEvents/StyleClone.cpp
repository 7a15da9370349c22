#include "AI/LearningEvents/StyleClone.h"

#include "AI/Provider/AILearningEvent.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/RecordJson.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace oryn {

Json toJson(const StyleCloneInput::PastExportSnapshot& snapshot)
{
    return RecordJson::write(snapshot);
}

JsonStatus fromJson(const Json& j, StyleCloneInput::PastExportSnapshot& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const StyleCloneInput::PastExportSnapshot& snapshot, size_t seed)
{
    return RecordJson::hash(snapshot, seed);
}

Json toJson(const StyleCloneInput& input)
{
    return RecordJson::write(input);
}

JsonStatus fromJson(const Json& j, StyleCloneInput& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const StyleCloneInput& input, size_t seed)
{
    return RecordJson::hash(input, seed);
}

namespace {

// A finite number under `key`, integer or not; none when absent or of another kind.
std::optional<double> number(const QMap<QString, CodableValue>& signal, const char* key)
{
    const auto it = signal.constFind(QLatin1String(key));
    if (it == signal.cend())
        return std::nullopt;
    if (const double* d = it->asDouble(); d && std::isfinite(*d))
        return *d;
    if (const qint64* i = it->asInt())
        return double(*i);
    return std::nullopt;
}

void applyFixed(LearningThresholds& t)
{
    t.silenceDBThreshold = -40;
    t.speechDuckLevelDB = -18;
    t.cutsPerMinute = 30;
    t.minClipLengthSecs = 0.8;
    t.hookDurationSecs = 30;
    t.contrastUnderMotion = 0.7;
    t.colorWarmthBias = 0;
    t.brollCoverageRatio = 0.35;
    t.titleCardFrequency = 0.5;
    t.musicPresenceTarget = 0.6;
    t.highlightMinConfidence = 0.6;
    t.captionStyle = u"lower-third"_s;
}

const QString kIcon = u"person.crop.square.filled.and.at.rectangle"_s;

} // namespace

QList<StyleCloneInput::PastExportSnapshot> StyleClone::snapshotsFromEvents(const QList<AILearningEvent>& events,
                                                                           qsizetype limit)
{
    QList<const AILearningEvent*> exports;
    for (const AILearningEvent& e : events)
        if (e.eventType == AILearningEventType::exportCompleted)
            exports.append(&e);
    std::stable_sort(exports.begin(), exports.end(), [](const AILearningEvent* a, const AILearningEvent* b) {
        return a->createdAtISO8601 > b->createdAtISO8601;
    });
    QList<StyleCloneInput::PastExportSnapshot> snapshots;
    for (const AILearningEvent* e : exports) {
        if (snapshots.size() >= std::max<qsizetype>(0, limit))
            break;
        StyleCloneInput::PastExportSnapshot s;
        s.projectID = e->projectID;
        s.exportedAtISO8601 = e->createdAtISO8601;
        const auto& signal = e->compactSignal;
        s.avgPacingMultiplier = number(signal, kPacingKey).value_or(s.avgPacingMultiplier);
        s.avgExposureBoost = number(signal, kExposureKey).value_or(s.avgExposureBoost);
        s.avgSaturationBoost = number(signal, kSaturationKey).value_or(s.avgSaturationBoost);
        s.avgLoudnessTargetDB = number(signal, kLoudnessKey).value_or(s.avgLoudnessTargetDB);
        if (const auto it = signal.constFind(QLatin1String(kTransitionKey)); it != signal.cend())
            if (const QString* text = it->asString(); text && !text->isEmpty())
                s.preferredTransition = *text;
        snapshots.append(s);
    }
    return snapshots;
}

LearningModule StyleClone::deriveModule(const StyleCloneInput& input, const QString& baseKey, const QString& label,
                                        const QDateTime& now)
{
    Q_UNUSED(baseKey);
    LearningModule module;
    module.displayName = label;
    module.icon = kIcon;
    LearningThresholds& t = module.thresholds;
    applyFixed(t);
    const QList<StyleCloneInput::PastExportSnapshot>& past = input.pastExports;
    const qsizetype n = past.size();
    if (n == 0) {
        module.key = u"user.style.empty"_s;
        module.description = u"Personalized module — needs more exports to learn."_s;
        t.audioDenoiseFloorDB = -45;
        t.loudnessTargetDB = -18;
        t.pacingTargetMultiplier = 1.0;
        t.exposureBoostMax = 6;
        t.saturationBoostMax = 12;
        t.skinToneDampening = 0.5;
        t.preferredTransition = u"cut"_s;
        return module;
    }
    auto mean = [&](double StyleCloneInput::PastExportSnapshot::*member) {
        double sum = 0;
        for (const auto& s : past)
            sum += s.*member;
        return sum / double(n);
    };
    using S = StyleCloneInput::PastExportSnapshot;
    t.audioDenoiseFloorDB = mean(&S::avgDenoiseFloorDB);
    t.loudnessTargetDB = mean(&S::avgLoudnessTargetDB);
    t.pacingTargetMultiplier = mean(&S::avgPacingMultiplier);
    t.exposureBoostMax = mean(&S::avgExposureBoost);
    t.saturationBoostMax = mean(&S::avgSaturationBoost);
    t.skinToneDampening = mean(&S::skinTonePreservation);

    // The most frequent transition; among equal counts the one seen first.
    QList<QPair<QString, int>> counts;
    for (const auto& s : past) {
        auto it =
            std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == s.preferredTransition; });
        if (it == counts.end())
            counts.append({s.preferredTransition, 1});
        else
            ++it->second;
    }
    QString best;
    int bestCount = 0;
    for (const auto& [transition, count] : counts) {
        if (count > bestCount) {
            best = transition;
            bestCount = count;
        }
    }
    t.preferredTransition = best;

    for (qsizetype i = 0; i < std::min<qsizetype>(n, 5); ++i) {
        LearningModule::SeedEvent seed;
        seed.kind = u"exported"_s;
        seed.summary = u"Derived from export "_s + past[i].projectID + u" on "_s + past[i].exportedAtISO8601.left(10);
        module.seedEvents.append(seed);
    }
    module.key = u"user.style.cloned."_s + QString::number(now.toSecsSinceEpoch());
    module.description = u"Personalized module derived from your last %1. Compounds with future events."_s.arg(
        CountText::of(n, u"export"));
    return module;
}

LearningModule StyleClone::deriveAndActivate(const QList<AILearningEvent>& newest50, LearningModuleStore& store,
                                             const QDateTime& now)
{
    StyleCloneInput input;
    input.pastExports = snapshotsFromEvents(newest50, 5);
    LearningModule module = deriveModule(input, store.activeModuleKey(), u"My Style"_s, now);
    store.addModule(module);
    store.setActive(module.key);
    return module;
}

} // namespace oryn
