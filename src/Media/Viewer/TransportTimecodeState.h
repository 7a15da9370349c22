#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// The transport bar's timecode display: record or source timecode, and the
/// typed jump. Clicking the time copies the record timecode into the draft;
/// Return sends a non-empty draft unchanged; Escape sends nothing. When the
/// source timecode goes away the display returns to the record timecode.
class TransportTimecodeState {
public:
    bool showingSourceTC() const { return m_showingSource; }
    bool editing() const { return m_editing; }
    const QString& draft() const { return m_draft; }

    /// The text on screen.
    QString displayed(const QString& timecode, const std::optional<QString>& sourceTimecode) const;
    /// "SRC" or "REC", none without a source timecode.
    std::optional<QString> badge(const std::optional<QString>& sourceTimecode) const;

    void toggleSourceRecord() { m_showingSource = !m_showingSource; }
    /// The context menu: "Source Timecode" does nothing without a source timecode.
    void showSource(bool source, const std::optional<QString>& sourceTimecode);
    /// Called whenever the source timecode changes.
    void sourceTimecodeChanged(const std::optional<QString>& sourceTimecode);

    void beginEditing(const QString& timecode);
    void setDraft(const QString& text) { m_draft = text; }
    /// Return: leaves editing; the text to jump to when the draft is not empty.
    std::optional<QString> commit();
    /// Escape: leaves editing, sends nothing.
    void cancel() { m_editing = false; }

private:
    bool m_showingSource = false;
    bool m_editing = false;
    QString m_draft;
};

} // namespace oryn
