/*
 * Copies a file into a folder and gives it its final name only after the copy has proved
 * identical. The data goes to a hidden temporary name first, both files are then read back and
 * hashed, and a rename finishes the job. A file under the final name is therefore a complete,
 * checked one. An optional cancel flag is passed to the copy and to both hashes.
 */
#include "Export/DestinationCopy.h"

#include "Platform/Foundation/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace oryn {

namespace {

// 1 MiB, the amount read between two looks at the cancel flag.
constexpr qint64 kPiece = 1 << 20;
constexpr int kMaxNumbered = 1000;

} // namespace

// An empty result means failure or cancel. It cannot be mistaken for a real hash, as even an empty
// file hashes to 32 bytes.
QByteArray DestinationCopy::sha256(const QString& path, const std::atomic<bool>* cancel)
{
    if (!RegularFile::check(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(kPiece, Qt::Uninitialized);
    while (true) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return {};
        const qint64 read = file.read(piece.data(), kPiece);
        if (read < 0)
            return {};
        if (read == 0)
            break;
        hash.addData(QByteArrayView(piece.constData(), read));
    }
    return hash.result();
}

std::expected<std::pair<QString, QByteArray>, QString>
DestinationCopy::copyVerified(const QString& source, const QString& folder, const std::atomic<bool>* cancel)
{
    const QFileInfo info(source);
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir())
        return std::unexpected(u"The folder “%1” no longer exists."_s.arg(folder));
    // Lies in the destination folder so the last step is a rename within it; the UUID keeps
    // parallel copies of one file apart.
    const QString partial =
        dir.filePath(u"."_s + info.fileName() + u"."_s + QUuid::createUuid().toString(QUuid::Id128) + u".copying"_s);
    if (auto copied = RegularFile::copy(source, partial, cancel); !copied)
        return std::unexpected(
            u"“%1” could not be copied to “%2”: %3"_s.arg(info.fileName(), folder, copied.error().message()));
    const QByteArray original = sha256(source, cancel);
    const QByteArray copy = sha256(partial, cancel);
    // The empty tests are needed because two failed hashes would compare as equal.
    if (original.isEmpty() || copy.isEmpty() || original != copy) {
        QFile::remove(partial);
        if (cancel && cancel->load(std::memory_order_relaxed))
            return std::unexpected(u"Cancelled"_s);
        return std::unexpected(
            u"The copy of “%1” in “%2” did not match the original and was removed."_s.arg(info.fileName(), folder));
    }
    // The copy's own name, numbered when the folder already has one of that name.
    QString target = dir.filePath(info.fileName());
    // QFile::rename does not overwrite, so a name taken since the exists test just leads to the
    // next number.
    for (int n = 2; QFileInfo::exists(target) || !QFile::rename(partial, target); ++n) {
        if (n > kMaxNumbered) {
            QFile::remove(partial);
            return std::unexpected(u"“%1” could not be named in “%2”."_s.arg(info.fileName(), folder));
        }
        // "clip.final.mp4" becomes "clip.final 2.mp4", then "clip.final 3.mp4", up to 1000.
        target = dir.filePath(info.completeBaseName() + u' ' + QString::number(n)
                              + (info.suffix().isEmpty() ? QString() : u'.' + info.suffix()));
    }
    // The source's hash serves for the copy too, since they were found equal.
    return std::pair{target, original};
}

} // namespace oryn
