#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

struct AutoSubtitleStyle;
class AutoSubtitlesStore;
class EditorStore;
class SyncCoalescer;
struct CaptionSegment;

/// The floating "Subtitles" panel over its AutoSubtitlesStore: captions from the
/// editor's transcript (recognised first when there is none), searched, ticked,
/// edited, split and merged, the look set in the style bar, the playhead moved to
/// a caption, and every caption copied to the clipboard as plain text in the
/// chosen format. The store's rate follows the current timeline's exact rate.
class ORYNAutoSubtitlesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAutoSubtitlesPanel(EditorStore& editor, QWidget* parent = nullptr);
    ~ORYNAutoSubtitlesPanel() override;

    AutoSubtitlesStore& captionStore() { return *m_captions; }
    void generate();
    /// The chosen format's text, put on the clipboard.
    void exportToClipboard();
    /// Row edits kept in the panel while a row shows its text field.
    void beginEdit(const QString& id);
    void commitEdit(const QString& id, const QString& text);
    void syncNow();

private:
    void sync();
    // The panel's parts, top to bottom, and the three faces of its content.
    void buildHeader(QVBoxLayout* column);
    void buildStyleBar(QVBoxLayout* column);
    void buildWorkingFace();
    void buildCaptionList();
    void buildEmptyFace();
    void buildActionBar(QVBoxLayout* column);
    // Every style control changes its one field of the style.
    void editStyle(const std::function<void(AutoSubtitleStyle&)>& change);
    QCheckBox* styleToggle(const QString& text, const QString& name, bool AutoSubtitleStyle::*field);
    void followTimelineRate();
    QWidget* captionRow(const CaptionSegment& segment, QWidget* parent);

    EditorStore& m_editor;
    AutoSubtitlesStore* m_captions;
    SyncCoalescer* m_sync;
    QHash<QString, QString> m_editing; ///< caption id → text being edited
    QLineEdit* m_search = nullptr;
    QLabel* m_count = nullptr;
    QButtonGroup* m_position = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QSpinBox* m_size = nullptr;
    QStackedWidget* m_content = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_generate = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_merge = nullptr;
    QComboBox* m_format = nullptr;
    QPushButton* m_export = nullptr;
    QString m_shownRows;
    QString m_shownKey;
    qsizetype m_rowLimit = 0;
    qsizetype m_rowCount = 0;
};

} // namespace oryn
