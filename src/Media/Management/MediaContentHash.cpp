/*
 * Builds a file's identity from its size and a SHA-256 over its bytes or over samples of them.
 * `of` checks through the open descriptor that the file is a regular one, then feeds ranges to the
 * digest through `addRange`; a range that cannot be read in full yields no identity.
 */
#include "Media/Management/MediaContentHash.h"

#include "Platform/Foundation/SpecialFileSystem.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn::MediaContentHash {
namespace {

/// Reads `length` bytes at `offset` into `digest`; false on a short or failed read.
bool addRange(int fd, qint64 offset, qint64 length, QCryptographicHash& digest)
{
    QByteArray buffer(qsizetype(std::min<qint64>(length, 1 << 20)), Qt::Uninitialized);
    while (length > 0) {
        const qint64 want = std::min<qint64>(length, buffer.size());
        const ssize_t got = ::pread(fd, buffer.data(), size_t(want), off_t(offset));
        if (got <= 0)
            return false;
        digest.addData(QByteArrayView(buffer.constData(), qsizetype(got)));
        offset += got;
        length -= got;
    }
    return true;
}

} // namespace

std::optional<MediaContentIdentity> of(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st { };
    std::optional<MediaContentIdentity> identity;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !SpecialFileSystem::of(fd)) {
        const qint64 size = st.st_size;
        QCryptographicHash digest(QCryptographicHash::Sha256);
        // The size enters the digest first, as decimal text, so two large files with equal samples
        // but different lengths get different hashes.
        digest.addData(QByteArray::number(size));
        bool ok = true;
        if (size <= kWholeFileBytes) {
            ok = addRange(fd, 0, size, digest);
        } else {
            // For a 16 MiB file the stride is (16777216 - 65536) / 31 = 539086. The division
            // rounds down, so 31 strides would end 14 bytes early; the last block is placed from
            // the end instead, so that the file's final byte is read.
            const qint64 stride = (size - kSampleBytes) / (kSampleCount - 1);
            for (int i = 0; ok && i < kSampleCount; ++i)
                ok = addRange(fd, i == kSampleCount - 1 ? size - kSampleBytes : i * stride, kSampleBytes, digest);
        }
        if (ok)
            identity = MediaContentIdentity{size, QString::fromLatin1(digest.result().toHex())};
    }
    ::close(fd);
    return identity;
}

} // namespace oryn::MediaContentHash
