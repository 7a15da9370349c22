#pragma once

#include "AI/Learning/ThumbnailAnalysis.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSize>

#include <functional>
#include <memory>

class QImage;

namespace oryn {

struct MediaAsset;
struct PerceptionGraph;
struct Timeline;
template <class T>
class JobSlot;

/// Measures the pictures behind the thumbnail analysis: for every shot, its
/// middle frame rendered as the thumbnail exporter renders stills, then its
/// contrast with colourfulness and its calmness (the room left for text). The
/// frames are read and measured on a worker; the measures, by shot id, arrive on
/// the main thread. A newer request drops an older one's results.
class ThumbnailFrameMeasurer : public QObject {
    Q_OBJECT

public:
    using Measures = QHash<QString, ThumbnailFrameMeasure>;
    static constexpr QSize kStillSize{320, 320};

    explicit ThumbnailFrameMeasurer(QObject* parent = nullptr);
    ~ThumbnailFrameMeasurer() override;

    /// `done` gets the measures of every shot whose frame could be read.
    void measure(const PerceptionGraph& graph, const Timeline& timeline, const QList<MediaAsset>& assets,
                 std::function<void(Measures)> done);
    bool isMeasuring() const;
    void cancel();

    /// The measures of one picture.
    static ThumbnailFrameMeasure measurePicture(const QImage& picture);

private:
    std::unique_ptr<JobSlot<Measures>> m_slot;
};

} // namespace oryn
