#pragma once

#include "Core/Models/Color/ColorFingerprint.h"
#include "Core/Models/Media/MediaAsset.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class ColorFingerprintStore;
class JobRegistry;
class SyncCoalescer;
struct PanelApplyContext;

/// The floating "Color Fingerprint" panel: measures every media asset of the
/// project, shows how they fall into similarity groups, and hands a group to the
/// editor, which gives each of its clips the group's means as targets. Thin over
/// its ColorFingerprintStore.
class ORYNColorFingerprint : public QWidget {
    Q_OBJECT
public:
    using Assets = std::function<QList<MediaAsset>()>;
    using MatchGroup = std::function<void(const QList<ColorFingerprint>&)>;
    ORYNColorFingerprint(JobRegistry& jobs, Assets assets, MatchGroup onMatchGroup, QWidget* parent = nullptr);
    ~ORYNColorFingerprint() override;

    ColorFingerprintStore& fingerprintStore() { return *m_store; }
    void analyze();
    /// "Match" on the group at `row` of the list.
    void matchGroup(int row);
    void syncNow();

    /// What the host does with "Match": the group's fingerprints to the colour match handler.
    static void recordMatch(const PanelApplyContext& context, const QList<ColorFingerprint>& group);

private:
    void sync();
    void rebuildGroups();

    Assets m_assets;
    MatchGroup m_onMatch;
    ColorFingerprintStore* m_store;
    SyncCoalescer* m_sync;
    QLabel* m_badge = nullptr;
    QPushButton* m_analyze = nullptr;
    QWidget* m_progressBox = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_results = nullptr;
    QLabel* m_tiles[3] = {};
    QLabel* m_unreadable = nullptr;
    QVBoxLayout* m_groupRows = nullptr;
    QWidget* m_empty = nullptr;
};

} // namespace oryn
