#pragma once

#include "Core/Models/Workspace/RoadmapFeatureKey.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace oryn {

/// The milestone sheet: one feature's name, month, description, three points and
/// availability, all from the milestone catalogue. It runs nothing and stores
/// nothing; both close controls call `dismiss`.
class ORYNRoadmapFeatureSheet : public QWidget {
    Q_OBJECT
public:
    ORYNRoadmapFeatureSheet(RoadmapFeatureKey feature, std::function<void()> dismiss, QWidget* parent = nullptr);

    RoadmapFeatureKey feature() const { return m_feature; }
    QAbstractButton* closeButton() const { return m_close; }
    QAbstractButton* headerCloseButton() const { return m_headerClose; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    RoadmapFeatureKey m_feature;
    QAbstractButton* m_close = nullptr;
    QAbstractButton* m_headerClose = nullptr;
};

} // namespace oryn
