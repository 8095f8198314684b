#pragma once
// Copies that leave every file whole, whatever ends the process (a deployment
// tool's timeout, Task Manager, a power cut): the new content is written
// under a temporary name beside the file, flushed to the disk, and only then
// given the file's name in one step. At every moment the file is as it was or
// as it will be, never partly written.
//
// Flushing before the rename is what makes a power cut safe too: NTFS logs a
// rename in its journal, so after a crash the name points at the old file or
// at the new one, and the new one's data reached the disk before its name did.

#include <windows.h>

#include <string>

// The temporary name beside `path` (path + ".cvpartial"). A file of that name
// is never a finished one; RemovePartialCopy removes what an ended copy left.
std::string PartialCopyPath(const std::string& path);
void RemovePartialCopy(const std::string& path);

// Copies `source` to `destination`, which must not exist. 0 when done;
// ERROR_FILE_EXISTS when it exists (it is not touched); otherwise the system's
// error, with nothing left at `destination`.
DWORD CopyToNewFile(const std::string& source, const std::string& destination);

// Puts a copy of `source` in the place of `destination` in one step; a
// missing destination is created. 0 when done; otherwise the system's error,
// with the destination as it was.
DWORD ReplaceWithCopy(const std::string& source, const std::string& destination);

// Gives the finished file `replacement` the place of `destination` in one
// step, keeping an existing destination's attributes and security (which a
// rename would not: the file would take its folder's inherited permissions,
// and users who may write MX's files today must still be able to). A missing
// destination is created. On failure `replacement` is removed and the
// destination stays as it was.
DWORD PutInPlace(const std::string& replacement, const std::string& destination);

// Why the existing file at `path` cannot be replaced now, or 0:
// ERROR_SHARING_VIOLATION while a program holds it without sharing,
// ERROR_ACCESS_DENIED when it is read-only or the account may not write it.
DWORD ReplaceBlocker(const std::string& path);

// Writes the file's data through to the disk; 0 when done.
DWORD FlushToDisk(const std::string& path);

// Gives the existing file `destination` the contents of `source` with one
// write (then its new end, then a flush), the file itself kept: for a file in
// a folder where nothing can be created beside it. A process ended meanwhile
// leaves it old or new, or at worst new with the old one's tail after it;
// never empty. 0 when done.
DWORD OverwriteInOneWrite(const std::string& source, const std::string& destination);
