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
/// A project without a thumbnail file gets a frame of its own instead, drawn through
/// the render graph (see `projectFrame`) and kept per package, version and size.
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
    /// Starts drawing a frame of the package at `packagePath`, delivered through
    /// `loaded` under that path. `version` (the catalog's last change of the project)
    /// tells a kept frame from a stale one: the same package, version and size is
    /// drawn once and then answered from what was kept, on a later turn.
    void requestProjectFrame(const QString& packagePath, const QString& version, const QSize& targetSize);
    /// The synchronous drawing: the frame halfway through the first clip with
    /// media (a video or still) of the project's first timeline, drawn as the
    /// viewer would at a size that fills `targetSize` in the project's shape. Null
    /// when the package cannot be read, has no such clip, or its media is missing
    /// or does not decode (the card keeps its placeholder rather than show the
    /// missing-media picture).
    static QImage projectFrame(const QString& packagePath, const QSize& targetSize);
    /// Some request has not been delivered yet.
    bool isLoading() const { return !m_pending.isEmpty(); }

Q_SIGNALS:
    void loaded(const QString& path, const QImage& image);

private:
    JobSlot<QImage> m_reads{JobRegistry::media()};
    QHash<QString, bool> m_pending;
    /// Drawn project frames by package and size, with the version they show.
    struct KeptFrame {
        QString version;
        QImage image;
    };
    QHash<QString, KeptFrame> m_frames;
    static constexpr qsizetype kMaxKeptFrames = 256;
};

} // namespace oryn
