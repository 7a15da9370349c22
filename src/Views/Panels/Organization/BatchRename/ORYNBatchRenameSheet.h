#pragma once

#include "Core/Store/ClipMetadata/BatchRenameSettings.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QVBoxLayout;

namespace oryn {

class RenamePreviewList;
class SyncCoalescer;
struct MediaAsset;

/// The "Batch Rename" sheet: a token pattern, sequence numbers, prefix and suffix,
/// find and replace and a case mode on the left, the names before and after on the
/// right. "Rename" hands the renames that change a name (asset id, new name) to
/// `onRename`; Cancel (Escape) closes without renaming.
///
/// The preview is worked out once per turn of the event loop and draws only the
/// rows in view, so a pattern typed over ten thousand assets keeps up with typing.
class ORYNBatchRenameSheet : public QWidget {
    Q_OBJECT
public:
    using RenameHandler = std::function<void(const QList<std::pair<QString, QString>>&)>;

    ORYNBatchRenameSheet(QList<MediaAsset> assets, RenameHandler onRename, std::function<void()> onClose,
                         QWidget* parent = nullptr);
    ~ORYNBatchRenameSheet() override;

    const BatchRenameSettings& settings() const { return m_settings; }
    void setSettings(const BatchRenameSettings& settings);
    /// The assets whose names the rename button would change, as the preview shows them.
    qsizetype renameCount() const;
    const RenamePreviewList& preview() const;
    QString renameButtonTitle() const;
    void rename();
    void cancel();
    void syncNow();
    /// The sheet's own 680 × 500, whatever its layout would take.
    QSize sizeHint() const override { return QSize(680, 500); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sync();
    // The sheet's header, its settings sections, the preview and the action bar.
    void buildHeader(QVBoxLayout* column);
    void buildPatternSection(QVBoxLayout* pane, QWidget* controls);
    void buildIndexSection(QVBoxLayout* pane, QWidget* controls);
    void buildFieldPair(QVBoxLayout* pane, QWidget* controls, const QString& title, QLineEdit** left,
                        const QString& leftHint, QLineEdit** right, const QString& rightHint,
                        QString BatchRenameSettings::*leftField, QString BatchRenameSettings::*rightField, bool arrow);
    void buildCaseSection(QVBoxLayout* pane, QWidget* controls);
    void buildPreview(QSplitter* split);
    void buildActionBar(QVBoxLayout* column);
    void rebuildPreview();

    QList<MediaAsset> m_assets;
    RenameHandler m_onRename;
    std::function<void()> m_onClose;
    BatchRenameSettings m_settings;
    SyncCoalescer* m_sync;
    QLineEdit* m_pattern = nullptr;
    QSpinBox* m_start = nullptr;
    QSpinBox* m_padding = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_suffix = nullptr;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QButtonGroup* m_case = nullptr;
    RenamePreviewList* m_preview = nullptr;
    qsizetype m_renames = 0;
    QPushButton* m_renameButton = nullptr;
    QLabel* m_problem = nullptr;
};

} // namespace oryn
