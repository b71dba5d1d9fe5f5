/*
 * Checks how size, type and class queries and the parameter accessors are translated, where the
 * suffix of a name decides the result. Each test sends a table of lines through one dispatcher and
 * compares the text; the memory test first swaps the long marker for a short one to keep its
 * expected lines readable.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace type_functions_test {

namespace {

struct Case {
    const char* in;
    const char* out;
};

class TypeFunctionsTest : public EngineTest {};

// "{P}" stands for the marker that keeps a memory variable unwrapped.
std::string Shown(const std::string& text) { return ReplacedAll(text, {{"_QRVTX_NO_P_", "{P}"}}); }

TEST_F(TypeFunctionsTest, SizeTypeAndClassOfTheMemoryGroup) {
    // The suffix picks the form: "!" gives int(sizeof()), "$" gives Len, and "%" or "&" gives
    // SizeOf with a second argument, 0 for a variable and 1 for the member p#.count%. With "#" the
    // marker goes between name and suffix, so b#[3] becomes b{P}#[3].
    const Case cases[] = {
        {"n = sizeof(x!)", "n = int(sizeof(x!))"},
        {"n = sizeof(s$)", "n = Len(s$)"},
        {"n = sizeof(n%)", "n = SizeOf(n%,0)"},
        {"n = sizeof(p#.count%)", "n = SizeOf(p#.count%,1)"},
        {"n = sizeof(l&)", "n = SizeOf(l&,0)"},
        {"n = sizeof(b#)", "n = SizeOf(b{P}#)"},
        {"n = sizeof(b#[3])", "n = SizeOf(b{P}#[3])"},
        {"n = sizeof(a%[])", "n = SizeOf(nAA)"},
        {"n = sizeof(x!)+sizeof(y!)", "n = int(sizeof(x!))+int(sizeof(y!))"},
        // An element is sized by the suffix in front of its index.
        {"n = sizeof(a%[3])", "n = SizeOf(a%[3],0)"},
        {"n = sizeof(a![i%])", "n = int(sizeof(a![i%]))"},
        {"n = sizeof(a$[1])", "n = Len(a$[1])"},
        {"t = typeof(v#)", "t = TypeOf(v{P}#)"},
        {"t = typeof(v#[2])", "t = TypeOf(v{P}#[2])"},
        {"t = typeof(a%[2])", "t = TypeOf(a%[2])"},
        {"c = classof(v#)", "c = ClassOf(v{P}#)"},
        {"c = classof(v#[1])", "c = ClassOf(v{P}#[1])"},
        {"c = classof(obj)", "c = ClassOf(obj)"},
        {"d = double(b#,0) + single(b#,8)", "d = Double(b#,0) + Single(b#,8)"},
    };
    for (const Case& c : cases) {
        // One side is a std::string, so the texts are compared and not the pointers.
        EXPECT_EQ(Shown(TranslatedText(DispatchMemoryFunctions, c.in)), c.out) << c.in;
    }
}

TEST_F(TypeFunctionsTest, ParameterAccessors) {
    // A suffix character directly before a parenthesis is an accessor only if no name stands
    // before it. In "x%=%(1)" the first "%" belongs to x and the second becomes IntParam. The mid$
    // row keeps its name but loses the blanks after its commas, which the expected text pins down.
    const Case cases[] = {
        {"x%=%(1)+%(2)", "x%=IntParam(1)+IntParam(2)"},
        {"l&=&(1) + !(2)", "l&=LongParam(1) + DoubleParam(2)"},
        {"s$=$(n%)", "s$=StringParam(n%)"},
        {"t$=ptype$(1)", "t$=ParamType(1)"},
        // An array element or a function name in front is no accessor.
        {"x%=a%(3)", "x%=a%(3)"},
        {"s$=mid$(s$, 1, 2)", "s$=mid$(s$,1,2)"},
        {"x%=f(@a%, b%)", "x%=f(@a%, b%)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslatedText(DispatchParameterFunctions, c.in), c.out) << c.in;
    }
    EXPECT_EQ(TranslatedText(DispatchSystemFunctions, "s$ = par$(1)"), "s$ = Param(1)");
}

}  // namespace

}  // namespace type_functions_test
