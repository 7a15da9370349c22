#pragma once

#include "Core/Models/Captions/SubtitleStyleConfig.h"
#include "Views/Components/FloatingPanelLook.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace oryn {

class SubtitleStylesStore;
class SyncCoalescer;

/// The floating panel that shapes a subtitle configuration: a preview drawn by the
/// subtitle renderer, eight preset tiles and the controls. "Apply to All" hands the
/// configuration to the editor for every subtitle clip; "Export" saves it as an
/// Advanced SubStation stylesheet.
class ORYNSubtitleStylesPanel : public QWidget {
    Q_OBJECT

public:
    using ApplyToAll = std::function<void(const SubtitleStyleConfig&)>;

    static FloatingPanelLook look();

    explicit ORYNSubtitleStylesPanel(ApplyToAll onApplyToAll, QWidget* parent = nullptr);
    ~ORYNSubtitleStylesPanel() override;

    SubtitleStylesStore& stylesStore() const { return *m_styles; }
    /// Writes the stylesheet to `path` (what "Export" does once a file is chosen);
    /// false, with the reason shown, when it cannot be written.
    bool exportStylesheet(const QString& path);
    QImage previewImage() const { return m_previewImage; }
    void syncNow();

private:
    QWidget* buildControls();
    void chooseExportFile();
    void sync();

    SubtitleStylesStore* m_styles;
    ApplyToAll m_onApplyToAll;
    SyncCoalescer* m_sync;
    QList<std::function<void()>> m_syncs;
    QLabel* m_preview = nullptr;
    QImage m_previewImage;
    QList<QToolButton*> m_tiles;
    QWidget* m_radiusRow = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
