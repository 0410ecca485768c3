#pragma once

// The Windows SDK as the Windows platform code includes it. windows.h turns MessageBox into a macro,
// which would rename our own desktop-services member in some translation units and not in others.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <ocidl.h>
#include <ole2.h>
#include <oleauto.h>
#include <windows.h>
#undef MessageBox
