#pragma once

#include "Platform/Foundation/JobSlot.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

/// What the info tab measures of one media file: its size on disk and its audio
/// sample rate, read from the file itself rather than guessed.
struct MeasuredMediaFacts {
    QString fileSizeLabel; ///< "12.4 MB", or "—" when the file cannot be read
    std::optional<int> sampleRate; ///< Hz of the first audio track; none without one
    std::optional<int> bitDepth; ///< bits per component of the first video track
    /// "Rec. 709", "Rec. 2020", "Rec. 601" from the first video track's primaries; none
    /// when the file does not say.
    std::optional<QString> colorSpace;

    bool operator==(const MeasuredMediaFacts&) const = default;
};

/// Measures media files for the info tab off the GUI thread (on the media pool) and
/// keeps the answers, one per path, for as long as it lives. A request for a path
/// already measured or in flight does nothing; `measured` fires on the GUI thread
/// when an answer arrives.
class InspectorMediaFacts : public QObject {
    Q_OBJECT
public:
    explicit InspectorMediaFacts(QObject* parent = nullptr);

    /// The answer for `path`, if it has arrived.
    std::optional<MeasuredMediaFacts> facts(const QString& path) const;
    /// Starts measuring `path` unless it is known or in flight.
    void request(const QString& path);
    bool isPending(const QString& path) const { return m_inFlight.contains(path); }

    /// The measurement itself; blocking, for the pool (and tests).
    static MeasuredMediaFacts measure(const QString& path);
    /// The colour space name for FFmpeg's primaries name, or none for ones we do not name.
    static std::optional<QString> colorSpaceName(const QString& primaries);

Q_SIGNALS:
    void measured(const QString& path);

private:
    QHash<QString, MeasuredMediaFacts> m_cache;
    QSet<QString> m_inFlight;
    /// One measurement per file asked for, side by side.
    JobSlot<MeasuredMediaFacts> m_measuring{JobRegistry::media()};
};

} // namespace oryn
