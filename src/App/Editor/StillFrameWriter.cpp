#include "App/Editor/StillFrameWriter.h"

#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QPainter>

namespace oryn::StillFrameWriter {

namespace {

Q_LOGGING_CATEGORY(lcStill, "oryn.stillFrame")

std::optional<QImage> takeStill(const Request& request)
{
    if (!request.sourcePath || !RegularFile::check(*request.sourcePath))
        return std::nullopt;
    auto generator = VideoFrameGenerator::open(*request.sourcePath);
    if (!generator)
        return std::nullopt;
    (*generator)->setMaximumSize(QSize(3840, 2160));
    (*generator)->setAppliesPreferredTransform(true);
    const double rate = request.frameRate > 0 ? request.frameRate : 30.0;
    auto image = (*generator)->copyImage(MediaTime::fromSeconds(double(request.frame) / rate));
    if (!image || image->isNull())
        return std::nullopt;
    return *image;
}

QImage timecodeCard(const QString& timecode)
{
    QImage card(1920, 1080, QImage::Format_RGB32);
    card.fill(Qt::black);
    QPainter painter(&card);
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(64);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(card.rect(), Qt::AlignCenter, timecode);
    return card;
}

bool save(const QImage& image, const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    const bool jpeg = extension == QLatin1String("jpg") || extension == QLatin1String("jpeg");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, jpeg ? "jpg" : "png");
    if (jpeg)
        writer.setQuality(92);
    if (!writer.write(image)) {
        qCWarning(lcStill) << "Could not encode still:" << writer.errorString();
        return false;
    }
    const auto written = AtomicFile::write(path, bytes);
    if (!written)
        qCWarning(lcStill) << "Could not write still:" << written.error().message();
    return bool(written);
}

} // namespace

StillWritten write(const Request& request)
{
    if (request.pictures) {
        RenderGraphRenderer renderer(request.pictures, request.pictures->projectSize);
        const RenderGraphRenderer::Prepared prepared = renderer.prepare(request.frame);
        if (!prepared.failure.isEmpty()) {
            qCWarning(lcStill) << "Frame" << request.frame << "cannot be composed:" << prepared.failure;
            return StillWritten::failed;
        }
        if (!prepared.layers.isEmpty())
            return save(renderer.draw(prepared), request.destinationPath) ? StillWritten::still : StillWritten::failed;
    } else if (const auto still = takeStill(request); still && save(*still, request.destinationPath)) {
        return StillWritten::still;
    }
    if (save(timecodeCard(request.timecode), request.destinationPath))
        return StillWritten::card;
    return StillWritten::failed;
}

} // namespace oryn::StillFrameWriter
