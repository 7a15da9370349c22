#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class LogProfileModel;
class SyncCoalescer;

/// The floating "Log Profile Converter" panel over the process-wide log profile
/// settings: source profile (with its gamut), output colour space, four
/// adjustments, two options and an optional custom LUT, picked with "Browse" from
/// the LUT library. No conversion runs from them: Convert says so in the footer.
class ORYNLogProfilePanel : public QWidget {
    Q_OBJECT
public:
    /// `chooseLUT` returns the LUT file the user picked (empty when cancelled).
    /// `whyKept` says, when Convert is pressed, why no clip changed (none: just that it did not).
    ORYNLogProfilePanel(LogProfileModel& model, std::function<QString()> chooseLUT,
                        std::function<QString()> whyKept = {}, QWidget* parent = nullptr);
    ~ORYNLogProfilePanel() override;

    void syncNow();
    QLabel* statusLabel() const { return m_status; }
    QLabel* gamutLabel() const { return m_gamut; }
    QWidget* lutRow() const { return m_lutRow; }
    QLineEdit* lutField() const { return m_lutName; }
    QPushButton* browseButton() const { return m_browse; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* convertButton() const { return m_convert; }

private:
    void buildSourceSection(QWidget* body, QVBoxLayout* b);
    void buildOutputSection(QWidget* body, QVBoxLayout* b);
    void buildAdjustmentsSection(QWidget* body, QVBoxLayout* b);
    void buildOptionsSection(QWidget* body, QVBoxLayout* b);
    void connectLUTRow();
    void buildFooter(QVBoxLayout* column);
    void sync();

    LogProfileModel& m_model;
    std::function<QString()> m_chooseLUT;
    std::function<QString()> m_whyKept;
    SyncCoalescer* m_sync;
    std::vector<std::function<void()>> m_refresh;
    QLabel* m_status = nullptr;
    QLabel* m_gamut = nullptr;
    QWidget* m_lutRow = nullptr;
    QLineEdit* m_lutName = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_convert = nullptr;
};

} // namespace oryn
