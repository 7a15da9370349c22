/*
 * Lays a caption track out as one byte pair per frame. Usable cues are sorted by start, erases
 * claim their frames in a map, and each caption's load then takes free frames around them. The
 * whole track is scheduled from frame 0 before the requested window is copied out, so neighbouring
 * windows agree on a load that crosses their border.
 */
#include "Core/Engine/Captions/Cea608Schedule.h"

#include "Core/Engine/Captions/CaptionFileWriter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace oryn::Cea608Schedule {

QList<quint16> pairsPerFrame(const QList<CaptionCue>& cues, double frameRate, qint64 firstFrame, qint64 frameCount)
{
    // Written as a negation so that a NaN rate is refused too.
    if (!(frameRate >= 1) || !std::isfinite(frameRate) || frameCount <= 0 || frameCount > 100'000'000)
        return {};
    QList<CaptionCue> sorted;
    for (const CaptionCue& c : cues)
        if (std::isfinite(c.start) && std::isfinite(c.end) && c.start < c.end && c.end * frameRate < 1e12)
            sorted.append(c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CaptionCue& a, const CaptionCue& b) { return a.start < b.start; });
    if (sorted.isEmpty())
        return {};
    // The small addition keeps a product just under a whole number on its frame: 0.29 s at 100
    // frames a second computes as 28.999… but is frame 29.
    const auto frameOf = [&](double seconds) { return qint64(std::floor(std::max(0.0, seconds) * frameRate + 1e-6)); };
    std::map<qint64, quint16> slots;
    // Erases first: they keep their frames.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const qint64 end = frameOf(sorted[i].end);
        if (i + 1 < sorted.size() && frameOf(sorted[i + 1].start) <= end)
            continue;
        qint64 f = end;
        while (slots.contains(f))
            ++f;
        slots[f] = CaptionFileWriter::kEraseDisplayed;
    }
    qint64 floor = 0; // the first frame the next caption may load in
    for (const CaptionCue& cue : sorted) {
        // Only pairs whose first byte is below 0x20 are merged below; the equal character pairs of
        // "aaaa" both stay.
        QList<quint16> pairs = CaptionFileWriter::popOnPairs(cue.text);
        // Control codes are sent twice for a broadcast path's sake; a movie's
        // caption track carries each once.
        pairs.erase(std::unique(pairs.begin(), pairs.end(),
                                [](quint16 a, quint16 b) { return a == b && (a & 0x7F00) < 0x2000; }),
                    pairs.end());
        const qint64 show = frameOf(cue.start);
        // Free frames from `floor` up to the show frame, latest last.
        QList<qint64> free;
        for (qint64 f = show; f >= floor && free.size() < pairs.size(); --f)
            if (!slots.contains(f))
                free.prepend(f);
        // Too few frames were free, so the rest run late: five pairs with floor 10, show 12 and no
        // erases nearby take frames 10 to 14.
        qint64 f = free.isEmpty() ? std::max(floor, show) : free.last() + 1;
        while (free.size() < pairs.size()) {
            if (!slots.contains(f))
                free.append(f);
            ++f;
        }
        for (qsizetype i = 0; i < pairs.size(); ++i)
            slots[free[i]] = pairs[i];
        // The next load starts after this one's last pair, so two captions never mix in the hidden
        // memory.
        floor = free.last() + 1;
    }
    QList<quint16> out(frameCount, kNullPair);
    for (const auto& [frame, pair] : slots) {
        const qint64 at = frame - firstFrame;
        if (at >= 0 && at < frameCount)
            out[at] = pair;
    }
    return out;
}

} // namespace oryn::Cea608Schedule
