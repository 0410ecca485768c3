#pragma once

namespace welcome::win32 {

// Keeps DLLs from being loaded out of the program's own folder or the current folder: the launcher
// runs from removable media and download folders, where anyone can place a DLL beside it.
void RestrictDllSearchPath();

}  // namespace welcome::win32
