// MinimalSwitches.exe: the yardstick that scripts/benchmark.sh times the console
// twin (ActivateCustomisation.com) against. For `/status` and `/activate EDITION`
// it makes the Win32 calls the twin's run makes on the benchmark's installation,
// in the same order and number: the folder queries, the profile's probes and
// reads, the lock, the copies, the profile writes and one log write per entry.
// It has nothing else: no C++ streams, no switch table, no platform layer, and
// the texts it writes are placeholders. What the twin takes beyond it is the
// twin's own start-up and overhead.
//
// Like the twin it takes the payload folder from its own path, so it lies beside
// the twin. It follows the path of a first activation of the demo installation
// (scripts/lib/make-demo.sh): no backup exists yet, every payload file and the
// Austroads folder exist, no drawing template does. It checks no outcome; the
// benchmark puts the installation back before each run so that every run of
// either program does the same work.

#include "probe/unique_handle.h"

#include <windows.h>

#include <sddl.h>

#include <string>

namespace {

constexpr UINT kFolderChars = 255;         // the twin's folder-query buffer
constexpr DWORD kValueChars = 1000;        // the twin's profile-read buffer
constexpr DWORD kSectionNamesChars = 255;  // the twin's first section-names buffer
constexpr const char* kLockSecurity = "D:(A;;0x00100001;;;WD)(A;;GA;;;SY)(A;;GA;;;BA)";
constexpr const char* kLockName = "Global\\Corvane.MXCustomisation.MinimalSwitches";

struct Installation {
    std::string windowsFolder;
    std::string iniPath;
    std::string mossSysFolder;
    std::string publicStylesFolder;
    std::string mxFolder;
    std::string changeSection;
};

std::string WithoutTrailingBackslash(std::string folder) {
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

std::string FolderOf(const std::string& path) {
    const auto last = path.rfind('\\');
    return last == std::string::npos ? std::string() : path.substr(0, last);
}

void WriteLine(HANDLE handle, const std::string& text) {
    const std::string line = text + "\r\n";
    DWORD written = 0;
    ::WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

bool Exists(const std::string& path) {
    WIN32_FIND_DATAA found{};
    const UniqueFind search(::FindFirstFileA(path.c_str(), &found));
    return search.IsValid();
}

bool OpensForWriting(const std::string& path) {
    const UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsValid();
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return FolderOf(std::string(path, length));
}

std::string QueryFolder(UINT(WINAPI* service)(LPSTR, UINT)) {
    char buffer[kFolderChars] = {};
    const UINT length = service(buffer, kFolderChars);
    return WithoutTrailingBackslash(std::string(buffer, length < kFolderChars ? length : 0));
}

std::string ReadValue(const std::string& iniPath, const char* section, const char* key) {
    std::string buffer(kValueChars, '\0');
    buffer.resize(::GetPrivateProfileStringA(section, key, "", buffer.data(), kValueChars, iniPath.c_str()));
    return buffer;
}

// The first section whose name holds "MXAcChange", spelt as the demo spells it.
std::string ChangeSection(const std::string& iniPath) {
    std::string names(kSectionNamesChars, '\0');
    names.resize(::GetPrivateProfileSectionNamesA(names.data(), kSectionNamesChars, iniPath.c_str()));
    for (std::size_t start = 0; start < names.size();) {
        const std::string name = names.c_str() + start;
        if (name.find("MXAcChange") != std::string::npos) return name;
        start += name.size() + 1;
    }
    return {};
}

// Discovery's calls: both system folders, the profile's presence and write
// access, six reads and the section names.
Installation Discover() {
    Installation mx;
    mx.windowsFolder = QueryFolder(::GetWindowsDirectoryA);
    QueryFolder(::GetSystemDirectoryA);
    mx.iniPath = mx.windowsFolder + "\\mosswin.ini";
    Exists(mx.iniPath);
    OpensForWriting(mx.iniPath);
    ReadValue(mx.iniPath, "LICINFO", "Version ");
    mx.mxFolder = FolderOf(WithoutTrailingBackslash(ReadValue(mx.iniPath, "DIRECTORIES", "MossExec")));
    mx.mossSysFolder = WithoutTrailingBackslash(ReadValue(mx.iniPath, "DIRECTORIES", "MossSys"));
    mx.publicStylesFolder = WithoutTrailingBackslash(ReadValue(mx.iniPath, "METRIC LOCATIONS", "PublicStyles"));
    ReadValue(mx.iniPath, "METRIC LOCATIONS", "PrivateStyles");
    ReadValue(mx.iniPath, "METRIC LOCATIONS", "PrivateMacros");
    mx.changeSection = ChangeSection(mx.iniPath);
    return mx;
}

int Status(HANDLE out) {
    const Installation mx = Discover();
    WriteLine(out, "MX version");
    WriteLine(out, "Customisation version");
    char local[MAX_PATH + 1] = {};
    const DWORD length = ::GetEnvironmentVariableA("LOCALAPPDATA", local, sizeof local);
    Exists(std::string(local, length) + "\\VirtualStore" + mx.windowsFolder.substr(2) + "\\mosswin.ini");
    return 0;
}

struct Run {
    HANDLE log;
    HANDLE out;
    const Installation& mx;
    std::string payload;
    std::string edition;
};

// An entry goes to the log and to the console.
void Entry(const Run& run, const std::string& text) {
    WriteLine(run.log, text);
    WriteLine(run.out, text);
}

// A first backup: the live file is found, no backup is, the copy keeps any
// backup that would exist.
void BackUp(const Run& run, const std::string& folder, const std::string& file, const std::string& backup) {
    Exists(folder + "\\" + file);
    Exists(folder + "\\" + backup);
    ::CopyFileA((folder + "\\" + file).c_str(), (folder + "\\" + backup).c_str(), TRUE);
    Entry(run, "backed up " + file);
}

// A replacement: the source, the live file and its backup are found, then the
// copy. A file MX does not ship has no backup and is not looked for.
void Install(const Run& run, const std::string& sourceFolder, const std::string& folder, const std::string& file,
             const std::string& backup) {
    const std::string source = sourceFolder + "\\" + file;
    const std::string destination = folder + "\\" + file;
    Exists(source);
    if (!backup.empty()) {
        Exists(destination);
        Exists(folder + "\\" + backup);
    }
    ::CopyFileA(source.c_str(), destination.c_str(), FALSE);
    Entry(run, "copied " + file);
}

// A setting; one that names a payload file or folder is looked for first.
void Set(const Run& run, const std::string& section, const char* key, const std::string& value, bool probe) {
    if (probe) Exists(value);
    ::WritePrivateProfileStringA(section.c_str(), key, value.c_str(), run.mx.iniPath.c_str());
    Entry(run, std::string("set ") + key);
}

void ReplaceMxFiles(const Run& run) {
    const std::string& styles = run.mx.publicStylesFolder;
    const std::string payloadStyles = run.payload + "\\CVN_Styles\\" + run.edition;
    Exists(styles);
    BackUp(run, styles, "MXRoad.pss", "MXRoad_original.pss");
    BackUp(run, styles, "MXRoad.fns", "MXRoad_original.fns");
    Install(run, payloadStyles, styles, "MXRoad.pss", "MXRoad_original.pss");
    Install(run, payloadStyles, styles, "MXRoad.fns", "MXRoad_original.fns");
    BackUp(run, run.mx.mossSysFolder, "defmods.txt", "defmods_original.txt");
    Install(run, run.payload + "\\MX_sys\\" + run.edition, run.mx.mossSysFolder, "defmods.txt",
            "defmods_original.txt");
    BackUp(run, run.mx.windowsFolder, "mosswin.ini", "mosswin.ini_cvcust");
}

void WriteSettings(const Run& run) {
    const std::string austroads = run.mx.mxFolder + "\\AU_styles\\Austroads";
    Exists(austroads);
    Exists("C:\\Apps\\CV_ACAD\\templates\\" + run.edition + "\\CV_ALL_BLOCKS.DWT");
    Exists("C:\\Program Files\\CV_ACAD\\templates\\" + run.edition + "\\CV_ALL_BLOCKS.DWT");
    const std::string tables = run.payload + "\\MXChange\\CVN_Tables\\CVN_" + run.edition;
    const std::string& change = run.mx.changeSection;
    Set(run, "METRIC LOCATIONS", "PrivateMacros", run.payload + "\\CVN_macros\\" + run.edition, false);
    Set(run, "METRIC LOCATIONS", "PrivateStyles", run.payload + "\\CVN_styles\\" + run.edition, false);
    Set(run, "METRIC LOCATIONS", "ProjectStyles", austroads, false);
    Set(run, change, "MODELTABLE", tables + ".mbl", true);
    Set(run, change, "table", tables + " Survey.tbl", true);
    Set(run, change, "OUT_TABLE", tables + " Export.tbo", true);
    Set(run, change, "SUPPORT", run.payload + "\\MXChange\\Support", true);
}

void InstallAutoCadFiles(const Run& run) {
    const std::string menus = run.mx.mxFolder + "\\MXChangeAutoCAD";
    Exists(menus);
    for (const char* extension : {"mnu", "mns", "mnr", "mnc"}) {
        BackUp(run, menus, std::string("mxacchange16.") + extension, std::string("mxacchange16_original.") + extension);
    }
    Install(run, run.payload + "\\MXChange\\Menu", menus, "mxacchange16.mnu", "mxacchange16_original.mnu");
    for (const char* bitmap : {"Cvr_mx_16.bmp", "Cvs_mx_16.bmp"}) {
        Install(run, run.payload + "\\MXChange\\Bitmaps", run.mx.mxFolder + "\\Bitmaps", bitmap, "");
    }
}

// Held for the run, as the twin holds its one-run-at-a-time lock.
UniqueKernelHandle TakeLock() {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ::ConvertStringSecurityDescriptorToSecurityDescriptorA(kLockSecurity, SDDL_REVISION_1, &descriptor, nullptr);
    SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
    UniqueKernelHandle lock(::CreateMutexExA(&security, kLockName, 0, SYNCHRONIZE | MUTEX_MODIFY_STATE));
    ::WaitForSingleObject(lock.Get(), 0);
    ::LocalFree(descriptor);
    return lock;
}

// The run proper, with its log open from the header to the closing entry.
void RunActions(HANDLE out, const Installation& mx, const std::string& payload, const std::string& edition) {
    const UniqueFile log(::CreateFileA((payload + "\\Actions_Log.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                       nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const Run run{log.Get(), out, mx, payload, edition};
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    char separator[8] = {};
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, sizeof separator);
    Entry(run, "header");
    ReplaceMxFiles(run);
    WriteSettings(run);
    InstallAutoCadFiles(run);
    Entry(run, "Finished");
}

int Activate(HANDLE out, const std::string& payload, const std::string& edition) {
    const UniqueKernelHandle lock = TakeLock();
    RunActions(out, Discover(), payload, edition);
    WriteLine(out, "summary");
    ::ReleaseMutex(lock.Get());
    return 0;
}

}  // namespace

// Usage: MinimalSwitches /status | /activate EDITION
int main(int argc, char** argv) {
    const std::string payload = ProgramFolder();
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const std::string action = argc > 1 ? argv[1] : "";
    if (action == "/status") return Status(out);
    if (action == "/activate" && argc > 2) return Activate(out, payload, argv[2]);
    WriteLine(::GetStdHandle(STD_ERROR_HANDLE), "Usage: MinimalSwitches /status | /activate EDITION");
    return 87;
}
