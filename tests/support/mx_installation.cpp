/*
 * Builds a real MX installation and its customisation payload in a fresh temp folder. The
 * constructor writes the standard mosswin.ini, the files MX itself holds, and the payload for each
 * edition, each file holding a text from MxContent or PayloadContent. A test then calls Attach on
 * its FakePlatform and Discover to get the installation record with an edition chosen. DriveCFile
 * makes a file at a fixed drive C path and takes away what it created.
 */
#include "support/mx_installation.h"

#include "probe/discovery.h"

#include <windows.h>

#include <stdexcept>

namespace {

// Every payload file that depends on the edition is written once for each entry here.
constexpr const char* kEditions[] = {kEditionDiri02, kEditionVuzo04};

}  // namespace

// The members are set in declaration order, so root can read temp_ only because temp_ is declared
// first. Every later path is built from root or from a path set before it.
MxInstallation::MxInstallation()
    : root(temp_.Path()),
      windowsFolder(root + "\\Windows"),
      iniPath(windowsFolder + "\\mosswin.ini"),
      mxFolder(root + "\\MX"),
      mossSysFolder(mxFolder + "\\MossSys"),
      publicStylesFolder(mxFolder + "\\Public Styles"),
      menuFolder(mxFolder + "\\MXChangeAutoCAD"),
      bitmapFolder(mxFolder + "\\Bitmaps"),
      payloadFolder(root + "\\Payload") {
    // WriteFileBytes makes the missing parent folders, so no step here creates folders beforehand.
    WriteFileBytes(iniPath, StandardIni());
    WriteFileBytes(mxFolder + "\\MossExec\\mx.exe", MxContent("mx.exe"));
    for (const char* file : {"MXRoad.pss", "MXRoad.fns"}) WriteFileBytes(publicStylesFolder + "\\" + file, MxContent(file));
    WriteFileBytes(mossSysFolder + "\\defmods.txt", MxContent("defmods.txt"));
    // The Austroads styles folder is made empty, so it exists without holding any file.
    MakeFolders(mxFolder + "\\AU_styles\\Austroads");
    // This writes MX's menu in four forms, mxacchange16.mnu through mxacchange16.mnc, each with
    // its own content.
    for (const char* extension : {".mnu", ".mns", ".mnr", ".mnc"}) {
        const std::string file = std::string("mxacchange16") + extension;
        WriteFileBytes(menuFolder + "\\" + file, MxContent(file));
    }
    // An earlier customisation left one toolbar bitmap behind.
    WriteFileBytes(bitmapFolder + "\\Cvr_mx_16.bmp", MxContent("Cvr_mx_16.bmp"));

    // On Windows "CVN_Styles" and "CVN_styles" are one folder; Wine finds the
    // one folder under either spelling as well.
    for (const std::string edition : kEditions) {
        // For each edition the payload holds its own MXRoad.pss and MXRoad.fns below CVN_Styles,
        // and a defmods.txt below MX_sys.
        for (const char* file : {"MXRoad.pss", "MXRoad.fns"}) {
            WriteFileBytes(payloadFolder + "\\CVN_Styles\\" + edition + "\\" + file, PayloadContent(edition, file));
        }
        WriteFileBytes(payloadFolder + "\\MX_sys\\" + edition + "\\defmods.txt", PayloadContent(edition, "defmods.txt"));
        // The macros folder of each edition is made but holds no file.
        MakeFolders(payloadFolder + "\\CVN_macros\\" + edition);
        for (const std::string suffix : {".mbl", " Survey.tbl", " Export.tbo"}) {
            // The loop variables are std::string, so "CVN_" + edition joins the texts instead of
            // adding to a pointer. The tables for an edition E are CVN_E.mbl, CVN_E Survey.tbl and
            // CVN_E Export.tbo.
            const std::string file = "CVN_" + edition + suffix;
            WriteFileBytes(payloadFolder + "\\MXChange\\CVN_Tables\\" + file, PayloadContent(edition, file));
        }
    }
    MakeFolders(payloadFolder + "\\MXChange\\Support");
    // Only the .mnu form of the menu is in the payload, and it is the same for every edition
    // (empty edition in its content).
    WriteFileBytes(payloadFolder + "\\MXChange\\Menu\\mxacchange16.mnu", PayloadContent("", "mxacchange16.mnu"));
    // Cvr_mx_16.bmp is also in MX's Bitmaps folder with MX's own content, while Cvs_mx_16.bmp is
    // not. A copy therefore shows both as an overwritten file and as a new one.
    for (const char* file : {"Cvr_mx_16.bmp", "Cvs_mx_16.bmp"}) {
        WriteFileBytes(payloadFolder + "\\MXChange\\Bitmaps\\" + file, PayloadContent("", file));
    }
}

// Each line ends in CRLF, and each folder path ends in a backslash.
std::string MxInstallation::StandardIni(bool withChangeSection) const {
    std::string ini =
        "[LICINFO]\r\n"
        "Version =10.01 test\r\n"
        "[DIRECTORIES]\r\n"
        "MossExec=" + mxFolder + "\\MossExec\\\r\n"
        "MossSys=" + mossSysFolder + "\\\r\n"
        "[METRIC LOCATIONS]\r\n"
        "PublicStyles=" + publicStylesFolder + "\\\r\n"
        "PrivateStyles=" + root + "\\Private\\styles\\\r\n"
        "PrivateMacros=" + root + "\\Private\\macros\\\r\n"
        "ProjectStyles=old project styles\r\n";
    if (withChangeSection) {
        ini += std::string("[") + kChangeSection + "]\r\n"
               "MODELTABLE=old.mbl\r\n"
               "table=old.tbl\r\n"
               "OUT_TABLE=old.tbo\r\n"
               "SUPPORT=old support\r\n"
               "DWGTEMPLATE=old.dwt\r\n";
    }
    // The [OTHER] section always comes last, so a test can check that a run leaves sections it
    // does not use alone.
    return ini + "[OTHER]\r\nKey=value\r\n";
}

std::string MxInstallation::MxContent(const std::string& file) { return "MX's own " + file; }

std::string MxInstallation::PayloadContent(const std::string& edition, const std::string& file) {
    // For example, edition E and file "MXRoad.pss" give "payload E MXRoad.pss". An empty edition
    // gives "payload mxacchange16.mnu".
    return edition.empty() ? "payload " + file : "payload " + edition + " " + file;
}

// Only the Windows folder is set here, so the platform keeps the real system folder its
// constructor found.
void MxInstallation::Attach(FakePlatform& platform) const { platform.windowsFolder = windowsFolder; }

InstallationState MxInstallation::Discover(FakePlatform& platform, const std::string& edition) const {
    InstallationState state;
    // Any failure in discovery throws with the ini path, rather than handing back a part-filled
    // record.
    if (!ReadMxConfiguration(state, platform)) throw std::runtime_error("discovery failed on " + iniPath);
    // The edition is set after discovery, so any value discovery put in SelectedVersion is
    // replaced.
    state.SelectedVersion = edition;
    return state;
}

std::string MxInstallation::ReadIni(const std::string& section, const std::string& key) const {
    char value[1000] = {};
    // A missing section or key reads as "<missing>", not as an empty string. Values longer than
    // the buffer come back cut short.
    const DWORD count = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", value, sizeof value,
                                                   iniPath.c_str());
    return std::string(value, count);
}

DriveCFile::DriveCFile(const std::string& path) : path_(path) {
    // The scan starts at index 3 to skip "C:\". A folder is created at each backslash, and
    // creation fails for folders that already exist, so the first success is the topmost new
    // folder. For example, "C:\A\B\f.txt" with C:\A present records "C:\A\B".
    for (std::size_t i = 3; i < path.size(); ++i) {
        if (path[i] != '\\') continue;
        const std::string folder = path.substr(0, i);
        if (::CreateDirectoryA(folder.c_str(), nullptr) && firstCreatedFolder_.empty()) firstCreatedFolder_ = folder;
    }
    WriteFileBytes(path, "template " + path);
}

// When every folder already existed, only the file is removed. Otherwise the whole tree from the
// topmost created folder goes, file included.
DriveCFile::~DriveCFile() { RemoveTree(firstCreatedFolder_.empty() ? path_ : firstCreatedFolder_); }
