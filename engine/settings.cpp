#include "engine/settings.h"

#include <cstring>

char CompilerPath[296];
CompilerKind Compiler = DEVCPP4;
char ProfanVersion[36] = "11.0-QRVTX";
int UseOldAddresses;
int UseOldMessageMode;
int UseXProfanResource;
int UseTrueColorOn;
int UseFloatDiskFreeSize;
int SupportLocalArrays;
int UseNewPtrAddresses;
int SupportDirectStrings;
int UseNewEscapes;
int UseNewPtrAssignment;
int MakeAllGlobal;
int RemoveComments;
int DirectorySeparator = 1;
int UseAdvancedSettings;
char ProgramDirectory[296];

void SetDefaultSettings() {
    std::strcpy(CompilerPath, "C:\\Programme\\Dev-C++");
    Compiler = DEVCPP4;
    std::strcpy(ProfanVersion, "11.0-QRVTX");
    UseOldAddresses = UseOldMessageMode = UseXProfanResource = UseTrueColorOn = 0;
    UseFloatDiskFreeSize = SupportLocalArrays = UseNewPtrAddresses = 0;
    SupportDirectStrings = UseNewEscapes = UseNewPtrAssignment = 0;
    MakeAllGlobal = RemoveComments = UseAdvancedSettings = 0;
    DirectorySeparator = 1;
}
