#include "Core/Store/Inspector/VideoTransformModel.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

using Field = VideoTransformModel::Field;

bool isCorner(Field f)
{
    return static_cast<int>(f) >= static_cast<int>(Field::cornerTLX);
}

bool isCrop(Field f)
{
    return f == Field::cropLeft || f == Field::cropRight || f == Field::cropTop || f == Field::cropBottom;
}

Q_LOGGING_CATEGORY(lcVideoTransform, "oryn.inspector.transform")

} // namespace

VideoTransformModel::VideoTransformModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks, QObject* parent)
    : QObject(parent)
    , m_clip(std::move(clip))
    , m_callbacks(std::move(callbacks))
{
    seed(m_clip);
}

void VideoTransformModel::seed(const std::optional<Clip>& clip)
{
    const Transform t = clip ? clip->details().transform : Transform();
    m_document = t;
    m_values = {t.positionX, t.positionY, t.scale * 100, t.scale * 100, t.rotation,  t.opacity * 100,
                t.cropLeft,  t.cropRight, t.cropTop,     t.cropBottom,  t.cornerTLX, t.cornerTLY,
                t.cornerTRX, t.cornerTRY, t.cornerBLX,   t.cornerBLY,   t.cornerBRX, t.cornerBRY};
    for (Field f : {Field::cropLeft, Field::cropRight, Field::cropTop, Field::cropBottom}) {
        double& slot = m_values[static_cast<size_t>(f)];
        // Fractions of the picture; above 1 an older document's pixels, shown as they are.
        if (!std::isfinite(slot) || slot < 0)
            slot = 0;
        else if (slot <= 1)
            slot *= cropSpan(f);
        else
            slot = std::min(slot, cropSpan(f) - 1);
    }
    m_flipH = t.flipHorizontal;
    m_flipV = t.flipVertical;
    m_cornerPinEnabled = t.cornerPinEnabled;
}

void VideoTransformModel::setValue(Field field, double value)
{
    double& slot = m_values[static_cast<size_t>(field)];
    if (!std::isfinite(value) || slot == value)
        return;
    if (isCrop(field) && (value < 0 || value >= cropSpan(field))) {
        qCWarning(lcVideoTransform) << "crop refused:" << value << "px outside the" << cropSpan(field) << "px frame";
        return;
    }
    slot = value;
    if (field == Field::scaleX || field == Field::scaleY)
        m_values[static_cast<size_t>(field == Field::scaleX ? Field::scaleY : Field::scaleX)] = value;
    Q_EMIT changed();
    commit(isCorner(field) ? Commit::cornerPin : Commit::transform,
           QStringLiteral("transform.") + QString::number(static_cast<int>(field)));
}

void VideoTransformModel::setProjectSize(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0 || size == m_projectSize)
        return;
    m_projectSize = size;
    seed(m_clip);
    Q_EMIT changed();
}

double VideoTransformModel::cropSpan(Field field) const
{
    return field == Field::cropLeft || field == Field::cropRight ? m_projectSize.width() : m_projectSize.height();
}

void VideoTransformModel::setFlipH(bool on)
{
    if (on == m_flipH)
        return;
    m_flipH = on;
    Q_EMIT changed();
    commit(Commit::transform, {});
}

void VideoTransformModel::setFlipV(bool on)
{
    if (on == m_flipV)
        return;
    m_flipV = on;
    Q_EMIT changed();
    commit(Commit::transform, {});
}

void VideoTransformModel::setCropType(const QString& type)
{
    if (type == m_cropType)
        return;
    m_cropType = type;
    Q_EMIT changed();
}

void VideoTransformModel::setCornerPinEnabled(bool on)
{
    if (on == m_cornerPinEnabled)
        return;
    m_cornerPinEnabled = on;
    Q_EMIT changed();
    commit(Commit::cornerPin, {});
}

void VideoTransformModel::resetCrop()
{
    for (Field f : {Field::cropLeft, Field::cropRight, Field::cropTop, Field::cropBottom})
        m_values[static_cast<size_t>(f)] = 0;
    Q_EMIT changed();
    commit(Commit::transform, {});
}

void VideoTransformModel::resetCorners()
{
    for (int i = static_cast<int>(Field::cornerTLX); i <= static_cast<int>(Field::cornerBRY); ++i)
        m_values[static_cast<size_t>(i)] = 0;
    Q_EMIT changed();
    commit(Commit::cornerPin, {});
}

Transform VideoTransformModel::transform() const
{
    Transform t = m_document;
    t.opacity = value(Field::opacity) / 100;
    t.positionX = value(Field::posX);
    t.positionY = value(Field::posY);
    // One scale in the document: the X value.
    t.scale = value(Field::scaleX) / 100;
    t.rotation = value(Field::rotation);
    t.flipHorizontal = m_flipH;
    t.flipVertical = m_flipV;
    t.cropLeft = value(Field::cropLeft) / cropSpan(Field::cropLeft);
    t.cropRight = value(Field::cropRight) / cropSpan(Field::cropRight);
    t.cropTop = value(Field::cropTop) / cropSpan(Field::cropTop);
    t.cropBottom = value(Field::cropBottom) / cropSpan(Field::cropBottom);
    return t;
}

void VideoTransformModel::commit(Commit kind, const QString& mergeKey)
{
    if (kind == Commit::transform) {
        // Nothing to start from without a clip.
        if (!m_clip || !m_callbacks.onTransformChange)
            return;
        const Transform t = transform();
        m_document = t;
        m_callbacks.onTransformChange(t, mergeKey);
        return;
    }
    if (!m_callbacks.onCornerPinChange)
        return;
    std::array<double, 8> corners{};
    for (size_t i = 0; i < corners.size(); ++i)
        corners[i] = m_values[static_cast<size_t>(Field::cornerTLX) + i];
    m_document.setCornerPin(m_cornerPinEnabled, corners);
    m_callbacks.onCornerPinChange(m_cornerPinEnabled, corners, mergeKey);
}

void VideoTransformModel::clipChanged(const std::optional<Clip>& clip)
{
    if (!clip || !m_clip || clip->id != m_clip->id)
        return;
    m_clip = clip;
    if (clip->details().transform == m_document)
        return;
    // Moved elsewhere (the viewer's handles, undo): show where the clip is now.
    seed(clip);
    Q_EMIT changed();
}

} // namespace oryn
