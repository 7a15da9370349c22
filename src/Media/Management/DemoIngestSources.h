#pragma once

#include "Core/Models/Media/IngestSource.h"

#include <QList>
#include <QString>

#include <atomic>
#include <expected>

namespace oryn {

/// Three small sample cards for trying ingest without a card at hand: a camera
/// card, a drone and a phone, each a folder of short generated clips and a still
/// under the user's cache folder. They are made once and reused while their files
/// are there. Runs on a worker thread: it encodes video.
struct DemoIngestSources {
    struct Card {
        QString folder; ///< the folder's absolute path
        QString deviceName; ///< as the source list shows it
        IngestSource::IngestMediaType mediaType = IngestSource::IngestMediaType::folder;
    };

    /// The cards' names and kinds, in the order they are listed.
    static QList<Card> cards(const QString& root);

    /// Makes (or finds) the three cards under `root`; the reason when one cannot
    /// be written. A cancelled run stops between files and leaves no half file.
    static std::expected<QList<Card>, QString> ensure(const QString& root, const std::atomic<bool>* cancel);
};

} // namespace oryn
