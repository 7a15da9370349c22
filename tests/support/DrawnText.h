#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QWidget>

namespace oryn::test {

/// A paint device that keeps every run of text painted on it, as QPainter hands
/// it to the engine (one run per line and script, before glyphs are chosen), and
/// draws nothing else. What a widget shows as text can be read back from it.
class DrawnText : public QPaintDevice {
public:
    explicit DrawnText(QSize size)
        : m_size(size)
    {
    }

    /// Every run painted so far, in painting order.
    const QStringList& runs() const { return m_engine.runs; }

    /// Renders `widget` and its children here and returns what they painted.
    static QStringList of(QWidget& widget)
    {
        DrawnText device(widget.size().expandedTo(QSize(1, 1)));
        widget.render(&device);
        return device.runs();
    }

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Paths are left to QPainter (it draws them as polygons), so text arrives here
        // as text.
        Engine()
            : QPaintEngine(PaintEngineFeatures(AllFeatures & ~PainterPaths))
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        void drawTextItem(const QPointF&, const QTextItem& item) override { runs.append(item.text()); }
        Type type() const override { return User; }

        QStringList runs;
    };

    QSize m_size;
    mutable Engine m_engine;
};

} // namespace oryn::test
