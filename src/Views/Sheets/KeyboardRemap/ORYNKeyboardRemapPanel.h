#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class KeyboardRemapModel;
class KeyRecorder;
class ShortcutBinder;
class ShortcutStore;
class SyncCoalescer;

/// The keyboard remap sheet (440 × 540): the command table by group, or the rows that
/// match the search; each row's key, which a press of its key button records anew
/// (KeyRecorder); a banner when the key was taken; resets of one key or all of them
/// (after a confirmation). The keys are live: a recorded key runs its command at
/// once (through `binder`, which also tells which rows can take a key).
class ORYNKeyboardRemapPanel : public QWidget {
    Q_OBJECT
public:
    ORYNKeyboardRemapPanel(ShortcutStore& store, ShortcutBinder* binder, std::function<void()> dismiss,
                           QWidget* parent = nullptr);
    ~ORYNKeyboardRemapPanel() override;

    KeyboardRemapModel& model() const { return *m_model; }
    QLineEdit* searchField() const { return m_search; }
    /// The key button of the first row of a command, or null (recording, or not shown).
    QPushButton* keyButton(const QString& id) const { return m_keyButtons.value(id); }
    QPushButton* resetButton(const QString& id) const { return m_resetButtons.value(id); }
    KeyRecorder* recorder() const;
    QLabel* countLabel() const { return m_count; }
    QWidget* banner() const { return m_banner; }
    QLabel* bannerText() const { return m_bannerText; }
    QPushButton* resetAllButton() const { return m_resetAll; }
    /// The confirmation's "Reset All", shown after the header's "Reset All".
    QPushButton* confirmResetButton() const { return m_confirmReset; }
    QWidget* confirmation() const { return m_confirm; }
    void syncNow();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();
    void rebuildRows();
    QWidget* makeRow(const struct ShortcutEntry& entry, QWidget* parent);

    KeyboardRemapModel* m_model = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_clearSearch = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_resetAll = nullptr;
    QWidget* m_confirm = nullptr;
    QPushButton* m_confirmReset = nullptr;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerText = nullptr;
    QVBoxLayout* m_list = nullptr;
    QHash<QString, QPushButton*> m_keyButtons;
    QHash<QString, QPushButton*> m_resetButtons;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
