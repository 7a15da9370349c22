#pragma once

#include "Platform/Foundation/JobSlot.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>

namespace oryn {

/// Reads project thumbnails off the GUI thread. A file is read only when it is a
/// regular file of at most `kMaxBytes` whose picture is at most `kMaxPixels` on each
/// side; it is decoded straight to a size that fills `targetSize` (device pixels).
/// Results arrive on the loader's thread through `loaded`, once per request; a file
/// that cannot be used gives a null image. Reads are media jobs; destroying the
/// loader cancels them without waiting, and nothing is delivered after.
class ProjectThumbnailLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    static constexpr int kMaxPixels = 8192;

    explicit ProjectThumbnailLoader(QObject* parent = nullptr);
    ~ProjectThumbnailLoader() override;

    /// Starts reading `path`; a read of the same path and size already running is shared.
    void request(const QString& path, const QSize& targetSize);
    /// The synchronous read itself (for the jobs, and for tests).
    static QImage read(const QString& path, const QSize& targetSize);
    /// Some request has not been delivered yet.
    bool isLoading() const { return !m_pending.isEmpty(); }

Q_SIGNALS:
    void loaded(const QString& path, const QImage& image);

private:
    JobSlot<QImage> m_reads{JobRegistry::media()};
    QHash<QString, bool> m_pending;
};

} // namespace oryn
