/*
 * Decides from the benchmark log whether the in-house engine may lead. It keeps the records with a
 * human outcome and asks three things of them: a high enough average agreement, a low enough ratio
 * of median edit deltas, and a long enough run of passing sessions at the end of the log. The
 * helpers keep the medians and divisions defined for empty lists, zeros and values that are not
 * numbers.
 */
#include "AI/Provider/LocalVisionTakeoverEvaluator.h"

#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

namespace oryn::LocalVisionTakeoverEvaluator {

namespace {

// A teacher delta that is not a number, or below the floor, counts as the floor.
double floored(double delta)
{
    return delta > 0.000001 ? delta : 0.000001;
}

} // namespace

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0.0;
    // Values that are not numbers sort last, so the order stays a strict weak one.
    std::sort(values.begin(), values.end(), [](double a, double b) {
        if (std::isnan(a))
            return false;
        return std::isnan(b) || a < b;
    });
    const qsizetype c = values.size();
    if (c % 2 == 1)
        return values[c / 2];
    return (values[c / 2 - 1] + values[c / 2]) / 2.0;
}

LocalVisionTakeoverStatus evaluate(const LocalVisionBenchmarkLog& log, const LocalVisionTakeoverGate& gate)
{
    QList<LocalVisionBenchmarkRecord> labelled;
    for (const auto& record : log.records)
        if (record.humanOutcomeCount > 0)
            labelled.append(record);
    const qint64 n = labelled.size();
    LocalVisionTakeoverStatus status;
    status.qualifiedSessions = n;
    if (n < gate.minimumLabeledSessions) {
        status.reason =
            QStringLiteral("Need at least %1.").arg(CountText::of(gate.minimumLabeledSessions, u"labeled session"));
        return status;
    }
    double sum = 0;
    QList<double> inHouse;
    QList<double> teacher;
    for (const auto& record : labelled) {
        sum += record.topKAgreement;
        inHouse.append(record.inHouseEditDelta);
        teacher.append(record.teacherEditDelta);
    }
    // With a minimum of 0 and no labelled records this is 0/0, not a number, and the comparisons
    // below then refuse the takeover.
    const double topKAvg = sum / double(n);
    const double ratio = median(inHouse) / floored(median(teacher));
    qint64 streak = 0;
    // Walks back from the last labelled record and stops at the first that fails, judging each
    // session on its own ratio: pass, fail, pass, pass gives 2. Records without an outcome were
    // filtered out above and do not break the run.
    for (qsizetype i = labelled.size() - 1; i >= 0; --i) {
        const auto& record = labelled[i];
        const bool passes = record.topKAgreement >= gate.topKAgreementThreshold
            && record.inHouseEditDelta / floored(record.teacherEditDelta) <= gate.editDeltaRatioThreshold;
        if (!passes)
            break;
        ++streak;
    }
    status.consecutivePassCount = streak;
    status.shouldTakeOver = topKAvg >= gate.topKAgreementThreshold && ratio <= gate.editDeltaRatioThreshold
        && streak >= gate.stabilityWindow;
    if (status.shouldTakeOver) {
        status.reason = QStringLiteral("Takeover gate passed.");
    } else {
        // QString::asprintf formats in the C locale; a value that is not a number prints "nan".
        status.reason =
            QString::asprintf("Waiting for gate: topKAvg=%.4f ratio=%.4f consecutive=%lld/%lld", topKAvg, ratio,
                              static_cast<long long>(streak), static_cast<long long>(gate.stabilityWindow));
    }
    return status;
}

} // namespace oryn::LocalVisionTakeoverEvaluator
