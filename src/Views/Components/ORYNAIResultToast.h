#pragma once

#include "Theme/ORYNViewExtensions.h"

#include <QAbstractButton>
#include <QString>

#include <functional>

class QLabel;

namespace oryn {

class SymbolView;

/// What the AI result card reads of an edit result.
struct AIResultToastInput {
    bool success = true;
    QString appliedCommandName;
    qsizetype affectedClipCount = 0;
    qsizetype skippedClipCount = 0;
    QString message;
};

/// A card reporting one AI edit's outcome, with a close button. Its caller decides how
/// long it stays.
class ORYNAIResultToast : public Surface {
    Q_OBJECT
public:
    ORYNAIResultToast(const AIResultToastInput& result, std::function<void()> onDismiss, QWidget* parent = nullptr);
    QString symbol() const;
    QAbstractButton* closeButton() const { return m_close; }
    QLabel* messageLabel() const { return m_message; }

private:
    SymbolView* m_symbol;
    QLabel* m_message;
    QAbstractButton* m_close;
};

} // namespace oryn
