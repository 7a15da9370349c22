#pragma once

#include <QStringList>

namespace oryn {

/// Adds the step's line to `lines` ("PASS <name>", or "FAIL <name>: <reason>" when
/// not `ok`) and returns `ok`.
bool smokeLine(QStringList& lines, const char* name, bool ok, const QString& reason);

/// One round trip against a fresh account stand-in on a free loopback port,
/// through the product's account store: remote account creation, sign-out,
/// remote sign-in, a forced token refresh and sign-out again. Secrets stay in
/// memory and settings in a temporary file. Gives one locale-independent line per
/// step ("PASS <name>" or "FAIL <name>: <reason>"); any FAIL line is a failure.
QStringList runAccountStandinSmokeTest();

/// A search, a resolve and a style-DNA request of the resolved channel against a
/// fresh channel-reference stand-in, over the product's HTTP client, with the
/// replies read as the client reads them ("PASS channel-reference" …).
QStringList runChannelReferenceStandinSmokeTest();

/// One music job against a fresh media-generation stand-in: submit, poll until it
/// completes, fetch the file and read it back as 48 kHz sound ("media-gen").
QStringList runMediaGenerationStandinSmokeTest();

/// A health check and one command read by a fresh edit-model stand-in, over the
/// product's HTTP client, with the reply read as the command parser reads it
/// ("PASS edit-llm-health", "PASS edit-llm-parse").
QStringList runEditLLMStandinSmokeTest();

/// One analysis read by the protected-AI client and one video-agent job followed
/// to its end against a fresh protected-AI stand-in ("PASS protected-ai-analyze",
/// "PASS protected-ai-job").
QStringList runProtectedAIStandinSmokeTest();

} // namespace oryn
