#pragma once

#include "Core/Models/Captions/SubtitleStyle.h"
#include "Views/Components/FloatingPanelLook.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SubtitleStyleStore;
class SyncCoalescer;
template <class T>
class JobSlot;
class UserDefaults;

/// The floating panel that shapes one subtitle style: a preview drawn by the
/// subtitle renderer, five tabs of controls (font, box, position, animation,
/// presets) and two apply buttons that hand the style to the editor. Owns a
/// `SubtitleStyleStore`; presets the user saves are kept in user defaults.
class ORYNSubtitleStyleEditor : public QWidget {
    Q_OBJECT

public:
    using ApplyStyle = std::function<void(const SubtitleStyle&)>;

    static FloatingPanelLook look();
    /// The families the Font picker offers.
    static QStringList fontFamilies();

    ORYNSubtitleStyleEditor(EditorStore* store, UserDefaults& defaults, ApplyStyle onApplyGlobal,
                            ApplyStyle onApplyToSelected, QWidget* parent = nullptr);
    ~ORYNSubtitleStyleEditor() override;

    SubtitleStyleStore& styleStore() const { return *m_styles; }
    int activeTab() const { return m_activeTab; }
    void setActiveTab(int tab);
    /// The preview as last drawn (the renderer's output on the preview's box).
    QImage previewImage() const { return m_previewImage; }
    /// Brings every control up to date, the preview included (drawn here, not on a
    /// later turn).
    void syncNow();

private:
    QWidget* buildFontTab();
    QWidget* buildBackgroundTab();
    QWidget* buildPositionTab();
    QWidget* buildAnimationTab();
    QWidget* buildPresetsTab();
    QWidget* sliderRow(QWidget* parent, const QString& title, double SubtitleStyle::*field, double lower, double upper,
                       const QString& unit, const QString& name);
    QWidget* colorRow(QWidget* parent, const QString& title, QString SubtitleStyle::*field, const QString& name);
    void rebuildPresets();
    /// Draws the preview on a worker (the subtitle renderer sets up its fonts for
    /// each picture, too slow for the GUI thread); it is shown when it arrives.
    void drawPreview();
    void showPreview(const QImage& image);
    void sync();

    QPointer<EditorStore> m_store;
    SubtitleStyleStore* m_styles;
    ApplyStyle m_onApplyGlobal;
    ApplyStyle m_onApplyToSelected;
    SyncCoalescer* m_sync;
    QList<std::function<void()>> m_syncs;
    int m_activeTab = 0;

    QLabel* m_preview = nullptr;
    QImage m_previewImage;
    /// What the shown (or coming) preview draws, so an unchanged style is not drawn again.
    std::optional<std::pair<SubtitleStyle, QString>> m_previewOf;
    std::unique_ptr<JobSlot<QImage>> m_previewJob;
    int m_styledTab = -1;
    QList<QPushButton*> m_tabs;
    QStackedWidget* m_pages = nullptr;
    QVBoxLayout* m_presetRows = nullptr;
    QStringList m_presetIDs;
    QLineEdit* m_presetName = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace oryn
