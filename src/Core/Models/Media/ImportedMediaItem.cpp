/*
 * Builds a media item from values already measured and defines its equality and hash. Every field
 * the hash reads is also compared by equality, so that equal items hash alike.
 */
#include "Core/Models/Media/ImportedMediaItem.h"

#include <QHashFunctions>

#include <algorithm>

namespace oryn {

namespace {

// Equal values hash alike: 0.0 and -0.0 compare equal, so they hash as one.
size_t hashNumber(double value, size_t seed)
{
    // The test also holds for -0.0, so both zeros pass on the literal 0.0; other values go in
    // unchanged.
    return ::qHash(value == 0.0 ? 0.0 : value, seed);
}

} // namespace

// Values are stored as given, with no check of duration, size or frame rate.
ImportedMediaItem::ImportedMediaItem(QUuid id, QUrl fileURL, QString fileName, double durationSeconds, qint64 width,
                                     qint64 height, double frameRate, bool hasAudio,
                                     std::optional<QByteArray> thumbnailPNGData, QList<float> waveformSamples)
    : m_id(id)
    , m_fileURL(std::move(fileURL))
    , m_fileName(std::move(fileName))
    , m_durationSeconds(durationSeconds)
    , m_width(width)
    , m_height(height)
    , m_frameRate(frameRate)
    , m_hasAudio(hasAudio)
    , m_thumbnailPNGData(std::move(thumbnailPNGData))
    , m_waveformSamples(std::move(waveformSamples))
{
}

bool ImportedMediaItem::operator==(const ImportedMediaItem& other) const
{
    // The waveforms are compared with the four-iterator std::equal, which returns false for lists
    // of different length.
    return m_id == other.m_id && m_fileURL == other.m_fileURL && m_fileName == other.m_fileName
        && m_durationSeconds == other.m_durationSeconds && m_width == other.m_width && m_height == other.m_height
        && m_frameRate == other.m_frameRate && m_hasAudio == other.m_hasAudio
        && m_thumbnailPNGData == other.m_thumbnailPNGData
        && std::equal(m_waveformSamples.cbegin(), m_waveformSamples.cend(), other.m_waveformSamples.cbegin(),
                      other.m_waveformSamples.cend());
}

size_t qHash(const ImportedMediaItem& item, size_t seed)
{
    // QHashCombine lives in Qt's private namespace, so a Qt upgrade may change it.
    QtPrivate::QHashCombine combine;
    seed = combine(seed, item.id());
    seed = combine(seed, item.fileURL());
    seed = combine(seed, item.fileName());
    seed = hashNumber(item.durationSeconds(), seed);
    seed = combine(seed, item.width());
    seed = combine(seed, item.height());
    seed = hashNumber(item.frameRate(), seed);
    seed = combine(seed, item.hasAudio());
    // Presence goes in ahead of the bytes, so a missing thumbnail and an empty one, which compare
    // unequal, feed the hash differently.
    seed = combine(seed, item.thumbnailPNGData().has_value());
    if (item.thumbnailPNGData())
        seed = combine(seed, *item.thumbnailPNGData());
    seed = combine(seed, item.waveformSamples().size());
    // Walks the whole waveform, so the cost of a hash grows with the number of samples.
    for (const float sample : item.waveformSamples())
        seed = hashNumber(sample, seed);
    return seed;
}

} // namespace oryn
