#pragma once

// The headline set: each family's main case, the ones `make bench` runs (a user can
// wait for them) where `make bench-all` runs every case. A case joins it where it is
// declared, beside its BENCHMARK line, so that the set cannot drift from the cases.

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace oryn::bench {

/// Marks cases of the headline set, each by its name as listed without the library's
/// suffixes ("FilterOnly/KeyBt709Crf20" for "FilterOnly/KeyBt709Crf20/iterations:1/
/// manual_time") or by its family's name (all its cases); call it before `main` runs
/// (a static object).
bool headline(std::initializer_list<const char*> cases);

/// Every name marked so far.
const QStringList& headlineCases();

/// Whether the case named `caseName` (as the library lists it) is one of `marked`:
/// its name is one of them, or starts with one of them followed by '/'.
bool inHeadline(const QString& caseName, const QStringList& marked);

/// The names of `marked` that select none of `caseNames` (a mark whose case was
/// renamed or removed), in their order.
QStringList unmatchedMarks(const QStringList& caseNames, const QStringList& marked);

/// `text` as a literal in the library's filter (a POSIX extended expression, where a
/// backslash before any other character is an error).
QString filterLiteral(const QString& text);

/// The library's filter that selects exactly the cases inHeadline() holds for.
QString headlineFilter(const QStringList& marked);

} // namespace oryn::bench
