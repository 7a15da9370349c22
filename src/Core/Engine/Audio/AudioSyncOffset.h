#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <expected>
#include <optional>

namespace oryn {

/// Finds how two recordings of one moment line up by their sound: a camera's
/// scratch sound against a separate recorder, two cameras, a re-recorded take.
///
/// The sound of both is mixed to mono at 8 kHz and cross-correlated through the
/// FFT with phase-transform weighting (each frequency counts by its phase alone),
/// which gives a sharp peak for speech, music and room noise alike and does not
/// care about level or equalisation. A peak that does not stand well clear of the
/// rest of the correlation is no match: two unrelated recordings give none.
namespace AudioSyncOffset {

constexpr int kAnalysisRate = 8000;
/// At most this much of each recording is compared (from its start).
constexpr double kMaxAnalysisSeconds = 180.0;

struct Match {
    /// Seconds to add to a time in `other` to reach the same sound in
    /// `reference`: positive when `other` started recording later.
    double offsetSeconds = 0;
    /// How far the peak stands above the correlation's spread (a z-score); above
    /// kMinimumConfidence counts as a match.
    double confidence = 0;
};

constexpr double kMinimumConfidence = 12.0;

/// The alignment of two mono signals at `sampleRate`, searching offsets up to
/// `maxOffsetSeconds` either way; none when no offset stands out.
std::optional<Match> find(const QList<float>& reference, const QList<float>& other, int sampleRate,
                          double maxOffsetSeconds);

/// The same for the sound of two media files. Fails with a readable message when
/// a file has no readable sound; none (no error) when the sounds do not match.
/// Blocks while it decodes; `cancel` stops it early (giving none).
std::expected<std::optional<Match>, QString> findInFiles(const QString& referencePath, const QString& otherPath,
                                                         double maxOffsetSeconds,
                                                         const std::atomic<bool>* cancel = nullptr);

/// The first `maxSeconds` (at most kMaxAnalysisSeconds) of a file's sound as mono at `sampleRate` (any rate the
/// file has is converted). Fails with a readable message when it has no readable
/// sound; a cancel ends the read early with what was read.
std::expected<QList<float>, QString> readMono(const QString& path, int sampleRate, double maxSeconds,
                                              const std::atomic<bool>* cancel = nullptr);

/// How alike two signals are at `lag` samples (the sound at m in `other` at m + lag
/// in `reference`): the mean product of the overlap after scaling each to unit RMS
/// level over it, so 1 for the same recording and near 0 for unrelated ones.
double similarityAt(const QList<float>& reference, const QList<float>& other, qint64 lag);

} // namespace AudioSyncOffset

} // namespace oryn
