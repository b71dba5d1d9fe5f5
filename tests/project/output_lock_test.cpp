#include "project/output_lock.h"

#include <gtest/gtest.h>

#include <string>

namespace output_lock_test {

namespace {

// Every spelling of one folder must name one lock, or two builds of it run
// side by side; two folders must never share one, or builds that could run
// side by side wait for each other.
TEST(OutputLockName, OneLockPerFolderWhateverItsSpelling) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const std::string deep = "C:\\" + std::string(300, 'x');
    const Case cases[] = {
        {"C:\\Out\\prog_cpp", "c:\\OUT\\PROG_CPP\\", true},
        {"C:\\Out\\prog_cpp", "C:/Out//prog_cpp/", true},
        {"C:\\Out\\\xE4pfel_cpp", "C:\\OUT\\\xC4PFEL_CPP", true},
        {"\\\\server\\share\\prog_cpp", "\\\\SERVER\\share\\prog_cpp\\", true},
        {"C:\\Out\\prog_cpp", "C:\\Out\\prog2_cpp", false},
        {"C:\\Out\\prog_cpp", "D:\\Out\\prog_cpp", false},
        // Past the name's limit the end is kept and the whole hashed.
        {deep + "\\a_cpp", deep + "\\b_cpp", false},
        {"C:\\a" + std::string(300, 'x') + "\\p_cpp", "C:\\b" + std::string(300, 'x') + "\\p_cpp", false},
        {deep + "\\a_cpp", deep + "/A_CPP/", true},
    };
    for (const Case& c : cases) {
        const std::string a = OutputLockName(c.a), b = OutputLockName(c.b);
        EXPECT_EQ(a == b, c.same) << c.a << "\n" << c.b;
        for (const std::string& name : {a, b}) {
            EXPECT_LE(name.size(), OutputLockNameLimit) << name;
            // A backslash would be read as a namespace of the system.
            EXPECT_EQ(name.find('\\'), std::string::npos) << name;
        }
    }
}

}  // namespace

}  // namespace output_lock_test
