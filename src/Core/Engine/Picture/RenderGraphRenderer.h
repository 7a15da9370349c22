#pragma once

#include "Core/Engine/Picture/FrameLayer.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Platform/Media/VideoPicture.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace oryn {

/// Draws a `RenderGraph`'s frames at one size: the project's for the export, a
/// preview size for the viewer. The same drawing code serves both, so what the
/// viewer shows is what the export writes, only smaller.
///
/// Two steps, so an encoder can draw several frames at once while one thread
/// decodes: `prepare` decodes every source picture a frame needs (this renderer's
/// thread only; one decoder per file and lane, so frames asked for in rising order
/// decode straight through); `draw` runs effects, placement, transitions and
/// overlays and converts the result once to 32-bit RGB. `draw` reads nothing the
/// renderer changes and may run on any thread, several at once.
///
/// A layer whose media is missing or cannot be decoded draws the missing-media
/// picture and names the clip in the prepared frame's `failure`: the viewer shows
/// it, the export stops on it. Memory stays bounded however many layers stack: a
/// frame holds one decoded picture per source layer and draws with at most two
/// working frames besides the canvas.
///
/// Nodes that ask for neighbouring source frames get them decoded in `prepare`
/// (one more decoder per file and lane), and a node's per-clip analysis runs there
/// once per clip and file, then comes from a small cache shared by every renderer.
///
/// Not thread-safe apart from `draw`; never use it on the GUI thread (it decodes).
class RenderGraphRenderer {
public:
    struct PreparedLayer {
        FrameLayer layer;
        QImage picture; ///< decoded source, or a compound clip's frame; null for others
        QImage fromPicture; ///< a transition's outgoing picture
        QList<QImage> neighbours; ///< source pictures around `picture` its nodes ask for
        QHash<QString, QVariant> analyses; ///< its clip's analyses, by node type
    };
    struct Prepared {
        qint64 frame = 0;
        QList<PreparedLayer> layers;
        QString failure; ///< why a picture is missing; empty when all are here
        /// The whole frame as decoded, when it was asked for and the frame is one
        /// untouched source picture, with at most still titles and captions over it; `layers` is
        /// then empty.
        VideoPicture decoded;
        /// Those titles, bottom first: each frame-sized picture with its inked part,
        /// drawn onto `decoded` by drawPicture().
        QList<std::pair<QImage, QRect>> titlesOnDecoded;
        /// Then the overlays, by name, that give their own pictures
        /// (`RenderOverlay::pieces`), drawn onto `decoded` over the titles.
        QStringList overlaysOnDecoded;
    };

    RenderGraphRenderer(std::shared_ptr<const RenderGraph> graph, QSize frameSize);
    ~RenderGraphRenderer();
    RenderGraphRenderer(const RenderGraphRenderer&) = delete;
    RenderGraphRenderer& operator=(const RenderGraphRenderer&) = delete;

    QSize frameSize() const;
    const RenderGraph& graph() const;

    /// With `keepDecoded` (an encoder that takes decoded frames), a frame that is
    /// one untouched source picture keeps the decoder's own frame: no colour
    /// conversion there and back. Draw such a frame with `drawPicture`.
    Prepared prepare(qint64 frame, bool keepDecoded = false);
    QImage draw(const Prepared& prepared) const;
    /// The frame for an encoder: the kept decoded frame, else `draw`'s image.
    VideoPicture drawPicture(const Prepared& prepared) const;
    /// While a viewer plays forward: after each `prepare`, every layer's decoder
    /// goes on decoding the pictures of up to `frames` frames after it, beside the
    /// other layers and while the caller draws (fewer where many or large layers
    /// stack, so memory stays bounded). A decoder that a cut or a transition up to
    /// a second ahead will need, and that nothing reads now, is started on its first
    /// picture then, so opening or seeking its file does not hold up that frame.
    /// 0, the default, stops it; a frame asked for that was not read ahead is
    /// decoded as always.
    void setReadAhead(int frames);
    /// Frames for the viewer (off by default, as the export draws): `prepare` does
    /// not wait for the passes its clips' nodes need (see `EffectNode::clipPass`)
    /// and draws those clips as they are until their pass has finished, and nodes
    /// draw their viewer-only views (a keyer's matte, the denoiser's noise map; see
    /// `NodeContext::forViewer`).
    void setForViewer(bool viewer);
    /// Frames for an encoder that takes `drawPicture`'s pictures as they are (off by
    /// default): a node that makes its picture from code values files them
    /// (`NodeContext::forEncoder`), and `drawPicture` hands them on with the picture
    /// when it is the frame as the node made it.
    void setForEncoder(bool encoder);
    /// The frames the caller draws at once (1, the default: one at a time). Nodes
    /// then spread a frame's pixel work over that share of the cores only (see
    /// `NodeContext::threads`): splitting each of two frames drawn side by side on
    /// two cores over both cores again only moves their rows between the cores.
    void setFramesDrawnAtOnce(int frames);
    /// `draw(prepare(frame))`.
    QImage renderFrame(qint64 frame);

    /// The pictures this renderer's decoders have decoded from their files so far
    /// (its nested compound clips' too): what playing a stretch cost in decoding.
    qint64 picturesDecoded() const;
    /// The decoders open now, its nested compound clips' included. A decoder closes
    /// once no layer draws its clip from the frame prepared to the frames a decoder
    /// is started ahead of (the viewer keeps a few of those it needed last), so this
    /// stays within what a few frames draw, however long the programme.
    int decodersOpen() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace oryn
