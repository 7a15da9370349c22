#pragma once

#include "Core/Models/Color/ColorWheelRegion.h"
#include "Platform/Foundation/Json.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <optional>

namespace oryn {

struct Clip;

/// The colour wheel panel's state: the shadows, midtones and highlights wheels
/// and the wheel last activated. It starts from the clip's stored "color_wheels"
/// effect, so the panel opens where the wheels were left. Main thread only;
/// every change emits `changed`, and nothing when nothing changed.
class ColorWheelStore : public QObject {
    Q_OBJECT
public:
    explicit ColorWheelStore(QObject* parent = nullptr);

    /// The three neutral wheels.
    static std::array<ColorWheelRegion, 3> neutralRegions();
    /// The wheels the clip's first "color_wheels" effect stores (neutral without
    /// one); values are kept in range (hue around the circle, saturation 0…1,
    /// brightness −1…1; not a number is 0).
    static std::array<ColorWheelRegion, 3> storedRegions(const Clip& clip);

    const std::array<ColorWheelRegion, 3>& regions() const { return m_regions; }
    const ColorWheelRegion& region(int index) const { return m_regions[size_t(index)]; }
    void setRegions(const std::array<ColorWheelRegion, 3>& regions);
    std::optional<int> activeRegion() const { return m_active; }
    void setActiveRegion(std::optional<int> index);

    /// A location on a wheel canvas of `canvas` size to that wheel's saturation
    /// (distance / radius, at most 1) and hue (degrees clockwise from the right).
    void updateFromPoint(int index, QPointF location, QSizeF canvas);
    /// Where the handle of wheel `index` is drawn on a canvas of `canvas` size.
    QPointF handlePosition(int index, QSizeF canvas) const;
    void setBrightness(int index, double value);
    /// Every hue, saturation and brightness back to 0.
    void resetAll();

    /// The writer's argument: {"shadows": {...}, "midtones": {...}, "highlights": {...}}.
    Json argument() const;

Q_SIGNALS:
    void changed();

private:
    std::array<ColorWheelRegion, 3> m_regions;
    std::optional<int> m_active;
};

} // namespace oryn
