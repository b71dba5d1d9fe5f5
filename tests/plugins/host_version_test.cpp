/*
 * The table checks whether a host version meets a required one, comparing major number, minor
 * number and then the letter, where no letter ranks below "a".
 */
#include "plugins/common/host_version.h"

#include <gtest/gtest.h>

namespace host_version_test {

namespace {

TEST(HostVersion, MajorMinorThenLetter) {
    struct Case {
        const char* required;
        const char* host;
        bool enough;
    };
    // clang-format off
    const Case cases[] = {
        {"1.1", "2.0b", true},      {"1.1b", "2.0b", true},   {"1.5", "2.0b", true},
        {"1.1b", "1.1", false},     {"1.1", "1.1a", true},    {"1.1", "1.1", true},
        {"1.5", "1.4z", false},     {"1.1b", "1.1a", false},  {"1.1b", "1.1b", true},
        {"1.1b", "1.1c", true},     {"2.0", "1.9", false},    {"1.1b", "1.1-beta", false},
        {"1.1", "1.1b-rc1", true},  {"1.5", "", false},       {"1.5", "1.", false},
        {"1.1", "3", true},
        // The numbers count whole, not by their first digit.
        {"1.5", "1.10", true},      {"1.10", "1.9", false},   {"1.10b", "1.10a", false},
        {"1.10", "1.10", true},     {"2.0", "10.0", true},    {"10.0", "9.9", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A letter counts only directly after the minor number: "1.1-beta" has none and fails
        // "1.1b", while "1.1b-rc1" has its b. A higher major number decides alone, so "3" meets
        // "1.1".
        EXPECT_EQ(IsHostVersionAtLeast(c.required, c.host), c.enough) << c.required << " on " << c.host;
    }
}

}  // namespace

}  // namespace host_version_test
