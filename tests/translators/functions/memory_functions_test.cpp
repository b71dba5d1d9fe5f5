/*
 * Checks how memory reads and address-taking are rewritten. Reads are mostly a matter of swapping
 * the name, so those tests watch for nested calls and for longer names with the same ending. The
 * form of an address depends on the suffix of the argument and on the global UseNewPtrAddresses,
 * and one form also registers a header. The address tests therefore share a fixture that fixes the
 * setting and empties the header table before they run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/settings.h"
#include "support/translation_cases.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace memory_functions_test {

namespace {

// "{&}" stands for the address-of marker in the tables.
std::string Readable(const std::string& text) { return ReplacedAll(text, {{AddressOfMarker, "{&}"}}); }

// getlong(f%) and keyword(a,b) contain the call text only as a tail and must stay, even when a
// genuine call follows on the same line. Arguments are kept as written, including the blank in
// "p#, i% * 2".
TEST(MemoryFunctions, TypedReadsBecomeRunTimeCalls) {
    // clang-format off
    const TranslatorCase cases[] = {
        {TranslateLONG, "y& = long(p#,4) + long(p#,8)", "y& = ReadLong(p#,4) + ReadLong(p#,8)"},
        {TranslateLONG, "y& = long(long(p#,0),4)", "y& = ReadLong(ReadLong(p#,0),4)"},
        {TranslateLONG, "y& = getlong(f%)", "y& = getlong(f%)"},
        {TranslateLONG, "x = getlong(f%) + long(p#,0)", "x = getlong(f%) + ReadLong(p#,0)"},
        {TranslateWORD, "w% = word(p#, i% * 2)", "w% = ReadWord(p#, i% * 2)"},
        {TranslateWORD, "w% = keyword(a,b)", "w% = keyword(a,b)"},
        {TranslateBYTE, "b% = byte(p#,len(s$)) + byte(p#,0)",
         "b% = ReadByte(p#,len(s$)) + ReadByte(p#,0)"},
        {TranslateFLOAT, "f! = float(p#,8) * 2", "f! = ReadFloat(p#,8) * 2"},
        {TranslateTESTBIT, "if testbit(a%,3)", "if TestBit(a%,3)"},
        {TranslateTESTBIT, "x = testbit(testbit(a%,1),0)", "x = TestBit(TestBit(a%,1),0)"},
    };
    // clang-format on
    ExpectTranslations(cases, {nullptr, nullptr, Readable});
}

// string$ and char$ both become p_string; the number of arguments, two or three, is what still
// tells them apart in the output.
TEST(MemoryFunctions, StringReadsAreRenamedUnlessTheTailOfAName) {
    const TranslatorCase cases[] = {
        {TranslateSTRING, "s$ = string$(p#,0)", "s$ = p_string(p#,0)"},
        {TranslateSTRING, "x$ = getstring$(a%)", "x$ = getstring$(a%)"},
        {TranslateSTRING, "s$ = string$(p#,0) + string$(q#,4)", "s$ = p_string(p#,0) + p_string(q#,4)"},
        {TranslateSTRINGW, "s$ = stringw$(p#,0)", "s$ = ReadWideString(p#,0)"},
        {TranslateCHAR, "s$ = char$(p#,0,10)", "s$ = p_string(p#,0,10)"},
        {TranslateCHAR, "s$ = mychar$(p#,0,10)", "s$ = mychar$(p#,0,10)"},
    };
    ExpectTranslations(cases, {nullptr, nullptr, Readable});
}

// UseNewPtrAddresses is a global, so its former value is put back after each test. The header
// table is emptied beforehand as well, since a leftover "pobject.h" would spoil the checks that it
// is missing.
class MemoryAddresses : public EngineTest {
protected:
    void SetUp() override {
        saved = UseNewPtrAddresses;
        UseNewPtrAddresses = 0;
        ClearNeededHeaders();
    }
    void TearDown() override {
        UseNewPtrAddresses = saved;
        ClearNeededHeaders();
    }
    int saved = 0;
};

// A "$" argument goes through Addr, other variables here get the address-of marker. In the row
// with "+ 4" behind the call, the marked variable gets brackets of its own, so that the address is
// taken of x% and not of anything after it. None of these forms may register "pobject.h".
TEST_F(MemoryAddresses, FormFollowsTheSuffixOfTheArgument) {
    const TranslatorCase cases[] = {
        {TranslateADDR, "a& = addr(s$)", "a& = (p_ptr)(Addr(s$))"},
        {TranslateADDR, "a& = addr(s$[3])", "a& = (p_ptr)(Addr(s$[3]))"},
        {TranslateADDR, "a& = addr(x%)", "a& = (p_ptr)({&}x%)"},
        {TranslateADDR, "a& = addr(x%) + 4", "a& = (p_ptr)({&}(x%)) + 4"},
        {TranslateADDR, "a& = addr(v![i%])", "a& = (p_ptr)({&}v![i%])"},
        // No "#" or "$" key: a "[" that opens the argument leaves none.
        {TranslateADDR, "a& = addr([s$])", "a& = (p_ptr)({&}[s$])"},
        // A "%" suffix or the "&" of a long is no operator.
        {TranslateADDR, "a& = addr(l&)", "a& = (p_ptr)({&}l&)"},
        {TranslateADDR, "a& = addr(s$) + addr(x%)", "a& = (p_ptr)(Addr(s$)) + (p_ptr)({&}x%)"},
        {TranslateADDR, "a& = myaddr(x%)", "a& = myaddr(x%)"},
        {TranslateADDR, "a& = myaddr(x%) + addr(y%)", "a& = myaddr(x%) + (p_ptr)({&}y%)"},
    };
    ExpectTranslations(cases, {nullptr, nullptr, Readable});
    EXPECT_EQ(FindNeededHeader("\"pobject.h\""), nullptr);
}

// For a "#" variable the marker text goes between the name and its suffix, and _A is put around
// the whole. This is the form that needs "pobject.h".
TEST_F(MemoryAddresses, MemoryVariableGivesTheAddressOfTheVariableItself) {
    const TranslatorCase cases[] = {
        {TranslateADDR, "a& = addr(m#)", "a& = (p_ptr)(_A(m_QRVTX_NO_P_#))"},
        // An element keeps its index behind the marked suffix.
        {TranslateADDR, "a& = addr(m#[2])", "a& = (p_ptr)(_A(m_QRVTX_NO_P_#[2]))"},
    };
    ExpectTranslations(cases, {nullptr, nullptr, Readable});
    EXPECT_NE(FindNeededHeader("\"pobject.h\""), nullptr);
}

// With the setting on, the same statement as in the previous test yields a bare cast of m#, with
// neither _A nor the marker, and so no header either.
TEST_F(MemoryAddresses, NewPointerAddressesTakeTheMemoryVariableAsItIs) {
    UseNewPtrAddresses = 1;
    EXPECT_EQ(TranslatedText(TranslateADDR, "a& = addr(m#)"), "a& = (p_ptr)(m#)");
    EXPECT_EQ(FindNeededHeader("\"pobject.h\""), nullptr);
}

}  // namespace

}  // namespace memory_functions_test
