/*
 * Finds removable regions in one still frame of a clip, lets the user approve them and hands the
 * approved ones on. detect() copies what the worker needs into a job, which runs detectInFile()
 * and through it targetsInFrame(); the resulting list replaces the store's targets on the GUI
 * thread. The detection functions are static and touch no store state, so they can run on the
 * worker. removeObjects() does no image work itself: it passes the approved targets to its
 * callback.
 */
#include "Core/Store/AIVision/AIObjectRemoverStore.h"

#include "Core/Store/AIVision/ClipStillFrame.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Vision/VisionRequests.h"

#include <QImage>
#include <QPointer>
#include <QUuid>

#include <cmath>

namespace oryn {

namespace {

// These limits count observations looked at, not targets kept. With rectangle confidences 0.2,
// 0.9, 0.9, 0.9, 0.9 the first is rejected, the fifth is never reached, and three targets result.
constexpr int kRectanglesConsidered = 4;
constexpr int kTextConsidered = 6;
constexpr int kPeopleConsidered = 4;
// The comparisons are strict, so an observation exactly at its threshold is dropped.
constexpr double kRectangleThreshold = 0.25;
constexpr double kTextThreshold = 0.25;
constexpr double kPeopleThreshold = 0.35;
constexpr int kTextShown = 24;

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Only the aspect ratio range tells the types apart. Logo and object share the default range, so
// on the same frame they run the same search and differ just in the type and description of their
// targets.
RectangleSearch rectangleSearch(RemovalTargetType type)
{
    RectangleSearch search;
    search.minimumConfidence = kRectangleThreshold;
    search.maximumObservations = 8;
    switch (type) {
    case RemovalTargetType::microphone:
        search.minimumAspectRatio = 0.04;
        search.maximumAspectRatio = 0.25;
        break;
    case RemovalTargetType::powerline:
        search.minimumAspectRatio = 2.0;
        search.maximumAspectRatio = 20.0;
        break;
    default:
        search.minimumAspectRatio = 0.2;
        search.maximumAspectRatio = 5.0;
        break;
    }
    return search;
}

/// "x%x y%" of a box's centre, each cut toward zero.
QString position(const QRectF& box)
{
    // Box coordinates are treated as fractions of the frame: a centre of (0.257, 0.5) gives "25%x
    // 50%".
    const QPointF centre = box.center();
    return QString::number(qint64(std::trunc(centre.x() * 100))) + QStringLiteral("%x ")
        + QString::number(qint64(std::trunc(centre.y() * 100))) + QStringLiteral("%");
}

// The type is the one asked for, not something the detector decided. Each target gets a fresh id,
// so ids from an earlier detection do not match those of a new one.
RemovalTarget target(RemovalTargetType type, const VisionObservation& o, const QString& description)
{
    RemovalTarget t;
    t.id = newID();
    t.type = type;
    t.detectionConfidence = o.confidence;
    t.regionDescription = description;
    t.box = o.box;
    return t;
}

} // namespace

// The switch has no default, so compilers that warn about unhandled enumerators can point out a
// type added later; a value matching no case gives an empty string.
QString removalTargetIcon(RemovalTargetType type)
{
    switch (type) {
    case RemovalTargetType::microphone: return QStringLiteral("mic.slash.fill");
    case RemovalTargetType::logo: return QStringLiteral("shield.slash.fill");
    case RemovalTargetType::person: return QStringLiteral("person.fill.xmark");
    case RemovalTargetType::object: return QStringLiteral("rectangle.dashed");
    case RemovalTargetType::text: return QStringLiteral("textformat.slash");
    case RemovalTargetType::powerline: return QStringLiteral("cable.connector");
    case RemovalTargetType::timestamp: return QStringLiteral("clock.badge.xmark");
    }
    return {};
}

// Gives a colour name rather than a colour value, and an empty string for a value matching no
// case.
QString removalTargetColor(RemovalTargetType type)
{
    switch (type) {
    case RemovalTargetType::microphone: return QStringLiteral("orange");
    case RemovalTargetType::logo: return QStringLiteral("red");
    case RemovalTargetType::person: return QStringLiteral("purple");
    case RemovalTargetType::object: return QStringLiteral("accent");
    case RemovalTargetType::text: return QStringLiteral("blue");
    case RemovalTargetType::powerline: return QStringLiteral("gray");
    case RemovalTargetType::timestamp: return QStringLiteral("yellow");
    }
    return {};
}

AIObjectRemoverStore::AIObjectRemoverStore(JobRegistry* jobs, std::shared_ptr<const VisionRequests> requests,
                                           QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<QList<RemovalTarget>>>(jobs ? *jobs : JobRegistry::media()))
    , m_requests(requests ? std::move(requests) : VisionRequests::shared())
{
    m_slot->setProgressHandler([this](float fraction) {
        // Reports are ignored once detection has ended or been cancelled, so a late one cannot
        // move the bar. The float is widened before comparing: 0.3f becomes the same double that
        // was stored from it, whereas the literal 0.3 would differ.
        if (m_isDetecting && double(fraction) != m_detectionProgress) {
            m_detectionProgress = fraction;
            Q_EMIT changed();
        }
    });
}

AIObjectRemoverStore::~AIObjectRemoverStore() = default;

QList<RemovalTarget> AIObjectRemoverStore::targetsInFrame(RemovalTargetType type, const QImage& frame,
                                                          const VisionRequests& requests)
{
    QList<RemovalTarget> out;
    switch (type) {
    case RemovalTargetType::text:
    // Both types use the text detector; they differ only in the type put on the target.
    case RemovalTargetType::timestamp: {
        const QList<VisionObservation> found = requests.text(frame);
        for (qsizetype i = 0; i < found.size() && i < kTextConsidered; ++i) {
            const VisionObservation& o = found[i];
            // The negated comparison also skips a NaN confidence.
            if (!(o.confidence > kTextThreshold))
                continue;
            // Only the description is cut to 24 characters; the box still covers the whole
            // observation. One without a string is kept under a generic label.
            const QString text = o.text.isEmpty() ? QStringLiteral("Text") : o.text.left(kTextShown);
            out.append(target(type, o, QStringLiteral("Text: \"") + text + QStringLiteral("\"")));
        }
        break;
    }
    case RemovalTargetType::person: {
        const QList<VisionObservation> found = requests.people(frame);
        for (qsizetype i = 0; i < found.size() && i < kPeopleConsidered; ++i) {
            const VisionObservation& o = found[i];
            if (o.confidence > kPeopleThreshold)
                out.append(target(type, o, QStringLiteral("Person at ") + position(o.box)));
        }
        break;
    }
    default: {
        const QList<VisionObservation> found = requests.rectangles(frame, rectangleSearch(type));
        for (qsizetype i = 0; i < found.size() && i < kRectanglesConsidered; ++i) {
            const VisionObservation& o = found[i];
            if (o.confidence > kRectangleThreshold)
                out.append(target(type, o, rawValue(type) + QStringLiteral(" at ") + position(o.box)));
        }
        break;
    }
    }
    return out;
}

QList<RemovalTarget> AIObjectRemoverStore::detectInFile(RemovalTargetType type, const QString& path,
                                                        const VisionRequests& requests, JobContext* job)
{
    const std::optional<QImage> frame = ClipStillFrame::at(path, kFramePosition, kFrameSize);
    // Cancellation is checked once, between reading the frame and running the detector; a detector
    // that has started runs to its end.
    if (!frame || (job && job->isCancelled()))
        return {};
    // There is no job when the function is called directly rather than through the slot.
    if (job)
        job->setProgress(0.3f);
    QList<RemovalTarget> found = targetsInFrame(type, *frame, requests);
    if (job)
        job->setProgress(1.0f);
    return found;
}

bool AIObjectRemoverStore::hasApprovedTarget() const
{
    return std::any_of(m_targets.cbegin(), m_targets.cend(), [](const RemovalTarget& t) { return t.isApproved; });
}

void AIObjectRemoverStore::setSelectedTargetType(RemovalTargetType type)
{
    if (type == m_type)
        return;
    // Targets already listed stay, and a running detection keeps the type it started with; the new
    // type counts from the next detect().
    m_type = type;
    Q_EMIT changed();
}

void AIObjectRemoverStore::setInpaintMethod(InpaintingMethod method)
{
    if (method == m_method)
        return;
    m_method = method;
    Q_EMIT changed();
}

void AIObjectRemoverStore::setFeatherRadius(double radius)
{
    if (!std::isfinite(radius) || radius == m_feather)
        return;
    m_feather = radius;
    Q_EMIT changed();
}

void AIObjectRemoverStore::toggleApproval(const QString& id)
{
    for (RemovalTarget& t : m_targets) {
        if (t.id == id) {
            t.isApproved = !t.isApproved;
            Q_EMIT changed();
            return;
        }
    }
}

void AIObjectRemoverStore::setAllApproved(bool approved)
{
    bool any = false;
    for (RemovalTarget& t : m_targets) {
        // Notes whether anything differs before overwriting it. The signal waits until the loop is
        // done, so listeners never see a half-updated list, and it is left out when nothing
        // changed.
        any = any || t.isApproved != approved;
        t.isApproved = approved;
    }
    if (any)
        Q_EMIT changed();
}

void AIObjectRemoverStore::detect(const std::optional<MediaAsset>& asset)
{
    m_isDetecting = true;
    m_detectionProgress = 0;
    // Earlier approvals go with the old targets, even if this detection is cancelled later.
    m_targets.clear();
    Q_EMIT changed();
    const auto finish = [this](const QList<RemovalTarget>& found) {
        m_targets = found;
        // Set here as well as by the job, because a detection that gets no frame returns before
        // reporting any progress.
        m_detectionProgress = 1.0;
        m_isDetecting = false;
        Q_EMIT changed();
    };
    if (!asset) {
        // Stops an earlier job, whose targets would otherwise arrive after this empty result.
        m_slot->cancel();
        finish({});
        return;
    }
    // Everything is captured by value: the worker must not read members the GUI thread may change,
    // and the shared pointer keeps the detectors alive until the job is done.
    m_slot->start([type = m_type, path = asset->filePath,
                   requests = m_requests](JobContext& job) { return detectInFile(type, path, *requests, &job); },
                  finish);
}

void AIObjectRemoverStore::cancel()
{
    m_slot->cancel();
    if (m_isDetecting) {
        m_isDetecting = false;
        Q_EMIT changed();
    }
}

void AIObjectRemoverStore::removeObjects(const Complete& onComplete)
{
    // A separate copy, so the callback may toggle approvals, start a detection or destroy the
    // store without disturbing the list it was given.
    QList<RemovalTarget> approved;
    for (const RemovalTarget& t : m_targets) {
        if (t.isApproved)
            approved.append(t);
    }
    // The second test stops a nested call made from the signal or the callback below.
    if (approved.isEmpty() || m_isRemoving)
        return;
    m_isRemoving = true;
    m_removalProgress = 1.0;
    Q_EMIT changed();
    // Becomes null if the store is destroyed during the callback, which is how the code below
    // knows whether members may still be touched.
    const QPointer<AIObjectRemoverStore> self(this);
    if (onComplete)
        onComplete(approved);
    // The hand-over may close the panel, and the store with it.
    if (!self)
        return;
    m_isRemoving = false;
    Q_EMIT changed();
}

} // namespace oryn
