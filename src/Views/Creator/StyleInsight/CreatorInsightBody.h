#pragma once

#include <QWidget>

class QPushButton;

namespace oryn {

class CreatorInsightModel;

/// The scrolling body of the creator insight card, painted from its model.
class CreatorInsightBody : public QWidget {
    Q_OBJECT

public:
    explicit CreatorInsightBody(CreatorInsightModel& model, QWidget* parent = nullptr);

    QPushButton* applyButton() const { return m_apply; }
    /// The body's height at `width`.
    int heightAt(int width) const { return layoutBody(nullptr, width); }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightAt(width); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int layoutBody(QPainter* painter, int width) const;
    void sync();

    CreatorInsightModel& m_model;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
