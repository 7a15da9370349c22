#pragma once

#include "Core/Models/PersistedKeys.h"
#include "Export/ExportDestination.h"
#include "Views/Components/SyncCoalescer.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class ORYNExportDestinationPicker;
class SheetHost;
class UserDefaults;
class UserExportPresetStore;

/// The export's destination step: a header ("Export", the project name, the
/// Configure / Save / Render steps and a close button), the destination picker,
/// the output-name template with a preview of the resulting file name, and
/// "Cancel" / "Next". "Next" (only with a selection) hands the destination and
/// the resolved base name (without extension) to `onConfirm`. The template is
/// kept in the defaults under "oryn.export.filenameTemplate" as it is typed; the
/// user's presets in the same defaults.
class ORYNExportDestinationSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTemplateKey = PersistedKeys::kExportFilenameTemplate;

    ORYNExportDestinationSheet(Binding<std::optional<ExportDestination>> selected, QString projectName,
                               UserDefaults& defaults,
                               std::function<void(const ExportDestination&, const QString&)> onConfirm,
                               std::function<void()> onCancel, QWidget* parent = nullptr);
    ~ORYNExportDestinationSheet() override;

    /// Re-reads the selection (the presenter's) and updates preview and buttons.
    void refresh();
    /// The preview: resolved name, "." and extension; empty without a selection.
    QString resolvedFilename() const;

    ORYNExportDestinationPicker* picker() const { return m_picker; }
    QLineEdit* templateField() const { return m_template; }
    QAbstractButton* nextButton() const { return m_next; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    /// The preset naming sheet while it is open, else null.
    QWidget* presetNamingSheet() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The sheet's parts, top to bottom, made once by the constructor.
    QHBoxLayout* makeHeader(const std::function<void()>& onCancel);
    QScrollArea* makePickerArea();
    QVBoxLayout* makeOutputName();
    QString outputTemplate() const;
    void confirm();

    Binding<std::optional<ExportDestination>> m_selected;
    QString m_projectName;
    UserDefaults& m_defaults;
    std::function<void(const ExportDestination&, const QString&)> m_onConfirm;
    UserExportPresetStore* m_presets = nullptr;
    ORYNExportDestinationPicker* m_picker = nullptr;
    QLineEdit* m_template = nullptr;
    QLabel* m_preview = nullptr;
    QAbstractButton* m_next = nullptr;
    QAbstractButton* m_cancel = nullptr;
    bool m_naming = false;
    QString m_presetNameDraft;
    SheetHost* m_namingHost = nullptr;
};

} // namespace oryn
