#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>

namespace oryn {

/// Reads project thumbnails off the GUI thread. A file is read only when it is a
/// regular file of at most `kMaxBytes` whose picture is at most `kMaxPixels` on each
/// side; it is decoded straight to a size that fills `targetSize` (device pixels).
/// Results arrive on the loader's thread through `loaded`, once per request; a file
/// that cannot be used gives a null image. The pool is the loader's own: destroying
/// the loader drops queued reads and waits for the running one.
class ProjectThumbnailLoader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    static constexpr int kMaxPixels = 8192;

    explicit ProjectThumbnailLoader(QObject* parent = nullptr);
    ~ProjectThumbnailLoader() override;

    /// Starts reading `path`; a read of the same path and size already running is shared.
    void request(const QString& path, const QSize& targetSize);
    /// The synchronous read itself (for the pool, and for tests).
    static QImage read(const QString& path, const QSize& targetSize);
    /// Waits for every read started so far (tests, shutdown).
    void waitForDone();

Q_SIGNALS:
    void loaded(const QString& path, const QImage& image);

private:
    QThreadPool m_pool;
    QHash<QString, bool> m_pending;
};

} // namespace oryn
