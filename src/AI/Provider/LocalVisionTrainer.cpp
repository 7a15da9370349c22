// The grid search of the in-house model. Each record is prepared once (signals,
// durations, file URLs as small integers, continuity per normalisation), so that
// scoring a candidate is a few multiplications per media item. Candidates are
// scored in parallel runs and reduced in candidate order, so the result equals a
// single-threaded search bit for bit.

#include "AI/Provider/LocalVisionTrainer.h"

#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionLearningStore.h"
#include "AI/Provider/LocalVisionMetrics.h"
#include "AI/Provider/LocalVisionRuntimeStore.h"
#include "Core/Models/LocalVision/LocalVisionLearningDataset.h"
#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Core/Models/Project/PackageFormats.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/WorkPools.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

namespace oryn::LocalVisionTrainer {

namespace {

constexpr std::array<double, 3> kMultipliers{0.7, 1.0, 1.3};
// Each row holds the weights of visual composite, continuity and pace bonus, in the order
// candidate() reads them, and adds up to 1.
constexpr std::array<std::array<double, 3>, 5> kScoreWeights{{
    {0.78, 0.17, 0.05},
    {0.75, 0.2, 0.05},
    {0.7, 0.25, 0.05},
    {0.72, 0.2, 0.08},
    {0.68, 0.24, 0.08},
}};
// prepare() stores one continuity sum per entry and continuitySlot finds the entry by exact
// comparison, so each model scored from prepared records, the baseline included, must carry one of
// these very values.
constexpr std::array<double, 3> kContinuityNormalizations{8, 12, 16};
constexpr std::array<double, 3> kPaceWindows{6, 8, 10};
constexpr std::array<double, 3> kDurationFactors{0.35, 0.45, 0.55};

struct NormalisedWeights {
    double weights[2] = {0, 1};
    double t = 0;
    double h = 0;
};

// Scales the two weights to shares of 1: 3 and 1 become 0.75 and 0.25. If both are 0, the floor on
// the divisor avoids 0/0 and both shares stay 0, so all models total 0 and the tie rule in train
// decides.
NormalisedWeights normalise(double teacherWeight, double humanWeight)
{
    NormalisedWeights w;
    const double t = teacherWeight >= 0 ? teacherWeight : 0.0; // a NaN counts as negative
    const double h = humanWeight >= 0 ? humanWeight : 0.0;
    const double d = std::max(t + h, 0.0001);
    w.t = t / d;
    w.h = h / d;
    return w;
}

// Turns an edit delta into a score where higher is better: 0.4 gives 0.6, while 1.0 and above give
// 0. The comparison is written so that a NaN also falls to 0.
double outcomeOf(double delta)
{
    return delta < 1.0 ? 1.0 - delta : 0.0;
}

// Tie rule of the grid search: of two models with equal totals, the one with the smaller shot
// change weight wins, then activity, confidence and energy decide in turn. Models that agree in
// all four are not before each other, so the earlier one in the grid stays.
bool weightsBefore(const LocalVisionModelConfig& a, const LocalVisionModelConfig& b)
{
    const std::array<double, 4> left{a.visualWeightShotChange, a.visualWeightActivity, a.visualWeightConfidence,
                                     a.visualWeightEnergy};
    const std::array<double, 4> right{b.visualWeightShotChange, b.visualWeightActivity, b.visualWeightConfidence,
                                      b.visualWeightEnergy};
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

// ---- prepared records ------------------------------------------------------

struct PreparedItem {
    double shot = 0;
    double activity = 0;
    double confidence = 0;
    double energy = 0;
    double duration = 0;
    // Index of the file URL within this record only; the numbers of two records are unrelated.
    int url = 0;
    // Place among the record's items when their scores are equal. It is unique per item, which
    // leaves no two items tied.
    int tieRank = 0;
    std::array<double, 3> continuity{}; // per entry of kContinuityNormalizations
};

struct PreparedReference {
    int url = 0;
    double start = 0;
    double duration = 0;
};

struct PreparedRecord {
    std::vector<PreparedItem> items;
    std::vector<int> firstItemOfURL; // by URL index; -1 when no media item has it
    std::vector<char> teacherHasURL; // by URL index
    bool teacherEmpty = true;
    qint64 k = 1;
    std::vector<PreparedReference> references;
};

int continuitySlot(double normalization)
{
    for (int i = 0; i < int(kContinuityNormalizations.size()); ++i)
        if (kContinuityNormalizations[i] == normalization)
            return i;
    return -1;
}

PreparedRecord prepare(const TrainingSampleRecord& record)
{
    PreparedRecord prepared;
    QHash<QString, int> urls;
    auto indexOf = [&urls](const QString& url) {
        const auto it = urls.constFind(url);
        if (it != urls.constEnd())
            return it.value();
        const int index = int(urls.size());
        urls.insert(url, index);
        return index;
    };
    const auto& media = record.analysis.mediaItems;
    for (const auto& item : media) {
        PreparedItem p;
        p.shot = item.visualSignals.shotChangeScore;
        p.activity = item.visualSignals.activityScore;
        p.confidence = item.visualSignals.confidenceScore;
        p.energy = 1.0 - item.audioEnergyProfile.lowEnergyRatio;
        p.duration = item.durationSeconds;
        p.url = indexOf(item.fileURL);
        for (int slot = 0; slot < int(kContinuityNormalizations.size()); ++slot) {
            // Summed in clip order, as the ranking itself sums them.
            double sum = 0.0;
            // Each clip that uses this file adds its length over the normalisation, held between
            // 0.1 and 1: at 8 seconds, a 4 second clip adds 0.5, a 20 second clip 1.0 and a 0.4
            // second clip 0.1. An item no clip uses keeps 0.
            for (const auto& clip : record.analysis.timelineClips)
                if (clip.mediaFileURL == item.fileURL)
                    sum += std::clamp(clip.durationSeconds / std::max(kContinuityNormalizations[slot], 1.0), 0.1, 1.0);
            p.continuity[slot] = sum;
        }
        prepared.items.push_back(p);
    }
    // Equal scores order by lower-cased name, then URL, then analysis order.
    std::vector<int> order(media.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&media](int a, int b) {
        const QString nameA = media[a].fileName.toLower();
        const QString nameB = media[b].fileName.toLower();
        if (nameA != nameB)
            return LocalVisionRecordCodec::codePointLess(nameA, nameB);
        return LocalVisionRecordCodec::codePointLess(media[a].fileURL, media[b].fileURL);
    });
    for (int rank = 0; rank < int(order.size()); ++rank)
        prepared.items[order[rank]].tieRank = rank;

    prepared.k = std::max<qint64>(1, record.topK);
    const qsizetype teacherCount = std::min<qint64>(prepared.k, record.teacherRankings.size());
    std::vector<int> teacherURLs;
    for (qsizetype i = 0; i < teacherCount; ++i)
        teacherURLs.push_back(indexOf(record.teacherRankings[i].mediaFileURL));
    prepared.teacherEmpty = teacherURLs.empty();
    for (const auto& clip : record.humanOutcomeTimeline)
        prepared.references.push_back({indexOf(clip.mediaFileURL), clip.sourceStart, clip.durationSeconds});

    // Sized only now, after indexOf has numbered the media, the teacher ranking and the timeline;
    // done earlier, a URL met later would index past the end. A URL that no media item has keeps
    // -1.
    prepared.firstItemOfURL.assign(urls.size(), -1);
    // Runs backwards so that, when several items share a URL, the first of them is written last
    // and wins. That is also the one std::find_if picks in proposalFromRankings.
    for (int i = int(prepared.items.size()) - 1; i >= 0; --i)
        prepared.firstItemOfURL[prepared.items[i].url] = i;
    prepared.teacherHasURL.assign(urls.size(), 0);
    for (int url : teacherURLs)
        prepared.teacherHasURL[url] = 1;
    return prepared;
}

// ---- fast scoring ------------------------------------------------------------

struct ScratchSpace {
    // Buffers of one run, reused from model to model to save allocations; each run has its own, so
    // threads do not meet here. The order of calls matters: rankItems fills `ranking`, which
    // teacherAlignment and draftDelta then read.
    std::vector<double> scores;
    std::vector<int> ranking;
    std::vector<char> seen;
    std::vector<double> proposalEnd;
    std::vector<int> proposalURL;
    std::vector<double> deltas;
};

/// Scores the record's items under `model` and ranks them, best first, in `scratch.ranking`.
void rankItems(const LocalVisionModelConfig& model, int continuity, double window, const PreparedRecord& record,
               ScratchSpace& scratch)
{
    const int n = int(record.items.size());
    scratch.scores.resize(n);
    scratch.ranking.resize(n);
    for (int i = 0; i < n; ++i) {
        const auto& item = record.items[i];
        // The parentheses fix the order of the additions. Floating-point sums depend on it, and a
        // difference in the last bit could change which items or models tie.
        const double composite =
            ((model.visualWeightShotChange * item.shot + model.visualWeightActivity * item.activity)
             + model.visualWeightConfidence * item.confidence)
            + model.visualWeightEnergy * item.energy;
        const double used = std::min(window, item.duration);
        // Favours items shorter than the pace window: with a window of 8 seconds, a 6 second item
        // gets 0.25 and one of 8 seconds or more gets 0. scorePrepared keeps the window at 1 or
        // above, so the division is defined.
        const double pace = std::min(std::max((window - used) / window, 0.0), 1.0);
        scratch.scores[i] =
            (model.scoreWeightContinuity * item.continuity[continuity] + model.scoreWeightVisualComposite * composite)
            + model.scoreWeightPaceBonus * pace;
        scratch.ranking[i] = i;
    }
    // Insertion sort: a handful of items, and the order is total (ties by rank).
    for (int i = 1; i < n; ++i) {
        const int current = scratch.ranking[i];
        int j = i - 1;
        while (j >= 0) {
            const int other = scratch.ranking[j];
            // Higher score first, then lower tie rank: scores 0.5, 0.8, 0.5 with tie ranks 2, 0, 1
            // give the ranking 1, 2, 0.
            const bool before = scratch.scores[current] > scratch.scores[other]
                || (scratch.scores[current] == scratch.scores[other]
                    && record.items[current].tieRank < record.items[other].tieRank);
            if (!before)
                break;
            scratch.ranking[j + 1] = other;
            --j;
        }
        scratch.ranking[j + 1] = current;
    }
}

/// Agreement of the ranking's first items with the reference ranking.
double teacherAlignment(const PreparedRecord& record, int n, ScratchSpace& scratch)
{
    double alignment = 0;
    const qsizetype prefix = std::min<qint64>(record.k, n);
    if (prefix == 0 && record.teacherEmpty) {
        alignment = 1.0;
    } else {
        scratch.seen.assign(record.teacherHasURL.size(), 0);
        qint64 shared = 0;
        for (qsizetype i = 0; i < prefix; ++i) {
            const int url = record.items[scratch.ranking[i]].url;
            if (!scratch.seen[url]) {
                scratch.seen[url] = 1;
                shared += record.teacherHasURL[url];
            }
        }
        // Divided by k, not by the number of items compared: 3 items that all agree under k = 5
        // give 0.6. Items sharing a URL were counted once.
        alignment = double(shared) / double(record.k);
    }
    return alignment;
}

/// How far the draft the ranking gives lies from the human's timeline.
double draftDelta(const LocalVisionModelConfig& model, const PreparedRecord& record, qsizetype clipCount, int n,
                  ScratchSpace& scratch)
{
    const qsizetype proposals = std::min<qsizetype>(clipCount, n);
    scratch.proposalEnd.resize(proposals);
    scratch.proposalURL.resize(proposals);
    for (qsizetype i = 0; i < proposals; ++i) {
        const auto& ranked = record.items[scratch.ranking[i]];
        // Items sharing a URL all take the duration of the first one, as in proposalFromRankings.
        // The index is never -1 here, because the URL comes from an item.
        const auto& source = record.items[record.firstItemOfURL[ranked.url]];
        const double d = source.duration;
        scratch.proposalURL[i] = source.url;
        // The suggested length is held to the model's minimum and maximum, then to at least 0.1
        // seconds, and last to the media's own length, which overrides the rest. With limits of 2
        // and 6 seconds and a factor of 0.45, for example, media of 10 seconds gives 4.5, of 3
        // seconds gives 2 and of 1 second gives 1.
        scratch.proposalEnd[i] = std::min(
            std::max(std::min(std::max(model.suggestedDurationMinimumSeconds, d * model.suggestedDurationFactor),
                              model.suggestedDurationMaximumSeconds),
                     0.1),
            d);
    }
    double delta = 0;
    if (record.references.empty()) {
        delta = proposals == 0 ? 0.0 : 1.0;
    } else if (proposals == 0) {
        delta = 1.0;
    } else {
        scratch.deltas.clear();
        for (const auto& reference : record.references) {
            qsizetype match = -1;
            for (qsizetype i = 0; i < proposals; ++i)
                if (scratch.proposalURL[i] == reference.url) {
                    match = i;
                    break;
                }
            if (match < 0) {
                // A clip the human used but the draft lacks costs 1.0. Proposals the human did not
                // use add no entry of their own.
                scratch.deltas.push_back(1.0);
                continue;
            }
            const double d = std::max(reference.duration, 0.0001);
            const double p = std::max(scratch.proposalEnd[match] - 0.0, 0.0);
            // Relative errors of start and length, weighted 0.3 and 0.7, with the proposal
            // starting at 0. A reference that starts at 2 and lasts 4 seconds, against a proposal
            // of 3 seconds, gives 0.3 * 2/4 + 0.7 * 1/4 = 0.325.
            scratch.deltas.push_back(
                std::min(0.3 * std::abs(0.0 - reference.start) / d + 0.7 * std::abs(p - d) / d, 2.0));
        }
        // Finds the median without a full sort. For an even count it is the upper middle value,
        // not the mean: 0.1, 0.3, 0.5, 1.0 gives 0.5. There is at least one delta, since the
        // references are not empty here.
        const auto middle = scratch.deltas.begin() + qsizetype(scratch.deltas.size()) / 2;
        std::nth_element(scratch.deltas.begin(), middle, scratch.deltas.end());
        delta = *middle;
    }
    return delta;
}

LocalVisionScoreBreakdown scorePrepared(const LocalVisionModelConfig& model, int continuity,
                                        const std::vector<PreparedRecord>& records, const NormalisedWeights& weights,
                                        ScratchSpace& scratch)
{
    if (records.empty())
        return {};
    const double window = std::max(model.paceWindowSeconds, 1.0);
    const qsizetype clipCount = std::max<qint64>(1, model.draftClipCount);
    double alignmentSum = 0;
    double outcomeSum = 0;
    for (const auto& record : records) {
        const int n = int(record.items.size());
        rankItems(model, continuity, window, record, scratch);
        alignmentSum += teacherAlignment(record, n, scratch);
        outcomeSum += outcomeOf(draftDelta(model, record, clipCount, n, scratch));
    }
    LocalVisionScoreBreakdown breakdown;
    breakdown.teacherAlignment = alignmentSum / double(records.size());
    breakdown.humanOutcome = outcomeSum / double(records.size());
    breakdown.total = weights.t * breakdown.teacherAlignment + weights.h * breakdown.humanOutcome;
    return breakdown;
}

// Settings not assigned here keep their defaults. The visual weights are scaled to add up to 1, so
// a multiplier shifts the balance between signals: 1.3 for shot change and 1.0 for the others
// gives a sum of 1.099 and weights of about 0.390, 0.246, 0.218 and 0.146.
LocalVisionModelConfig candidate(double a, double b, double c, double e, const std::array<double, 3>& scoreWeights,
                                 double continuity, double pace, double factor, const std::optional<QString>& trainedAt)
{
    LocalVisionModelConfig config = LocalVisionModelConfig::defaults();
    const double shot = 0.33 * a;
    const double activity = 0.27 * b;
    const double confidence = 0.24 * c;
    const double energy = 0.16 * e;
    const double sum = std::max(((shot + activity) + confidence) + energy, 0.0001);
    config.visualWeightShotChange = shot / sum;
    config.visualWeightActivity = activity / sum;
    config.visualWeightConfidence = confidence / sum;
    config.visualWeightEnergy = energy / sum;
    config.scoreWeightVisualComposite = scoreWeights[0];
    config.scoreWeightContinuity = scoreWeights[1];
    config.scoreWeightPaceBonus = scoreWeights[2];
    config.continuityNormalizationSeconds = continuity;
    config.paceWindowSeconds = pace;
    config.suggestedDurationFactor = factor;
    config.trainedAtISO8601 = trainedAt;
    return config;
}

} // namespace

// Gives 81 visual mixes times 5 score weight rows times 27 settings of continuity, pace and
// duration, 10935 models. The nesting is the search order: among models with equal totals and
// equal visual weights, train keeps the earliest.
QList<LocalVisionModelConfig> candidateGrid(const std::optional<QString>& trainedAt)
{
    QList<LocalVisionModelConfig> grid;
    grid.reserve(kEvaluatedModelCount - 1);
    for (double a : kMultipliers)
        for (double b : kMultipliers)
            for (double c : kMultipliers)
                for (double e : kMultipliers)
                    for (const auto& weights : kScoreWeights)
                        for (double continuity : kContinuityNormalizations)
                            for (double pace : kPaceWindows)
                                for (double factor : kDurationFactors)
                                    grid.append(candidate(a, b, c, e, weights, continuity, pace, factor, trainedAt));
    return grid;
}

// Gives 15 sign patterns times 81 mixes, 1215 models. Their visual weights are built anew from the
// base figures, not by flipping those of `chosen`; the other settings are copied from it.
QList<LocalVisionModelConfig> signedCandidates(const LocalVisionModelConfig& chosen,
                                               const std::optional<QString>& trainedAt)
{
    QList<LocalVisionModelConfig> grid;
    grid.reserve(kSignedCandidateCount);
    // Bit i set: signal i (shot change, activity, confidence, energy) counts against
    // an item. Pattern 0 is the grid itself.
    for (int pattern = 1; pattern < 16; ++pattern) {
        // Pattern 5 is binary 0101: bits 0 and 2 are set, so shot change and confidence become
        // negative.
        auto sign = [pattern](int bit) { return (pattern >> bit) & 1 ? -1.0 : 1.0; };
        for (double a : kMultipliers)
            for (double b : kMultipliers)
                for (double c : kMultipliers)
                    for (double e : kMultipliers) {
                        const double shot = sign(0) * 0.33 * a;
                        const double activity = sign(1) * 0.27 * b;
                        const double confidence = sign(2) * 0.24 * c;
                        const double energy = sign(3) * 0.16 * e;
                        // Scaled to unit total magnitude, as the grid's weights add up to 1.
                        const double sum = std::max(
                            ((std::abs(shot) + std::abs(activity)) + std::abs(confidence)) + std::abs(energy), 0.0001);
                        LocalVisionModelConfig config = chosen;
                        config.visualWeightShotChange = shot / sum;
                        config.visualWeightActivity = activity / sum;
                        config.visualWeightConfidence = confidence / sum;
                        config.visualWeightEnergy = energy / sum;
                        config.trainedAtISO8601 = trainedAt;
                        grid.append(config);
                    }
    }
    return grid;
}

QList<LocalAIDraftClip> proposalFromRankings(const QList<LocalVisionTeacherRankingItem>& rankings,
                                             const LocalAnalysisSnapshot& analysis, const LocalVisionModelConfig& model)
{
    QList<LocalAIDraftClip> clips;
    const qsizetype count = std::min<qsizetype>(std::max<qint64>(1, model.draftClipCount), rankings.size());
    for (qsizetype i = 0; i < count; ++i) {
        const auto& ranking = rankings[i];
        const auto item =
            std::find_if(analysis.mediaItems.begin(), analysis.mediaItems.end(),
                         [&](const LocalAnalysisMediaItem& m) { return m.fileURL == ranking.mediaFileURL; });
        // The count was fixed before this lookup, so a ranked URL without a media item leaves the
        // draft one clip shorter; the next ranking does not move up.
        if (item == analysis.mediaItems.end())
            continue;
        const double d = item->durationSeconds;
        const double end = std::min(
            std::max(std::min(std::max(model.suggestedDurationMinimumSeconds, d * model.suggestedDurationFactor),
                              model.suggestedDurationMaximumSeconds),
                     0.1),
            d);
        clips.append({item->id, item->fileURL, item->fileName, 0.0, end, QStringLiteral("videoLane1"),
                      QStringLiteral("Training proposal"), ranking.score});
    }
    return clips;
}

// Scores one model through the pipeline's own ranking and LocalVisionMetrics instead of prepared
// records, so its continuity normalisation need not be one of the grid's. draftDelta repeats the
// length formula of proposalFromRankings, so those two have to change together.
LocalVisionScoreBreakdown scoreBreakdown(const LocalVisionModelConfig& model,
                                         const QList<TrainingSampleRecord>& records, double teacherWeight,
                                         double humanWeight)
{
    if (records.isEmpty())
        return {};
    const NormalisedWeights weights = normalise(teacherWeight, humanWeight);
    double alignmentSum = 0;
    double outcomeSum = 0;
    for (const auto& record : records) {
        QList<LocalVisionTeacherRankingItem> rankings;
        for (const auto& ranking : LocalAIPipeline::rankMediaForDraft(record.analysis, model))
            rankings.append({ranking.mediaFileURL, ranking.mediaName, ranking.score});
        alignmentSum +=
            LocalVisionMetrics::topKAgreement(rankings, record.teacherRankings, std::max<qint64>(1, record.topK));
        const auto proposal = proposalFromRankings(rankings, record.analysis, model);
        outcomeSum += outcomeOf(LocalVisionMetrics::editDelta(record.humanOutcomeTimeline, proposal));
    }
    LocalVisionScoreBreakdown breakdown;
    breakdown.teacherAlignment = alignmentSum / double(records.size());
    breakdown.humanOutcome = outcomeSum / double(records.size());
    breakdown.total = weights.t * breakdown.teacherAlignment + weights.h * breakdown.humanOutcome;
    return breakdown;
}

// Searches in two stages: the baseline and the grid first, then the signed variants of that
// winner. The result is nullopt only after a cancellation. With no records, all models get the
// same default breakdown and the tie rule picks among them.
std::optional<LocalVisionTrainingResult> train(const QList<TrainingSampleRecord>& records, double teacherWeight,
                                               double humanWeight, const LocalVisionTrainingControl& control)
{
    const NormalisedWeights weights = normalise(teacherWeight, humanWeight);
    const QDateTime now = control.now.isValid() ? control.now : QDateTime::currentDateTimeUtc();
    const std::optional<QString> trainedAt = IsoDate::toString(now, IsoDate::Form::milliseconds);
    const QList<LocalVisionModelConfig> grid = candidateGrid(trainedAt);
    const LocalVisionModelConfig baseline = LocalVisionModelConfig::defaults();

    std::vector<PreparedRecord> prepared;
    prepared.reserve(records.size());
    for (const auto& record : records)
        prepared.push_back(prepare(record));

    constexpr qsizetype kChunk = 64;
    // Rounds up: the 10936 models of the first stage make 171 runs, the last with 56 models, and
    // the 1215 of the second make 19.
    auto runsFor = [](qsizetype count) { return int((count + kChunk - 1) / kChunk); };
    // Index 0 is the baseline, then the grid in search order.
    const qsizetype firstCount = grid.size() + 1;
    // The second stage is counted by its constant because its models cannot be built before the
    // first stage has a winner. The constant has to match what signedCandidates returns, or the
    // progress figures drift.
    const int totalRuns = runsFor(firstCount) + runsFor(kSignedCandidateCount);
    std::atomic<int> finishedRuns{0};
    const auto caller = std::this_thread::get_id();
    // Scores models [0, count) of `modelAt` in runs of kChunk; false when cancelled.
    auto scoreAll = [&](qsizetype count, const std::function<const LocalVisionModelConfig&(qsizetype)>& modelAt,
                        std::vector<LocalVisionScoreBreakdown>& scores) {
        scores.assign(std::size_t(count), {});
        const int runs = runsFor(count);
        auto runChunk = [&](int run) {
            // Cancellation is looked at once per run, so a run already under way still scores its
            // models. A skipped run leaves default scores behind, which is why scoreAll then
            // returns false and train drops everything.
            if (control.cancel && control.cancel->load())
                return;
            ScratchSpace scratch;
            const qsizetype end = std::min(count, qsizetype(run + 1) * kChunk);
            for (qsizetype index = qsizetype(run) * kChunk; index < end; ++index) {
                const LocalVisionModelConfig& model = modelAt(index);
                const int slot = continuitySlot(model.continuityNormalizationSeconds);
                // Each index belongs to exactly one run and the vector already has its full size,
                // so the threads write without a lock.
                scores[std::size_t(index)] = scorePrepared(model, slot, prepared, weights, scratch);
            }
            const int done = ++finishedRuns;
            // Only runs on the calling thread report, so the callback is never entered from a pool
            // thread. Runs finished elsewhere show up as a larger `done` in the next report.
            if (control.progress && std::this_thread::get_id() == caller)
                control.progress(double(done) / double(totalRuns));
        };
        // A value of 1 keeps the runs on the calling thread, in order; any other value hands them
        // to the work pool, whatever the number.
        if (control.parallelRuns == 1) {
            for (int run = 0; run < runs; ++run)
                runChunk(run);
        } else {
            WorkPools::shareRuns(runs, runChunk);
        }
        return !(control.cancel && control.cancel->load());
    };

    std::vector<LocalVisionScoreBreakdown> scores;
    if (!scoreAll(
            firstCount, [&](qsizetype i) -> const LocalVisionModelConfig& { return i == 0 ? baseline : grid[i - 1]; },
            scores))
        return std::nullopt;

    LocalVisionTrainingResult result;
    result.bestModel = baseline;
    result.bestScore = scores[0].total;
    result.teacherAlignmentScore = scores[0].teacherAlignment;
    result.humanOutcomeScore = scores[0].humanOutcome;
    result.evaluatedModelCount = 1;
    for (qsizetype i = 0; i < grid.size(); ++i) {
        ++result.evaluatedModelCount;
        const auto& score = scores[std::size_t(i) + 1];
        if (score.total > result.bestScore) {
            result.bestModel = grid[i];
            result.bestScore = score.total;
            result.teacherAlignmentScore = score.teacherAlignment;
            result.humanOutcomeScore = score.humanOutcome;
        } else if (score.total == result.bestScore && weightsBefore(grid[i], result.bestModel)) {
            result.bestModel = grid[i];
        }
    }

    // The grid only scales the default weights, so it cannot rank first what the
    // defaults rank last. The second stage lets signals count against an item, with
    // everything else as the grid chose; it replaces the best only when strictly
    // better, so a tie never trades the grid's choice for a reversed one.
    const QList<LocalVisionModelConfig> signedGrid = signedCandidates(result.bestModel, trainedAt);
    if (!scoreAll(
            signedGrid.size(), [&](qsizetype i) -> const LocalVisionModelConfig& { return signedGrid[i]; }, scores))
        return std::nullopt;
    for (qsizetype i = 0; i < signedGrid.size(); ++i) {
        ++result.evaluatedModelCount;
        const auto& score = scores[std::size_t(i)];
        if (score.total > result.bestScore) {
            result.bestModel = signedGrid[i];
            result.bestScore = score.total;
            result.teacherAlignmentScore = score.teacherAlignment;
            result.humanOutcomeScore = score.humanOutcome;
        }
    }
    // The last run may have finished on a pool thread, which does not report, so the end is
    // reported here.
    if (control.progress)
        control.progress(1.0);
    return result;
}

// The result is dereferenced without a test: train gives nullopt only on cancellation, and this
// relies on a default control having no cancel flag set.
LocalVisionTrainingResult train(const QList<TrainingSampleRecord>& records, double teacherWeight, double humanWeight)
{
    return *train(records, teacherWeight, humanWeight, LocalVisionTrainingControl{});
}

std::expected<QList<TrainingSampleRecord>, FileError>
trainingRecordsFrom(const QByteArray& bytes, const QString& datasetPath, const LocalVisionRuntimeConfig& runtimeConfig)
{
    auto parsed = parseJson(bytes);
    if (!parsed)
        return std::unexpected(FileError{datasetPath, parsed.error().message()});
    // The learning dataset's format decides; a hand-made training set has no version and reads as the oldest form.
    const auto tree = PackageFormats::visionLearningDataset().upgrade(std::move(*parsed));
    if (!tree)
        return std::unexpected(FileError{datasetPath, tree.error().description()});
    QList<TrainingSampleRecord> records;
    LocalVisionLearningDataset learningDataset;
    // The learning dataset is tried first, and a tree that does not decode as one is tried as a
    // training set. For a file that is neither, the error therefore describes the second attempt.
    if (fromJson(*tree, learningDataset)) {
        for (const auto& sample : learningDataset.samples) {
            TrainingSampleRecord record;
            record.analysis = sample.analysis;
            record.teacherRankings = sample.teacherOutputs ? sample.teacherOutputs->rankings : sample.inHouseRankings;
            record.humanOutcomeTimeline = sample.humanOutcomeTimeline;
            // Covers the whole ranking up to 10 places: 7 entries give 7, 14 give 10 and none
            // gives 1.
            record.topK = std::clamp<qint64>(record.teacherRankings.size(), 1, 10);
            records.append(std::move(record));
        }
        return records;
    }
    LocalVisionTrainingDataset trainingDataset;
    if (auto decoded = fromJson(*tree, trainingDataset); !decoded)
        return std::unexpected(FileError{datasetPath, decoded.error().message()});
    const qint64 cap = runtimeConfig.activeMilestone == LocalVisionMilestone::m1Ranking ? 6 : 8;
    for (const auto& sample : trainingDataset.samples) {
        TrainingSampleRecord record;
        record.analysis = sample.analysis;
        // A training set names preferred files instead of a ranking, so one is made up: preferred
        // files score 1 and the others 0, and the sort puts the preferred first, with URL order
        // inside each group.
        for (const auto& item : sample.analysis.mediaItems)
            record.teacherRankings.append(
                {item.fileURL, item.fileName, sample.preferredMediaFileURLs.contains(item.fileURL) ? 1.0 : 0.0});
        std::stable_sort(record.teacherRankings.begin(), record.teacherRankings.end(),
                         [](const LocalVisionTeacherRankingItem& a, const LocalVisionTeacherRankingItem& b) {
                             if (a.score != b.score)
                                 return a.score > b.score;
                             return LocalVisionRecordCodec::codePointLess(a.mediaFileURL, b.mediaFileURL);
                         });
        record.humanOutcomeTimeline = sample.analysis.timelineClips;
        const qint64 n = record.teacherRankings.size();
        // An explicit topK is taken as it stands; prepare and scoreBreakdown raise values below 1.
        // Otherwise 9 items give 6 under the m1Ranking milestone and 8 under the others, 4 items
        // give 4 and none gives 1.
        record.topK = sample.topK ? *sample.topK : (n == 0 ? 1 : std::min(n, cap));
        records.append(std::move(record));
    }
    return records;
}

std::expected<QList<TrainingSampleRecord>, FileError> loadTrainingRecords(const QString& datasetPath,
                                                                          const LocalVisionRuntimeConfig& runtimeConfig)
{
    const auto bytes = LocalVisionRecordCodec::readDocument(datasetPath);
    if (!bytes)
        return std::unexpected(bytes.error());
    return trainingRecordsFrom(*bytes, datasetPath, runtimeConfig);
}

// The weights come from the runtime configuration, or its defaults if that cannot be read. The
// result is returned only once its model is saved; if saving fails, the caller gets the error and
// no result. The chosen model is saved even when it scored no better than the baseline.
std::expected<LocalVisionTrainingResult, FileError> trainFromLearningDatasetAndPersist()
{
    const LocalVisionRuntimeConfig runtime = LocalVisionRuntimeStore::loadRuntimeConfig();
    const auto path = LocalVisionLearningStore::datasetPath();
    if (!path)
        return std::unexpected(path.error());
    const auto records = loadTrainingRecords(*path, runtime);
    if (!records)
        return std::unexpected(records.error());
    LocalVisionTrainingResult result = train(*records, runtime.teacherWeight, runtime.humanWeight);
    if (auto saved = LocalAIPipeline::saveModelConfig(result.bestModel); !saved)
        return std::unexpected(saved.error());
    return result;
}

} // namespace oryn::LocalVisionTrainer
