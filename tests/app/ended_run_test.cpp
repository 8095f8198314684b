// A run ended from outside (a deployment tool's timeout, Task Manager, a
// shutdown) never costs MX its own files or its profile. A real run of the
// console twin on the prefix's real mosswin.ini is ended with TerminateProcess
// at the moment it has a file half made, found by watching for that file's
// temporary copy; then the workstation must still hold every one of MX's
// files whole (live or in its backup) and a whole mosswin.ini, and the next
// runs must take the abandoned run lock, finish the job and undo it.
//
// MXRoad.pss is large enough (64 MiB) that the kill lands inside its copy:
// the test polls every millisecond, and on this machine the kills cut the
// copy after 0 to 14 MiB. A 1 MiB mosswin.ini keeps its working copy there
// for the eight settings' rewrites of the whole file.

#include "probe/unique_handle.h"
#include "support/mx_installation.h"
#include "support/program_runner.h"
#include "support/temp_folder.h"
#include "support/windows_folder_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kLargeFileBytes = 64u << 20;
constexpr std::size_t kLargeIniBytes = 1u << 20;
// The exit code the test's TerminateProcess gives: a run that ended by itself
// answers 0, so the code tells whether the kill landed while it ran.
constexpr UINT kEndedFromOutside = 0xDEAD;
constexpr const char* kPartial = ".cvpartial";

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// `size` bytes of numbered lines naming `origin`: MX's and the payload's
// differ in every line, and a copy cut anywhere differs from both.
std::string LargeContent(const std::string& origin, std::size_t size) {
    const std::string line = origin + " line 00000000\r\n";
    std::string content;
    content.reserve(size + line.size());
    for (std::size_t number = 0; content.size() < size; ++number) {
        content += line;
        // The number over the line's zeros, from its last digit (before "\r\n").
        std::size_t digit = content.size() - 3;
        for (std::size_t rest = number; rest != 0; rest /= 10) content[digit--] = static_cast<char>('0' + rest % 10);
    }
    content.resize(size);
    return content;
}

const std::string& MxsLargePss() {
    static const std::string content = LargeContent("MX's own MXRoad.pss", kLargeFileBytes);
    return content;
}

const std::string& PayloadsLargePss() {
    static const std::string content = LargeContent("payload VUZO04 MXRoad.pss", kLargeFileBytes);
    return content;
}

// The standard mosswin.ini grown to 1 MiB by a thousand sections of a site's
// own, half before MX's sections and half after: the activation's rewrite of
// the file must keep every one.
std::string LargeIni(const std::string& standard) {
    std::string before;
    std::string after;
    for (unsigned section = 0; before.size() + after.size() + standard.size() < kLargeIniBytes; ++section) {
        std::string& part = section % 2 == 0 ? before : after;
        part += "[Site project " + std::to_string(section) + "]\r\nDrawings=";
        for (unsigned drawing = 0; drawing < 30; ++drawing) {
            part += "\\\\fileserver\\projects\\" + std::to_string(section) + "\\" + std::to_string(drawing) + ".dwg;";
        }
        part += "\r\n";
    }
    return before + standard + after;
}

// A profile as the profile service reads it: section -> key -> value.
using Profile = std::map<std::string, std::map<std::string, std::string>>;

// The names in a list that the profile service answers: each ends with a
// NUL, the list with another.
std::vector<std::string> NamesIn(const std::vector<char>& list, DWORD length) {
    EXPECT_LT(length + 2, list.size()) << "the list was cut short";
    std::vector<std::string> names;
    for (const char* name = list.data(); *name != '\0'; name += names.back().size() + 1) names.emplace_back(name);
    return names;
}

// Sets the file's last-write time an hour back.
void DateAnHourBack(const std::string& path) {
    const UniqueFile file(::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart -= 3600ull * 10000000ull;  // FILETIME counts 100 ns
    const FILETIME hourAgo{time.LowPart, time.HighPart};
    EXPECT_TRUE(file && ::SetFileTime(file.Get(), nullptr, nullptr, &hourAgo)) << path;
}

// Read from a fresh copy of `bytes`, so that no profile the service keeps in
// memory under another file's name can answer; the values only when asked.
// The copy is dated an hour back: Wine's profile service reads a file written
// within the last 2.1 seconds anew on every call (FAT dates files to 2 s), a
// few milliseconds each for a 1 MiB file. The buffers are no larger than
// needed: Wine converts the whole of an ANSI call's buffer.
Profile ReadProfile(const std::string& bytes, bool withValues) {
    TempFolder folder;
    const std::string path = folder / "profile.ini";
    WriteFileBytes(path, bytes);
    DateAnHourBack(path);
    std::vector<char> sections(256u << 10);
    std::vector<char> keys(4u << 10);
    Profile profile;
    const DWORD sectionsLength = ::GetPrivateProfileSectionNamesA(
        sections.data(), static_cast<DWORD>(sections.size()), path.c_str());
    for (const std::string& section : NamesIn(sections, sectionsLength)) {
        auto& values = profile[section];
        if (!withValues) continue;
        const DWORD keysLength = ::GetPrivateProfileStringA(section.c_str(), nullptr, "", keys.data(),
                                                            static_cast<DWORD>(keys.size()), path.c_str());
        for (const std::string& key : NamesIn(keys, keysLength)) {
            char value[8192] = {};
            const DWORD length =
                ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value, sizeof value, path.c_str());
            EXPECT_LT(length + 1, sizeof value) << "[" << section << "]" << key << " cut short";
            values[key] = std::string(value, length);
        }
    }
    return profile;
}

// What of `original` is missing or different in `now`, a line each (at most
// a few, then how many more); empty when every section and key of the
// original is there with its value.
std::string ProfileLosses(const Profile& original, const Profile& now) {
    std::string losses;
    int count = 0;
    const auto note = [&](const std::string& text) {
        if (++count <= 5) losses += text + "\n";
    };
    for (const auto& [section, keys] : original) {
        const auto found = now.find(section);
        if (found == now.end()) {
            note("[" + section + "] missing");
            continue;
        }
        for (const auto& [key, value] : keys) {
            const auto kept = found->second.find(key);
            if (kept == found->second.end()) {
                note("[" + section + "]" + key + " missing");
            } else if (kept->second != value) {
                note("[" + section + "]" + key + " is " + kept->second + ", was " + value);
            }
        }
    }
    if (count > 5) losses += std::to_string(count - 5) + " more\n";
    return losses;
}

// One of MX's files that a run backs up and replaces, with its own content.
struct MxFile {
    std::string live;
    std::string backup;
    std::string original;
};

// What became of a run ended at its moment.
struct EndedRun {
    bool seen = false;        // the watched temporary file appeared while the run ran
    bool killed = false;      // the run was still running when it was ended (it did not finish by itself)
    bool leftBehind = false;  // the temporary file was still there after the end: the kill landed inside the moment
    std::size_t partialBytes = 0;
};

enum class Where { kPublicStyles, kWindowsFolder };

struct KillMoment {
    const char* name;
    const char* reason;
    bool activatedFirst;     // a completed activation runs before the killed command
    const char* killed;      // the switches of the run that is ended
    Where where;
    const char* watched;     // the temporary file whose appearance is the moment
};

// gtest names the row in its messages.
void PrintTo(const KillMoment& moment, std::ostream* out) { *out << moment.name; }

const KillMoment kMoments[] = {
    {"InsideTheBackupCopy", "MX's file is live and whole; its backup is being written", false, "/activate VUZO04",
     Where::kPublicStyles, "MXRoad_original.pss.cvpartial"},
    {"InsideTheInstallCopy", "the backup is whole; the payload's copy is being written beside MX's file", false,
     "/activate VUZO04", Where::kPublicStyles, "MXRoad.pss.cvpartial"},
    {"InsideTheMosswinIniReplace", "the eight settings are going into a working copy of a 1 MiB mosswin.ini", false,
     "/activate VUZO04", Where::kWindowsFolder, "mosswin.ini.cvpartial"},
    {"InsideTheRestoresCopy", "MX's file is coming back from its backup over the customisation's copy", true,
     "/restore", Where::kPublicStyles, "MXRoad.pss.cvpartial"},
    {"InsideTheRestoresSettings", "MX's settings are going back into a working copy of mosswin.ini", true, "/restore",
     Where::kWindowsFolder, "mosswin.ini.cvpartial"},
};

// The fixture's installation with a 64 MiB MXRoad.pss of MX's and of the
// payload's VUZO04 edition, its 1 MiB mosswin.ini as the prefix's real one, and
// the console twin in its payload folder.
class AKilledRun : public ::testing::TestWithParam<KillMoment> {
protected:
    AKilledRun() {
        originalIni = LargeIni(mx.StandardIni());
        WriteFileBytes(real.PathOf("mosswin.ini"), originalIni);
        RemoveTree(real.PathOf("mosswin.ini_cvcust"));
        WriteFileBytes(mx.publicStylesFolder + "\\MXRoad.pss", MxsLargePss());
        WriteFileBytes(mx.payloadFolder + "\\CVN_Styles\\VUZO04\\MXRoad.pss", PayloadsLargePss());
        EXPECT_TRUE(::CopyFileA(CONSOLE_PROGRAM_PATH, program.c_str(), FALSE));

        mxFiles.push_back({mx.publicStylesFolder + "\\MXRoad.pss", mx.publicStylesFolder + "\\MXRoad_original.pss",
                           MxsLargePss()});
        mxFiles.push_back({mx.publicStylesFolder + "\\MXRoad.fns", mx.publicStylesFolder + "\\MXRoad_original.fns",
                           MxInstallation::MxContent("MXRoad.fns")});
        mxFiles.push_back({mx.mossSysFolder + "\\defmods.txt", mx.mossSysFolder + "\\defmods_original.txt",
                           MxInstallation::MxContent("defmods.txt")});
        for (const char* extension : {".mnu", ".mns", ".mnr", ".mnc"}) {
            mxFiles.push_back({mx.menuFolder + "\\mxacchange16" + extension,
                               mx.menuFolder + "\\mxacchange16_original" + extension,
                               MxInstallation::MxContent(std::string("mxacchange16") + extension)});
        }
    }

    ProgramRun Run(const std::string& switches) { return RunProgram(Quoted(program) + " " + switches); }

    std::string WatchedPath(const KillMoment& moment) const {
        return moment.where == Where::kWindowsFolder ? real.PathOf(moment.watched)
                                                     : mx.publicStylesFolder + "\\" + moment.watched;
    }

    // Starts the program with `switches` and ends it with TerminateProcess as
    // soon as `watched` appears, polling every millisecond.
    EndedRun RunUntilItAppears(const std::string& switches, const std::string& watched) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        std::string commandLine = Quoted(program) + " " + switches;
        EndedRun ended;
        if (!::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                              nullptr, nullptr, &startup, &started)) {
            ADD_FAILURE() << "cannot start " << commandLine;
            return ended;
        }
        const StartedProcess run(started);
        const ULONGLONG deadline = ::GetTickCount64() + 60000;
        while (!(ended.seen = Exists(watched))) {
            if (::WaitForSingleObject(run.process.Get(), 1) != WAIT_TIMEOUT) break;
            if (::GetTickCount64() > deadline) break;
        }
        if (ended.seen || ::GetTickCount64() > deadline) ::TerminateProcess(run.process.Get(), kEndedFromOutside);
        EXPECT_EQ(::WaitForSingleObject(run.process.Get(), 60000), WAIT_OBJECT_0);
        DWORD exitCode = 0;
        ::GetExitCodeProcess(run.process.Get(), &exitCode);
        ended.killed = exitCode == kEndedFromOutside;
        ended.leftBehind = Exists(watched);
        ended.partialBytes = ended.leftBehind ? ReadFileBytes(watched).value_or("").size() : 0;
        return ended;
    }

    // Every one of MX's files whole somewhere, and no backup that is not.
    void ExpectNothingOfMxsLost() const {
        for (const MxFile& file : mxFiles) {
            SCOPED_TRACE(file.live);
            const std::optional<std::string> live = ReadFileBytes(file.live);
            const std::optional<std::string> backup = ReadFileBytes(file.backup);
            EXPECT_TRUE(live == file.original || backup == file.original) << "MX's own file is nowhere";
            EXPECT_TRUE(!backup || backup == file.original) << "a backup that is not MX's file, "
                                                            << backup->size() << " bytes";
        }
        const std::optional<std::string> iniBackup = ReadFileBytes(real.PathOf("mosswin.ini_cvcust"));
        EXPECT_TRUE(!iniBackup || iniBackup == originalIni) << "mosswin.ini_cvcust is not MX's mosswin.ini";
    }

    // After the restore: MX's files live again byte for byte, none that MX
    // did not have, and nothing half made left beside any file a run touches.
    void ExpectMxsFilesBack() const {
        for (const MxFile& file : mxFiles) {
            EXPECT_TRUE(ReadFileBytes(file.live) == file.original) << file.live;
            for (const std::string& path : {file.live, file.backup}) {
                EXPECT_FALSE(Exists(path + kPartial)) << "left over: " << path + kPartial;
            }
        }
        EXPECT_FALSE(Exists(mx.bitmapFolder + "\\Cvs_mx_16.bmp")) << "MX had no such file";
        EXPECT_FALSE(Exists(mx.bitmapFolder + "\\Cvs_mx_16.bmp.cvadded"));
        for (const char* name : {"mosswin.ini.cvpartial", "mosswin.ini_cvcust.cvpartial"}) {
            EXPECT_FALSE(Exists(real.PathOf(name))) << "left over: " << name;
        }
    }

    std::string Ini() const { return ReadFileBytes(real.PathOf("mosswin.ini")).value_or(""); }

    MxInstallation mx;
    ScopedWindowsFolderFiles real{
        {"mosswin.ini", "mosswin.ini_cvcust", "mosswin.ini.cvpartial", "mosswin.ini_cvcust.cvpartial"}};
    const std::string program = mx.payloadFolder + "\\ActivateCustomisation.com";
    std::string originalIni;
    std::vector<MxFile> mxFiles;
};

TEST_P(AKilledRun, NeverCostsMxItsFilesOrItsProfile) {
    const KillMoment& moment = GetParam();
    SCOPED_TRACE(moment.reason);
    const Profile originalProfile = ReadProfile(originalIni, true);
    const ULONGLONG start = ::GetTickCount64();
    if (moment.activatedFirst) {
        ASSERT_EQ(Run("/activate VUZO04").exitCode, 0u);
    }

    const std::string iniBefore = Ini();
    const EndedRun ended = RunUntilItAppears(moment.killed, WatchedPath(moment));
    RecordProperty("seen", ended.seen);
    RecordProperty("killed", ended.killed);
    RecordProperty("leftBehind", ended.leftBehind);
    RecordProperty("partialBytes", static_cast<int>(ended.partialBytes));
    // Without these the row would pass for the wrong reason: a run that was
    // never ended, or ended before or after its moment. The file left behind
    // says the kill landed before the copy took its place; how much of it was
    // written is only recorded (a few MiB of the 64 here, but a loaded
    // machine may let the copy run on longer before the kill).
    EXPECT_TRUE(ended.seen) << moment.watched << " never appeared";
    EXPECT_TRUE(ended.killed) << "the run finished before it was ended";
    EXPECT_TRUE(ended.leftBehind) << moment.watched << " was gone when the run had ended";

    ExpectNothingOfMxsLost();
    const std::string iniAfterKill = Ini();
    EXPECT_EQ(ProfileLosses(ReadProfile(originalIni, false), ReadProfile(iniAfterKill, false)), "")
        << "mosswin.ini lost sections";

    // The abandoned run lock is taken, and the run ended is done again in full.
    const ProgramRun activate = Run("/activate VUZO04");
    EXPECT_EQ(activate.exitCode, 0u) << activate.out << activate.err;
    const std::string iniActivated = Ini();
    const ProgramRun verify = Run("/verify VUZO04");
    EXPECT_EQ(verify.exitCode, 0u) << verify.out;
    EXPECT_NE(verify.out.find("Compliant: VUZO04\n"), std::string::npos) << verify.out;
    const ProgramRun restore = Run("/restore");
    EXPECT_EQ(restore.exitCode, 0u) << restore.out << restore.err;

    // Whole: the file as the ended run found it, or as that run would have left it.
    const std::string iniFinished = moment.activatedFirst ? Ini() : iniActivated;
    EXPECT_TRUE(iniAfterKill == iniBefore || iniAfterKill == iniFinished)
        << "mosswin.ini after the kill (" << iniAfterKill.size() << " bytes) is neither the file before the run ("
        << iniBefore.size() << ") nor after it (" << iniFinished.size() << ")";

    ExpectMxsFilesBack();
    EXPECT_EQ(ProfileLosses(originalProfile, ReadProfile(Ini(), true)), "") << "mosswin.ini not as MX had it";
    RecordProperty("milliseconds", static_cast<int>(::GetTickCount64() - start));
}

INSTANTIATE_TEST_SUITE_P(AtEachMoment, AKilledRun, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<KillMoment>& row) { return std::string(row.param.name); });

}  // namespace
