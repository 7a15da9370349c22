#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace oryn {

/// By how many milliseconds a target recording is shifted against a reference
/// recording, found from their sound (see AudioSyncOffset for the correlation).
///
/// Both files are read at one analysis rate (the caller's), every lag within the
/// caller's range is tried through the FFT and the peak is placed between samples.
/// Sign: when the same sound sits d ms later in the target than in the reference,
/// `offsetMs` is −d, so an event at time t of the reference lies at t − offsetMs in
/// the target.
///
/// No match (a missing or unreadable file, silence, too little sound, no peak that
/// stands out) is a result with a reason in `failure`, never an offset of 0.
struct SyncOffsetAnalysis {
    double offsetMs = 0;
    /// How alike the two recordings are once aligned (their normalised correlation
    /// at the offset, 0…1).
    double confidence = 0;
    /// Empty for a match; otherwise why there is none, as a sentence.
    QString failure;

    bool matched() const { return failure.isEmpty(); }
    bool operator==(const SyncOffsetAnalysis&) const = default;

    /// Blocks while it decodes (a worker's job): at most the first ten seconds of
    /// each file plus twice the range. `cancel` ends it with a failure.
    static SyncOffsetAnalysis correlate(const QString& referencePath, const QString& targetPath, double maxOffsetMs,
                                        int sampleRate, const std::atomic<bool>* cancel = nullptr,
                                        const std::function<void(float)>& progress = {});
};

} // namespace oryn
