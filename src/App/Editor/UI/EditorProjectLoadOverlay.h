#pragma once

#include <QWidget>

class QLabel;

namespace oryn {

/// Covers the main content while a project loads: a near-opaque backdrop, a
/// spinner, "Loading project…" and, when known, the project's name. No controls.
class EditorProjectLoadOverlay : public QWidget {
    Q_OBJECT
public:
    explicit EditorProjectLoadOverlay(QWidget* parent = nullptr);
    /// An empty name hides the name line.
    void setProjectName(const QString& name);
    QLabel* nameLabel() const { return m_name; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* m_name = nullptr;
};

} // namespace oryn
