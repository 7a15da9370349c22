#pragma once

#include <QString>

namespace oryn {

/// What choosing an entry of a catalogue the user clicks (a sidebar item, a
/// template tile, a menu item) gives, declared beside the entry so that no entry
/// exists without one. The sweeps measure the declaration: an organising edit
/// leaves the exported picture and sound as they were, a drawn entry draws the
/// named node, a placeholder draws and plays nothing and says so, a refusal
/// changes nothing and gives its reason.
struct DeclaredResult {
    enum class Kind {
        filter, ///< narrows what the browser lists; the document is untouched
        sameOutput, ///< an organising edit: the exported picture and sound stay the same
        changesSpan, ///< an edit of the clips it targets, and of nothing else
        onlyTargets, ///< a solo: the clips it targets alone are seen and heard
        generator, ///< a clip drawn by the generator node `node`
        effect, ///< a clip carrying the picture effect `node` over what lies below
        transition, ///< the out transition `node` on the clip ending nearest the playhead
        title, ///< a title clip that draws its text
        placeholder, ///< an empty clip named a placeholder: draws and plays nothing
        refused, ///< adds nothing and says `reason`
    };
    Kind kind = Kind::refused;
    /// The node id (generator, effect or transition type) the entry names.
    QString node;
    /// Why nothing is added, for a refusal.
    QString reason;

    bool operator==(const DeclaredResult&) const = default;

    static DeclaredResult filtering() { return {Kind::filter, {}, {}}; }
    static DeclaredResult organising() { return {Kind::sameOutput, {}, {}}; }
    static DeclaredResult editing() { return {Kind::changesSpan, {}, {}}; }
    static DeclaredResult generatedBy(const QString& type) { return {Kind::generator, type, {}}; }
    static DeclaredResult effectOf(const QString& type) { return {Kind::effect, type, {}}; }
    static DeclaredResult transitionOf(const QString& type) { return {Kind::transition, type, {}}; }
    static DeclaredResult titled() { return {Kind::title, {}, {}}; }
    static DeclaredResult placeholderClip() { return {Kind::placeholder, {}, {}}; }
    static DeclaredResult refusal(const QString& why) { return {Kind::refused, {}, why}; }
};

} // namespace oryn
