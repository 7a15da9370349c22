#pragma once

#include "Views/Components/ScopeViews.h"
#include "Views/Components/SyncCoalescer.h"

#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace oryn {

class BoundSlider;

/// One colour wheel: a hue disc with a draggable indicator, a caption and a "Sat" slider.
/// A drag sets the offset to the pointer's displacement since the press (so a press alone
/// resets it to zero); only the drawing clamps it to the disc.
class ORYNColorWheel : public QWidget {
    Q_OBJECT
public:
    ORYNColorWheel(const QString& label, Binding<QSizeF> offset, Binding<double> saturation, double radius,
                   QWidget* parent = nullptr);
    void sync();
    QWidget* disc() const { return m_disc; }
    BoundSlider* saturationSlider() const { return m_sat; }

private:
    Binding<QSizeF> m_offset;
    Binding<double> m_saturation;
    double m_radius;
    QWidget* m_disc;
    BoundSlider* m_sat;
    QLabel* m_satValue;
};

/// Three wheels (Shadows, Midtones, Highlights) and a collapsible row of scopes. Reports
/// the three offsets together after every change of one of them.
class ORYNColorWheelsSection : public QWidget {
    Q_OBJECT
public:
    using WheelChange = std::function<void(QSizeF shadows, QSizeF midtones, QSizeF highlights)>;
    /// `wheelRadius` in points; a narrow column passes a smaller one so all three fit.
    ORYNColorWheelsSection(WheelChange onWheelChange, std::optional<ScopeViewData> scopeData, QWidget* parent = nullptr,
                           double wheelRadius = 44);
    ORYNColorWheel* wheel(int index) const { return m_wheels[index]; }
    bool scopesShown() const { return m_showScopes; }
    void toggleScopes();
    /// What the scopes under the wheels show (nothing: empty scopes).
    void setScopeData(const std::optional<ScopeViewData>& scopeData);
    double saturation(int index) const { return m_sat[index]; }
    /// Why the three "Sat" sliders take no input, shown on each.
    static inline const QString kSaturationUnavailable =
        QStringLiteral("Saturation by tonal range is unavailable: the wheels change hue and brightness only. "
                       "Use the Saturation slider under Light.");

private:
    WheelChange m_onWheelChange;
    QSizeF m_offsets[3] = {QSizeF(0, 0), QSizeF(0, 0), QSizeF(0, 0)};
    double m_sat[3] = {0, 0, 0};
    ORYNColorWheel* m_wheels[3];
    bool m_showScopes = false;
    QWidget* m_scopes;
    class ORYNVectorscopeView* m_vectorscope;
    class ORYNRGBParadeView* m_parade;
    class SymbolView* m_chevron;
};

} // namespace oryn
