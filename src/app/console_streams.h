#pragma once
// Standard output and error for a GUI-subsystem program: the redirected handles
// when there are any, otherwise the console of the process that started it.

// Makes STD_OUTPUT_HANDLE and STD_ERROR_HANDLE usable, attaching to the parent's
// console where they are not redirected.
void ConnectStandardHandles();
