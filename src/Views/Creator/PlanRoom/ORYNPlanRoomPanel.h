#pragma once

#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace oryn {

class AIPlanRoom;
class CreatorBriefStore;
class SheetHost;
class SyncCoalescer;

/// The plan room: the current plan's cards with their kind, phase and status,
/// approval and rejection of pending cards, "Clear plan", and a new plan from the
/// current brief (the open project's, else the one saved last) or from the Brief
/// Lab. Observes the shared room, so every copy of the panel shows the same plan.
class ORYNPlanRoomPanel : public QWidget {
    Q_OBJECT
public:
    ORYNPlanRoomPanel(AIPlanRoom& room, CreatorBriefStore& briefs, QString openProjectID, QWidget* parent = nullptr);
    ~ORYNPlanRoomPanel() override;

    /// "Generate from Brief": from the current brief, or the Brief Lab without one.
    void generateFromBrief();
    bool isBriefSheetShown() const { return m_showBriefSheet; }
    void setBriefSheetShown(bool shown);
    SheetHost& briefSheet() const { return *m_briefHost; }
    void syncNow();
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();

    AIPlanRoom& m_room;
    CreatorBriefStore& m_briefs;
    QString m_openProjectID;
    bool m_showBriefSheet = false;
    SyncCoalescer* m_sync;
    SheetHost* m_briefHost = nullptr;
    QLabel* m_badge = nullptr;
    QWidget* m_spinner = nullptr;
    QToolButton* m_clear = nullptr;
    QToolButton* m_regenerate = nullptr;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
};

} // namespace oryn
