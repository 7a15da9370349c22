#pragma once

#include <QWidget>

#include <expected>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class MacroRecorderStore;
struct MacroStep;

/// The floating "Macros" panel: the macros with a search, "● Record New Macro"
/// (then the step count, the name, "Save" and "Discard"), and on each row play
/// (Stop while it plays, with its progress) and delete. Steps run through
/// `runStep`. A thin view over MacroRecorderStore.
class ORYNMacroRecorder : public QWidget {
    Q_OBJECT
public:
    using StepRunner = std::function<std::expected<void, QString>(const MacroStep& step)>;

    ORYNMacroRecorder(std::unique_ptr<MacroRecorderStore> store, StepRunner runStep, QWidget* parent = nullptr);
    ~ORYNMacroRecorder() override;

    MacroRecorderStore& macros() { return *m_store; }
    void sync();

private:
    QWidget* makeRow(int index);

    std::unique_ptr<MacroRecorderStore> m_store;
    StepRunner m_runStep;
    QLabel* m_headerIcon = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_recordBar = nullptr;
    QStackedWidget* m_recordState = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_recordingText = nullptr;
    QLineEdit* m_name = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
