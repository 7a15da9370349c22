#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class PacingGraderStore;

/// The pacing grader: pick a creator style, press "Analyze", and read the current
/// timeline's cut rate against it as four figures, a strip of cut bars and the
/// 30-second zones with their ratings. Reads the editor's timeline and perception
/// graph; changes nothing.
class ORYNPacingGraderPanel : public QWidget {
    Q_OBJECT

public:
    explicit ORYNPacingGraderPanel(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNPacingGraderPanel() override;

    PacingGraderStore& pacingStore() const { return *m_pacing; }
    QPushButton* analyzeButton() const { return m_analyze; }
    QComboBox* profilePicker() const { return m_profile; }
    QLabel* targetLabel() const { return m_target; }
    /// 0 progress, 1 results, 2 empty state.
    int shownPage() const;
    QList<QLabel*> statValues() const { return m_stats; }
    QWidget* densityStrip() const { return m_density; }
    /// The zone rows' texts: range, rate and rating of each.
    QList<QStringList> zoneTexts() const;

private:
    void sync();
    // The panel's bars and the three pages it shows in turn.
    void buildHeader(QVBoxLayout* column);
    void buildProfileRow(QVBoxLayout* column);
    void buildProgressPage();
    void buildResultsPage();
    void buildEmptyPage();

    EditorStore& m_store;
    PacingGraderStore* m_pacing = nullptr;
    QPushButton* m_analyze = nullptr;
    QComboBox* m_profile = nullptr;
    QLabel* m_target = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<QLabel*> m_stats;
    QWidget* m_density = nullptr;
    QWidget* m_zones = nullptr;
    QVBoxLayout* m_zoneRows = nullptr;
};

} // namespace oryn
