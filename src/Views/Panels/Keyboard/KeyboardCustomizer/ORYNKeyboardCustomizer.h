#pragma once

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class KeyboardCustomizerStore;
class SyncCoalescer;

/// The floating keyboard customizer (540 × 600) over its own store: the 34 bindings
/// with search and group filter, conflict marks, a key cap that records a new
/// binding when pressed (KeyRecorder), ↺ to reset one, "Reset All to Defaults", and
/// "Export JSON" into a file the user picks (`chooseExportPath`; an empty path
/// cancels). Rows whose action is also an editor command are live; the others are
/// marked as a reference.
class ORYNKeyboardCustomizer : public QWidget {
    Q_OBJECT
public:
    ORYNKeyboardCustomizer(std::unique_ptr<KeyboardCustomizerStore> store,
                           std::function<QString(QWidget* dialogParent)> chooseExportPath, QWidget* parent = nullptr);
    ~ORYNKeyboardCustomizer() override;

    KeyboardCustomizerStore& store() const { return *m_store; }
    QLineEdit* searchField() const { return m_search; }
    QComboBox* categoryPicker() const { return m_picker; }
    QLabel* conflictLabel() const { return m_conflicts; }
    QLabel* customisedLabel() const { return m_customised; }
    QLabel* exportStatus() const { return m_exportStatus; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* resetAllButton() const { return m_resetAll; }
    /// The key cap of the row with entry id `id`, or null while it records.
    QPushButton* keyCap(const QString& id) const { return m_caps.value(id); }
    QPushButton* resetButton(const QString& id) const { return m_resets.value(id); }
    /// The shown rows' entry ids, in order.
    QStringList shownIDs() const { return m_shown; }
    const std::optional<QString>& recordingID() const { return m_recording; }
    void syncNow();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();
    void rebuildRows();
    void exportJSON();

    std::unique_ptr<KeyboardCustomizerStore> m_store;
    std::function<QString(QWidget*)> m_chooseExportPath;
    QLineEdit* m_search = nullptr;
    QComboBox* m_picker = nullptr;
    QLabel* m_conflicts = nullptr;
    QLabel* m_customised = nullptr;
    QLabel* m_exportStatus = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_resetAll = nullptr;
    QVBoxLayout* m_list = nullptr;
    QHash<QString, QPushButton*> m_caps;
    QHash<QString, QPushButton*> m_resets;
    QStringList m_shown;
    std::optional<QString> m_recording;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
