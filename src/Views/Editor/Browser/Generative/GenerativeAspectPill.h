#pragma once

#include "Core/Models/Generative/GenerativeBRollRequest.h"

#include <QAbstractButton>

namespace oryn {

/// One aspect ratio of the B-roll form: a rounded glyph of the ratio's shape over
/// its raw value; selected, the glyph is filled with the studio purple and has no
/// border.
class GenerativeAspectPill : public QAbstractButton {
    Q_OBJECT
public:
    using Ratio = GenerativeBRollRequest::GenerativeAspectRatio;
    GenerativeAspectPill(Ratio ratio, QWidget* parent = nullptr);

    Ratio ratio() const { return m_ratio; }
    void setSelectedRatio(bool selected);
    bool isSelectedRatio() const { return m_selected; }
    /// The glyph's width and height in points.
    static QSize glyphSize(Ratio ratio);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Ratio m_ratio;
    bool m_selected = false;
};

} // namespace oryn
