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
/// Taking it opens the file in its folder without following a link (creating it
/// when asked), takes the lock without waiting, and checks that the name still
/// leads to the file locked: a holder letting go removes the name under its lock,
/// so a racer that locked the old file starts again, and of racing takers exactly
/// one wins. Letting go removes the name, then closes the file.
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
        /// Something other than a regular file stands at the name.
        bool notAFile = false;
        /// The errno that refused the folder, the file or the lock; 0 otherwise.
        int error = 0;
    };

    ~HeldFileLock();
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;

    /// Takes the lock of `name` in the open folder `folder` (kept open by the lock
    /// through a descriptor of its own). `readCap` bounds what is read of a file
    /// held elsewhere.
    static Taken take(int folder, const QByteArray& name, Missing missing, qint64 readCap, int mode = 0644);
    /// The same in the folder at `folderPath`.
    static Taken take(const QString& folderPath, const QByteArray& name, Missing missing, qint64 readCap,
                      int mode = 0644);
    /// True while some descriptor holds the file at `path` (a link there is no lock).
    static bool isHeld(const QString& path);

    /// The held file's bytes, when they are no more than `cap`.
    std::optional<QByteArray> read(qint64 cap) const;
    /// Replaces the held file's bytes (this holder is its only writer).
    bool write(const QByteArray& bytes);
    /// Lets go without removing the file (it is left for a later taker).
    void letGoKeepingFile();

private:
    HeldFileLock(int folder, QByteArray name, int file);

    int m_folder = -1;
    QByteArray m_name;
    int m_file = -1;
};

} // namespace oryn
