#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Subclip.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRectF;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SubclipStore;
class SyncCoalescer;

/// The floating "Subclips" tool: mark an in/out range on the selected clip's media,
/// keep it as a subclip of the project (SubclipStore, with the project's package),
/// rename, delete, and insert one or all at the playhead. Frames and timecodes are
/// the asset's own. The marks start at the selected clip's source range. The asset
/// follows the timeline selection while the panel is open.
class ORYNSubclipPanel : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const Subclip&)> onInsert;
        /// "Insert All": the asset's subclips in list order, in one call.
        std::function<void(const QList<Subclip>&)> onInsertAll;
    };

    ORYNSubclipPanel(EditorStore& store, std::unique_ptr<SubclipStore> subclips, Callbacks callbacks,
                     QWidget* parent = nullptr);
    ~ORYNSubclipPanel() override;

    SubclipStore& subclips() { return *m_subclips; }
    const std::optional<MediaAsset>& asset() const { return m_asset; }
    qint64 inFrame() const { return m_in; }
    qint64 outFrame() const { return m_out; }
    void setMarks(qint64 in, qint64 out);
    void syncNow();

private:
    void sync();
    // The panel's header, the marks with their range and name, and the action bar.
    void buildHeader(QVBoxLayout* column);
    void buildMarks(QVBoxLayout* column);
    QVBoxLayout* markStepper(bool in, QWidget* marks);
    void paintRangeBar(QPainter& p, const QRectF& r) const;
    void buildNameRow(QVBoxLayout* markColumn, QWidget* marks);
    void buildActionBar(QVBoxLayout* column);
    void step(bool in, qint64 by);
    void rebuildList();
    void followSelection();
    double rate() const;
    qint64 bound() const;

    EditorStore& m_store;
    std::unique_ptr<SubclipStore> m_subclips;
    Callbacks m_callbacks;
    SyncCoalescer* m_sync = nullptr;
    std::optional<MediaAsset> m_asset;
    qint64 m_in = 0;
    qint64 m_out = 300;
    std::optional<QString> m_renamingID;
    QString m_renameText;
    QLabel* m_assetName = nullptr;
    QLabel* m_inText = nullptr;
    QLabel* m_outText = nullptr;
    QLabel* m_durationLine = nullptr;
    QWidget* m_rangeBar = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_create = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_insertAll = nullptr;
    QLabel* m_problem = nullptr;
};

} // namespace oryn
