#pragma once

#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QImage>
#include <QSize>

#include <memory>

namespace oryn::test {

/// A timeline's pictures as the viewer and the export draw them: its render graph
/// drawn at the project's size (`size`, 320×180 like the indexed fixtures), as the
/// export draws them, or as the viewer does with `forViewer`.
class TimelinePictures {
public:
    TimelinePictures(const Timeline& timeline, const QHash<QString, MediaAsset>& assets, QSize size = {320, 180},
                     bool useProxies = false, bool forViewer = false)
    {
        RenderGraphBuilder::Request request;
        request.projectSize = size;
        request.useProxies = useProxies;
        m_renderer = std::make_unique<RenderGraphRenderer>(
            std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request)), size);
        m_renderer->setForViewer(forViewer);
    }

    QImage frame(qint64 n) { return m_renderer->renderFrame(n); }
    const RenderGraph& graph() const { return m_renderer->graph(); }

private:
    std::unique_ptr<RenderGraphRenderer> m_renderer;
};

} // namespace oryn::test
