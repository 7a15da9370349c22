#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>

#include <array>
#include <memory>

class QPainter;
class QTextLayout;

namespace oryn {

/// A plain-text label that lays its text out once for a width and keeps that layout:
/// the height a width needs is read from it, and every paint draws its kept lines. A `QLabel` shapes its text again at
/// each paint and at each height-for-width question a layout pass asks, which in a sheet of wrapped paragraphs costs
/// milliseconds per pass. It draws exactly what a `QLabel` of the same text, font, alignment and palette draws;
/// anything outside plain, enabled, left-to-right text on one font (rich text, a frame, margins, a buddy, tabs or line
/// breaks, selectable text) is handed to `QLabel` as it is.
class KeptLayoutLabel : public QLabel {
    Q_OBJECT
public:
    explicit KeptLayoutLabel(const QString& text, QWidget* parent = nullptr);
    ~KeptLayoutLabel() override;

    int heightForWidth(int width) const override;
    /// Whether it draws from its kept layout now; otherwise it draws as a `QLabel`.
    bool keepsLayout() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// What the label's look depends on: a kept answer is kept only while it holds.
    struct Key {
        QString text;
        QFont font;
        int flags = 0;
        int textFormat = 0;
        int margin = 0;
        int indent = 0;
        int frameWidth = 0;
        QMargins contents;
        QSize minimumSize;
        int maximumWidth = 0;
        bool operator==(const Key& other) const = default;
    };
    Key currentKey() const;

    /// The text laid out in lines `lineWidth` wide, as `QPainter::drawText` lays it
    /// out, with the height and width of all its lines.
    struct Laid {
        qreal lineWidth = -1;
        std::unique_ptr<QTextLayout> layout;
        qreal height = 0;
        qreal width = 0;
    };
    const Laid& laidOut(qreal lineWidth) const;
    void paintKept(QPainter& painter) const;

    // The few widths a layout pass asks about, and the one the label is drawn at.
    mutable Key m_key;
    mutable std::array<Laid, 4> m_laid;
    mutable size_t m_nextLaid = 0;
};

} // namespace oryn
