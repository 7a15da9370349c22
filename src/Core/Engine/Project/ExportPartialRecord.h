#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class HeldFileLock;

/// The partial files of exports in flight, written down so that the next start can
/// remove what a killed export left (the render queue sweeps its own jobs' files;
/// a direct export has no journal but this).
///
/// Each partial file an export makes gets a small record in the application's
/// "export-partials" folder naming the file; the export holds the record's lock
/// (HeldFileLock) while it runs, and the record goes when the export ends,
/// whichever way. sweep() removes the partial files of records nobody holds, and
/// only those: the kernel lets go of a killed exporter's lock, while a running
/// exporter holds its own wherever it runs (another pid namespace, a host name
/// spelled another way); no pid or host name is compared. A file the application
/// did not record is never touched, nor one a running editor is still writing.
/// A record names the export's destination as well as its partial file, and the
/// file's device, inode and size as the writer made it: the sweep removes the
/// file only when it is still that very file (a regular file of this user with
/// one link, the same device and inode, no shorter), beside the destination and
/// named as the writer names its partial files. A record planted in the folder,
/// left from an older build, or naming a file that has since been replaced
/// removes nothing.
namespace ExportPartialRecord {

/// Notes the partial file `partialPath` that PartialFile::create made for
/// `finalPath`, while it lives (moved or removed by its writer when the export ends).
class Noted {
public:
    Noted(const QString& partialPath, const QString& finalPath);
    ~Noted();
    Noted(const Noted&) = delete;
    Noted& operator=(const Noted&) = delete;

    /// The record's path; none when it could not be written (the export goes on).
    const std::optional<QString>& record() const { return m_record; }

private:
    std::optional<QString> m_record;
    /// The record's lock, held while the export runs.
    std::unique_ptr<HeldFileLock> m_lock;
};

/// The folder of the records (under the application's data folder).
std::optional<QString> folder();

/// Removes the partial files left by exports whose records nobody holds, and
/// their records; returns how many files were removed.
int sweep();

} // namespace ExportPartialRecord

} // namespace oryn
