#pragma once
// What an activation touches, described once: MX's files with their backups and
// the payload copies that replace them, and the eight settings with the values
// a run writes. The run performs it, the preview predicts it, the verification
// compares the workstation with it and the restore takes it back.

#include "probe/installation_state.h"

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

    // folder + "\" + name; empty when the folder is unknown.
    std::string Path() const;
    std::string BackupPath() const;
    std::string SourcePath() const;
};

// Indexes into ActivationFiles().
enum ActivationFileIndex : std::size_t {
    kMxRoadPss, kMxRoadFns, kDefmods, kMosswinIni,
    kMenuMnu, kMenuMns, kMenuMnr, kMenuMnc,
    kToolbarCvr, kToolbarCvs,
    kActivationFileCount
};

// The files of an activation of `state.SelectedVersion`: the road styles and
// defaults (backed up, then replaced), mosswin.ini (backed up; its settings are
// rewritten one by one), the four AutoCAD menu files (backed up; the .mnu is
// replaced) and the two toolbar bitmaps (added).
std::vector<ActivationFile> ActivationFiles(const InstallationState& state, const std::string& payloadFolder);

// How a run treats one setting.
enum class SettingKind {
    kAlwaysWritten,    // written whether or not the folder it names exists
    kAustroads,        // the first Austroads folder of MX found; none is an error
    kPayloadPath,      // a payload file or folder that must exist
    kDrawingTemplate,  // the drawing template found; none leaves the setting alone
};

struct ActivationSetting {
    std::string section;                // "METRIC LOCATIONS", or the MXChange section (empty when none)
    const char* key;
    SettingKind kind;
    bool inChangeSection;
    std::optional<std::string> value;   // empty when no Austroads folder or template exists
    const char* missingText;            // kPayloadPath: the entry's text when the value does not exist

    // "mosswin.ini [<section>]<key>", as entries name the setting.
    std::string Name() const;
};

// The eight settings in the order a run writes them. The Austroads folder and
// the drawing template are probed now, on the real disk.
std::vector<ActivationSetting> ActivationSettings(const InstallationState& state, const std::string& payloadFolder);

// Where the edition's drawing template may lie; the second wins when both exist.
std::string FirstTemplateProbe(const std::string& edition);   // under C:\Apps
std::string SecondTemplateProbe(const std::string& edition);  // under C:\Program Files
