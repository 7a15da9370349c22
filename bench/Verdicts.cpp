/*
 * Turns benchmark figures into verdicts and describes how busy the machine was meanwhile.
 * blockMedians and roundRatios can condense raw figures into the rounds that judgeRounds weighs
 * when a value misses its limit. Two readings of the kernel's CPU counters, parsed by
 * parseProcStat, let loadBetween split the load between this run and others, and loadNote puts
 * that into words. The functions keep no state between calls.
 */
#include "Verdicts.h"

#include <QList>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace oryn::bench {

double spreadOf(const std::vector<double>& figures)
{
    if (figures.size() < 2)
        return 0;
    const auto [low, high] = std::minmax_element(figures.begin(), figures.end());
    // A ratio to zero or less says nothing, so the spread counts as wider than any finite limit.
    if (*low <= 0)
        return std::numeric_limits<double>::infinity();
    return *high / *low - 1;
}

Verdict judgeRounds(double value, const std::vector<double>& rounds, double atMost, double steadySpread)
{
    if (value <= atMost)
        return Verdict::met;
    if (rounds.empty())
        return Verdict::notMet;
    const double lowest = *std::min_element(rounds.begin(), rounds.end());
    // A miss is unsteady when the rounds scatter and one of them met the limit. With limit 100,
    // steadySpread 0.1 and rounds 95, 105 and 110, the spread is about 0.16 and 95 passes:
    // unsteady. Rounds 101, 105 and 115 give notMet.
    return spreadOf(rounds) > steadySpread && lowest <= atMost ? Verdict::unsteady : Verdict::notMet;
}

std::vector<double> roundRatios(const std::vector<double>& ours, const std::vector<double>& peer)
{
    std::vector<double> ratios;
    if (ours.empty() || peer.empty())
        return ratios;
    // Equal counts are paired by position; a pair whose peer is not above zero is dropped, so the
    // result can be shorter than the input.
    if (ours.size() == peer.size()) {
        for (size_t i = 0; i < ours.size(); ++i)
            if (peer[i] > 0)
                ratios.push_back(ours[i] / peer[i]);
        return ratios;
    }
    // Without pairs, the two extreme ratios stand in: ours 10 to 12 against peer 4 to 5 gives 2
    // and 3.
    const auto [oursLow, oursHigh] = std::minmax_element(ours.begin(), ours.end());
    const auto [peerLow, peerHigh] = std::minmax_element(peer.begin(), peer.end());
    if (*peerLow > 0)
        ratios = {*oursLow / *peerHigh, *oursHigh / *peerLow};
    return ratios;
}

std::vector<double> blockMedians(const std::vector<double>& figures, int blocks)
{
    std::vector<double> medians;
    // Never more blocks than figures, so no block is empty; zero or negative blocks give an empty
    // result.
    const size_t count = std::min(figures.size(), size_t(std::max(blocks, 0)));
    for (size_t b = 0; b < count; ++b) {
        // Multiplying before dividing spreads the remainder: 10 figures in 3 blocks are cut at 3
        // and 6, giving sizes 3, 3 and 4.
        std::vector<double> block(figures.begin() + std::ptrdiff_t(b * figures.size() / count),
                                  figures.begin() + std::ptrdiff_t((b + 1) * figures.size() / count));
        const size_t half = block.size() / 2;
        std::nth_element(block.begin(), block.begin() + std::ptrdiff_t(half), block.end());
        double m = block[half];
        // nth_element leaves nothing larger before half, so the largest there is the lower middle
        // value: 4, 1, 3, 2 gives (3 + 2) / 2 = 2.5.
        if (block.size() % 2 == 0)
            m = (m + *std::max_element(block.begin(), block.begin() + std::ptrdiff_t(half))) / 2;
        medians.push_back(m);
    }
    return medians;
}

std::optional<CpuTimes> parseProcStat(const QByteArray& stat, double ticksPerSecond)
{
    if (ticksPerSecond <= 0)
        return std::nullopt;
    for (const QByteArray& line : stat.split('\n')) {
        // The total line has two spaces after "cpu"; simplified() joins them, or the first count
        // would be an empty field. Per-core lines such as "cpu0" fail the exact match below.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.value(0) != "cpu")
            continue;
        // user nice system idle iowait irq softirq steal (guest time is within user).
        if (fields.size() < 9)
            return std::nullopt;
        double ticks[8] = {};
        for (int i = 0; i < 8; ++i) {
            bool ok = false;
            ticks[i] = fields[i + 1].toDouble(&ok);
            if (!ok)
                return std::nullopt;
        }
        double total = 0;
        for (const double t : ticks)
            total += t;
        const double idle = ticks[3] + ticks[4];
        // The last value stays 0, as these counters do not tell this process's own time;
        // loadBetween needs it filled in to report an own share.
        return CpuTimes{(total - idle) / ticksPerSecond, total / ticksPerSecond, 0};
    }
    return std::nullopt;
}

LoadShare loadBetween(const CpuTimes& before, const CpuTimes& after)
{
    const double total = after.totalSeconds - before.totalSeconds;
    if (total <= 0)
        return {};
    const double busy = std::max(0.0, after.busySeconds - before.busySeconds);
    // Own time is held within busy, so the others' share cannot go negative. Of 100 s total with
    // 50 busy and 20 own, the shares are 0.2 and 0.3.
    const double own = std::clamp(after.ownSeconds - before.ownSeconds, 0.0, busy);
    return {own / total, std::clamp((busy - own) / total, 0.0, 1.0)};
}

QString loadNote(double loadAverage1, const std::optional<LoadShare>& share)
{
    QString text = QStringLiteral("load %1").arg(loadAverage1, 0, 'f', 2);
    if (share)
        text += QStringLiteral("; others %1 % of the CPU, this run %2 %")
                    .arg(share->others * 100, 0, 'f', 0)
                    .arg(share->own * 100, 0, 'f', 0);
    return text;
}

QString summaryLine(const VerdictCounts& counts)
{
    const int all = counts.met + counts.notMet + counts.unsteady + counts.notMeasured;
    return QStringLiteral("== %1 goals: %2 met, %3 not met, %4 unsteady (re-run), %5 not measured")
        .arg(all)
        .arg(counts.met)
        .arg(counts.notMet)
        .arg(counts.unsteady)
        .arg(counts.notMeasured);
}

} // namespace oryn::bench
