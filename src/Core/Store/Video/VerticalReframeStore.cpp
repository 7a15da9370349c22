#include "Core/Store/Video/VerticalReframeStore.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Core/Engine/Picture/VerticalReframeNode.h"
#include "Core/Store/Video/ReframeSubjects.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Vision/SalientRegions.h"
#include "Platform/Vision/SubjectDetector.h"

#include <cmath>

namespace oryn {

namespace {

double usableAspect(double aspect)
{
    return std::isfinite(aspect) && aspect > 0 ? aspect : 16.0 / 9.0;
}

} // namespace

VerticalReframeStore::VerticalReframeStore(JobRegistry& jobs, ReframeSettings settings, double pictureAspect,
                                           Commit onCommit, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<ReframeSubjects>>(jobs))
    , m_settings(std::move(settings))
    , m_pictureAspect(usableAspect(pictureAspect))
    , m_onCommit(std::move(onCommit))
{
}

VerticalReframeStore::~VerticalReframeStore() = default;

void VerticalReframeStore::setSettings(const ReframeSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    updatePreviewCrop();
    if (m_onCommit)
        m_onCommit(m_settings);
}

void VerticalReframeStore::updatePreviewCrop()
{
    m_preview = VerticalReframeNode::window(m_settings, m_pictureAspect, m_sample, 0);
    Q_EMIT changed();
}

QList<QRectF> VerticalReframeStore::shownSubjects(const QList<QRectF>& faces, const QList<QRectF>& salient)
{
    if (!faces.isEmpty())
        return faces;
    return salient.mid(0, 3);
}

void VerticalReframeStore::analyze(const std::optional<ClipAnalysisSource>& source)
{
    if (!source || m_isAnalyzing)
        return;
    m_isAnalyzing = true;
    m_failure.reset();
    Q_EMIT changed();
    m_slot->start(
        [s = *source](JobContext&) {
            ReframeSubjects found;
            ClipPictureSampler pictures(s.filePath, s.startSeconds, s.durationSeconds, QSize(640, 640));
            const std::optional<QImage> picture =
                pictures.isOpen() ? pictures.at(pictures.durationSeconds() * kSamplePosition) : std::nullopt;
            if (!picture || picture->isNull() || picture->height() <= 0)
                return found;
            found.pictureAspect = double(picture->width()) / double(picture->height());
            for (const DetectedSubject& face :
                 SubjectDetector::shared()->detect(*picture, SubjectDetector::faces).faces)
                found.faces.append(face.box);
            found.salient = SalientRegions::find(*picture);
            return found;
        },
        [this](const ReframeSubjects& found) { finish(found); });
}

void VerticalReframeStore::finish(const ReframeSubjects& found)
{
    if (found.pictureAspect)
        m_pictureAspect = usableAspect(*found.pictureAspect);
    else
        m_failure = ClipPictureSampler::unreadableMessage();
    m_faceCount = int(found.faces.size());
    m_subjects = shownSubjects(found.faces, found.salient);
    // The window the effect draws at that picture: following the first face or
    // the strongest region where tracking asks for it.
    m_sample.clear();
    if (found.pictureAspect) {
        ReframeSubjectSample sample;
        if (!found.faces.isEmpty())
            sample.face = found.faces.front();
        if (!found.salient.isEmpty())
            sample.salient = found.salient.front();
        m_sample.append(sample);
    }
    m_preview = VerticalReframeNode::window(m_settings, m_pictureAspect, m_sample, 0);
    m_analysisComplete = true;
    m_isAnalyzing = false;
    Q_EMIT changed();
}

} // namespace oryn
