#include "probe/whole_file_copies.h"

#include "probe/unique_handle.h"

#include <vector>

namespace {

DWORD LastErrorOr(DWORD fallback) {
    const DWORD error = ::GetLastError();
    return error != 0 ? error : fallback;
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Removes a file, read-only or not.
void RemoveFile(const std::string& path) {
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(path.c_str());
}

// A whole, flushed copy of `source` at `temporary`; nothing there on failure.
DWORD WriteFlushedCopy(const std::string& source, const std::string& temporary) {
    RemoveFile(temporary);  // left by an ended run: never a finished copy
    if (!::CopyFileA(source.c_str(), temporary.c_str(), FALSE)) return LastErrorOr(ERROR_GEN_FAILURE);
    if (const DWORD error = FlushToDisk(temporary)) {
        RemoveFile(temporary);
        return error;
    }
    return 0;
}

// The file's DACL as a self-relative security descriptor; empty when it
// cannot be read.
std::vector<BYTE> ReadDacl(const std::string& path) {
    DWORD needed = 0;
    ::GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
    if (needed == 0) return {};
    std::vector<BYTE> descriptor(needed);
    if (!::GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), needed, &needed)) return {};
    descriptor.resize(needed);
    return descriptor;
}

// Who may use the file is the file's, not its replacement's. Windows keeps
// the DACL through ReplaceFileA; Wine 8 moves the new file in with its own
// mode (Everyone losing the write access a site gave), and the fallback move
// gives a file its folder's inherited rights. Set again only where it differs,
// so that what Windows kept is never written anew.
void KeepDacl(const std::string& path, const std::vector<BYTE>& before) {
    if (before.empty() || ReadDacl(path) == before) return;
    ::SetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION,
                       reinterpret_cast<PSECURITY_DESCRIPTOR>(const_cast<BYTE*>(before.data())));
}

}  // namespace

std::string PartialCopyPath(const std::string& path) { return path + ".cvpartial"; }

void RemovePartialCopy(const std::string& path) {
    const std::string partial = PartialCopyPath(path);
    if (Exists(partial)) RemoveFile(partial);
}

DWORD FlushToDisk(const std::string& path) {
    // Flushing needs write access, which a read-only copy (of a read-only
    // source) would refuse: its attribute is lifted for the flush.
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrorOr(ERROR_FILE_NOT_FOUND);
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) ::SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    DWORD error = 0;
    {
        const UniqueFile file(
            ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file || !::FlushFileBuffers(file.Get())) error = LastErrorOr(ERROR_GEN_FAILURE);
    }
    if (readOnly) ::SetFileAttributesA(path.c_str(), attributes);
    return error;
}

DWORD ReplaceBlocker(const std::string& path) {
    // What ReplaceFileA needs of the file it replaces; a program that holds it
    // without sharing write or delete access refuses this open.
    const UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    return file ? 0 : LastErrorOr(ERROR_ACCESS_DENIED);
}

DWORD PutInPlace(const std::string& replacement, const std::string& destination) {
    DWORD error = 0;
    if (!Exists(destination)) {
        // No replace flag: a file that appeared meanwhile is not overwritten.
        if (!::MoveFileExA(replacement.c_str(), destination.c_str(), MOVEFILE_WRITE_THROUGH)) {
            error = LastErrorOr(ERROR_GEN_FAILURE);
        }
    } else if ((error = ReplaceBlocker(destination)) == 0) {
        const DWORD attributes = ::GetFileAttributesA(destination.c_str());
        const std::vector<BYTE> dacl = ReadDacl(destination);
        if (!::ReplaceFileA(destination.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                            nullptr, nullptr)) {
            // Wine 8 answers some refusals without an error code.
            error = LastErrorOr(ERROR_ACCESS_DENIED);
            // ERROR_UNABLE_TO_MOVE_REPLACEMENT: the old file is gone already and
            // the new one is whole under its temporary name; it takes the place.
            if (!Exists(destination) &&
                ::MoveFileExA(replacement.c_str(), destination.c_str(), MOVEFILE_WRITE_THROUGH)) {
                error = 0;
            }
        }
        // Windows keeps them through ReplaceFileA; Wine 8 moves the new file
        // into place with its own. Set again, they stand either way.
        if (error == 0) {
            if (attributes != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesA(destination.c_str(), attributes);
            KeepDacl(destination, dacl);
        }
    }
    if (error != 0) RemoveFile(replacement);
    return error;
}

DWORD CopyToNewFile(const std::string& source, const std::string& destination) {
    if (Exists(destination)) return ERROR_FILE_EXISTS;
    const std::string temporary = PartialCopyPath(destination);
    if (const DWORD error = WriteFlushedCopy(source, temporary)) return error;
    // No replace flag: an existing file is never overwritten, even one that
    // appeared while the copy was written.
    if (::MoveFileExA(temporary.c_str(), destination.c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
    const DWORD error = ::GetLastError() == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : LastErrorOr(ERROR_GEN_FAILURE);
    RemoveFile(temporary);
    return error;
}

DWORD ReplaceWithCopy(const std::string& source, const std::string& destination) {
    // Asked first, so that a file held by a program costs no copy and leaves
    // no temporary file.
    if (Exists(destination)) {
        if (const DWORD blocker = ReplaceBlocker(destination)) return blocker;
    }
    const std::string temporary = PartialCopyPath(destination);
    if (const DWORD error = WriteFlushedCopy(source, temporary)) return error;
    return PutInPlace(temporary, destination);
}

DWORD OverwriteInOneWrite(const std::string& source, const std::string& destination) {
    std::string contents;
    {
        const UniqueFile from(::CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!from) return LastErrorOr(ERROR_FILE_NOT_FOUND);
        char chunk[64 * 1024];
        DWORD got = 0;
        while (::ReadFile(from.Get(), chunk, sizeof chunk, &got, nullptr) && got > 0) contents.append(chunk, got);
    }
    // OPEN_EXISTING: the file is never truncated first.
    const UniqueFile to(::CreateFileA(destination.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!to) return LastErrorOr(ERROR_ACCESS_DENIED);
    DWORD written = 0;
    if (!::WriteFile(to.Get(), contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) ||
        written != contents.size() || !::SetEndOfFile(to.Get()) || !::FlushFileBuffers(to.Get())) {
        return LastErrorOr(ERROR_WRITE_FAULT);
    }
    return 0;
}
