#pragma once

#include "Export/ExportDestination.h"
#include "Views/Components/SyncCoalescer.h"

#include <QList>
#include <QSize>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace oryn {

class UserExportPresetStore;

/// The destinations as cards in two columns: the user's presets ("MY PRESETS",
/// only while there are some; each with a delete button) above the catalogue
/// ("DESTINATION", with "Save Preset…" while one is selected), then the selected
/// destination's parameters. A card click selects its destination; a preset
/// card and the catalogue card of the same destination light up together.
class ORYNExportDestinationPicker : public QWidget {
    Q_OBJECT
public:
    ORYNExportDestinationPicker(Binding<std::optional<ExportDestination>> selected, UserExportPresetStore& presets,
                                QWidget* parent = nullptr);

    /// The template copied into presets saved from here.
    void setOutputTemplate(const QString& templateText) { m_outputTemplate = templateText; }
    /// The rate of the project being exported: the parameters show the rate the
    /// movie gets, and say so when a destination changes it. None: unknown.
    void setProjectFrameRate(std::optional<double> rate);
    /// The warning under the parameters, empty while the movie keeps the project's rate.
    QString frameRateNotice() const { return m_frameRateNotice; }
    /// The size of the timeline being exported: the parameters say how a card of
    /// another shape fits it in. Empty: unknown.
    void setProgrammeSize(QSize size);
    /// How the selected card fits the timeline in; empty when the shapes agree.
    QString shapeNotice() const { return m_shapeNotice; }
    /// Why this computer cannot write the selected card; empty when it can.
    QString encoderNotice() const { return m_encoderNotice; }
    /// Re-reads the selection and the presets.
    void refresh();

    /// Cards in display order: presets first, then the catalogue.
    QList<QAbstractButton*> cards() const;
    QAbstractButton* savePresetButton() const { return m_savePreset; }
    QList<QAbstractButton*> presetDeleteButtons() const { return m_deleteButtons; }
    /// "label\tvalue" per parameter row of the selected destination.
    QStringList parameterRows() const;
    /// Saves the selected destination as a new preset named `name` with the
    /// current template; nothing without a selection or with an empty name.
    void savePreset(const QString& name);

private:
    void rebuildPresets();
    void rebuildDetail();

    Binding<std::optional<ExportDestination>> m_selected;
    UserExportPresetStore& m_presets;
    QString m_outputTemplate;
    QWidget* m_presetSection = nullptr;
    QGridLayout* m_presetGrid = nullptr;
    QList<QAbstractButton*> m_presetCards;
    QList<QAbstractButton*> m_deleteButtons;
    QList<QAbstractButton*> m_catalogueCards;
    QAbstractButton* m_savePreset = nullptr;
    QWidget* m_detail = nullptr;
    QVBoxLayout* m_detailRows = nullptr;
    QStringList m_parameterRows;
    std::optional<double> m_projectFrameRate;
    QString m_frameRateNotice;
    QSize m_programmeSize;
    QString m_shapeNotice;
    QString m_encoderNotice;
};

} // namespace oryn
