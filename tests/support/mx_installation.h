#pragma once
// A small MX installation with its mosswin.ini in a Windows folder of its own,
// and the customisation payload for both editions, on real files in a fresh
// temp folder. Every file holds a text naming its origin, so a test can tell
// which copy ended up where.

#include "probe/installation_state.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"

#include <string>

class MxInstallation {
    TempFolder temp_;  // first: every path below lies in it

public:
    MxInstallation();

    std::string root;
    std::string windowsFolder;       // holds mosswin.ini
    std::string iniPath;
    std::string mxFolder;            // holds MossExec, MossSys, Public Styles, AU_styles, ...
    std::string mossSysFolder;
    std::string publicStylesFolder;  // "Public Styles"
    std::string menuFolder;          // MXChangeAutoCAD
    std::string bitmapFolder;
    std::string payloadFolder;       // the program's folder: the payload and the log

    // The section that holds the MXChange settings in the standard mosswin.ini.
    static constexpr const char* kChangeSection = "MXAcChange 16";

    // The standard mosswin.ini: MX's folders (with trailing "\" as MX writes
    // them), old values for every setting a run writes, and the MXChange section
    // unless `withChangeSection` is false.
    std::string StandardIni(bool withChangeSection = true) const;

    // The file contents the fixture writes.
    static std::string MxContent(const std::string& file);  // MX's own file
    static std::string PayloadContent(const std::string& edition, const std::string& file);

    // Points the platform's Windows folder here.
    void Attach(FakePlatform& platform) const;
    // Discovery through `platform`, which must be attached; then `edition` selected.
    InstallationState Discover(FakePlatform& platform, const std::string& edition) const;

    std::string LogPath() const { return payloadFolder + "\\Actions_Log.txt"; }
    std::string ReadIni(const std::string& section, const std::string& key) const;
};

// Creates a file (and its folders) below drive C for the life of the guard and
// removes afterwards every folder it had to create. For the fixed locations
// that a run probes, outside any test folder.
class DriveCFile {
public:
    explicit DriveCFile(const std::string& path);
    ~DriveCFile();
    DriveCFile(const DriveCFile&) = delete;
    DriveCFile& operator=(const DriveCFile&) = delete;

private:
    std::string path_;
    std::string firstCreatedFolder_;
};
