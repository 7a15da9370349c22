#include "Views/Panels/Organization/MacroRecorder/ORYNMacroRecorder.h"

#include "Core/Store/Macros/MacroRecorderStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace {

QPushButton* symbolButton(const QString& symbol, int size, const QColor& color, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, color, 2.0)));
    button->setIconSize(QSize(size, size));
    button->setFixedSize(size + 10, size + 8);
    PanelKit::styleFlatButton(button);
    return button;
}

QLabel* badge(const QString& text, const QFont& font, const QColor& fg, const QColor& bg, QWidget* parent)
{
    QLabel* label = PanelKit::label(text, font, fg, parent);
    PanelKit::styleBadge(label, fg, bg, 4, 1, 4);
    return label;
}

// A red dot with a fainter ring around it: recording.
class RecordingMark : public QWidget {
public:
    explicit RecordingMark(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(width() / 2.0, height() / 2.0);
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::red(), 0.5), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 5.6, 5.6);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::red());
        p.drawEllipse(centre, 4.0, 4.0);
    }
};

} // namespace

ORYNMacroRecorder::ORYNMacroRecorder(std::unique_ptr<MacroRecorderStore> store, StepRunner runStep, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_runStep(std::move(runStep))
{
    setObjectName(QStringLiteral("macroRecorderPanel"));
    setStyleSheet(PanelKit::controlStyleSheet(10));
    auto* column = PanelKit::panelColumn(this, QSize(400, 500));

    QHBoxLayout* headerRow = nullptr;
    QWidget* header = PanelKit::bar(this, QMargins(12, 8, 12, 8), 8, &headerRow);
    m_headerIcon = new QLabel(header);
    m_headerIcon->setFixedSize(11, 11);
    m_headerIcon->setScaledContents(true);
    headerRow->addWidget(m_headerIcon);
    headerRow->addWidget(PanelKit::label(QStringLiteral("Macros"), 11, ORYNFontWeight::semibold,
                                         ZODColor::textPrimary(), false, header));
    headerRow->addStretch(1);
    m_search = new QLineEdit(header);
    m_search->setObjectName(QStringLiteral("macroSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search…"));
    m_search->setFont(ORYNType::uiFont(10));
    m_search->setFixedWidth(90);
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_store->setSearchText(text); });
    headerRow->addWidget(m_search);
    column->addWidget(header);
    column->addWidget(PanelKit::divider(this));

    QHBoxLayout* barRow = nullptr;
    m_recordBar = PanelKit::bar(this, QMargins(12, 8, 12, 8), 8, &barRow);
    m_recordBar->setObjectName(QStringLiteral("macroRecordBar"));
    m_recordState = new QStackedWidget(m_recordBar);
    m_recordState->setAttribute(Qt::WA_TranslucentBackground);
    auto* idle = new QWidget(m_recordState);
    auto* idleRow = PanelKit::row(idle, {}, 8);
    QPushButton* record = PanelKit::plainButton(QStringLiteral("● Record New Macro"), 10, ZODColor::red(), idle);
    record->setObjectName(QStringLiteral("macroRecord"));
    record->setFont(ORYNType::uiFont(10, ORYNFontWeight::semibold));
    connect(record, &QPushButton::clicked, this, [this] { m_store->startRecording(); });
    idleRow->addWidget(record);
    idleRow->addStretch(1);
    m_count = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, idle);
    m_count->setObjectName(QStringLiteral("macroCount"));
    idleRow->addWidget(m_count);
    m_recordState->addWidget(idle);

    auto* recording = new QWidget(m_recordState);
    auto* recordingRow = PanelKit::row(recording, {}, 8);
    recordingRow->addWidget(new RecordingMark(recording));
    m_recordingText = PanelKit::label(QString(), 10, ORYNFontWeight::semibold, ZODColor::red(), false, recording);
    m_recordingText->setObjectName(QStringLiteral("macroRecordingText"));
    recordingRow->addWidget(m_recordingText);
    recordingRow->addStretch(1);
    m_name = new QLineEdit(recording);
    m_name->setObjectName(QStringLiteral("macroName"));
    m_name->setPlaceholderText(QStringLiteral("Macro name…"));
    m_name->setFont(ORYNType::uiFont(10));
    m_name->setFixedWidth(100);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { m_store->setRecordingName(text); });
    recordingRow->addWidget(m_name);
    QPushButton* save = PanelKit::prominentButton(QStringLiteral("Save"), recording, PanelKit::ButtonSize::mini);
    PanelKit::setProminentTint(save, ZODColor::green(), PanelKit::ButtonSize::mini);
    save->setObjectName(QStringLiteral("macroSave"));
    connect(save, &QPushButton::clicked, this, [this] { m_store->stopRecording(true); });
    recordingRow->addWidget(save);
    QPushButton* discard = PanelKit::plainButton(QStringLiteral("Discard"), 10, ZODColor::red(), recording);
    discard->setObjectName(QStringLiteral("macroDiscard"));
    connect(discard, &QPushButton::clicked, this, [this] { m_store->stopRecording(false); });
    recordingRow->addWidget(discard);
    m_recordState->addWidget(recording);
    barRow->addWidget(m_recordState, 1);
    column->addWidget(m_recordBar);
    column->addWidget(PanelKit::divider(this));

    auto* list = new QWidget();
    list->setObjectName(QStringLiteral("macroList"));
    m_rows = PanelKit::column(list, QMargins(8, 8, 8, 8), 6);
    m_rows->addStretch(1);
    column->addWidget(PanelKit::scrollArea(list, this), 1);

    m_status = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, this);
    m_status->setObjectName(QStringLiteral("macroStatus"));
    m_status->setWordWrap(true);
    m_status->setContentsMargins(12, 6, 12, 8);
    column->addWidget(m_status);

    connect(m_store.get(), &MacroRecorderStore::changed, this, &ORYNMacroRecorder::sync);
    sync();
}

ORYNMacroRecorder::~ORYNMacroRecorder() = default;

void ORYNMacroRecorder::sync()
{
    const MacroRecorderStore& s = *m_store;
    m_headerIcon->setPixmap(OrynSymbols::pixmap(QStringLiteral("record.circle"), 11,
                                                s.isRecording() ? PanelKit::systemRed() : ZODColor::accent(), 2.0));
    if (m_search->text() != s.searchText())
        m_search->setText(s.searchText());
    m_recordState->setCurrentIndex(s.isRecording() ? 1 : 0);
    PanelKit::fill(m_recordBar, s.isRecording() ? ZODColor::withOpacity(ZODColor::red(), 0.05) : ZODColor::bgPanel());
    m_count->setText(QString::number(s.macros().size()) + QStringLiteral(" macros"));
    m_recordingText->setText(QStringLiteral("Recording — ") + CountText::of(s.recordedSteps().size(), u"step"));
    if (m_name->text() != s.recordingName())
        m_name->setText(s.recordingName());
    m_status->setText(s.status());
    m_status->setVisible(!s.status().isEmpty());
    PanelKit::clear(m_rows, 1);
    const QList<Macro> shown = s.filteredMacros();
    for (int i = 0; i < shown.size(); ++i)
        m_rows->insertWidget(i, makeRow(i));
}

QWidget* ORYNMacroRecorder::makeRow(int index)
{
    const MacroRecorderStore& s = *m_store;
    const Macro macro = s.filteredMacros().at(index);
    const bool playing = s.isPlaying() && s.selectedMacroID() == macro.id;
    auto* card = new QWidget();
    card->setObjectName(QStringLiteral("macroRow"));
    card->setProperty("macroName", macro.name);
    card->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnRoundedBackground(card, ZODColor::bgPanel(), 8);
    auto* column = PanelKit::column(card, QMargins(8, 8, 8, 8), 4);
    auto* line = new QHBoxLayout();
    line->setSpacing(8);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto* nameLine = new QHBoxLayout();
    nameLine->setSpacing(4);
    QLabel* name = PanelKit::label(macro.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, card);
    name->setObjectName(QStringLiteral("macroRowName"));
    nameLine->addWidget(name);
    nameLine->addWidget(badge(macro.category, ORYNType::uiFont(7, ORYNFontWeight::bold), ZODColor::accent(),
                              ZODColor::withOpacity(ZODColor::accent(), 0.12), card));
    nameLine->addStretch(1);
    texts->addLayout(nameLine);
    QString detail = CountText::of(macro.steps.size(), u"step");
    if (macro.useCount >= 1)
        detail += QStringLiteral(" · used %1×").arg(macro.useCount);
    QLabel* detailLabel = PanelKit::label(detail, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, card);
    detailLabel->setObjectName(QStringLiteral("macroRowDetail"));
    texts->addWidget(detailLabel);
    line->addLayout(texts, 1);
    if (macro.shortcutKey)
        line->addWidget(
            badge(*macro.shortcutKey, ORYNType::monoFont(8), ZODColor::textSecondary(), ZODColor::bgLift(), card));
    const QString id = macro.id;
    // While it plays, the row's button stops it.
    QPushButton* play = symbolButton(playing ? QStringLiteral("stop.fill") : QStringLiteral("play.fill"), 12,
                                     ZODColor::accent(), QStringLiteral("macroPlay"), card);
    play->setToolTip(playing ? QStringLiteral("Stop") : QStringLiteral("Play"));
    play->setEnabled(playing || (!s.isPlaying() && m_runStep));
    connect(play, &QPushButton::clicked, this, [this, id, playing] {
        if (playing)
            m_store->stopPlayback();
        else
            m_store->playMacro(id, m_runStep);
    });
    line->addWidget(play);
    QPushButton* remove = symbolButton(QStringLiteral("trash"), 10, ZODColor::withOpacity(ZODColor::red(), 0.5),
                                       QStringLiteral("macroDelete"), card);
    remove->setToolTip(QStringLiteral("Delete"));
    connect(remove, &QPushButton::clicked, this, [this, id] { m_store->deleteMacro(id); });
    line->addWidget(remove);
    column->addLayout(line);
    if (playing) {
        auto* progress = new QProgressBar(card);
        progress->setObjectName(QStringLiteral("macroProgress"));
        progress->setRange(0, 1000);
        progress->setValue(int(s.playbackProgress() * 1000));
        progress->setTextVisible(false);
        progress->setFixedHeight(4);
        PanelKit::styleProgressBar(progress, ZODColor::bgLift(), ZODColor::accent());
        column->addWidget(progress);
    }
    return card;
}

} // namespace oryn
