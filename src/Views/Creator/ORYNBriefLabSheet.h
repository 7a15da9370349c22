#pragma once

#include "Creator/BriefLabState.h"

#include <QFrame>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class CreatorBriefStore;
class BriefLabCapsules;

/// The Brief Lab: a 620 × 540 sheet in which a creator writes a brief in three
/// steps (idea, details, preview) and saves it under the caller's project key.
/// Save Brief stores the brief, tells `onSaved` and closes through `dismiss`; when
/// the brief cannot be written the sheet stays open and says why. The close
/// button closes without saving. A thin view over BriefLabState.
class ORYNBriefLabSheet : public QFrame {
    Q_OBJECT
public:
    ORYNBriefLabSheet(QString projectID, std::optional<CreatorBrief> initial, CreatorBriefStore& store,
                      std::function<void(const CreatorBrief&)> onSaved, std::function<void()> dismiss,
                      QWidget* parent = nullptr);
    ~ORYNBriefLabSheet() override;

    const BriefLabState& state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeIdeaStep();
    QWidget* makeDetailsStep();
    QWidget* makePreviewStep();
    QWidget* makeFooter();
    QComboBox* addPicker(QVBoxLayout* form, const QString& caption, const QString& name, const QStringList& options,
                         int current, std::function<void(int)> apply);
    QLineEdit* addField(QVBoxLayout* form, const QString& caption, const QString& name, const QString& placeholder,
                        const QString& text, std::function<void(const QString&)> apply);
    void syncStep();
    void syncDuration();
    void fillPreview();
    void save();

    QString m_projectID;
    CreatorBriefStore& m_store;
    std::function<void(const CreatorBrief&)> m_onSaved;
    std::function<void()> m_dismiss;
    BriefLabState m_state;

    BriefLabCapsules* m_capsules = nullptr;
    QLabel* m_caption = nullptr;
    QStackedWidget* m_steps = nullptr;
    QPlainTextEdit* m_idea = nullptr;
    QLabel* m_durationValue = nullptr;
    QSlider* m_duration = nullptr;
    QLabel* m_summary = nullptr;
    QVBoxLayout* m_previewRows = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_saveButton = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace oryn
