#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace oryn {

/// One imported file as a media library sees it: measured facts, a thumbnail and a
/// waveform. Immutable once made; identified by `id`. Equality and hashing cover
/// all ten fields in declaration order.
class ImportedMediaItem {
public:
    ImportedMediaItem(QUuid id, QUrl fileURL, QString fileName, double durationSeconds, qint64 width, qint64 height,
                      double frameRate, bool hasAudio, std::optional<QByteArray> thumbnailPNGData,
                      QList<float> waveformSamples);

    QUuid id() const { return m_id; }
    const QUrl& fileURL() const { return m_fileURL; }
    const QString& fileName() const { return m_fileName; }
    double durationSeconds() const { return m_durationSeconds; }
    qint64 width() const { return m_width; }
    qint64 height() const { return m_height; }
    double frameRate() const { return m_frameRate; }
    bool hasAudio() const { return m_hasAudio; }
    const std::optional<QByteArray>& thumbnailPNGData() const { return m_thumbnailPNGData; }
    const QList<float>& waveformSamples() const { return m_waveformSamples; }

    /// Field by field, floats numerically. (Qt 6.4 compares lists of floats by their
    /// bytes, which would tell 0.0 from -0.0, so the samples are compared here.)
    bool operator==(const ImportedMediaItem& other) const;

private:
    QUuid m_id;
    QUrl m_fileURL;
    QString m_fileName;
    double m_durationSeconds = 0;
    qint64 m_width = 0;
    qint64 m_height = 0;
    double m_frameRate = 0;
    bool m_hasAudio = false;
    std::optional<QByteArray> m_thumbnailPNGData;
    QList<float> m_waveformSamples;
};

size_t qHash(const ImportedMediaItem& item, size_t seed = 0);

} // namespace oryn
