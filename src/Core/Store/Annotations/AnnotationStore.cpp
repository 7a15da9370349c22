#include "Core/Store/Annotations/AnnotationStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Timecode.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/OversizedStoredValue.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcAnnotations, "oryn.annotations")

} // namespace

const QString& AnnotationStore::storageKey()
{
    return PersistedKeys::annotations().name;
}

AnnotationStore::AnnotationStore(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
{
    UserDefaults& store = defaults ? *defaults : UserDefaults::shared();
    OversizedStoredValue::keepAside(store, storageKey(), kStoredSizeCap, lcAnnotations());
    m_list = std::make_unique<PersistedList<FrameAnnotation>>(store, PersistedKeys::annotations(), lcAnnotations());
    connect(m_list.get(), &PersistedStore::changed, this, &AnnotationStore::changed);
}

AnnotationStore::~AnnotationStore() = default;

const QList<FrameAnnotation>& AnnotationStore::annotations() const
{
    return m_list->items();
}

qsizetype AnnotationStore::unreadableCount() const
{
    return m_list->unreadableCount();
}

bool AnnotationStore::belongsHere(const FrameAnnotation& annotation) const
{
    return !annotation.projectID || annotation.projectID == m_projectID;
}

QList<FrameAnnotation> AnnotationStore::visibleAnnotations() const
{
    QList<FrameAnnotation> out;
    for (const FrameAnnotation& a : annotations())
        if (belongsHere(a) && (!m_showOnlyCurrentFrame || a.frameNumber == m_currentFrameNumber))
            out.append(a);
    return out;
}

QList<FrameAnnotation> AnnotationStore::annotationsAt(qint64 frame) const
{
    QList<FrameAnnotation> out;
    for (const FrameAnnotation& a : annotations())
        if (belongsHere(a) && a.frameNumber == frame)
            out.append(a);
    return out;
}

qsizetype AnnotationStore::unresolvedCount() const
{
    return std::ranges::count_if(annotations(),
                                 [this](const FrameAnnotation& a) { return belongsHere(a) && !a.resolved; });
}

QString AnnotationStore::frameTimecode(qint64 frame, double frameRate)
{
    return Timecode::readout(frame, std::isfinite(frameRate) ? frameRate : 30.0, u"m:ss:ff");
}

void AnnotationStore::setSelectedTool(AnnotationElementType tool)
{
    if (tool == m_selectedTool)
        return;
    m_selectedTool = tool;
    Q_EMIT changed();
}

void AnnotationStore::setSelectedColor(const CodableColor& color)
{
    if (color == m_selectedColor)
        return;
    m_selectedColor = color;
    Q_EMIT changed();
}

void AnnotationStore::setLineWidth(double width)
{
    const double limited = std::isfinite(width) ? std::clamp(width, 1.0, 8.0) : m_lineWidth;
    if (limited == m_lineWidth)
        return;
    m_lineWidth = limited;
    Q_EMIT changed();
}

void AnnotationStore::setCurrentFrameNumber(qint64 frame)
{
    if (frame == m_currentFrameNumber)
        return;
    m_currentFrameNumber = frame;
    Q_EMIT changed();
}

void AnnotationStore::setShowOnlyCurrentFrame(bool on)
{
    if (on == m_showOnlyCurrentFrame)
        return;
    m_showOnlyCurrentFrame = on;
    Q_EMIT changed();
}

void AnnotationStore::setProjectID(std::optional<QString> projectID)
{
    if (projectID == m_projectID)
        return;
    m_projectID = std::move(projectID);
    Q_EMIT changed();
}

void AnnotationStore::addAnnotation(FrameAnnotation annotation)
{
    annotation.projectID = m_projectID;
    m_list->append(std::move(annotation));
}

void AnnotationStore::resolveAnnotation(const QString& id)
{
    QList<FrameAnnotation> items = annotations();
    const auto found = std::ranges::find(items, id, &FrameAnnotation::id);
    if (found == items.end())
        return;
    found->resolved = !found->resolved;
    m_list->set(std::move(items));
}

void AnnotationStore::deleteAnnotation(const QString& id)
{
    m_list->removeIf([&](const FrameAnnotation& a) { return a.id == id; });
}

} // namespace oryn
