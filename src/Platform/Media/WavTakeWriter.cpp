/*
 * Records sound into a partial WAV file and gives it its final name at the end. `start` claims a
 * free name, locks the file and writes a header with open lengths; `append` adds samples, and
 * `refreshHeader` or `finish` replaces the lengths with real ones through `closeLengths`. The open
 * descriptor carries both the lock and the state of the take: once `finish` has tried the rename
 * or `discard` has run, it is -1 and further calls do nothing or report failure.
 * `recoverAbandoned` uses the same closing and renaming steps on partial files whose lock is free.
 */
#include "Platform/Media/WavTakeWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn {

namespace {

// 12 bytes of RIFF and WAVE marks, 24 of format chunk and 8 of data chunk head. The fixed offsets
// 4, 32 and 40 used in `closeLengths` rely on this layout.
constexpr qint64 kHeaderBytes = 44;
// The lengths of a take still being made: "to the end of the file", as streamed
// WAV has it, so even a partial file that was never recovered plays.
constexpr quint32 kOpenLength = 0xffffffffu;

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Lowest byte first, as WAV wants on any host: 44100 (0xAC44) in four bytes is 44 AC 00 00.
void putLE(QByteArray& b, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// For 48000 Hz stereo the byte rate is 48000 * 2 * 2 = 192000 and the block align 4.
QByteArray header(int sampleRate, int channels, quint32 riffLength, quint32 dataLength)
{
    QByteArray b;
    b.append("RIFF");
    putLE(b, riffLength, 4);
    b.append("WAVEfmt ");
    putLE(b, 16, 4);
    putLE(b, 1, 2); // PCM
    putLE(b, quint32(channels), 2);
    putLE(b, quint32(sampleRate), 4);
    putLE(b, quint32(sampleRate * channels * 2), 4);
    putLE(b, quint32(channels * 2), 2);
    putLE(b, 16, 2);
    b.append("data");
    putLE(b, dataLength, 4);
    return b;
}

// With `at` negative it writes at the file position, otherwise at that offset through pwrite,
// which leaves the position alone, so patching the header does not disturb the next append. Short
// writes are continued and interrupted ones repeated. On false, errno still tells why.
bool writeAll(int fd, const char* data, qint64 size, off_t at = -1)
{
    while (size > 0) {
        const ssize_t done = at >= 0 ? ::pwrite(fd, data, size_t(size), at) : ::write(fd, data, size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= done;
        if (at >= 0)
            at += done;
    }
    return true;
}

/// Sets the header's two lengths from the file's size, cut to whole frames.
bool closeLengths(int fd)
{
    struct stat info { };
    if (::fstat(fd, &info) != 0 || info.st_size < kHeaderBytes)
        return false;
    unsigned char format[4] = {};
    // Block align (bytes per frame) sits at offset 32.
    if (::pread(fd, format, 2, 32) != 2)
        return false;
    // The lower bound of 1 keeps the remainder below from dividing by zero when the header holds a
    // block align of 0.
    const qint64 frameBytes = std::max(1, format[0] | (format[1] << 8));
    qint64 data = info.st_size - kHeaderBytes;
    // A write can stop inside a frame: with 4-byte frames, 1003 data bytes are cut to 1000.
    data -= data % frameBytes;
    data = std::min<qint64>(data, 0xffffffffLL - 36);
    if (::ftruncate(fd, off_t(kHeaderBytes + data)) != 0)
        return false;
    // The RIFF length counts everything after its own field, so 44 - 8 = 36 header bytes plus the
    // data: 1000 data bytes give 1036 at offset 4 and 1000 at offset 40.
    QByteArray riff;
    putLE(riff, quint32(36 + data), 4);
    QByteArray dataLength;
    putLE(dataLength, quint32(data), 4);
    // fsync gives EINVAL where the file cannot be synchronised at all; that is not a failed write,
    // so it counts as success.
    return writeAll(fd, riff.constData(), 4, 4) && writeAll(fd, dataLength.constData(), 4, 40)
        && (::fsync(fd) == 0 || errno == EINVAL);
}

/// Moves `from` to the first free name among "<stem>.wav", "<stem> 2.wav"… in
/// `folder`, never over a file that is there.
std::expected<QString, QString> moveToFreeName(const QString& from, const QString& folder, const QString& stem)
{
    const QByteArray source = QFile::encodeName(from);
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? stem + QStringLiteral(".wav") : QStringLiteral("%1 %2.wav").arg(stem).arg(n);
        const QString target = QDir(folder).filePath(name);
        const QByteArray encoded = QFile::encodeName(target);
        // The kernel tests and renames in one step, so a file created by someone else at this
        // moment is not overwritten.
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, encoded.constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return std::unexpected(errnoText(errno));
        // A file system without no-replace renames: check, then rename.
        struct stat existing { };
        // lstat rather than stat, so that a dangling symbolic link also counts as a taken name.
        if (::lstat(encoded.constData(), &existing) == 0)
            continue;
        if (::rename(source.constData(), encoded.constData()) == 0)
            return target;
        return std::unexpected(errnoText(errno));
    }
    return std::unexpected(QStringLiteral("No free file name for the take"));
}

} // namespace

// Takes ownership of `fd`, which is expected to be open and positioned after the header.
WavTakeWriter::WavTakeWriter(int fd, QString folder, QString stem, QString partialPath)
    : m_fd(fd)
    , m_folder(std::move(folder))
    , m_stem(std::move(stem))
    , m_partialPath(std::move(partialPath))
{
}

WavTakeWriter::~WavTakeWriter()
{
    // Closing also releases the lock, which is what opens a left-over partial file to
    // `recoverAbandoned`.
    if (m_fd >= 0)
        ::close(m_fd);
}

std::expected<std::unique_ptr<WavTakeWriter>, QString> WavTakeWriter::start(const QString& folder, const QString& stem,
                                                                            int sampleRate, int channels)
{
    if (sampleRate <= 0 || channels <= 0)
        return std::unexpected(QStringLiteral("Not a sound format"));
    if (!QDir().mkpath(folder))
        return std::unexpected(QStringLiteral("Could not create the folder ") + folder);
    for (int n = 1; n < 1000; ++n) {
        const QString numbered = n == 1 ? stem : QStringLiteral("%1 %2").arg(stem).arg(n);
        // A take's final name that is taken already is passed over too.
        if (QFileInfo::exists(QDir(folder).filePath(numbered + QStringLiteral(".wav"))))
            continue;
        const QString partial = QDir(folder).filePath(numbered + kPartialSuffix.toString());
        const QByteArray encoded = QFile::encodeName(partial);
        // O_EXCL makes creating the file and claiming its name one step, so two takes with the
        // same stem cannot share a file. Reading is needed too, because `closeLengths` reads the
        // block align back.
        const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::unexpected(errnoText(errno));
        }
        (void)::flock(fd, LOCK_EX);
        const QByteArray head = header(sampleRate, channels, kOpenLength, kOpenLength);
        if (!writeAll(fd, head.constData(), head.size())) {
            // Saved first, since unlink and close may overwrite errno.
            const int error = errno;
            ::unlink(encoded.constData());
            ::close(fd);
            return std::unexpected(errnoText(error));
        }
        // The numbered stem is handed on, so a take begun as "Take 2" tries "Take 2.wav" first
        // when it finishes.
        return std::unique_ptr<WavTakeWriter>(new WavTakeWriter(fd, folder, numbered, partial));
    }
    return std::unexpected(QStringLiteral("No free file name for the take"));
}

// `count` is in single samples over all channels, not frames: 100 stereo frames are 200. A failed
// write is remembered, and later calls refuse to go on, because the file may have a gap.
bool WavTakeWriter::append(const float* samples, qint64 count)
{
    if (m_fd < 0 || m_failed)
        return false;
    QByteArray pcm;
    pcm.reserve(count * 2);
    for (qint64 i = 0; i < count; ++i) {
        // Non-finite input becomes silence; std::clamp would let NaN through to lround, whose
        // result is then unspecified.
        const float v = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        // Full scale is 32767 both ways, so -32768 never occurs. 0.5 gives 16383.5, rounded to
        // 16384 (0x4000) and stored as 00 40.
        const auto s = quint16(qint16(std::lround(v * 32767.0f)));
        pcm.append(char(s & 0xff));
        pcm.append(char(s >> 8));
    }
    // Straight to the file: what a crash interrupts is kept up to the last write.
    if (!writeAll(m_fd, pcm.constData(), pcm.size()))
        m_failed = true;
    return !m_failed;
}

bool WavTakeWriter::refreshHeader()
{
    if (m_fd < 0 || m_failed)
        return false;
    if (!closeLengths(m_fd)) {
        m_failed = true;
        return false;
    }
    return true;
}

// The early error returns leave the descriptor open, so `discard` can still drop the take. Once
// the rename has been tried the take is closed either way; if it failed, the partial file stays
// for `recoverAbandoned`.
std::expected<QString, QString> WavTakeWriter::finish()
{
    if (m_fd < 0)
        return std::unexpected(QStringLiteral("The take is closed"));
    if (m_failed)
        return std::unexpected(QStringLiteral("The take could not be written completely; it was kept as ")
                               + m_partialPath);
    if (!closeLengths(m_fd))
        return std::unexpected(errnoText(errno));
    // Renamed while the lock is held, so no recovery pass takes it meanwhile.
    auto moved = moveToFreeName(m_partialPath, m_folder, m_stem);
    ::close(m_fd);
    m_fd = -1;
    return moved;
}

void WavTakeWriter::discard()
{
    // After `finish` there is nothing to drop, so a finished take is not removed by a late call.
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_partialPath).constData());
    ::close(m_fd);
    m_fd = -1;
}

QStringList WavTakeWriter::recoverAbandoned(const QString& folder, QStringView prefix)
{
    QStringList recovered;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        // A name that is only the suffix would leave an empty stem.
        if (!name.startsWith(prefix) || !name.endsWith(kPartialSuffix) || name.size() == kPartialSuffix.size())
            continue;
        const QString path = QDir(folder).filePath(name);
        // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps a special file from stalling
        // the open before the regular-file test rejects it.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The tests below run in order and `closeLengths` comes last, because it cuts and rewrites
        // the file: the lock and the RIFF mark must be settled before that.
        struct stat info { };
        char magic[4] = {};
        // A take still being made holds its lock; anything but a WAV partial is not ours.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::pread(fd, magic, 4, 0) == 4 && std::memcmp(magic, "RIFF", 4) == 0 && closeLengths(fd)) {
            const QString stem = name.chopped(kPartialSuffix.size());
            if (auto moved = moveToFreeName(path, folder, stem))
                recovered.append(*moved);
        }
        ::close(fd);
    }
    return recovered;
}

} // namespace oryn
