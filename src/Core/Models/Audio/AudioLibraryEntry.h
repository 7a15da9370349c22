#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One sound file of the user's music and sound library as the index knows it:
/// where it is and the size and time it was indexed at (a file whose size and time
/// are unchanged is not read again), its tags, measured length, loudness and tempo,
/// a 60-bucket peak outline, its acoustic fingerprint and the file it duplicates.
///
/// Tag texts are plain text, capped in length, with control characters removed. A
/// file that could not be read keeps its path and `problem` and nothing else.
struct AudioLibraryEntry {
    static constexpr int kPeakBuckets = 60;

    QString path;
    qint64 size = 0;
    qint64 modifiedMs = 0;
    QString problem; ///< empty when the file was read
    QString title;
    QString artist;
    QString genre;
    QString key;
    QString comment;
    std::optional<double> bpm;
    bool bpmFromTag = false;
    double durationSeconds = 0;
    std::optional<double> loudnessLUFS;
    QList<double> peaks; ///< kPeakBuckets values 0…1, the largest sample of each stretch
    QString fingerprint; ///< chromaprint's compressed text, empty when none
    QString duplicateOf; ///< the path of an earlier entry of the same recording

    bool isReadable() const { return problem.isEmpty(); }
    bool operator==(const AudioLibraryEntry&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("path", &AudioLibraryEntry::path),
                          field("size", &AudioLibraryEntry::size),
                          field("modifiedMs", &AudioLibraryEntry::modifiedMs),
                          field("problem", &AudioLibraryEntry::problem),
                          field("title", &AudioLibraryEntry::title),
                          field("artist", &AudioLibraryEntry::artist),
                          field("genre", &AudioLibraryEntry::genre),
                          field("key", &AudioLibraryEntry::key),
                          field("comment", &AudioLibraryEntry::comment),
                          field("bpm", &AudioLibraryEntry::bpm),
                          field("bpmFromTag", &AudioLibraryEntry::bpmFromTag),
                          field("durationSeconds", &AudioLibraryEntry::durationSeconds),
                          field("loudnessLUFS", &AudioLibraryEntry::loudnessLUFS),
                          field("peaks", &AudioLibraryEntry::peaks),
                          field("fingerprint", &AudioLibraryEntry::fingerprint),
                          field("duplicateOf", &AudioLibraryEntry::duplicateOf)};
    }
};

Json toJson(const AudioLibraryEntry& entry);
JsonStatus fromJson(const Json& j, AudioLibraryEntry& out);

} // namespace oryn
