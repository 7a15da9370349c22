#pragma once

#include "Media/Viewer/ViewerOptions.h"

#include <QWidget>

class QToolButton;

namespace oryn {

class UserDefaults;

/// The strip along the top of the viewer: mode icon, title, the playback-quality
/// picker (kept in the user defaults) and the FOCUS or resolution badge.
class ORYNViewerHeader : public QWidget {
    Q_OBJECT
public:
    explicit ORYNViewerHeader(UserDefaults& defaults, QWidget* parent = nullptr);
    void setValues(const QString& projectName, ORYNViewerMode mode, bool isFocused, const QString& resolutionBadge);
    QString title() const;
    QToolButton* qualityButton() const { return m_quality; }
    QSize sizeHint() const override { return {480, 26}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void syncQuality();

    UserDefaults& m_defaults;
    QString m_projectName;
    ORYNViewerMode m_mode = ORYNViewerMode::program;
    bool m_focused = false;
    QString m_badge;
    QToolButton* m_quality = nullptr;
};

} // namespace oryn
