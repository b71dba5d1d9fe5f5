// The stand-ins of the families this run-time library does not contain: one
// function of each family, called as a generated program calls it, must show
// the German message naming it and end the program with exit code 0 (a clean
// end, not an error). The handler stops the end so that one process can try
// every family; the fixture program not_contained.prf shows the real end.
#include <functional>
#include <string>

#include "../runtime_test.h"
#include "pdb.h"
#include "pdde.h"
#include "pfile.h"
#include "pftp.h"
#include "pgdi.h"
#include "pgl.h"
#include "psmtp.h"
#include "psql.h"
#include "pwin.h"

namespace not_contained_win32_test {

namespace {

struct NotContained {
    std::string title, text;
    int exitCode;
};

void ThrowNotContained(const char* title, const char* text, int exitCode) { throw NotContained{title, text, exitCode}; }

struct Case {
    const char* family;
    const char* function;
    std::function<void()> call;
};

TEST(NotContained, OneFunctionOfEachFamilyNamesItselfAndEndsCleanly) {
    const Case cases[] = {
        {"Datenbanken", "dbOpen", [] { dbOpen(_S("kunden.dbf")); }},
        {"SQL", "SQL_Init", [] { SQL_Init(_S("DSN=kunden")); }},
        {"DDE", "DDE_Link", [] { DDE_Link(_S("excel"), _S("system")); }},
        {"FTP", "FTP", [] { FTP(_V(_S("open")), 0); }},
        {"SMTP", "SMTP", [] { SMTP(_V(_S("open")), 0); }},
        {"OpenGL", "OGL", [] { OGL(_V(_S("init")), 0); }},
        {"Drucken", "StartPrint", [] { StartPrint(); }},
        {"serielle Schnittstellen", "OpenCom", [] { OpenCom(_S("COM1"), 1024, 1024); }},
        {"Ports", "Inp_prf", [] { Inp_prf(0x378); }},
        {"Fensterelemente", "HtmlWin", [] { HtmlWin(_V(_S("create")), 0); }},
    };
    p_SetFatalErrorHandler(ThrowNotContained);
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.family << ": " << c.function << " came back";
        } catch (const NotContained& shown) {
            EXPECT_EQ(shown.title, "Nicht unterstützt") << c.family;
            EXPECT_EQ(shown.text, std::string("Die Funktion ") + c.function +
                                      " ist in dieser Laufzeitbibliothek nicht enthalten.\n"
                                      "Das Programm wird beendet.")
                << c.family;
            EXPECT_EQ(shown.exitCode, 0) << c.family;
        }
    }
    p_SetFatalErrorHandler(nullptr);
}

}  // namespace

}  // namespace not_contained_win32_test
