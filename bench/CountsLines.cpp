/*
 * Turns the medians of a tool's runs into one-line text reports, and our medians over a peer's
 * into ratio lines. Nothing is measured or judged here: each function reads the tools it is given
 * and returns a single indented line with no newline at its end.
 */
#include "BenchHarness.h"

namespace oryn::bench {

namespace {

// A divisor that is zero, negative or NaN gives "-", so no inf or nan reaches the text; 3.0 over
// 4.0 gives "0.750".
QString ratio(double ours, double theirs)
{
    return theirs > 0 ? QString::number(ours / theirs, 'f', 3) : QStringLiteral("-");
}

} // namespace

QString countsLine(const Tool& tool)
{
    const Counts counts = tool.medianCounts();
    if (!counts.counted)
        return QStringLiteral("   %1: user %2 s; instructions and cycles not counted (the processor gives no "
                              "counters here)")
            .arg(tool.name, -8)
            .arg(tool.medianUser(), 0, 'f', 2);
    // The width of -8 pads short names on the right so the figures line up; a longer name is kept
    // whole and shifts them.
    return QStringLiteral("   %1: user %2 s, %3 instructions, %4 cycles (medians, user space)")
        .arg(tool.name, -8)
        .arg(tool.medianUser(), 0, 'f', 2)
        .arg(counts.instructions, 0, 'e', 4)
        .arg(counts.cycles, 0, 'e', 4);
}

QString countsRatioLine(const Tool& ours, const Tool& peer)
{
    const Counts oursCounts = ours.medianCounts();
    const Counts peerCounts = peer.medianCounts();
    QString text =
        QStringLiteral("   vs %1: user cpu ratio %2").arg(peer.name, ratio(ours.medianUser(), peer.medianUser()));
    // One uncounted side is enough to drop both ratios; the user CPU ratio stands either way.
    if (oursCounts.counted && peerCounts.counted)
        text += QStringLiteral(", instructions ratio %1, cycles ratio %2")
                    .arg(ratio(oursCounts.instructions, peerCounts.instructions),
                         ratio(oursCounts.cycles, peerCounts.cycles));
    else
        text += QStringLiteral(" (instructions not counted)");
    return text;
}

QString kernelLine(const Tool& tool)
{
    // The share is a fraction: 0.125 prints as 12.5 %.
    return QStringLiteral("   %1: user %2 s, sys %3 s, kernel %4 % of CPU, %5 minor faults (medians)")
        .arg(tool.name, -8)
        .arg(tool.medianUser(), 0, 'f', 2)
        .arg(tool.medianSystem(), 0, 'f', 2)
        .arg(100 * tool.medianKernelShare(), 0, 'f', 1)
        .arg(tool.medianMinorFaults(), 0, 'e', 3);
}

QString kernelRatioLine(const Tool& ours, const Tool& peer)
{
    return QStringLiteral("   vs %1: kernel share ratio %2, minor faults ratio %3")
        .arg(peer.name, ratio(ours.medianKernelShare(), peer.medianKernelShare()),
             ratio(ours.medianMinorFaults(), peer.medianMinorFaults()));
}

} // namespace oryn::bench
