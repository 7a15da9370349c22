#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

/// A file held with flock(2) through a descriptor of its own for as long as this
/// object lives: whoever holds it is alive, and whoever finds it free knows its
/// last holder is gone.
///
/// The lock belongs to the open file, so the kernel lets go the moment the holding
/// process ends, however it ends (kill -9 included), and a holder in another pid
/// namespace (a sandbox, a container) or on a host whose name is spelled another
/// way holds it just the same: no pid, host name or start time is compared. A
/// second descriptor of the same process is refused like another process.
///
/// Taking it opens the file in its folder without following a link, refuses one
/// that is no regular file of this user's, takes the lock without waiting, and
/// checks that the name still leads to the file locked: a holder letting go
/// removes the name under its lock, so a racer that locked the old file starts
/// again, and of racing takers exactly one wins. Letting go removes the name, then
/// closes the file.
///
/// A file that has other names too (a hard-link snapshot of its folder, as backup
/// tools make them) is one file for two folders: its lock would keep the other
/// folder's takers out too, and its bytes are the snapshot's. A taker that locks
/// such a file replaces it at once by a new file of one name holding the same
/// bytes (write()), so the other names keep the old file, bytes and all, and the
/// lock is this folder's alone; a holder does the same when a snapshot is made
/// while it holds (keepOwnFile()).
///
/// The file's bytes are never written in place: a missing file is made as a new
/// hidden file, locked and then given the name only if the name is still free, and
/// write() puts a new locked file in the held one's place (the held file's lock
/// keeps racers out meanwhile). Whatever the name led to before is never changed.
///
/// Any thread; one object is used by one thread at a time.
class HeldFileLock {
public:
    enum class Missing { Create, Refuse };

    struct Taken {
        /// Held while it lives; none when another holds the file or no lock could be made.
        std::unique_ptr<HeldFileLock> lock;
        /// Another descriptor (in this process or another) holds the file.
        bool heldElsewhere = false;
        /// What the file held elsewhere says, when it could be read (at most the cap asked).
        std::optional<QByteArray> heldContent;
        /// There is no file of that name (only when asked not to create it).
        bool missing = false;
        /// The lock holds a file this take made (none stood at the name).
        bool made = false;
        /// Something other than a regular file stands at the name.
        bool notAFile = false;
        /// A regular file stands at the name that is not one of ours: it belongs to
        /// another user.
        bool notOurs = false;
        /// The errno that refused the folder, the file or the lock; 0 otherwise.
        int error = 0;
    };

    ~HeldFileLock();
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;

    /// Takes the lock of `name` in the open folder `folder` (kept open by the lock
    /// through a descriptor of its own). `readCap` bounds what is read of a file
    /// held elsewhere; a file made because none was there holds `initial`.
    static Taken take(int folder, const QByteArray& name, Missing missing, qint64 readCap, int mode = 0644,
                      const QByteArray& initial = {});
    /// The same in the folder at `folderPath`.
    static Taken take(const QString& folderPath, const QByteArray& name, Missing missing, qint64 readCap,
                      int mode = 0644, const QByteArray& initial = {});
    /// True while some descriptor holds the file at `path` (a link there is no lock).
    static bool isHeld(const QString& path);

    /// The held file's bytes, when they are no more than `cap`.
    std::optional<QByteArray> read(qint64 cap) const;
    /// Replaces the held file by a new one holding `bytes`, locked before it takes
    /// the name; false (errno set) when the name no longer leads to the held file or
    /// the new one could not be made, and the held file stays held.
    bool write(const QByteArray& bytes);

    /// Whether the held file is still the one at its name, in the folder that is
    /// still at `folderPath` (as the taker resolved it).
    enum class Standing {
        held,
        /// Another file has the name now (a copy renamed over it, say).
        replaced,
        /// Nothing has the name any more.
        removed,
        /// The folder at `folderPath` is not the folder the lock was taken in
        /// (moved aside, replaced by a copy, gone).
        folderMoved,
    };
    Standing standing(const QString& folderPath) const;
    /// Replaces the held file by a new one with its bytes (up to a megabyte; none
    /// past that) when it has other names too (a hard link made since it was
    /// taken); false (errno set) when that failed, and the held file stays held.
    /// Nothing is written while it has one name.
    bool keepOwnFile();
    /// The folder the lock was taken in, open for as long as the lock lives: files
    /// written "beside the lock" are written relative to it, never by a path
    /// resolved again.
    int folder() const { return m_folder; }
    /// Lets go without removing the file (it is left for a later taker).
    void letGoKeepingFile();

private:
    HeldFileLock(int folder, QByteArray name, int file, int mode);

    int m_folder = -1;
    int m_mode = 0644;
    QByteArray m_name;
    int m_file = -1;
};

} // namespace oryn
