#pragma once

class QString;

namespace oryn {

class AICommandRouter;
struct AICommandText;
struct Timeline;

/// Which texts a row of the typed-command router may claim, by kind rather than
/// by place in the table. A row claims the texts its test holds for, less every
/// text a row of an earlier tier claims; within a tier no two rows claim one
/// text (the router's claims test holds that over every phrasing it knows).
enum class AICommandTier {
    /// The window's own tokens and keys ("__new_window__", "phase4 …"): never
    /// held for the learning question.
    token,
    /// Requests for what no command does yet ("translate …"): refused before any
    /// command whose words they share can take them.
    notYet,
    /// The in-house workflow's phrases.
    workflow,
    /// The built-in grammar of editing, selection, navigation and reports.
    grammar,
    /// Claims no text: the one-time learning question, asked before any text a
    /// row of a later tier than `token` takes.
    consentGate,
    /// Claims no text: takes every text no row claims (the free-text task).
    fallback,
};

/// What a command reads of its text, so that the router carries out a request
/// only when every word and value in it is used: before a row runs, whatever its
/// reading leaves over (a second value, a word it has no use for) refuses the
/// request, naming what would have gone unused (AICommandUnusedWords).
struct AICommandReads {
    /// Its own words, space-separated; a word ending in '*' stands for every word it
    /// begins. "*" among them stands for any word that carries no value: the words
    /// that do (ordinals, "or", "then", "not", a unit, a clip reference, a role) must
    /// still be its own, listed beside the "*" ("* music" reads "the music"), or go
    /// unused.
    /// nullptr: the text is not checked here (tokens, the not-yet refusals, the
    /// learning question and the free-text task, which reads everything).
    const char* words = nullptr;
    /// The values it takes, each at most once, as space-separated kinds ("time",
    /// "speed", "volume", "loudness", "copies", "rating"); "*": any number (part of a
    /// name). Empty: it takes no number.
    const char* values = "";
    /// Whether it reads clip references ("clip 3", "the last clip", "the music",
    /// "the clip called …"); a command that does not leaves them unused.
    bool clips = false;
    /// The text less the parts the command reads by a reader of its own (a name
    /// after "called", a title's words, "key:value" options), none of which can go
    /// unused; nullptr when it has none. Text in double quotes is always the user's
    /// own and never checked.
    QString (*readsItself)(const QString& normalized, const Timeline* timeline) = nullptr;
};

/// One command of the typed-command router: the texts it claims and what it does.
struct AICommandRow {
    int id = 0;
    /// The command's name in toasts and undo steps.
    const char* title = "";
    /// The texts it claims (with its tier); none for the gate and the fallback.
    bool (*matches)(const AICommandText& text) = nullptr;
    /// Runs the command; false when it leaves the text to the free-text task.
    bool (*run)(AICommandRouter& router, const AICommandText& text) = nullptr;
    AICommandTier tier = AICommandTier::grammar;
    AICommandReads reads{};
};

} // namespace oryn
