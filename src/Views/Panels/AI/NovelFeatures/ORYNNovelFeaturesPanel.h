#pragma once

#include "AI/Director/NovelFeatureID.h"
#include "Views/Components/ShownValue.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QGridLayout;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class NovelFeatureCard;
class NovelFeaturesPanelModel;
class NovelFeaturesStore;
class SyncCoalescer;

/// The "Novel Features" hub: a header with the run status, the tier filter, and
/// either the grid of the ten feature cards or the open feature's detail with its
/// Run button and the engine's current results. Runs go to the hub's store with the
/// session's editor store; the filter, looks and rows live in NovelFeaturesPanelModel.
class ORYNNovelFeaturesPanel : public QWidget {
    Q_OBJECT

public:
    ORYNNovelFeaturesPanel(NovelFeaturesStore& store, EditorStore* editor, QWidget* parent = nullptr);
    ~ORYNNovelFeaturesPanel() override;

    NovelFeaturesPanelModel& model() const { return *m_model; }
    /// Pushes the store and the engines into the widgets now.
    void syncNow();

private:
    QWidget* buildHeader();
    QWidget* buildFilterBar();
    QWidget* buildGrid();
    NovelFeatureCard* featureCard(NovelFeatureID feature, QWidget* parent);
    void requestSync();
    void syncHeader();
    void syncFilterBar();
    void syncGrid();
    void syncDetail();

    // The detail frame and its views (NovelFeatureDetails.cpp, NovelFeatureDetailViews.cpp).
    void buildDetail(NovelFeatureID feature);
    QWidget* featureDetailHeader(NovelFeatureID feature, QWidget* parent);
    void syncRunButton(NovelFeatureID feature);
    void fillDetailBody(NovelFeatureID feature, QVBoxLayout* column, QWidget* card);
    QWidget* scoreHeader(const QString& title, double score, QWidget* parent);
    /// The note under a list cut to its first rows ("Showing 20 of 312"); nothing when whole.
    static void addOverflowNote(QVBoxLayout* column, QWidget* card, qsizetype shown, qsizetype total);
    QPushButton* actionButton(const QString& title, const QString& icon, std::function<void()> action, QWidget* parent);
    void emotionalArcDetail(QVBoxLayout* column, QWidget* card);
    void ghostCursorDetail(QVBoxLayout* column, QWidget* card);
    void editLikeThisDetail(QVBoxLayout* column, QWidget* card);
    void fillEditLikeThisResults();
    void retentionDetail(QVBoxLayout* column, QWidget* card);
    void narrativeDetail(QVBoxLayout* column, QWidget* card);
    void fingerprintDetail(QVBoxLayout* column, QWidget* card);
    void energyBudgetDetail(QVBoxLayout* column, QWidget* card);
    void localizationDetail(QVBoxLayout* column, QWidget* card);
    void versionArchDetail(QVBoxLayout* column, QWidget* card);
    void collaborativeDetail(QVBoxLayout* column, QWidget* card);

    std::unique_ptr<NovelFeaturesPanelModel> m_model;
    SyncCoalescer* m_sync = nullptr;

    QWidget* m_statusSpinner = nullptr;
    QLabel* m_statusText = nullptr;
    QList<QPushButton*> m_pills;
    QPushButton* m_back = nullptr;
    QStackedWidget* m_content = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<NovelFeatureCard*> m_cards;
    ShownValue<QList<NovelFeatureID>> m_shownFeatures;

    QScrollArea* m_detailScroll = nullptr;
    QWidget* m_detail = nullptr;
    QVBoxLayout* m_detailColumn = nullptr;
    std::optional<NovelFeatureID> m_shownDetail;
    QPushButton* m_runButton = nullptr;
    QWidget* m_runSpinner = nullptr;
    QWidget* m_runSymbol = nullptr;
    QLabel* m_runText = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyColumn = nullptr;

    // Edit Like This keeps its field while the rest of its detail follows the engine.
    QLineEdit* m_urlField = nullptr;
    QPushButton* m_analyze = nullptr;
    QWidget* m_analyzeSpinner = nullptr;
    QWidget* m_editLikeResults = nullptr;
    QVBoxLayout* m_editLikeColumn = nullptr;
};

} // namespace oryn
