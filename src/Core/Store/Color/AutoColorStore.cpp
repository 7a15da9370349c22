/*
 * Measures a clip on a worker, turns the measurement into a colour correction and keeps before and
 * after pictures of it. `analyze()` fills `m_result`, from which the pictures follow in one of two
 * ways: with a scene, `drawPreview()` renders both on a second worker; without one,
 * `previewAfter()` corrects the decoded picture on demand. Workers get copies of what they need,
 * and the members are written in the completion callbacks.
 */
#include "Core/Store/Color/AutoColorStore.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Core/Engine/Picture/AutoColorNode.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>
#include <cmath>

namespace oryn {

AutoColorStore::AutoColorStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<AutoColorMeasurement>>(jobs))
    , m_previewSlot(std::make_unique<JobSlot<AutoColorPreviewPictures>>(jobs))
{
}

// Defined here because `JobSlot` is only declared in the header, and destroying the `unique_ptr`
// members needs the complete type.
AutoColorStore::~AutoColorStore() = default;

// Leaves an existing result alone, so the new look shows only in a result built afterwards.
void AutoColorStore::setMode(AutoColorMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void AutoColorStore::pickMode(AutoColorMode mode)
{
    if (mode == m_mode && !m_result)
        return;
    m_mode = mode;
    m_result.reset();
    Q_EMIT changed();
}

void AutoColorStore::setStrength(double strength)
{
    // A strength of 1.4 becomes 1.0; NaN or infinity falls back to the current value and so ends
    // at the next check.
    const double v = std::isfinite(strength) ? std::clamp(strength, 0.0, 1.0) : m_strength;
    if (v == m_strength)
        return;
    m_strength = v;
    // Without a scene nothing is drawn here: `previewAfter()` notices the changed strength when it
    // is next asked.
    if (m_scene)
        drawPreview();
    Q_EMIT changed();
}

void AutoColorStore::setApplyToAll(bool on)
{
    if (on == m_applyToAll)
        return;
    m_applyToAll = on;
    Q_EMIT changed();
}

void AutoColorStore::setShowSplit(bool on)
{
    if (on == m_showSplit)
        return;
    m_showSplit = on;
    Q_EMIT changed();
}

void AutoColorStore::setPreviewScene(std::optional<AutoColorPreviewScene> scene)
{
    m_scene = std::move(scene);
    // Cancelled before the pictures are cleared, so that a drawing of the previous scene does not
    // fill them again.
    m_previewSlot->cancel();
    m_before = {};
    m_after = {};
    m_afterStrength = -1;
    if (m_scene)
        drawPreview();
    Q_EMIT changed();
}

// Needs both a scene and a result, so callers may call it as soon as either arrives; the one that
// comes second starts the drawing.
void AutoColorStore::drawPreview()
{
    if (!m_scene || !m_result)
        return;
    const AutoColorResult& r = *m_result;
    const double s = m_strength;
    Effect correction;
    correction.id = QStringLiteral("auto_color_") + m_scene->clipID;
    correction.type = AutoColorNode::kType;
    // The shifts are stored already scaled: an `exposureShift` of 0.4 at strength 0.5 goes in as
    // 0.2, with the strength itself beside it.
    for (const auto& [key, value] : {std::pair{"exposureShift", s * r.exposureShift},
                                     {"temperatureShift", s * r.temperatureShift},
                                     {"tintShift", s * r.tintShift},
                                     {"contrastBoost", s * r.contrastBoost},
                                     {"saturationBoost", s * r.saturationBoost},
                                     {"strength", s}})
        correction.parameters.insert(QString::fromLatin1(key), CodableValue(value));
    // Scene and correction are captured by value, so the user can change strength or scene while
    // the worker draws.
    m_previewSlot->start(
        [scene = *m_scene, correction](JobContext& job) {
            AutoColorPreviewPictures out;
            RenderGraphBuilder::Request request;
            request.projectSize = kPreviewSize;
            request.compoundTimelines = scene.compounds;
            request.burnSubtitles = false;
            const auto draw = [&](const Timeline& timeline) {
                auto graph =
                    std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, scene.assets, request));
                // Valid frames run from 0 to length - 1: in a graph of 100 frames, 99 still draws
                // and 100 gives a null picture.
                if (scene.frame < 0 || scene.frame >= graph->lengthFrames())
                    return QImage();
                RenderGraphRenderer renderer(graph, kPreviewSize);
                return renderer.renderFrame(scene.frame);
            };
            out.before = draw(scene.timeline);
            // A null first picture means the frame is out of range or could not be rendered, so
            // the second drawing is spared and both stay null.
            if (job.isCancelled() || out.before.isNull())
                return out;
            // The correction as the apply sets it: the clip's first such effect, else a new one.
            Timeline corrected = scene.timeline;
            mutateClip(corrected, scene.clipID, [&](Clip& clip) {
                QList<Effect>& effects = clip.editDetails().effects;
                for (Effect& e : effects)
                    if (e.type == correction.type) {
                        // The parameters are replaced as a whole rather than merged, and a
                        // switched-off effect is turned on, so the correction shows in the
                        // preview.
                        e.parameters = correction.parameters;
                        e.enabled = true;
                        return;
                    }
                effects.append(correction);
            });
            out.after = draw(corrected);
            return out;
        },
        [this](const AutoColorPreviewPictures& pictures) {
            m_before = pictures.before;
            m_after = pictures.after;
            m_afterStrength = m_strength;
            Q_EMIT changed();
        });
}

// With a scene this returns the last picture the worker delivered, which may be null or still show
// the previous strength while a new one is drawn. Without a scene it computes the picture on the
// calling thread.
QImage AutoColorStore::previewAfter() const
{
    if (!m_result || m_before.isNull())
        return {};
    if (m_scene)
        return m_after;
    // The result is kept with the strength it was made at, so repeated calls, as from repainting,
    // do not apply the correction again. The initial -1 lies outside the 0 to 1 range and
    // therefore matches no strength.
    if (m_afterStrength != m_strength || m_after.isNull()) {
        const AutoColorResult& r = *m_result;
        const double s = m_strength;
        m_after =
            AutoColorNode::apply(m_before,
                                 AutoColorNode::settings(s * r.exposureShift, s * r.temperatureShift, s * r.tintShift,
                                                         s * r.contrastBoost, s * r.saturationBoost));
        m_afterStrength = m_strength;
    }
    return m_after;
}

void AutoColorStore::analyze(const std::optional<ClipAnalysisSource>& source, std::optional<double> previewSeconds)
{
    if (!source)
        return;
    m_isAnalyzing = true;
    // Result, message and pictures are dropped together, so nothing from the previous clip shows
    // beside the new analysis.
    m_result.reset();
    m_error.reset();
    m_previewSlot->cancel();
    m_before = {};
    m_after = {};
    Q_EMIT changed();
    const ClipAnalysisSource clip = *source;
    const double at = previewSeconds && std::isfinite(*previewSeconds) ? *previewSeconds : 0.0;
    // Whether a scene exists is decided here, before the job starts, because the worker must not
    // read `m_scene`.
    m_slot->start(
        [clip, at, drawsOwnPicture = !m_scene](JobContext& job) {
            AutoColorMeasurement out;
            out.metrics = AutoColorAnalysis::measure(clip.filePath, clip.startSeconds, clip.durationSeconds);
            job.setProgress(0.5f);
            // The picture is decoded only when no scene will supply one. If decoding fails, the
            // metrics still give a result and just the preview stays null.
            if (drawsOwnPicture && out.metrics && !job.isCancelled()) {
                ClipPictureSampler sampler(clip.filePath, clip.startSeconds, clip.durationSeconds, kPreviewSize);
                if (auto picture = sampler.at(at))
                    out.preview = picture->convertToFormat(QImage::Format_RGB32);
            }
            job.setProgress(1.0f);
            return out;
        },
        [this](const AutoColorMeasurement& measured) {
            m_isAnalyzing = false;
            if (measured.metrics) {
                // Has to be set before `drawPreview()`, which returns at once without a result.
                m_result = AutoColorAnalysis::result(*measured.metrics, m_mode);
                if (m_scene)
                    drawPreview();
                else
                    m_before = measured.preview;
            } else {
                m_error = ClipPictureSampler::unreadableMessage();
            }
            Q_EMIT changed();
        });
}

void AutoColorStore::cancel()
{
    m_slot->cancel();
    m_previewSlot->cancel();
    // The completion callback is what normally clears this flag, so a cancelled analysis has to
    // clear it here or the panel would stay busy. Cancelling just a preview drawing emits nothing
    // and keeps the current pictures.
    if (m_isAnalyzing) {
        m_isAnalyzing = false;
        Q_EMIT changed();
    }
}

} // namespace oryn
