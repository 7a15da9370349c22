#pragma once

#include "Core/Models/Color/FilmLookSettings.h"
#include "Views/Panels/Video/VideoLookRows.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace oryn {

class BoundMenuPicker;
class BoundSegmentedPicker;
class BoundToggle;
class FilmLookEditor;
class PanelSwitch;
class PaintedView;
class SymbolView;
class SyncCoalescer;

/// The floating "Film Look" panel: the film stock, grain, halation, vignette and
/// tone of the selected clip's look, with a live grain and vignette preview. It
/// stays open; every change hands the whole look to `onCommit` (a drag folds into
/// one undo step), which the viewer and the export then draw. Thin over its
/// FilmLookEditor.
class ORYNFilmGrainPanel : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<void(const FilmLookSettings&)>;
    ORYNFilmGrainPanel(FilmLookSettings settings, Commit onCommit, QWidget* parent = nullptr);
    ~ORYNFilmGrainPanel() override;

    FilmLookEditor& editor() { return *m_editor; }
    void syncNow();
    /// How many grain dots the preview draws for the current look.
    static int previewDotCount(const FilmLookSettings& settings);

private:
    void sync();
    void edit(const std::function<void(FilmLookSettings&)>& change);
    void paintPreview(QPainter& painter, const QRectF& rect) const;

    FilmLookEditor* m_editor;
    SyncCoalescer* m_sync;
    SymbolView* m_symbol = nullptr;
    PanelSwitch* m_enabled = nullptr;
    BoundMenuPicker* m_stock = nullptr;
    QWidget* m_sections = nullptr;
    QList<VideoLookRows::SliderRow> m_rows;
    BoundToggle* m_colourGrain = nullptr;
    BoundSegmentedPicker* m_halationColour = nullptr;
    PaintedView* m_preview = nullptr;
};

} // namespace oryn
