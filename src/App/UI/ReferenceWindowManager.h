#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace oryn {
class EditorCommandCenter;
}

namespace oryn::app {

/// Opens free-standing windows that show a second editor for a project, each with a
/// command center of its own that no menu reaches, and keeps them until they close.
class ReferenceWindowManager : public QObject {
    Q_OBJECT
public:
    static ReferenceWindowManager& shared();

    /// Opens one window titled "<name> — Reference" (1440 × 900 where the screen allows, at least the main window's
    /// minimum).
    QWidget* openReferenceWindow(const QString& projectFilePath, const QString& projectName, const QStringList& tags);
    /// The open reference windows, oldest first.
    QList<QWidget*> referenceWindows() const;
    /// The command center of one reference window (owned by the window).
    static EditorCommandCenter* commandCenter(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_windows;
};

} // namespace oryn::app
