/*
 * Holds the panel's masks, the selected id and the combining mode, and emits changed() after edits
 * that take effect. Adding a subject mask also queues a job that grabs a small frame and runs
 * detect() on it. The job works on its own copies of the source and the detector pointer, and its
 * result comes back through finishDetection(), which looks the mask up again by id.
 */
#include "Core/Store/Compositing/EffectMaskStore.h"

#include "Platform/Media/MediaTime.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Vision/SalientRegions.h"
#include "Platform/Vision/SubjectDetector.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Salient regions come back as bare rectangles without a score, so they share this fixed
// confidence.
constexpr double kSalientConfidence = 0.72;

// Gives a null image when the path is empty, the time is not finite, the file can't be opened or
// no frame can be copied. Callers need only test isNull(). A negative time is read as the start:
// -2.5 becomes 0.
QImage grab(const MaskSubjectSource& source)
{
    if (source.filePath.isEmpty() || !std::isfinite(source.seconds))
        return {};
    auto generator = VideoFrameGenerator::open(source.filePath);
    if (!generator)
        return {};
    (*generator)->setMaximumSize(QSize(320, 180));
    (*generator)->setTolerance(MediaTime::fromSeconds(1.0, 600), MediaTime::fromSeconds(1.0, 600));
    auto image = (*generator)->copyImage(MediaTime::fromSeconds(std::max(0.0, source.seconds), 600));
    return image ? *image : QImage();
}

} // namespace

EffectMaskStore::EffectMaskStore(std::shared_ptr<const SubjectDetector> detector, QObject* parent)
    : QObject(parent)
    , m_detector(detector ? std::move(detector) : SubjectDetector::shared())
{
    // The frame is read: the detection itself is the rest.
    m_detection.setProgressHandler([this](float) {
        m_progress = 0.4;
        Q_EMIT changed();
    });
}

EffectMaskStore::~EffectMaskStore() = default;

const QStringList& EffectMaskStore::compositeModes()
{
    static const QStringList modes{QStringLiteral("Add"), QStringLiteral("Intersect"), QStringLiteral("Subtract"),
                                   QStringLiteral("Difference")};
    return modes;
}

// Returns a copy, so changes to it reach the list only through update(). An id that matches no
// mask gives none.
std::optional<MaskLayer> EffectMaskStore::selectedMask() const
{
    if (!m_selected)
        return std::nullopt;
    for (const MaskLayer& m : m_masks)
        if (m.id == *m_selected)
            return m;
    return std::nullopt;
}

void EffectMaskStore::addMask(MaskType type, const std::optional<MaskSubjectSource>& source)
{
    const MaskLayer mask = MaskLayer::make(type);
    m_masks.append(mask);
    m_selected = mask.id;
    Q_EMIT changed();
    if (type != MaskType::subject)
        return;
    // Counted before the source is looked at, because finishDetection() takes one off on both
    // paths, with or without a job.
    ++m_detecting;
    Q_EMIT changed();
    if (!source) {
        finishDetection(mask.id, {});
        return;
    }
    // The result handler holds the mask's id and not a reference to it: the list may grow, shrink
    // or reallocate while the job runs.
    m_detection.add(
        [from = *source, detector = m_detector](JobContext& context) {
            const QImage frame = grab(from);
            if (!frame.isNull())
                context.setProgress(0.4f);
            return frame.isNull() ? MaskSubjectResult() : detect(frame, *detector);
        },
        [this, id = mask.id](const MaskSubjectResult& result) { finishDetection(id, result); });
}

// Touches no member of the store, which is what lets the worker call it. People come first, and
// salient regions are searched only when no person is found. With neither, the result keeps its
// defaults, with confidence 0.
MaskSubjectResult EffectMaskStore::detect(const QImage& picture, const SubjectDetector& detector)
{
    MaskSubjectResult out;
    const SubjectDetection found = detector.detect(picture, SubjectDetector::people);
    if (!found.people.isEmpty()) {
        // The surest; among equals the first.
        const DetectedSubject* best = &found.people.front();
        for (const DetectedSubject& p : found.people)
            if (p.confidence > best->confidence)
                best = &p;
        out.label = QStringLiteral("Person");
        out.confidence = std::clamp(best->confidence, 0.0, 1.0);
        out.box = best->box;
        return out;
    }
    const QList<QRectF> regions = SalientRegions::find(picture);
    if (regions.isEmpty())
        return out;
    // Compared by area, not by one side: 0.5 × 0.4 (0.20) wins over 0.3 × 0.6 (0.18).
    const QRectF largest = *std::max_element(regions.begin(), regions.end(), [](const QRectF& a, const QRectF& b) {
        return a.width() * a.height() < b.width() * b.height();
    });
    out.label = QStringLiteral("Subject");
    out.confidence = kSalientConfidence;
    out.box = largest;
    return out;
}

// If the mask was removed meanwhile, the loop matches nothing, but the count still drops and
// changed() still goes out, so the panel stops showing a running detection.
void EffectMaskStore::finishDetection(const QString& maskID, const MaskSubjectResult& result)
{
    m_progress = 1.0;
    m_detecting = std::max(0, m_detecting - 1);
    for (MaskLayer& m : m_masks) {
        if (m.id != maskID)
            continue;
        m.subjectDetectionConfidence = result.confidence;
        m.subjectLabel = result.label;
        // At confidence 0 the box is only a placeholder, so the mask keeps the position and size
        // it has.
        if (result.confidence > 0) {
            m.centerX = result.box.center().x();
            m.centerY = result.box.center().y();
            m.width = result.box.width();
            m.height = result.box.height();
        }
        break;
    }
    Q_EMIT changed();
}

void EffectMaskStore::toggleEnabled(const QString& id)
{
    for (MaskLayer& m : m_masks)
        if (m.id == id) {
            m.isEnabled = !m.isEnabled;
            Q_EMIT changed();
            return;
        }
}

void EffectMaskStore::remove(const QString& id)
{
    if (m_masks.removeIf([&](const MaskLayer& m) { return m.id == id; }) > 0)
        Q_EMIT changed();
}

void EffectMaskStore::select(const std::optional<QString>& id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    Q_EMIT changed();
}

// One number that is not finite refuses the whole update, not just that field. An unknown id or an
// identical mask changes nothing and emits nothing.
void EffectMaskStore::update(const MaskLayer& mask)
{
    for (const double v : {mask.opacity, mask.feather, mask.width, mask.height, mask.centerX, mask.centerY})
        if (!std::isfinite(v))
            return;
    for (MaskLayer& m : m_masks)
        if (m.id == mask.id) {
            if (m == mask)
                return;
            m = mask;
            Q_EMIT changed();
            return;
        }
}

// Names are matched exactly against compositeModes(): "Add" is taken, "add" is ignored.
void EffectMaskStore::setCompositeMode(const QString& mode)
{
    if (mode == m_compositeMode || !compositeModes().contains(mode))
        return;
    m_compositeMode = mode;
    Q_EMIT changed();
}

QList<MaskLayer> EffectMaskStore::enabledMasks() const
{
    QList<MaskLayer> out;
    for (const MaskLayer& m : m_masks)
        if (m.isEnabled)
            out.append(m);
    return out;
}

} // namespace oryn
