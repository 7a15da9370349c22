#pragma once

#include "Creator/ShotBreakdownItem.h"

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class AIScriptBreakerStore;
class SyncCoalescer;

/// The floating "Script Breaker" panel: a pasted script becomes a shot list the
/// user reviews and retypes; the accept button hands the accepted shots to
/// `onAcceptShots` (the editor adds them as markers). Its store lives with it.
class ORYNAIScriptBreaker : public QWidget {
    Q_OBJECT
public:
    using AcceptHandler = std::function<void(const QList<ShotBreakdownItem>&)>;

    explicit ORYNAIScriptBreaker(AcceptHandler onAcceptShots, QWidget* parent = nullptr);
    ~ORYNAIScriptBreaker() override;

    AIScriptBreakerStore& scriptStore() { return *m_script; }
    void acceptShots();
    void syncNow();

private:
    void sync();
    QWidget* shotRow(const ShotBreakdownItem& shot, QWidget* parent);

    AIScriptBreakerStore* m_script;
    AcceptHandler m_onAccept;
    SyncCoalescer* m_sync;
    QPushButton* m_rebreak = nullptr;
    QCheckBox* m_onlyAccepted = nullptr;
    QStackedWidget* m_content = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_break = nullptr;
    QLabel* m_figures[3] = {nullptr, nullptr, nullptr};
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_accept = nullptr;
};

} // namespace oryn
