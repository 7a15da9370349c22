#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

namespace oryn {

class PrompterScroll;

/// The teleprompter: the script in large type on black, moving up by itself while
/// running and back to its start once it has passed. A click on the text or the
/// Start/Stop button switches it.
class PrompterScrollView : public QWidget {
    Q_OBJECT
public:
    PrompterScrollView(const QString& text, double fontSize, double speed, QWidget* parent = nullptr);
    ~PrompterScrollView() override;

    PrompterScroll& scroll() { return *m_scroll; }
    void setFontSize(double points);
    void setSpeed(double speed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();

    PrompterScroll* m_scroll = nullptr;
    QScrollArea* m_area = nullptr;
    QWidget* m_page = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_button = nullptr;
};

} // namespace oryn
