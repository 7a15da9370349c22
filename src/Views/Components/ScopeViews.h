#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>

#include <optional>

namespace oryn {

/// What the two scope views read of one analysed frame.
struct ScopeViewData {
    QList<QPointF> vectorscopePoints; ///< x right, y up; ±0.5 reaches the edge
    QList<double> paradeR;
    QList<double> paradeG;
    QList<double> paradeB;
};

/// A small read-only vectorscope (88 × 88) with its six colour targets.
class ORYNVectorscopeView : public QWidget {
    Q_OBJECT
public:
    explicit ORYNVectorscopeView(std::optional<ScopeViewData> scopeData = std::nullopt, QWidget* parent = nullptr);
    void setData(std::optional<ScopeViewData> scopeData);
    QSize sizeHint() const override { return {88, 88}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<ScopeViewData> m_data;
};

/// Twenty groups of red, green and blue level bars (64 tall, as wide as offered).
class ORYNRGBParadeView : public QWidget {
    Q_OBJECT
public:
    explicit ORYNRGBParadeView(std::optional<ScopeViewData> scopeData = std::nullopt, QWidget* parent = nullptr);
    void setData(std::optional<ScopeViewData> scopeData);
    QSize sizeHint() const override { return {96, 64}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<ScopeViewData> m_data;
};

} // namespace oryn
