#pragma once

#include "Media/Viewer/ScopePixelData.h"
#include "Media/Viewer/ViewerOptions.h"

#include <QWidget>

#include <optional>

namespace oryn {

/// One scope of a measured frame on black: the waveform (luma of each column,
/// bottom 0 %, top 100 %), the vectorscope (Cb/Cr with the colour targets), the
/// luma histogram, or the parade (red, green and blue levels side by side). The
/// gain brightens the traces; the overlay draws the IRE lines and the targets.
class VideoScopeCanvas : public QWidget {
    Q_OBJECT
public:
    explicit VideoScopeCanvas(QWidget* parent = nullptr);
    void setScope(const std::optional<ScopePixelData>& measured, ColorScopeType type, double gain, bool overlay);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ScopePixelData> m_data;
    ColorScopeType m_type = ColorScopeType::waveform;
    double m_gain = 1.0;
    bool m_overlay = true;
};

} // namespace oryn
