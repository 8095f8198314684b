// MinimalSwitches.exe: the yardstick that scripts/benchmark.sh times the console
// twin (ActivateCustomisation.com) and the windowed program's switches against.
// For `/status` and `/activate EDITION` it makes the Win32 calls the twin's run
// makes on the benchmark's installation, in the same order and number: the
// folder queries, the profile's probes and reads, the lock, the leftovers of
// ended runs looked for, the comparisons with the payload's copies, each copy
// written beside its file, flushed and then moved or swapped in, the settings
// written into a working copy of the profile that replaces it, the marks of
// the files a run adds, and one log write per entry. It has nothing else: no
// switch table, no platform layer, no console set-up, and the texts it writes
// are placeholders. What the twin takes beyond it is the twin's own start-up
// and overhead.
//
// When the run changes, this must change with it; the benchmark checks it
// with Wine's relay trace (WINEDEBUG=+relay: the "Call KERNEL32." and
// "Call ADVAPI32." lines whose return address lies in the program), where the
// two may differ only in the twin's reading of its command line and its
// console set-up.
//
// Like the twin it takes the payload folder from its own path, so it lies beside
// the twin. It follows the path of a first activation of the demo installation
// (scripts/lib/make-demo.sh): no backup exists yet, every payload file and the
// Austroads folder exist, no drawing template does, the two toolbar bitmaps
// are new to MX. It checks no outcome; the benchmark puts the installation back
// before each run so that every run of either program does the same work.

#include "probe/unique_handle.h"

#include <windows.h>

#include <sddl.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kFolderChars = 255;         // the twin's folder-query buffer
constexpr DWORD kValueChars = 1000;        // the twin's profile-read buffer
constexpr DWORD kSectionNamesChars = 255;  // the twin's first section-names buffer
constexpr DWORD kKeyNamesChars = 255;      // the twin's key-names buffer
constexpr DWORD kSettingChars = 1024;      // the twin's buffer for a setting it checks
constexpr DWORD kReadChunk = 64 * 1024;    // the twin's read size when it compares files
constexpr const char* kLockSecurity = "D:(A;;0x00100001;;;WD)(A;;GA;;;SY)(A;;GA;;;BA)";
constexpr const char* kLockName = "Global\\Corvane.MXCustomisation.MinimalSwitches";
constexpr const char* kPartial = ".cvpartial";
constexpr const char* kAdded = ".cvadded";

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

void OpenAndClose(const std::string& path, DWORD access) {
    const UniqueFile file(::CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return FolderOf(std::string(path, length));
}

// The twin's check that its folder has a name in the ANSI code page.
void ProgramFolderInTheCodePage() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    BOOL lossy = FALSE;
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, static_cast<int>(length), nullptr, 0, nullptr, &lossy);
}

std::string QueryFolder(UINT(WINAPI* service)(LPSTR, UINT)) {
    char buffer[kFolderChars] = {};
    const UINT length = service(buffer, kFolderChars);
    return WithoutTrailingBackslash(std::string(buffer, length < kFolderChars ? length : 0));
}

std::string ReadValue(const std::string& iniPath, const char* section, const char* key,
                      DWORD chars = kValueChars) {
    std::string buffer(chars, '\0');
    buffer.resize(::GetPrivateProfileStringA(section, key, "", buffer.data(), chars, iniPath.c_str()));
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

// Discovery's calls: both system folders, the profile's presence and access,
// six reads and the section names.
Installation Discover(DWORD access) {
    Installation mx;
    mx.windowsFolder = QueryFolder(::GetWindowsDirectoryA);
    QueryFolder(::GetSystemDirectoryA);
    mx.iniPath = mx.windowsFolder + "\\mosswin.ini";
    Exists(mx.iniPath);
    OpenAndClose(mx.iniPath, access);
    ReadValue(mx.iniPath, "LICINFO", "Version ");
    mx.mxFolder = FolderOf(WithoutTrailingBackslash(ReadValue(mx.iniPath, "DIRECTORIES", "MossExec")));
    mx.mossSysFolder = WithoutTrailingBackslash(ReadValue(mx.iniPath, "DIRECTORIES", "MossSys"));
    mx.publicStylesFolder = WithoutTrailingBackslash(ReadValue(mx.iniPath, "METRIC LOCATIONS", "PublicStyles"));
    ReadValue(mx.iniPath, "METRIC LOCATIONS", "PrivateStyles");
    ReadValue(mx.iniPath, "METRIC LOCATIONS", "PrivateMacros");
    mx.changeSection = ChangeSection(mx.iniPath);
    return mx;
}

void LookForVirtualStoreCopy(const Installation& mx) {
    char local[MAX_PATH + 1] = {};
    const DWORD length = ::GetEnvironmentVariableA("LOCALAPPDATA", local, sizeof local);
    Exists(std::string(local, length) + "\\VirtualStore" + mx.windowsFolder.substr(2) + "\\mosswin.ini");
}

int Status(HANDLE out) {
    const Installation mx = Discover(GENERIC_READ);
    WriteLine(out, "MX version\r\nCustomisation version");
    LookForVirtualStoreCopy(mx);
    ProgramFolderInTheCodePage();
    return 0;
}

// One file the run backs up or replaces: where it lives, its backup's name
// (empty for a file MX does not ship), and the payload copies the live file
// is compared with before it is backed up.
struct MxFile {
    std::string folder;
    std::string name;
    std::string backup;
    std::vector<std::string> payloadCopies;

    std::string Path() const { return folder + "\\" + name; }
    std::string BackupPath() const { return folder + "\\" + backup; }
};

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

// The twin reads both files whole, in chunks, to compare them.
void ReadWhole(HANDLE file) {
    std::string buffer(kReadChunk, '\0');
    DWORD read = 0;
    while (::ReadFile(file, buffer.data(), kReadChunk, &read, nullptr) && read > 0) {
    }
}

UniqueFile OpenToCompare(const std::string& path) {
    return UniqueFile(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

void Compare(const std::string& live, const std::string& copy) {
    const UniqueFile first = OpenToCompare(live);
    const UniqueFile second = OpenToCompare(copy);
    ReadWhole(first.Get());
    ReadWhole(second.Get());
}

void Flush(const std::string& path) {
    const UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
    ::FlushFileBuffers(file.Get());
}

// A copy written beside its destination under a temporary name, cleared of
// any earlier one, and flushed.
void WritePartialCopy(const std::string& source, const std::string& partial) {
    ::SetFileAttributesA(partial.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(partial.c_str());
    ::CopyFileA(source.c_str(), partial.c_str(), FALSE);
    ::GetFileAttributesA(partial.c_str());
    Flush(partial);
}

// The live file's write access, as the twin checks it before swapping.
void CheckWritable(const std::string& live) {
    ::GetFileAttributesA(live.c_str());
    const UniqueFile file(::CreateFileA(live.c_str(), GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
}

// A finished copy swapped in for the live file, which keeps its attributes
// and security.
void SwapIn(const std::string& partial, const std::string& live) {
    CheckWritable(live);
    ::GetFileAttributesA(live.c_str());
    ::ReplaceFileA(live.c_str(), partial.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    ::SetFileAttributesA(live.c_str(), FILE_ATTRIBUTE_ARCHIVE);
}

// A first backup: the live file is found, no backup is, the live file is
// compared with the payload's copies, then copied beside the backup's name
// and moved to it, never over one.
void BackUp(const Run& run, const MxFile& file) {
    Exists(file.Path());
    Exists(file.BackupPath());
    Exists(file.BackupPath());
    for (const std::string& copy : file.payloadCopies) Compare(file.Path(), copy);
    ::GetFileAttributesA(file.BackupPath().c_str());
    const std::string partial = file.BackupPath() + kPartial;
    WritePartialCopy(file.Path(), partial);
    ::MoveFileExA(partial.c_str(), file.BackupPath().c_str(), MOVEFILE_WRITE_THROUGH);
    Entry(run, "backed up " + file.name);
}

// A replacement of a file that has its backup now: the source, the live file
// and the backup are found, then the copy is written beside the live file and
// swapped in.
void Install(const Run& run, const std::string& sourceFolder, const MxFile& file) {
    const std::string source = sourceFolder + "\\" + file.name;
    Exists(source);
    Exists(file.Path());
    Exists(file.BackupPath());
    CheckWritable(file.Path());
    const std::string partial = file.Path() + kPartial;
    WritePartialCopy(source, partial);
    SwapIn(partial, file.Path());
    Entry(run, "copied " + file.name);
}

// An empty file whose name says what the run did.
void Mark(const std::string& path) {
    const UniqueFile mark(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                        nullptr));
}

// A file new to MX: marked as the run's before it is made, then copied beside
// its name and moved there.
void Add(const Run& run, const std::string& sourceFolder, const MxFile& file) {
    const std::string source = sourceFolder + "\\" + file.name;
    Exists(source);
    Exists(file.Path());
    Mark(file.Path() + kAdded);
    ::GetFileAttributesA(file.Path().c_str());
    const std::string partial = file.Path() + kPartial;
    WritePartialCopy(source, partial);
    ::GetFileAttributesA(file.Path().c_str());
    ::MoveFileExA(partial.c_str(), file.Path().c_str(), MOVEFILE_WRITE_THROUGH);
    Entry(run, "added " + file.name);
}

struct Setting {
    std::string section;
    const char* key;
    std::string value;
    bool namesPayload;  // a payload file or folder, looked for before it is written
};

// The eight settings a run writes; the drawing template's is left out when no
// template exists.
std::vector<Setting> Settings(const Run& run) {
    const std::string tables = run.payload + "\\MXChange\\CVN_Tables\\CVN_" + run.edition;
    const std::string& change = run.mx.changeSection;
    return {{"METRIC LOCATIONS", "PrivateMacros", run.payload + "\\CVN_macros\\" + run.edition, false},
            {"METRIC LOCATIONS", "PrivateStyles", run.payload + "\\CVN_styles\\" + run.edition, false},
            {"METRIC LOCATIONS", "ProjectStyles", run.mx.mxFolder + "\\AU_styles\\Austroads", false},
            {change, "MODELTABLE", tables + ".mbl", true},
            {change, "table", tables + " Survey.tbl", true},
            {change, "OUT_TABLE", tables + " Export.tbo", true},
            {change, "SUPPORT", run.payload + "\\MXChange\\Support", true},
            {change, "DWGTEMPLATE", "", false}};
}

// Key names compare in any letter case, in the program's own code.
bool SameAsciiName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Whether mosswin.ini names the customisation already: each setting's key is
// looked for, and a key that is there is read.
void ReadSettings(const Run& run) {
    for (const Setting& setting : Settings(run)) {
        const std::string keys = ReadValue(run.mx.iniPath, setting.section.c_str(), nullptr, kKeyNamesChars);
        bool present = false;
        for (std::size_t start = 0; start < keys.size() && !present;) {
            const std::string key = keys.c_str() + start;
            present = SameAsciiName(key, setting.key);
            start += key.size() + 1;
        }
        if (present) ReadValue(run.mx.iniPath, setting.section.c_str(), setting.key, kSettingChars);
    }
}

// Where the drawing template would be, and whether MX's folders hold Austroads.
void LookForTemplates(const Run& run) {
    Exists(run.mx.mxFolder + "\\AU_styles\\Austroads");
    Exists("C:\\Apps\\CV_ACAD\\templates\\" + run.edition + "\\CV_ALL_BLOCKS.DWT");
    Exists("C:\\Program Files\\CV_ACAD\\templates\\" + run.edition + "\\CV_ALL_BLOCKS.DWT");
}

// The settings, written into a working copy of mosswin.ini that replaces it.
void WriteSettings(const Run& run) {
    for (const Setting& setting : Settings(run)) {
        if (setting.namesPayload) Exists(setting.value);
    }
    const std::string& ini = run.mx.iniPath;
    const std::string partial = ini + kPartial;
    ::GetFileAttributesA(partial.c_str());
    ::CopyFileA(ini.c_str(), partial.c_str(), FALSE);
    for (const Setting& setting : Settings(run)) {
        if (setting.value.empty()) continue;
        ::WritePrivateProfileStringA(setting.section.c_str(), setting.key, setting.value.c_str(), partial.c_str());
    }
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, partial.c_str());
    ::GetFileAttributesA(partial.c_str());
    Flush(partial);
    SwapIn(partial, ini);
    for (const Setting& setting : Settings(run)) {
        if (!setting.value.empty()) Entry(run, std::string("set ") + setting.key);
    }
}

std::vector<MxFile> StyleFiles(const Run& run) {
    const std::string& styles = run.mx.publicStylesFolder;
    const auto copies = [&](const std::string& folder, const std::string& name) {
        return std::vector<std::string>{run.payload + "\\" + folder + "\\DIRI02\\" + name,
                                        run.payload + "\\" + folder + "\\VUZO04\\" + name};
    };
    return {{styles, "MXRoad.pss", "MXRoad_original.pss", copies("CVN_Styles", "MXRoad.pss")},
            {styles, "MXRoad.fns", "MXRoad_original.fns", copies("CVN_Styles", "MXRoad.fns")},
            {run.mx.mossSysFolder, "defmods.txt", "defmods_original.txt", copies("MX_sys", "defmods.txt")}};
}

std::vector<MxFile> MenuFiles(const Run& run) {
    const std::string menus = run.mx.mxFolder + "\\MXChangeAutoCAD";
    std::vector<MxFile> files;
    for (const char* extension : {"mnu", "mns", "mnr", "mnc"}) {
        files.push_back({menus, std::string("mxacchange16.") + extension,
                         std::string("mxacchange16_original.") + extension, {}});
    }
    files.front().payloadCopies = {run.payload + "\\MXChange\\Menu\\mxacchange16.mnu"};
    return files;
}

std::vector<MxFile> Bitmaps(const Run& run) {
    return {{run.mx.mxFolder + "\\Bitmaps", "Cvr_mx_16.bmp", "", {}},
            {run.mx.mxFolder + "\\Bitmaps", "Cvs_mx_16.bmp", "", {}}};
}

// What runs ended halfway may have left: a temporary copy beside each file and
// each backup.
void LookForLeftovers(const Run& run, const MxFile& profile) {
    std::vector<MxFile> files = StyleFiles(run);
    files.push_back(profile);
    for (const MxFile& file : MenuFiles(run)) files.push_back(file);
    for (const MxFile& file : Bitmaps(run)) files.push_back(file);
    for (const MxFile& file : files) {
        ::GetFileAttributesA((file.Path() + kPartial).c_str());
        if (!file.backup.empty()) ::GetFileAttributesA((file.BackupPath() + kPartial).c_str());
    }
}

void ReplaceMxFiles(const Run& run, const MxFile& profile) {
    const std::vector<MxFile> files = StyleFiles(run);
    Exists(run.mx.publicStylesFolder);
    LookForLeftovers(run, profile);
    BackUp(run, files[0]);
    BackUp(run, files[1]);
    Install(run, run.payload + "\\CVN_Styles\\" + run.edition, files[0]);
    Install(run, run.payload + "\\CVN_Styles\\" + run.edition, files[1]);
    BackUp(run, files[2]);
    Install(run, run.payload + "\\MX_sys\\" + run.edition, files[2]);
}

// The profile's backup: before it, the check that mosswin.ini does not name
// the customisation already.
void BackUpProfile(const Run& run, const MxFile& profile) {
    Exists(profile.Path());
    Exists(profile.BackupPath());
    Exists(profile.BackupPath());
    ReadSettings(run);
    ::GetFileAttributesA(profile.BackupPath().c_str());
    const std::string partial = profile.BackupPath() + kPartial;
    WritePartialCopy(profile.Path(), partial);
    ::MoveFileExA(partial.c_str(), profile.BackupPath().c_str(), MOVEFILE_WRITE_THROUGH);
    Entry(run, "backed up mosswin.ini");
}

void InstallAutoCadFiles(const Run& run) {
    Exists(run.mx.mxFolder + "\\MXChangeAutoCAD");
    const std::vector<MxFile> menus = MenuFiles(run);
    for (const MxFile& menu : menus) BackUp(run, menu);
    Install(run, run.payload + "\\MXChange\\Menu", menus.front());
    for (const MxFile& bitmap : Bitmaps(run)) Add(run, run.payload + "\\MXChange\\Bitmaps", bitmap);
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
    const MxFile profile{mx.windowsFolder, "mosswin.ini", "mosswin.ini_cvcust", {}};
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    char separator[8] = {};
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIME, separator, sizeof separator);
    Entry(run, "header");
    ReplaceMxFiles(run, profile);
    BackUpProfile(run, profile);
    WriteSettings(run);
    InstallAutoCadFiles(run);
    Entry(run, "Finished");
}

// After the run: the warnings of a drawing template left in place and of a
// per-user copy of mosswin.ini.
void Warnings(const Run& run) {
    LookForTemplates(run);
    ReadValue(run.mx.iniPath, run.mx.changeSection.c_str(), nullptr, kKeyNamesChars);
    LookForVirtualStoreCopy(run.mx);
}

int Activate(HANDLE out, const std::string& payload, const std::string& edition) {
    const UniqueKernelHandle lock = TakeLock();
    const Installation mx = Discover(GENERIC_WRITE);
    const Run planning{nullptr, out, mx, payload, edition};
    LookForTemplates(planning);
    ProgramFolderInTheCodePage();
    LookForTemplates(planning);
    RunActions(out, mx, payload, edition);
    WriteLine(out, "summary");
    Warnings(planning);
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
