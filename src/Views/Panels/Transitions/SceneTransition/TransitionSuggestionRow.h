#pragma once

#include "Core/Models/Effects/TransitionSuggestion.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace oryn {

class SceneTransitionStore;
class SymbolView;

/// One suggestion of the scene transition list: the boundary's two names, the
/// reason and confidence, a type picker and a length stepper that edit the
/// suggestion in the store, and "Insert". Holds no state of its own.
class TransitionSuggestionRow : public QWidget {
    Q_OBJECT
public:
    TransitionSuggestionRow(SceneTransitionStore& store, const QString& suggestionID, std::function<void()> onInsert,
                            QWidget* parent = nullptr);

    const QString& suggestionID() const { return m_id; }
    /// Shows the suggestion as the store holds it now.
    void refresh(const TransitionSuggestion& suggestion);

    QComboBox* typePicker() const { return m_type; }
    QSpinBox* durationStepper() const { return m_duration; }
    QPushButton* insertButton() const { return m_insert; }
    QLabel* confidenceLabel() const { return m_confidence; }
    SymbolView* symbol() const { return m_symbol; }

    /// The colour of a confidence: green from 0.8, accent from 0.6, else secondary text.
    static QColor confidenceColor(double confidence);

private:
    SceneTransitionStore& m_store;
    QString m_id;
    SymbolView* m_symbol = nullptr;
    QLabel* m_from = nullptr;
    QLabel* m_to = nullptr;
    QLabel* m_reason = nullptr;
    QLabel* m_confidence = nullptr;
    QComboBox* m_type = nullptr;
    QSpinBox* m_duration = nullptr;
    QPushButton* m_insert = nullptr;
};

} // namespace oryn
