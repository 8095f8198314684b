#pragma once
// What an activation touches, worked out once per run: MX's files with their
// backups and the payload copies that replace them, and the eight settings
// with the values a run writes. The run performs it, the preview predicts it,
// the verification compares the workstation with it and the restore takes it
// back.

#include "probe/installation_state.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One of MX's files that activation backs up, replaces or adds.
struct ActivationFile {
    std::string folder;        // MX's folder that holds it; empty when discovery found none
    const char* folderName;    // how entries name that folder when it is unknown
    std::string file;          // "MXRoad.pss"
    std::string backupName;    // "MXRoad_original.pss"; empty for files MX does not ship
    std::string sourceFolder;  // the payload folder of the copy that replaces it; empty when none does
    // The payload's copies of this file, of both editions. A file with the
    // same bytes is the customisation's, never MX's own.
    std::vector<std::string> customisationCopies;

    // folder + "\" + name; empty when the folder is unknown.
    std::string Path() const;
    std::string BackupPath() const;
    std::string SourcePath() const;
    // Beside the file, a mark that MX had no such file before the customisation
    // added it (path + ".cvadded"): what lets the restore remove it again.
    std::string AddedMarkPath() const;
};

// How a run treats one setting.
enum class SettingKind {
    kAlwaysWritten,    // written whether or not the folder it names exists
    kAustroads,        // the first Austroads folder of MX found; none is an error
    kPayloadPath,      // a payload file or folder that must exist
    kDrawingTemplate,  // the drawing template found; none leaves the setting alone
};

struct ActivationSetting {
    std::string section;               // "METRIC LOCATIONS", or the MXChange section
    const char* key;
    SettingKind kind;
    std::optional<std::string> value;  // empty when no Austroads folder or template exists
    const char* missingText;           // kPayloadPath: the entry's text when the value does not exist

    // "mosswin.ini [<section>]<key>", as entries name the setting.
    std::string Name() const;
};

struct ActivationPlan {
    std::string edition;        // the edition activated
    std::string payloadFolder;  // the program's folder
    std::string iniPath;        // mosswin.ini, which every setting is written to

    ActivationFile stylesPss;   // MXRoad.pss in the Public Styles folder
    ActivationFile stylesFns;   // MXRoad.fns
    ActivationFile defaults;    // defmods.txt in the MossSys folder
    ActivationFile profile;     // mosswin.ini itself, backed up; its settings change one by one
    // mxacchange16.mnu (replaced by the payload's menu), .mns, .mnr and .mnc.
    std::array<ActivationFile, 4> menuFiles;
    // Cvr_mx_16.bmp and Cvs_mx_16.bmp, added to MX's Bitmaps folder.
    std::array<ActivationFile, 2> toolbarBitmaps;

    // The eight settings in the order a run writes them; without an MXChange
    // section only the three of [METRIC LOCATIONS], and nothing may be
    // written to a section that does not exist.
    std::vector<ActivationSetting> settings;
    bool hasChangeSection = false;

    // Every file above, in the run's order.
    std::vector<const ActivationFile*> Files() const;
    const ActivationFile& Menu() const { return menuFiles[0]; }
};

// The plan of an activation of `state.SelectedVersion` with the payload in
// `payloadFolder`. The Austroads folder and the drawing template are probed
// now, on the real disk.
ActivationPlan PlanActivation(const InstallationState& state, const std::string& payloadFolder);

// Where an edition's drawing template may lie; the second wins when both exist.
std::string FirstTemplateProbe(const std::string& edition);   // under C:\Apps
std::string SecondTemplateProbe(const std::string& edition);  // under C:\Program Files

// The edition other than `edition`.
std::string OtherEdition(const std::string& edition);

// True when `path` holds the same bytes as one of the customisation's copies
// of `file`: then it is not MX's own file.
bool HoldsCustomisationCopy(const ActivationFile& file, const std::string& path);

// True when the profile file at `path` already points MX at the customisation:
// one of the eight settings names a place below the payload folder, or the
// macro or style folder names an edition (as discovery detects the active one).
bool ProfileNamesCustomisation(const ActivationPlan& plan, const std::string& path);

// The longest path Windows' ANSI file services and MX take: MAX_PATH less the
// closing NUL.
inline constexpr std::size_t kMaxPathLength = MAX_PATH - 1;

// Why the run could not use its paths, or nothing: a path the run would open,
// write or set that is longer than kMaxPathLength ("Path too long (N
// characters; at most 259): <path>"). Checked before anything changes, so that
// a run never stops halfway for a path it could have seen.
std::optional<std::string> PathTooLong(const ActivationPlan& plan);

// Why the program's own folder (the payload's, in every real run) cannot
// serve a run, or nothing: one with letters outside the system's ANSI code
// page is spelt with "?" in every path the run would write into mosswin.ini.
std::optional<std::string> ProgramFolderProblem(const std::string& payloadFolder);

// ProgramFolderProblem, then PathTooLong.
std::optional<std::string> RunPathProblem(const ActivationPlan& plan);

// The other edition's drawing template, when the profile at `iniPath` still
// names it (in either of its places) and this edition has none to write: the
// run leaves that setting alone, and MX would mix the two editions.
std::optional<std::string> OtherEditionsTemplateLeft(const ActivationPlan& plan, const std::string& iniPath);

// What is wrong then: "mosswin.ini [<section>]DWGTEMPLATE names DIRI02's
// drawing template <path>: VUZO04 has none (<its two places>)".
std::string OtherEditionsTemplateText(const ActivationPlan& plan, const std::string& left);
