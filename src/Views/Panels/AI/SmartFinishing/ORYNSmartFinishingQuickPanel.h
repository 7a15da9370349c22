#pragma once

#include "Core/Engine/Analysis/PacingAnalysis.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace oryn {

class EditorStore;

/// Smart finishing at a glance: a one-line pacing verdict of the current timeline
/// (read each time the panel is shown), a shortcut to tighten erratic pacing, the
/// first three finishing styles as chips and "Generate Rough-Cut Variants". Every
/// action is a command text for the editor's AI command handling; the panel itself
/// changes nothing. Without a command handler its controls are disabled.
class ORYNSmartFinishingQuickPanel : public QWidget {
    Q_OBJECT

public:
    using CommandSink = std::function<void(const QString& command)>;

    ORYNSmartFinishingQuickPanel(EditorStore& store, CommandSink onAICommand, QWidget* parent = nullptr);
    ~ORYNSmartFinishingQuickPanel() override;

    /// Whether a spread counts as erratic: deviation above 0.6 × the average.
    static bool isErratic(const PacingAnalysis& report);

    /// Reads the pacing of the current timeline again (what showing the panel does).
    void refreshReport();
    const std::optional<PacingAnalysis>& pacingReport() const { return m_report; }
    const std::optional<QString>& selectedStyleID() const { return m_selected; }

    QWidget* pacingRow() const { return m_pacingRow; }
    QLabel* pacingLabel() const { return m_pacingLabel; }
    QLabel* averageLabel() const { return m_average; }
    QPushButton* tightenButton() const { return m_tighten; }
    QList<QPushButton*> styleChips() const { return m_chips; }
    QPushButton* variantsButton() const { return m_variants; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void send(const QString& command);
    void sync();

    EditorStore& m_store;
    CommandSink m_onAICommand;
    std::optional<PacingAnalysis> m_report;
    std::optional<QString> m_selected;
    QWidget* m_pacingRow = nullptr;
    QLabel* m_pacingSymbol = nullptr;
    QLabel* m_pacingLabel = nullptr;
    QLabel* m_average = nullptr;
    QPushButton* m_tighten = nullptr;
    QList<QPushButton*> m_chips;
    QList<QLabel*> m_chipIcons;
    QPushButton* m_variants = nullptr;
};

} // namespace oryn
