#pragma once

#include "Core/Models/Audio/AudioLibraryEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <expected>
#include <functional>

class QFileInfo;

namespace oryn {

/// The index of the user's music and sound library folders.
///
/// A scan walks the folders (sub-folders included; links to folders are not
/// followed, so a link loop cannot trap it; a link to a file counts only when it
/// leads to a regular file inside one of the folders), keeps every entry whose file
/// has the size and time it was indexed at, and reads the others: tags through
/// TagLib (title, artist, genre, BPM, key, comment), then one decode for the length,
/// the 60-bucket peak outline and the fingerprint, then the loudness (EBU R128) and,
/// without a BPM tag, the tempo from the beat detector. A file that cannot be read is
/// listed with the reason and the scan goes on. Recordings whose fingerprints match
/// are flagged: the later one names the earlier in `duplicateOf`.
///
/// Blocking; run it as a job. The files to read are shared out among the compute
/// threads (`progress` comes from any of them, one call at a time and never
/// backwards). `cancel` stops it between files (what was indexed is returned with
/// the rest of `previous` kept as it was).
namespace AudioLibraryIndex {

/// The kinds of file a library folder is searched for, by extension.
const QStringList& soundFileSuffixes();

/// The sound files of `folders` in path order (see above for links).
QStringList soundFilesIn(const QStringList& folders, const std::atomic<bool>* cancel = nullptr);

/// One file read afresh.
AudioLibraryEntry indexFile(const QString& path);

QList<AudioLibraryEntry> scan(const QStringList& folders, const QList<AudioLibraryEntry>& previous,
                              const std::atomic<bool>* cancel = nullptr,
                              const std::function<void(float)>& progress = {});

/// Fills `duplicateOf` from the fingerprints (similar lengths, ≥ 0.85 matching bits).
void flagDuplicates(QList<AudioLibraryEntry>& entries);

/// The index file: "audio-library.json" in the application-support folder.
std::expected<QString, QString> defaultIndexPath();
/// Reads an index written by `save`; entries that do not read are left out.
std::expected<QList<AudioLibraryEntry>, QString> load(const QString& path);
/// Writes the index atomically: the old file stays whole when the write fails.
std::expected<void, QString> save(const QString& path, const QList<AudioLibraryEntry>& entries);

} // namespace AudioLibraryIndex

} // namespace oryn
