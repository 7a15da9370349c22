#include "Views/Panels/Timeline/ScriptEditor/PrompterScrollView.h"

#include "Core/Store/StoryTools/PrompterScroll.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

PrompterScrollView::PrompterScrollView(const QString& text, double fontSize, double speed, QWidget* parent)
    : QWidget(parent)
    , m_scroll(new PrompterScroll(speed, this))
{
    setObjectName(QStringLiteral("prompterScrollView"));
    Kit::fill(this, Qt::black);
    auto* column = Kit::column(this);
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Kit::fill(m_area, Qt::black);
    m_page = new QWidget();
    Kit::fill(m_page, Qt::black);
    auto* pageColumn = Kit::column(m_page, QMargins(20, 20, 20, 20));
    m_text = Kit::label(text.isEmpty() ? QStringLiteral("No script loaded.") : text, fontSize, ORYNFontWeight::regular,
                        ZODColor::textPrimary(), false, m_page);
    m_text->setObjectName(QStringLiteral("prompterText"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pageColumn->addWidget(m_text, 0, Qt::AlignTop);
    pageColumn->addStretch(1);
    m_area->setWidget(m_page);
    m_area->viewport()->installEventFilter(this);
    column->addWidget(m_area, 1);

    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("prompterStartStop"));
    m_button->setFont(ORYNType::systemFont(12, ORYNFontWeight::bold));
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, m_scroll, &PrompterScroll::toggle);
    connect(m_scroll, &PrompterScroll::changed, this, &PrompterScrollView::sync);
    sync();
}

PrompterScrollView::~PrompterScrollView() = default;

void PrompterScrollView::setFontSize(double points)
{
    m_text->setFont(ORYNType::systemFont(points));
}

void PrompterScrollView::setSpeed(double speed)
{
    m_scroll->setSpeed(speed);
}

void PrompterScrollView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_text->adjustSize();
    m_scroll->measure(m_text->heightForWidth(std::max(1, m_area->viewport()->width() - 40)) + 40);
    sync();
}

void PrompterScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    sync();
}

bool PrompterScrollView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_scroll->toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PrompterScrollView::sync()
{
    // The shift moves the text only; the page keeps the size of the text at rest.
    m_text->move(20, 20 + qRound(m_scroll->offset()));
    const bool running = m_scroll->isRunning();
    m_button->setText(running ? QStringLiteral("\u25A0 Stop") : QStringLiteral("\u25B6 Start"));
    m_button->setStyleSheet(Kit::buttonStyle(ZODColor::withOpacity(running ? ZODColor::red() : ZODColor::green(), 0.8),
                                             ZODColor::textPrimary(), 12, 8, 16));
    m_button->adjustSize();
    m_button->move((width() - m_button->width()) / 2, height() - 16 - m_button->height());
    m_button->raise();
}

} // namespace oryn
