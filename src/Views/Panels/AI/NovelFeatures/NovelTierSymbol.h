#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace oryn {

/// A feature's symbol on its rounded tile, filled with its tier's style: the AI
/// gradient for flagship features, one colour for the others.
class NovelTierSymbol : public QWidget {
    Q_OBJECT

public:
    NovelTierSymbol(const QString& symbol, double symbolSize, int tile, bool gradient, const QColor& color,
                    QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    bool isGradient() const { return m_gradient; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    double m_symbolSize;
    bool m_gradient;
    QColor m_color;
};

} // namespace oryn
