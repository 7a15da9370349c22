/*
 * Generates small sample media cards on disk, drawing each frame with QPainter and encoding it as
 * H.264 video or a JPEG still. A static table drives both entry points: cards() turns it into
 * paths without touching the disk, and ensure() walks the same table and writes the files that are
 * absent or empty. A run that stops partway keeps the finished files, and the next one continues
 * from there.
 */
#include "Media/Management/DemoIngestSources.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Media/MovieEncoder.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace oryn {
namespace {

using Type = IngestSource::IngestMediaType;

constexpr QSize kClipSize(160, 90);
// At the frame duration of 1/24 s set in writeClip(), 24 frames make a clip of one second.
constexpr int kClipFrames = 24;

struct DemoFile {
    const char* name;
    bool still;
    QRgb colour;
};

struct DemoCard {
    // Serves as both the folder name under the root and the device name shown. It is read as
    // UTF-8, since one entry holds a dash outside ASCII.
    const char* folder;
    Type type;
    QList<DemoFile> files;
};

// Built once, on the first call. The order matters: ensure() pairs entry c here with entry c of
// cards().
const QList<DemoCard>& demoCards()
{
    static const QList<DemoCard> list{
        {"Camera A \u2014 Card 1",
         Type::camera,
         {{"DCIM/A001C001.mp4", false, qRgb(200, 80, 40)}, {"DCIM/A001C002.mp4", false, qRgb(40, 120, 200)}}},
        {"DJI Mavic 3 Pro",
         Type::drone,
         {{"DCIM/DJI_0001.mp4", false, qRgb(60, 160, 90)}, {"DCIM/DJI_0002.jpg", true, qRgb(90, 140, 220)}}},
        {"iPhone 15 Pro",
         Type::phone,
         {{"DCIM/IMG_0001.mp4", false, qRgb(220, 180, 60)}, {"DCIM/IMG_0002.jpg", true, qRgb(180, 60, 160)}}},
    };
    return list;
}

/// A picture that changes from frame to frame, so the clip is not one still: a
/// white bar crossing the card's colour. Shapes only: no fonts off the GUI thread.
QImage frameOf(QRgb colour, int index)
{
    QImage image(kClipSize, QImage::Format_RGB32);
    image.fill(QColor(colour));
    QPainter painter(&image);
    // The bar is 20 pixels wide and travels over the remaining 140. Frame 0 puts it at x = 0 and
    // frame 23 at 23 * 140 / 24 = 134, so its right edge stays within the 160 pixel picture.
    painter.fillRect(QRect(index * (kClipSize.width() - 20) / kClipFrames, 30, 20, 30), Qt::white);
    return image;
}

std::expected<void, QString> writeClip(const QString& path, QRgb colour, const std::atomic<bool>* cancel)
{
    // Written under another name and renamed when whole, so a cancelled or failed
    // run never leaves a file that looks finished.
    const QString part = path + QStringLiteral(".part");
    MovieEncoderSettings settings;
    settings.path = part;
    // The path ends in ".part", so the container is set here and cannot be told from the file
    // name.
    settings.container = MovieEncoderSettings::Container::mp4;
    settings.codec = MovieEncoderSettings::VideoEncoding::h264;
    settings.size = kClipSize;
    settings.frameDuration = MediaTime(1, 24);
    settings.withAudio = false;
    settings.speedPreset = QStringLiteral("ultrafast");
    settings.threads = 1;
    settings.quality = 30;
    auto encoder = MovieEncoder::open(settings);
    if (!encoder)
        return std::unexpected(encoder.error());
    for (int i = 0; i < kClipFrames; ++i) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            // The encoder is destroyed before the remove, so that it no longer holds the file;
            // some platforms refuse to delete or rename an open one.
            encoder->reset();
            QFile::remove(part);
            return std::unexpected(QStringLiteral("Cancelled"));
        }
        if (auto written = (*encoder)->writeVideo(frameOf(colour, i)); !written)
            return std::unexpected(written.error());
    }
    if (auto done = (*encoder)->finish(); !done) {
        encoder->reset();
        QFile::remove(part);
        return std::unexpected(done.error());
    }
    encoder->reset();
    // QFile::rename does not overwrite, so an empty file left at the target, which ensure()
    // chooses to replace, has to go first.
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        return std::unexpected(QStringLiteral("%1 cannot be written.").arg(path));
    }
    return {};
}

std::expected<void, QString> writeStill(const QString& path, QRgb colour)
{
    // Frame 12 puts the bar at x = 70, exactly in the middle of the picture.
    const QImage picture = frameOf(colour, kClipFrames / 2);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The JPEG is encoded in memory first, and the steps short-circuit, so the target is not
    // touched unless encoding succeeded.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "JPEG", 85) || !AtomicFile::write(path, bytes))
        return std::unexpected(QStringLiteral("%1 cannot be written.").arg(path));
    return {};
}

} // namespace

QList<DemoIngestSources::Card> DemoIngestSources::cards(const QString& root)
{
    QList<Card> list;
    for (const DemoCard& card : demoCards()) {
        const QString name = QString::fromUtf8(card.folder);
        list.append({QDir(root).filePath(name), name, card.type});
    }
    return list;
}

std::expected<QList<DemoIngestSources::Card>, QString> DemoIngestSources::ensure(const QString& root,
                                                                                 const std::atomic<bool>* cancel)
{
    const QList<Card> list = cards(root);
    for (qsizetype c = 0; c < list.size(); ++c) {
        const QDir folder(list[c].folder);
        for (const DemoFile& file : demoCards()[c].files) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return std::unexpected(QStringLiteral("Cancelled"));
            const QString path = folder.filePath(QString::fromLatin1(file.name));
            const QFileInfo info(path);
            // Any file with content is reused without looking inside it, so changing a colour in
            // the table does not alter cards already made.
            if (info.isFile() && info.size() > 0)
                continue;
            // Creates the file's own parent, such as the card's DCIM folder, along with any
            // missing folders above it.
            if (!QDir().mkpath(info.absolutePath()))
                return std::unexpected(QStringLiteral("%1 cannot be created.").arg(info.absolutePath()));
            const auto made = file.still ? writeStill(path, file.colour) : writeClip(path, file.colour, cancel);
            if (!made)
                return std::unexpected(made.error());
        }
    }
    return list;
}

} // namespace oryn
