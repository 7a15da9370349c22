#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/VideoInspectorCallbacks.h"

#include <QObject>
#include <QSize>

#include <array>
#include <optional>

namespace oryn {

/// The video tab's geometry for one inspected clip: position, scale, rotation,
/// flips, crop and the corner pin, seeded once from the clip's transform.
///
/// Every change reaches the document at once through one of two commits: the
/// transform commit (position, scale, rotation, opacity, flips, crop) and the
/// corner-pin commit. A field's commit carries that field as its merge key, so the
/// store folds one drag or one key-repeat series into one undo step; switches and
/// resets carry none and are steps of their own. When the clip's transform changes
/// elsewhere (the viewer's handles, undo), the values are read again.
///
/// Main thread only.
class VideoTransformModel : public QObject {
    Q_OBJECT
public:
    enum class Field {
        posX,
        posY,
        scaleX,
        scaleY,
        rotation,
        opacity,
        cropLeft,
        cropRight,
        cropTop,
        cropBottom,
        cornerTLX,
        cornerTLY,
        cornerTRX,
        cornerTRY,
        cornerBLX,
        cornerBLY,
        cornerBRX,
        cornerBRY
    };

    VideoTransformModel(std::optional<Clip> clip, VideoInspectorCallbacks callbacks, QObject* parent = nullptr);

    double value(Field field) const { return m_values[static_cast<size_t>(field)]; }
    /// Not-finite values are ignored; a change is sent through the commit the field belongs to.
    /// Scale X and Scale Y are one uniform scale: setting either sets both. A crop outside
    /// 0 up to the project's width (left, right) or height (top, bottom) is refused.
    void setValue(Field field, double value);
    /// The project's frame size, in which the crop is shown and edited (1920 x 1080 until
    /// set). The document keeps the crop as fractions of the picture; a stored crop above 1
    /// is an older document's pixels, shown as they are and stored as a fraction on the
    /// next commit.
    void setProjectSize(QSize size);
    QSize projectSize() const { return m_projectSize; }
    bool flipH() const { return m_flipH; }
    bool flipV() const { return m_flipV; }
    void setFlipH(bool on);
    void setFlipV(bool on);
    /// "trim" or "crop"; shown only, never committed.
    const QString& cropType() const { return m_cropType; }
    void setCropType(const QString& type);
    bool cornerPinEnabled() const { return m_cornerPinEnabled; }
    void setCornerPinEnabled(bool on);
    /// The four crop values to 0, then the transform commit (even when all were 0).
    void resetCrop();
    /// The eight corner values to 0, then the corner-pin commit.
    void resetCorners();

    /// The transform the transform commit sends now: the clip's with the edited fields replaced.
    Transform transform() const;
    /// The inspected clip as the document holds it now.
    void clipChanged(const std::optional<Clip>& clip);

Q_SIGNALS:
    void changed();

private:
    enum class Commit { transform, cornerPin };
    void seed(const std::optional<Clip>& clip);
    void commit(Commit commit, const QString& mergeKey);
    /// The project pixels across which the crop field `field` is measured.
    double cropSpan(Field field) const;

    std::optional<Clip> m_clip;
    VideoInspectorCallbacks m_callbacks;
    std::array<double, 18> m_values{};
    bool m_flipH = false;
    bool m_flipV = false;
    QString m_cropType = QStringLiteral("trim");
    bool m_cornerPinEnabled = false;
    QSize m_projectSize{1920, 1080};
    /// The clip's transform as last seen or sent.
    Transform m_document;
};

} // namespace oryn
