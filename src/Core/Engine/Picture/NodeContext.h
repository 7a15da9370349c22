#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QtGlobal>

namespace oryn {

/// What a node knows of the frame it draws: the frame's size (a preview may be
/// smaller than the project), the project's full size (positions and text sizes are
/// in project pixels), and where the frame lies in the layer's clip.
struct NodeContext {
    QSize frameSize;
    QSizeF projectSize;
    qint64 clipFrame = 0;
    /// The clip drawn: with `clipFrame` it seeds the noise of grain and noise nodes.
    QString clipID;
    qint64 clipDurationFrames = 0;
    double frameRate = 30;
    /// Where the drawn picture lies in its media file, in seconds, and the file's
    /// frame rate (the timeline's when unknown): tracked paths count media frames.
    double sourceSeconds = 0;
    double sourceFrameRate = 30;
    /// A transition's progress (0 all outgoing, 1 all incoming).
    double progress = 0;
    /// The layer's decoded source pictures around its frame, for nodes that ask for
    /// them (`EffectRendererNeeds::neighbourFrames`): frames −n…−1 then +1…+n of the clip,
    /// n the most any node of the clip asks for. Empty for pictures without media.
    QList<QImage> neighbours;
    /// Per-clip analyses by node type, for nodes that ask for one (`EffectRendererNeeds::analyse`).
    QHash<QString, QVariant> analyses;
    /// Drawn for the viewer: a keyer may show its matte, source or spill instead of
    /// the composite there, the denoiser its noise map. The export always composites.
    bool forViewer = false;
    /// Drawn for an encoder that takes a picture's code values beside it
    /// (`RenderGraphRenderer::setForEncoder`): a node that makes its picture from
    /// code values files them for it (`CodedPictures`).
    bool forEncoder = false;
    /// The threads a node may spread this frame's pixel work over: the cores'
    /// share of one frame where the caller draws several frames at once (the viewer
    /// playing forward), so a frame's rows stay on the core drawing it; all cores
    /// where frames are drawn one at a time. 0: all cores.
    int threads = 0;
    /// `threads`, with 0 read as every core: what a node hands its pixel loops.
    int pixelThreads() const { return threads > 0 ? threads : QThread::idealThreadCount(); }

    /// The decoded source picture `offset` frames from this one (−n…n, not 0); null
    /// when none was prepared.
    QImage neighbour(int offset) const
    {
        const qsizetype n = neighbours.size() / 2;
        if (offset == 0 || offset < -n || offset > n)
            return {};
        return neighbours.value(offset < 0 ? n + offset : n + offset - 1);
    }

    /// Frame pixels per project pixel, vertically.
    double scale() const { return projectSize.height() > 0 ? double(frameSize.height()) / projectSize.height() : 1.0; }
};

} // namespace oryn
