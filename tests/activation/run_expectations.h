#pragma once
// What a run on the MxInstallation fixture writes, entry by entry, when every
// action succeeds; tests change the entries their case is about.

#include "support/mx_installation.h"

#include <string>
#include <vector>

// Indexes into SuccessEntries, in the order the run performs the actions.
enum EntryIndex : std::size_t {
    kBackupPss, kBackupFns, kCopyPss, kCopyFns, kBackupDefmods, kCopyDefmods, kBackupIni,
    kPrivateMacros, kPrivateStyles, kProjectStyles,
    kModelTable, kSurveyTable, kExportTable, kSupport,
    kBackupMnu, kBackupMns, kBackupMnr, kBackupMnc, kCopyMenu, kCopyCvr, kCopyCvs,
    kEntryCount
};

std::vector<std::string> SuccessEntries(const MxInstallation& mx, const std::string& edition);

// The whole log of a run on the fixture: header (with the fake clock's time),
// the entries, the closing entry.
std::string ExpectedLog(const std::string& activeVersion, const std::string& edition,
                        const std::vector<std::string>& entries);
