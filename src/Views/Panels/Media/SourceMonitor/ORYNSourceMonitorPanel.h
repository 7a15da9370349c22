#pragma once

#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class SourceMonitorModel;
class SyncCoalescer;

/// The floating "Source Monitor": the loaded source asset's own pictures with its
/// in and out marks, scrub bar and transport, beside the program (the timeline at
/// the playhead) with its own; the toolbar's Set In / Set Out, Insert / Overwrite
/// and Load Selection. The split between the two sides is dragged at the divider.
///
/// Keys: while focus is inside the panel, I and O set the marks and Ctrl+W / Ctrl+D
/// insert and overwrite; the panel takes them ahead of the window's shortcuts then,
/// and never while focus is elsewhere (the timeline keeps its own I and O).
class ORYNSourceMonitorPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNSourceMonitorPanel(std::unique_ptr<SourceMonitorModel> model, QWidget* parent = nullptr);
    ~ORYNSourceMonitorPanel() override;

    SourceMonitorModel& model() { return *m_model; }
    double splitFraction() const { return m_split; }
    /// The divider rule: x from the monitor area's left edge in an area `width` wide.
    void dragSplit(double x, double width);
    void setShowsSource(bool shows);
    void syncNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// One side of the monitor: its caption, picture, scrub bar, transport and timecode.
    QWidget* buildMonitor(bool source);
    void addTransport(QHBoxLayout* controls, bool source, QWidget* side);
    void buildToolbar(QVBoxLayout* column);
    void sync();
    void layoutMonitors();
    bool hasFocusInside() const;

    std::unique_ptr<SourceMonitorModel> m_model;
    SyncCoalescer* m_sync = nullptr;
    bool m_showSource = true;
    double m_split = 0.5;
    QPushButton* m_sideToggle = nullptr;
    QWidget* m_area = nullptr;
    QWidget* m_source = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_program = nullptr;
    QWidget* m_sourcePicture = nullptr;
    QWidget* m_programPicture = nullptr;
    QWidget* m_sourceBar = nullptr;
    QWidget* m_programBar = nullptr;
    QPushButton* m_sourcePlay = nullptr;
    QPushButton* m_programPlay = nullptr;
    QLabel* m_sourceTime = nullptr;
    QLabel* m_programTime = nullptr;
    QWidget* m_insert = nullptr;
    QWidget* m_overwrite = nullptr;
    QPushButton* m_load = nullptr;
};

} // namespace oryn
