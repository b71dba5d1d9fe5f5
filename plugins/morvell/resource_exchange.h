// Morvell's change of the produced program's resources
// (resource_exchange_win32.cpp). The source is loaded and checked completely
// before the program is opened for update, and any failure discards the
// update: the program then keeps all its resources.
#pragma once

#include <string>
#include <vector>

#include "plugins/morvell/morvell_settings.h"
#include "plugins/morvell/version_resource.h"

struct ResourceExchange {
    std::string target;  // the program that make produced
    std::string source;  // a program, DLL or icon file; unused with dontChangeRes
    bool dontChangeRes = false;
    bool storeVersionInfo = false;
    VersionNumber fileVersion;
    VersionNumber productVersion;
    std::vector<VersionStringPair> pairs;
};

// The request that Morvell's settings make for target and source.
ResourceExchange MakeResourceExchange(const MorvellSettings& settings, const MorvellVersionStrings& strings,
                                      const std::string& target, const std::string& source);

enum class ExchangeResult { Changed, NothingToDo, Failed };
// Changed: the program holds the new resources. NothingToDo: neither an
// exchange nor a version resource was asked for. Failed: error holds the
// German message and the program is as it was.
ExchangeResult ExchangeResources(const ResourceExchange& request, std::string* error);

// The language Morvell gives an imported icon: 1031, or 0 when the target's
// group icon "A" exists only in other languages or in both 1031 and 9.
unsigned short IconLanguageOf(const std::string& target);
