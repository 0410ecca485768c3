#pragma once

#include "platform/win32/SystemLibrary.h"

namespace welcome::win32 {

// Turns on, for this process, the safeguards of the WebBrowser control that a host has to ask for:
// no zone elevation, no ActiveX installs or unasked downloads, restricted script windows and the
// like. Nothing here keeps script from running in the disc's local pages. Before the control exists;
// the settings live in `urlmon`, which must stay loaded for as long as the control lives.
void EnableHostSafeguards(const TSystemLibrary& urlmon);

}  // namespace welcome::win32
