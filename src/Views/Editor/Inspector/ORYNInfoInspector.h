#pragma once

#include "Core/Store/Inspector/InfoInspectorInputs.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace oryn {

class InspectorMediaFacts;
class InspectorSectionFlags;
class ORYNInspectorSection;
class SyncCoalescer;
class TitleStyleEditor;

/// The Info tab for one clip: its media information, name, title text and notes,
/// colour label, rating, keywords, audition takes, role and attributes, its markers
/// and the transcription button, in collapsible sections that remember whether they
/// are open.
///
/// It never edits the document: every edit leaves through InfoInspectorCallbacks.
/// Text editors keep what is being typed while the same clip is shown; showing
/// another clip (another id) reloads them. Loading a clip's text into an editor is
/// not an edit and calls nothing; only the user's own changes are handed on.
///
/// File size and audio sample rate are measured from the file off the GUI thread
/// (InspectorMediaFacts); until the answer arrives the rows show the record's values.
class ORYNInfoInspector : public QWidget {
    Q_OBJECT
public:
    /// `facts` and `flags` are not owned; null flags means the shared section flags,
    /// null facts means no measuring (the record's values are shown).
    explicit ORYNInfoInspector(InspectorMediaFacts* facts = nullptr, InspectorSectionFlags* flags = nullptr,
                               QWidget* parent = nullptr);

    void setInputs(InfoInspectorInputs inputs);
    const InfoInspectorInputs& inputs() const { return m_inputs; }
    void setCallbacks(InfoInspectorCallbacks callbacks);
    /// Pushes the inputs into the controls now (otherwise once per event-loop turn).
    void syncNow();

    /// The section of `title` ("CLIP INFO", "NOTES", …), or null.
    ORYNInspectorSection* section(const QString& title) const;
    /// Titles of the sections shown now, in order.
    QStringList visibleSections() const;
    QLineEdit* nameField() const { return m_nameField; }
    QPlainTextEdit* titleEditor() const { return m_titleEditor; }
    /// The TYPOGRAPHY section's style editor (shown for title clips).
    TitleStyleEditor* titleStyleEditor() const { return m_titleStyle; }
    QPlainTextEdit* notesEditor() const { return m_notesEditor; }
    QLineEdit* keywordField() const { return m_keywordField; }

private:
    void sync();
    // The controls the constructor makes once inside their sections.
    void makeNameRow(ORYNInspectorSection* info);
    void makeTitleEditor(ORYNInspectorSection* title);
    void makeKeywordEntry(ORYNInspectorSection* keywords);
    void makeNotesEditor(ORYNInspectorSection* notes);
    void loadDrafts(bool clipChanged);
    void buildClipInfo();
    void addLocationRow(QWidget* owner, const MediaAsset& asset);
    void buildColorLabel();
    void buildRating();
    void buildKeywords();
    void buildAudition();
    void buildMetadata();
    void buildMarkers();
    void buildTranscription();
    void addKeyword();
    QString sampleRateText() const;
    QString fileSizeText() const;

    InspectorMediaFacts* m_facts;
    InspectorSectionFlags& m_flags;
    InfoInspectorInputs m_inputs;
    InfoInspectorCallbacks m_callbacks;
    std::optional<QString> m_shownClipID;
    bool m_everSynced = false;
    SyncCoalescer* m_sync;

    QList<ORYNInspectorSection*> m_sections;
    QVBoxLayout* m_mediaHeader = nullptr;
    QWidget* m_nameRow = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLabel* m_nameLabel = nullptr;
    QVBoxLayout* m_clipRows = nullptr;
    QPlainTextEdit* m_titleEditor = nullptr;
    TitleStyleEditor* m_titleStyle = nullptr;
    QVBoxLayout* m_labelBody = nullptr;
    QVBoxLayout* m_ratingBody = nullptr;
    QVBoxLayout* m_chipBody = nullptr;
    QLineEdit* m_keywordField = nullptr;
    QVBoxLayout* m_auditionBody = nullptr;
    QVBoxLayout* m_metadataBody = nullptr;
    QPlainTextEdit* m_notesEditor = nullptr;
    QLabel* m_notesPlaceholder = nullptr;
    QVBoxLayout* m_markersBody = nullptr;
    QVBoxLayout* m_transcriptionBody = nullptr;
};

} // namespace oryn
