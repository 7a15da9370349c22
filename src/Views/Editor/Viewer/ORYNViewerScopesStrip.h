#pragma once

#include "Media/Viewer/ScopePixelData.h"
#include "Media/Viewer/ViewerOptions.h"

#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;
class QToolButton;

namespace oryn {

class ORYNVectorscopeView;
class ORYNRGBParadeView;

/// The scopes band under the viewer: a column of scope kinds and the selected
/// scope of the displayed frame, or a hint when there is no frame.
class ORYNViewerScopesStrip : public QWidget {
    Q_OBJECT
public:
    explicit ORYNViewerScopesStrip(QWidget* parent = nullptr);
    void setValues(std::optional<ScopePixelData> scopeData, ColorScopeType selected,
                   std::function<void(ColorScopeType)> onTypeChange);
    QToolButton* kindButton(ColorScopeType type) const;
    QSize sizeHint() const override { return {640, 90}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    class Canvas;
    std::optional<ScopePixelData> m_data;
    ColorScopeType m_selected = ColorScopeType::waveform;
    std::function<void(ColorScopeType)> m_onTypeChange;
    QList<QToolButton*> m_buttons;
    Canvas* m_canvas = nullptr;
    ORYNVectorscopeView* m_vectorscope = nullptr;
    ORYNRGBParadeView* m_parade = nullptr;
    QStackedLayout* m_stack = nullptr;
};

} // namespace oryn
