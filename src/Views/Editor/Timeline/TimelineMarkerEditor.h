#pragma once

#include <QFrame>
#include <QString>

#include <functional>

class QLineEdit;

namespace oryn {

/// The popover that edits one marker's name and colour. A swatch reports the
/// edit at once and stays open; Return or "Done" reports and closes; closing it
/// any other way reports nothing.
class TimelineMarkerEditor : public QFrame {
    Q_OBJECT

public:
    using Commit = std::function<void(const QString& name, const QString& colorName)>;

    TimelineMarkerEditor(const QString& name, const QString& colorName, Commit commit, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    const QString& colorName() const { return m_color; }
    /// Chooses a swatch as a click on it does.
    void chooseColor(const QString& colorName);
    void commit();

private:
    void updateSwatches();

    QLineEdit* m_name = nullptr;
    QString m_color;
    Commit m_commit;
    QList<QWidget*> m_swatches;
};

} // namespace oryn
