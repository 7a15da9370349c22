#include "Views/Panels/AI/VoiceClone/ORYNAIVoiceClonePanel.h"

#include "AI/VoiceClone/VoiceCloneStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/AI/VoiceClone/ORYNVoiceBiometricConsentSheet.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

enum Body { capturePage, synthesisPage };

struct SliderLook {
    const char* label;
    const char* name;
    int low, high; ///< hundredths
    QColor color;
};

QString valueText(int row, double value)
{
    switch (row) {
    case 0: return QString::asprintf("%+.0f st", value);
    case 1: return QString::asprintf("%.1fx", value);
    default: return QString::asprintf("%+.0f%%", value * 100);
    }
}

} // namespace

ORYNAIVoiceClonePanel::ORYNAIVoiceClonePanel(EditorStore& editor, const QString& folder, InsertHandler onInsertAudio,
                                             QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_voice(new VoiceCloneStore(folder, nullptr, nullptr, this))
    , m_onInsert(std::move(onInsertAudio))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("aiVoiceClonePanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 540));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    m_body = new QStackedWidget(this);
    buildCaptureFace();

    auto* synthesis = new QWidget;
    QVBoxLayout* synthColumn = Kit::column(synthesis, {}, 0);
    buildSamplesList(synthColumn, synthesis);
    synthColumn->addWidget(Kit::divider(synthesis));

    buildAdjustments(synthColumn, synthesis);
    synthColumn->addWidget(Kit::divider(synthesis));

    buildScriptBox(synthColumn, synthesis);
    synthColumn->addStretch(1);
    synthColumn->addWidget(Kit::divider(synthesis));

    buildSynthesisBar(synthColumn, synthesis);
    m_body->addWidget(synthesis);
    column->addWidget(m_body, 1);

    m_consent = new ORYNVoiceBiometricConsentSheet(
        [this] {
            m_consentGranted = true;
            capture();
        },
        {}, this);
    m_sync->observe(m_voice, &VoiceCloneStore::changed);
    connect(&m_editor, &EditorStore::projectChanged, m_sync, &SyncCoalescer::request);
    sync();
}

void ORYNAIVoiceClonePanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* header = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("person.wave.2.fill"), ZODColor::aiPurple(),
                                  QStringLiteral("Voice Match"), &header));
    m_ready = new QWidget(this);
    QHBoxLayout* readyRow = Kit::row(m_ready, {}, 8);
    QLabel* badge =
        Kit::label(QStringLiteral("Profile Ready"), 9, ORYNFontWeight::regular, ZODColor::green(), false, m_ready);
    Kit::styleLabelBadge(badge, ZODColor::withOpacity(ZODColor::green(), 0.12), 4, 2, 8);
    readyRow->addWidget(badge);
    QPushButton* reset =
        Kit::plainButton(QStringLiteral("Reset"), 9, ZODColor::withOpacity(ZODColor::red(), 0.7), m_ready);
    reset->setObjectName(QStringLiteral("resetVoiceProfile"));
    connect(reset, &QPushButton::clicked, this, [this] { m_voice->reset(); });
    readyRow->addWidget(reset);
    header->addWidget(m_ready);
}

void ORYNAIVoiceClonePanel::buildCaptureFace()
{
    auto* capturing = new QWidget;
    QVBoxLayout* captureColumn = Kit::column(capturing, QMargins(24, 32, 24, 32), 12);
    captureColumn->addWidget(new SymbolView(QStringLiteral("waveform.badge.microphone"), 40,
                                            ZODColor::withOpacity(ZODColor::aiPurple(), 0.4), capturing),
                             0, Qt::AlignHCenter);
    QLabel* hint = Kit::label(QStringLiteral("Capture voice samples from existing footage\nto build a speaker voice "
                                             "profile."),
                              10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, capturing);
    hint->setAlignment(Qt::AlignHCenter);
    captureColumn->addWidget(hint);
    m_capturing = new QWidget(capturing);
    QVBoxLayout* busy = Kit::column(m_capturing, {}, 8);
    auto* spinner = new QProgressBar(m_capturing);
    spinner->setRange(0, 0);
    spinner->setFixedSize(120, 4);
    spinner->setTextVisible(false);
    busy->addWidget(spinner, 0, Qt::AlignHCenter);
    busy->addWidget(Kit::label(QStringLiteral("Analyzing speaker voice characteristics…"), 9, ORYNFontWeight::regular,
                               ZODColor::textSecondary(), false, m_capturing),
                    0, Qt::AlignHCenter);
    captureColumn->addWidget(m_capturing);
    m_build = Kit::prominentButton(QStringLiteral("Build Voice Profile from Clips"), capturing);
    Kit::setProminentTint(m_build, ZODColor::aiPurple());
    m_build->setObjectName(QStringLiteral("buildVoiceProfile"));
    connect(m_build, &QPushButton::clicked, this, &ORYNAIVoiceClonePanel::buildProfile);
    captureColumn->addWidget(m_build, 0, Qt::AlignHCenter);
    captureColumn->addStretch(1);
    m_body->addWidget(capturing);
}

void ORYNAIVoiceClonePanel::buildSamplesList(QVBoxLayout* synthColumn, QWidget* synthesis)
{
    auto* samples = new QWidget(synthesis);
    m_samples = Kit::column(samples, QMargins(0, 0, 0, 8), 4);
    m_samplesTitle = Kit::label({}, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, samples);
    m_samplesTitle->setObjectName(QStringLiteral("voiceSamplesTitle"));
    m_samplesTitle->setContentsMargins(12, 8, 12, 0);
    m_samples->addWidget(m_samplesTitle);
    synthColumn->addWidget(samples);
}

void ORYNAIVoiceClonePanel::buildAdjustments(QVBoxLayout* synthColumn, QWidget* synthesis)
{
    auto* adjustments = new QWidget(synthesis);
    QVBoxLayout* adjustColumn = Kit::column(adjustments, QMargins(12, 8, 12, 8), 8);
    const SliderLook looks[] = {{"Pitch", "voicePitch", -600, 600, Kit::systemPurple()},
                                {"Rate", "voiceRate", 50, 200, Kit::systemBlue()},
                                {"Energy", "voiceEnergy", -100, 100, Kit::systemOrange()}};
    for (int i = 0; i < 3; ++i) {
        QHBoxLayout* row = Kit::row(nullptr, {}, 8);
        QLabel* name = Kit::label(QString::fromLatin1(looks[i].label), 9, ORYNFontWeight::regular,
                                  ZODColor::textSecondary(), false, adjustments);
        name->setFixedWidth(44);
        row->addWidget(name);
        m_sliders[i] = new QSlider(Qt::Horizontal, adjustments);
        m_sliders[i]->setObjectName(QString::fromLatin1(looks[i].name));
        m_sliders[i]->setRange(looks[i].low, looks[i].high);
        Kit::setSheet(m_sliders[i],
                      Kit::sliderSheet({.track = ZODColor::bgLift(),
                                        .fill = looks[i].color,
                                        .handle = Kit::SheetColour::hex(QColor(0xf0, 0xf0, 0xf0))}));
        connect(m_sliders[i], &QSlider::valueChanged, this, [this, i](int v) {
            VoiceCloneConfig config = m_voice->config();
            (i == 0 ? config.pitchAdjust : i == 1 ? config.rateAdjust : config.energyAdjust) = v / 100.0;
            m_voice->setConfig(config);
        });
        row->addWidget(m_sliders[i], 1);
        m_values[i] = Kit::label({}, 9, ORYNFontWeight::regular, looks[i].color, true, adjustments);
        m_values[i]->setObjectName(QString::fromLatin1(looks[i].name) + QStringLiteral("Value"));
        m_values[i]->setFixedWidth(44);
        m_values[i]->setAlignment(Qt::AlignCenter);
        row->addWidget(m_values[i]);
        adjustColumn->addLayout(row);
    }
    QHBoxLayout* boxes = Kit::row(nullptr, {}, 12);
    m_pauses = configToggle(QStringLiteral("Natural Pauses"), QStringLiteral("voiceNaturalPauses"),
                            QStringLiteral("Pauses of 400 ms between sentences (120 ms when off)."),
                            &VoiceCloneConfig::useNaturalPauses, adjustments);
    boxes->addWidget(m_pauses);
    m_breaths =
        configToggle(QStringLiteral("Breath Sounds"), QStringLiteral("voiceBreathSounds"),
                     QStringLiteral("Kept with the voice settings; the synthesised voice has no breath sounds."),
                     &VoiceCloneConfig::addBreathSounds, adjustments);
    boxes->addWidget(m_breaths);
    boxes->addStretch(1);
    adjustColumn->addLayout(boxes);
    synthColumn->addWidget(adjustments);
}

/// A check box that turns one switch of the voice settings.
QCheckBox* ORYNAIVoiceClonePanel::configToggle(const QString& text, const QString& name, const QString& tip,
                                               bool VoiceCloneConfig::*field, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        VoiceCloneConfig config = m_voice->config();
        config.*field = on;
        m_voice->setConfig(config);
    });
    return box;
}

void ORYNAIVoiceClonePanel::buildScriptBox(QVBoxLayout* synthColumn, QWidget* synthesis)
{
    auto* scriptBox = new QWidget(synthesis);
    QVBoxLayout* scriptColumn = Kit::column(scriptBox, QMargins(12, 8, 12, 8), 4);
    scriptColumn->addWidget(Kit::label(QStringLiteral("Script to Synthesize"), 9, ORYNFontWeight::semibold,
                                       ZODColor::textSecondary(), false, scriptBox));
    m_script = new QPlainTextEdit(scriptBox);
    m_script->setObjectName(QStringLiteral("voiceScript"));
    m_script->setFixedHeight(80);
    Kit::styleLook(m_script,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::bgLift(),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 8,
                               .padding = 8,
                               .fontPx = 11}});
    connect(m_script, &QPlainTextEdit::textChanged, this, [this] { m_voice->setScriptText(m_script->toPlainText()); });
    scriptColumn->addWidget(m_script);
    m_message = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, scriptBox);
    m_message->setObjectName(QStringLiteral("voiceMessage"));
    m_message->setWordWrap(true);
    scriptColumn->addWidget(m_message);
    synthColumn->addWidget(scriptBox);
}

void ORYNAIVoiceClonePanel::buildSynthesisBar(QVBoxLayout* synthColumn, QWidget* synthesis)
{
    auto* bar = new QWidget(synthesis);
    Kit::fill(bar, ZODColor::bgPanel());
    QVBoxLayout* barColumn = Kit::column(bar, QMargins(12, 12, 12, 12), 8);
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("voiceSynthProgress"));
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    Kit::styleProgressBar(m_progress, ZODColor::bgLift(), ZODColor::aiPurple());
    barColumn->addWidget(m_progress);
    QHBoxLayout* barRow = Kit::row(nullptr, {}, 8);
    m_words = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, bar);
    m_words->setObjectName(QStringLiteral("voiceWordCount"));
    barRow->addWidget(m_words);
    barRow->addStretch(1);
    m_cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::textSecondary(), bar);
    m_cancel->setObjectName(QStringLiteral("cancelSynthesis"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_voice->cancel(); });
    barRow->addWidget(m_cancel);
    m_synthesize = Kit::prominentButton(QStringLiteral("Synthesize"), bar);
    Kit::setProminentTint(m_synthesize, ZODColor::aiPurple());
    m_synthesize->setObjectName(QStringLiteral("synthesizeVoice"));
    connect(m_synthesize, &QPushButton::clicked, this, &ORYNAIVoiceClonePanel::synthesize);
    barRow->addWidget(m_synthesize);
    barColumn->addLayout(barRow);
    synthColumn->addWidget(bar);
}

ORYNAIVoiceClonePanel::~ORYNAIVoiceClonePanel()
{
    m_voice->cancel();
}

void ORYNAIVoiceClonePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_consent->isVisible())
        m_consent->setGeometry(rect());
}

void ORYNAIVoiceClonePanel::buildProfile()
{
    if (m_consentGranted)
        capture();
    else
        m_consent->present();
}

void ORYNAIVoiceClonePanel::capture()
{
    m_voice->captureSamples(m_editor.mediaAssets());
}

void ORYNAIVoiceClonePanel::synthesize()
{
    m_voice->synthesize([this](const QString& script, const VoiceCloneRender& file) {
        if (m_onInsert)
            m_onInsert(script, file);
    });
}

void ORYNAIVoiceClonePanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNAIVoiceClonePanel::sync()
{
    const VoiceCloneStore& v = *m_voice;
    m_ready->setVisible(v.voiceProfileBuilt());
    m_body->setCurrentIndex(v.voiceProfileBuilt() ? synthesisPage : capturePage);
    m_capturing->setVisible(v.isCapturing());
    m_build->setVisible(!v.isCapturing());
    m_build->setEnabled(!m_editor.mediaAssets().isEmpty());

    m_samplesTitle->setText(QStringLiteral("Voice Samples (%1)").arg(v.samples().size()));
    QString key;
    for (const VoiceSample& s : v.samples())
        key += s.id;
    if (key != m_shownSamples) {
        m_shownSamples = key;
        while (m_samples->count() > 1) {
            QLayoutItem* item = m_samples->takeAt(1);
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        QWidget* owner = m_samples->parentWidget();
        for (const VoiceSample& s : v.samples()) {
            auto* row = new QWidget(owner);
            QHBoxLayout* line = Kit::row(row, QMargins(12, 2, 12, 2), 8);
            line->addWidget(
                new SymbolView(QStringLiteral("mic.fill"), 9, ZODColor::withOpacity(ZODColor::aiPurple(), 0.7), row));
            line->addWidget(
                Kit::label(s.sourceClipName, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row), 1);
            line->addWidget(Kit::label(QString::asprintf("%.0f%%", s.quality * 100), 8, ORYNFontWeight::regular,
                                       s.quality >= 0.85 ? Kit::systemGreen() : ZODColor::accent(), false, row));
            m_samples->addWidget(row);
        }
    }

    const VoiceCloneConfig& c = v.config();
    const double values[3] = {c.pitchAdjust, c.rateAdjust, c.energyAdjust};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(m_sliders[i]);
        m_sliders[i]->setValue(int(std::lround(values[i] * 100)));
        m_values[i]->setText(valueText(i, values[i]));
    }
    {
        const QSignalBlocker b1(m_pauses), b2(m_breaths);
        m_pauses->setChecked(c.useNaturalPauses);
        m_breaths->setChecked(c.addBreathSounds);
    }
    if (m_script->toPlainText() != v.scriptText()) {
        const QSignalBlocker block(m_script);
        m_script->setPlainText(v.scriptText());
    }
    m_message->setVisible(v.message().has_value());
    m_message->setText(v.message().value_or(QString()));
    m_progress->setVisible(v.isSynthesizing());
    m_cancel->setVisible(v.isSynthesizing());
    m_progress->setValue(int(std::lround(v.synthProgress() * 1000)));
    m_words->setText(v.scriptText().isEmpty() ? QStringLiteral("Enter script above")
                                              : CountText::of(VoiceCloneStore::wordCount(v.scriptText()), u"word"));
    m_synthesize->setEnabled(!v.scriptText().isEmpty() && !v.isSynthesizing());
}

} // namespace oryn
