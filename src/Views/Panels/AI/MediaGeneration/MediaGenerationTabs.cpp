// The four tab pages of the media-generation panel.
#include "AI/Director/MediaGenerationClient.h"
#include "AI/Director/MediaGenerationPanelModel.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/AI/MediaGeneration/ORYNMediaGenerationPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;
using Model = MediaGenerationPanelModel;

namespace {

// Builders pass an empty text when the label's wording depends on a value, and keep the pointer in
// a member so the text can be set later.
QLabel* caption(const QString& text, QWidget* parent)
{
    return Kit::label(text, 11, ORYNFontWeight::medium, ZODColor::textSecond(), false, parent);
}

// Hands back two things: the page widget as the result and its layout through `column`, which is
// written unconditionally and so must not be null. The layout belongs to the page, so callers only
// add to it.
QWidget* page(QWidget* parent, QVBoxLayout** column)
{
    auto* w = new QWidget(parent);
    *column = Kit::column(w, QMargins(16, 16, 16, 16), 16);
    return w;
}

/// A slider over [low, high] in `step`s, writing `field` of the model.
QSlider* stepSlider(Model& model, double Model::*field, double low, double high, double step, QWidget* parent)
{
    // QSlider holds integers only, so a position counts steps rather than units. A range of 5 to
    // 180 in steps of 5 becomes positions 1 to 36, and position 12 stands for 60. `step` must not
    // be zero.
    auto* slider = new QSlider(Qt::Horizontal, parent);
    // Rounding matters because 0.1 has no exact binary form: 0.7 / 0.1 comes out just below 7, and
    // a plain cast would give 6.
    slider->setRange(int(std::lround(low / step)), int(std::lround(high / step)));
    // Set before the connection below, so showing the model's value doesn't write to the model. A
    // value between two steps shows at the nearest one, and one outside the range is clamped by
    // the slider; the model keeps its own number until the slider moves.
    slider->setValue(int(std::lround(model.*field / step)));
    slider->setStyleSheet(Kit::tintedSliderStyleSheet(ZODColor::orange()));
    // The model is the context object, so the connection ends with whichever of the two is
    // destroyed first and the captured reference is not used after that. Multiplying by `step`
    // reverses the division above, up to floating-point error.
    QObject::connect(slider, &QSlider::valueChanged, &model,
                     [&model, field, step](int v) { model.set(field, double(v) * step); });
    return slider;
}

/// A label above its slider, as one leading-aligned column.
QWidget* labelled(QLabel* label, QSlider* slider, QWidget* parent)
{
    auto* w = new QWidget(parent);
    QVBoxLayout* c = Kit::column(w, {}, 6);
    // Callers create both widgets with the surrounding row as parent; from here on the new column
    // owns them and they are deleted with it.
    label->setParent(w);
    slider->setParent(w);
    c->addWidget(label);
    c->addWidget(slider);
    return w;
}

QPushButton* actionButton(const QString& title, const QString& symbol, bool prominent, QWidget* parent)
{
    QPushButton* button = prominent ? Kit::prominentButton(title, parent) : Kit::borderedButton(title, parent);
    if (prominent)
        Kit::setProminentTint(button, ZODColor::orange());
    // The icon is drawn in a fixed colour, so it has to match the button's face: white on the
    // tinted fill, the normal text colour on the bordered one.
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, 12, prominent ? Qt::white : ZODColor::textPrimary(), 2.0)));
    return button;
}

/// A drop-down of `ids` shown by their labels, writing `field`.
QComboBox* choiceList(Model& model, QString Model::*field, const QStringList& ids, bool labelled, QWidget* parent)
{
    // `labels` runs parallel to `ids`, entry for entry. The handler below turns a row index back
    // into an id, so neither list may be sorted or filtered on its own.
    QStringList labels;
    for (const QString& id : ids)
        labels << (labelled ? Model::chipLabel(id) : id);
    QComboBox* box = Kit::picker(labels, 11, parent);
    // indexOf gives -1 for a value that is not in the list; the box then shows the first entry.
    // The model is left as it is, since the handler is connected only afterwards.
    box->setCurrentIndex(std::max(0, int(ids.indexOf(model.*field))));
    // `ids` is captured by copy because the parameter is a reference that may not outlive this
    // call. The range check covers index -1, which Qt sends when the box has no current entry.
    QObject::connect(box, &QComboBox::currentIndexChanged, &model, [&model, field, ids](int index) {
        if (index >= 0 && index < ids.size())
            model.set(field, ids[index]);
    });
    return box;
}

} // namespace

// Controls write straight into the model as they change, and the page keeps no copy of the values.
// The widget pointers go to members so that the panel can reach them after the build.
QWidget* ORYNMediaGenerationPanel::buildMusic()
{
    QVBoxLayout* c = nullptr;
    QWidget* w = page(this, &c);
    w->setObjectName(u"musicView"_s);
    Model& m = *m_model;
    c->addWidget(caption(u"Mood"_s, w));
    c->addWidget(flowLayout(
        Model::moods(), m_moods, [&m](const QString& id) { m.set(&Model::musicMood, id); }, w));
    c->addWidget(caption(u"Genre"_s, w));
    c->addWidget(flowLayout(
        Model::genres(), m_genres, [&m](const QString& id) { m.set(&Model::musicGenre, id); }, w));
    m_musicDurationLabel = caption({}, w);
    c->addWidget(m_musicDurationLabel);
    m_musicDuration = stepSlider(m, &Model::musicDuration, 5, 180, 5, w);
    m_musicDuration->setObjectName(u"musicDuration"_s);
    c->addWidget(m_musicDuration);
    auto* pair = new QWidget(w);
    QHBoxLayout* r = Kit::row(pair, {}, 12);
    m_bpmLabel = caption({}, pair);
    // Positions 12 to 40, so position 24 stores 120.
    m_bpm = stepSlider(m, &Model::musicBPM, 60, 200, 5, pair);
    m_bpm->setObjectName(u"musicBPM"_s);
    // Both halves of the row get stretch 1 and so share its width equally.
    r->addWidget(labelled(m_bpmLabel, m_bpm, pair), 1);
    m_energyLabel = caption({}, pair);
    m_energy = stepSlider(m, &Model::musicEnergy, 0, 1, 0.1, pair);
    m_energy->setObjectName(u"musicEnergy"_s);
    r->addWidget(labelled(m_energyLabel, m_energy, pair), 1);
    c->addWidget(pair);
    c->addWidget(caption(u"Prompt (optional)"_s, w));
    QFont font = this->font();
    font.setPointSizeF(11);
    m_prompt = Kit::entryField(u"Describe the music..."_s, font, ZODColor::bgPanel(), false, 8, 6, w);
    m_prompt->setObjectName(u"musicPrompt"_s);
    // textEdited fires for typing only, so setting the field's text from code does not echo back
    // into the model.
    connect(m_prompt, &QLineEdit::textEdited, &m, [&m](const QString& text) { m.set(&Model::musicPrompt, text); });
    c->addWidget(m_prompt);
    m_generateMusic = actionButton(u"Generate Music"_s, u"music.note"_s, true, w);
    m_generateMusic->setObjectName(u"generateMusic"_s);
    // No values are passed along: the model works from the fields the controls have already
    // written.
    connect(m_generateMusic, &QPushButton::clicked, &m, &Model::generateMusic);
    c->addWidget(m_generateMusic);
    c->addWidget(jobsList(m_musicJobs, w));
    return w;
}

QWidget* ORYNMediaGenerationPanel::buildVoiceover()
{
    QVBoxLayout* c = nullptr;
    QWidget* w = page(this, &c);
    w->setObjectName(u"voiceoverView"_s);
    Model& m = *m_model;
    c->addWidget(caption(u"Script"_s, w));
    m_script = new QPlainTextEdit(w);
    m_script->setObjectName(u"voScript"_s);
    m_script->setMinimumHeight(100);
    m_script->setMaximumHeight(140);
    Kit::styleLook(m_script,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::bgPanel(),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 8,
                               .padding = 4}});
    // QPlainTextEdit has no signal limited to user edits, and this one carries no text, so the
    // whole script is read back on each change. Setting the text from code also reaches the model.
    connect(m_script, &QPlainTextEdit::textChanged, &m,
            [this, &m] { m.set(&Model::voScript, m_script->toPlainText()); });
    c->addWidget(m_script);
    c->addWidget(caption(u"Voice Style"_s, w));
    m_voStyle = choiceList(m, &Model::voStyle, Model::voiceStyles(), true, w);
    m_voStyle->setObjectName(u"voStyle"_s);
    c->addWidget(m_voStyle);
    auto* pair = new QWidget(w);
    QHBoxLayout* r = Kit::row(pair, {}, 12);
    auto* language = new QWidget(pair);
    QVBoxLayout* lc = Kit::column(language, {}, 6);
    lc->addWidget(caption(u"Language"_s, language));
    // Language ids are shown as they stand, while the voice styles above go through chipLabel.
    m_voLanguage = choiceList(m, &Model::voLanguage, Model::languages(), false, language);
    m_voLanguage->setObjectName(u"voLanguage"_s);
    lc->addWidget(m_voLanguage);
    r->addWidget(language, 1);
    m_speedLabel = caption({}, pair);
    m_speed = stepSlider(m, &Model::voRate, 0.5, 2.0, 0.1, pair);
    m_speed->setObjectName(u"voRate"_s);
    r->addWidget(labelled(m_speedLabel, m_speed, pair), 1);
    c->addWidget(pair);
    auto* buttons = new QWidget(w);
    QHBoxLayout* b = Kit::row(buttons, {}, 8);
    m_preview = actionButton(u"Preview"_s, u"play.circle"_s, false, buttons);
    m_preview->setObjectName(u"previewVoice"_s);
    connect(m_preview, &QPushButton::clicked, &m, &Model::previewVoice);
    b->addWidget(m_preview);
    m_synthesize = actionButton(u"Synthesize"_s, u"mic.fill"_s, true, buttons);
    m_synthesize->setObjectName(u"synthesize"_s);
    connect(m_synthesize, &QPushButton::clicked, &m, &Model::synthesizeVoiceover);
    // The stretch gives this button the width that the preview button leaves over.
    b->addWidget(m_synthesize, 1);
    c->addWidget(buttons);
    c->addWidget(jobsList(m_voiceJobs, w));
    return w;
}

QWidget* ORYNMediaGenerationPanel::buildSfx()
{
    QVBoxLayout* c = nullptr;
    QWidget* w = page(this, &c);
    w->setObjectName(u"sfxView"_s);
    Model& m = *m_model;
    c->addWidget(caption(u"Category"_s, w));
    m_sfxCategory = choiceList(m, &Model::sfxCategory, Model::sfxCategories(), true, w);
    m_sfxCategory->setObjectName(u"sfxCategory"_s);
    c->addWidget(m_sfxCategory);
    auto* pair = new QWidget(w);
    QHBoxLayout* r = Kit::row(pair, {}, 12);
    m_sfxDurationLabel = caption({}, pair);
    // Positions 1 to 100; the lowest is one step, so the slider can't store a zero duration.
    m_sfxDuration = stepSlider(m, &Model::sfxDuration, 0.1, 10.0, 0.1, pair);
    m_sfxDuration->setObjectName(u"sfxDuration"_s);
    r->addWidget(labelled(m_sfxDurationLabel, m_sfxDuration, pair), 1);
    m_intensityLabel = caption({}, pair);
    m_intensity = stepSlider(m, &Model::sfxIntensity, 0, 1, 0.1, pair);
    m_intensity->setObjectName(u"sfxIntensity"_s);
    r->addWidget(labelled(m_intensityLabel, m_intensity, pair), 1);
    c->addWidget(pair);
    m_generateSfx = actionButton(u"Generate Sound Effect"_s, u"waveform"_s, true, w);
    m_generateSfx->setObjectName(u"generateSFX"_s);
    connect(m_generateSfx, &QPushButton::clicked, &m, &Model::generateSFX);
    c->addWidget(m_generateSfx);
    c->addWidget(jobsList(m_sfxJobs, w));
    return w;
}

// Builds only the frame: the track box starts empty and syncLibrary fills it. This has to run
// first, because syncLibrary uses the widgets created here without checking them.
QWidget* ORYNMediaGenerationPanel::buildLibrary()
{
    QVBoxLayout* c = nullptr;
    QWidget* w = page(this, &c);
    w->setObjectName(u"libraryView"_s);
    c->addWidget(caption(u"Curated Music Library"_s, w));
    m_loadLibrary = actionButton(u"Load Library"_s, u"arrow.clockwise"_s, false, w);
    m_loadLibrary->setObjectName(u"loadLibrary"_s);
    connect(m_loadLibrary, &QPushButton::clicked, m_model.get(), &Model::loadLibrary);
    // The alignment keeps the button at its natural width instead of spanning the column.
    c->addWidget(m_loadLibrary, 0, Qt::AlignLeft);
    m_libraryError = Kit::label({}, 10, ORYNFontWeight::medium, ZODColor::red(), false, w);
    m_libraryError->setObjectName(u"libraryError"_s);
    m_libraryError->setWordWrap(true);
    c->addWidget(m_libraryError);
    m_trackBox = new QWidget(w);
    m_trackBox->setObjectName(u"tracks"_s);
    m_trackRows = Kit::column(m_trackBox, {}, 8);
    c->addWidget(m_trackBox);
    return w;
}

// Works in two parts. The load button and error line are refreshed on every call, while the rows
// are rebuilt only when the track list calls for it.
void ORYNMediaGenerationPanel::syncLibrary()
{
    const QList<CuratedTrackInfo>& tracks = m_model->client().curatedTracks();
    m_loadLibrary->setVisible(tracks.isEmpty());
    m_libraryError->setText(m_model->libraryError.value_or(QString()));
    // An error shows only while there are no tracks; once a list is there, a later error stays
    // hidden.
    m_libraryError->setVisible(tracks.isEmpty() && m_model->libraryError.has_value());
    // Must stay below the lines above: a failed load can change the error while the list remains
    // empty, and returning earlier would leave the old text standing.
    if (!m_shownTracks.update(tracks))
        return;
    // Old rows go first, otherwise each rebuild would append a second set.
    Kit::clear(m_trackRows);
    m_trackBox->setVisible(!tracks.isEmpty());
    // Caps the number of row widgets, however long the list is. The template argument is spelled
    // out because std::min needs both operands to have one type.
    const qsizetype shown = std::min<qsizetype>(tracks.size(), Model::kMaxTrackRows);
    for (qsizetype i = 0; i < shown; ++i) {
        const CuratedTrackInfo& track = tracks[i];
        auto* row = new QWidget(m_trackBox);
        row->setObjectName(u"trackRow"_s);
        row->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(row, ZODColor::bgPanel(), 8);
        QHBoxLayout* line = Kit::row(row, QMargins(12, 8, 12, 8), 8);
        auto* texts = new QWidget(row);
        QVBoxLayout* t = Kit::column(texts, {}, 4);
        QLabel* title = Kit::label(track.title, 12, ORYNFontWeight::regular, ZODColor::textPrimary(), false, texts);
        title->setObjectName(u"trackTitle"_s);
        t->addWidget(title);
        QLabel* details =
            Kit::label(Model::trackDetails(track), 10, ORYNFontWeight::regular, ZODColor::textSecond(), false, texts);
        details->setObjectName(u"trackDetails"_s);
        t->addWidget(details);
        line->addWidget(texts, 1);
        QLabel* badge = Kit::label(track.license.toUpper(), 10, ORYNFontWeight::regular, ZODColor::green(), false, row);
        badge->setObjectName(u"trackLicense"_s);
        Kit::styleLabelBadge(badge, ZODColor::withOpacity(ZODColor::green(), 0.1), 4, 2, 8, ZODColor::green());
        line->addWidget(badge, 0, Qt::AlignVCenter);
        m_trackRows->addWidget(row);
    }
    // Appears only when the cap cut something off. With a cap of 20 and 35 tracks, 20 rows are
    // followed by a line giving 20 and the full count of 35. It sits in the same layout as the
    // rows, so the next rebuild clears it too.
    if (tracks.size() > shown) {
        m_trackRows->addWidget(
            Kit::label(u"Showing %1 of %2."_s.arg(QString::number(shown), CountText::of(tracks.size(), u"track")), 10,
                       ORYNFontWeight::regular, ZODColor::textSecond(), false, m_trackBox));
    }
}

} // namespace oryn
