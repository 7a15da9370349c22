#include "Views/Panels/Organization/MarkerNotes/ChapterExportSheet.h"

#include "Core/Store/Notes/MarkerNotes.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

ChapterExportSheet::ChapterExportSheet(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("chapterExportSheet"));
    QVBoxLayout* column = Kit::column(this, QMargins(20, 20, 20, 20), 16);
    column->addWidget(Kit::label(QStringLiteral("YouTube Chapter List"), 13, ORYNFontWeight::semibold,
                                 ZODColor::textPrimary(), false, this));
    QLabel* hint = Kit::label(QStringLiteral("Copy and paste this into your YouTube video description:"), 11,
                              ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("chapterListBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(box, ZODColor::bgLift(), 8);
    QVBoxLayout* inner = Kit::column(box, QMargins(12, 12, 12, 12), 0);
    m_text = Kit::label(QString(), 11, ORYNFontWeight::regular, ZODColor::textPrimary(), true, box);
    m_text->setObjectName(QStringLiteral("chapterListText"));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inner->addWidget(m_text);
    inner->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(box, this);
    scroll->setMaximumHeight(200);
    column->addWidget(scroll);
    QHBoxLayout* buttons = Kit::row(nullptr, {}, 8);
    QPushButton* cancel = Kit::secondaryButton(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { m_onClose(); });
    QPushButton* copyButton = Kit::prominentButton(QStringLiteral("Copy"), this);
    copyButton->setObjectName(QStringLiteral("copyChapters"));
    connect(copyButton, &QPushButton::clicked, this, &ChapterExportSheet::copy);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(copyButton);
    column->addLayout(buttons);
    column->addStretch(1);
}

void ChapterExportSheet::setChapters(const QList<Marker>& markers, double fps)
{
    m_list = MarkerNotes::chapterList(markers, fps);
    m_text->setText(m_list.isEmpty() ? QStringLiteral("No chapter markers.") : m_list);
}

void ChapterExportSheet::copy()
{
    QGuiApplication::clipboard()->setText(m_list);
    m_onClose();
}

} // namespace oryn
