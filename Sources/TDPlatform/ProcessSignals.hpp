#pragma once
// Signals a program sets up once at its start, before any thread runs. A program that writes
// downloads ignores SIGXFSZ, so that a write beyond the process's file-size limit fails (EFBIG)
// and the transfer ends as failed, instead of the signal ending the whole process.

namespace td::processSignals {

/// Ignores SIGXFSZ for the whole process. Child processes started through `process::runCombined`
/// get the default action back.
void ignoreFileSizeLimit();

} // namespace td::processSignals
