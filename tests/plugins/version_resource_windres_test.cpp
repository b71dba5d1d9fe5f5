// The version resource read by an independent reader: windres decodes a .res
// file holding it back into resource-script text. windres runs on the build
// machine, so this test is native only.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "plugins/morvell/version_resource.h"
#include "support/temp_folder.h"

namespace {

void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A .res file: the empty entry that opens every such file, then the version
// resource as type 16, name 1, language 1031.
std::string ResFileWith(const std::vector<unsigned char>& resource) {
    std::string file;
    Put32(file, 0);
    Put32(file, 32);
    Put16(file, 0xFFFF);
    Put16(file, 0);
    Put16(file, 0xFFFF);
    Put16(file, 0);
    Put32(file, 0);
    Put16(file, 0);
    Put16(file, 0);
    Put32(file, 0);
    Put32(file, 0);
    Put32(file, static_cast<unsigned>(resource.size()));
    Put32(file, 32);
    Put16(file, 0xFFFF);
    Put16(file, 16);
    Put16(file, 0xFFFF);
    Put16(file, 1);
    Put32(file, 0);
    Put16(file, 0x30);
    Put16(file, 1031);
    Put32(file, 0);
    Put32(file, 0);
    file.append(reinterpret_cast<const char*>(resource.data()), resource.size());
    while (file.size() % 4) file += '\0';
    return file;
}

std::string RunWindres(const std::string& res, const std::string& rc) {
    const std::string command = "x86_64-w64-mingw32-windres -J res -O rc -i '" + res + "' -o '" + rc + "' 2>&1";
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
        if (pclose(pipe) != 0) output += "\n(windres failed)";
    }
    return output;
}

TEST(VersionResourceWindres, DecodesTheResource) {
    TempFolder folder;
    const std::vector<VersionStringPair> pairs = {
        {"FileVersion", "1,2,3,4"}, {"Comments", "abc"}, {"CompanyName", "Firma"}};
    folder.Write("version.res", ResFileWith(BuildVersionResource({0x00010002, 0x00030004}, {0x00050006, 0}, pairs)));
    const std::string output = RunWindres(folder.File("version.res"), folder.File("version.rc"));
    ASSERT_EQ(output.find("failed"), std::string::npos) << output;
    const std::string rc = folder.Read("version.rc");
    // clang-format off
    const char* expected[] = {
        "LANGUAGE 7, 1", "1 VERSIONINFO", "FILEVERSION 1, 2, 3, 4", "PRODUCTVERSION 5, 6, 0, 0",
        "FILEOS 0x4", "FILETYPE 0x1", "BLOCK \"StringFileInfo\"", "BLOCK \"040704B0\"",
        "VALUE \"FileVersion\", \"1,2,3,4\"", "VALUE \"Comments\", \"abc\"", "VALUE \"CompanyName\", \"Firma\"",
        "BLOCK \"VarFileInfo\"", "VALUE \"Translation\", 0x407, 1200",
    };
    // clang-format on
    for (const char* line : expected) EXPECT_NE(rc.find(line), std::string::npos) << line << "\n" << rc;
}

}  // namespace

#endif
