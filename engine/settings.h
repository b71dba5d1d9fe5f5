// The user's settings: process-wide globals, read from and written to the
// registry (settings_win32.cpp) in the Windows builds. Native builds have no
// registry: their tests set the globals directly.
#pragma once

#include <cstdint>

enum CompilerKind : int32_t {
    MSVC = 0,
    DEVCPP4 = 1,
    BCC = 2,
    DEVCPP5 = 3,
    TRBCC = 4,
};

extern char CompilerPath[296];
extern CompilerKind Compiler;
extern char ProfanVersion[36];
extern int UseOldAddresses;
extern int UseOldMessageMode;
extern int UseXProfanResource;
extern int UseTrueColorOn;
extern int UseFloatDiskFreeSize;
extern int SupportLocalArrays;
extern int UseNewPtrAddresses;
extern int SupportDirectStrings;
extern int UseNewEscapes;
extern int UseNewPtrAssignment;
extern int MakeAllGlobal;
extern int RemoveComments;
extern int DirectorySeparator;
extern int UseAdvancedSettings;

// The program's folder, base of the data, include, lib, plugins and help folders.
extern char ProgramDirectory[296];

// Puts every global back to its default (what a missing registry value gives).
void SetDefaultSettings();
