// STRUCT and CLASS definitions: their lines, the catalogue and the tables
// they fill, the expansion of their members and the built-in classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/markers.h"
#include "support/structure_state.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace structures_test {

namespace {

// Feeds definition lines to the STRUCT and CLASS translators and looks at the tables they share.
// Each definition builds on the ones before it, so the order of lines within a case is part of the
// case, and a case that needs numbers from 0 calls ResetTranslation first.
class StructuresTest : public StructureStateTest {
protected:
    // Translates one definition line the way the chain hands it over.
    static std::string Define(const std::string& line) {
        // A line counts as a class line if it starts with "class " or holds " class " further on;
        // everything else, even a line with no keyword, goes to TranslateSTRUCT.
        const bool isClass = line.compare(0, 6, "class ") == 0 || line.find(" class ") != std::string::npos;
        return TranslatedText(isClass ? TranslateCLASS : TranslateSTRUCT, line);
    }

    static std::string Members(const char* type) {
        std::string members;
        return GetCatalogueMembers(type, members) ? members : "<none>";
    }

    // Each line in turn; the results in order.
    static std::vector<std::string> DefineAll(const std::vector<std::string>& lines) {
        std::vector<std::string> results;
        for (const std::string& line : lines) results.push_back(Define(line));
        return results;
    }
};

// The result of a definition line that yields no code: a redefinition or a definition without a
// name.
const std::string Deleted = DeletedLineMarker;

// A catalogue entry reads name;members: with a "/" before the name of a class. In the P_CLASS line
// the name is upper case, a suffix character becomes a word, as in a%b to A_INT_B, and ".", "-"
// and "+" become "_". A redefinition uses up no number: after c (0) and d (1), the second c
// changes only the first entry.
TEST_F(StructuresTest, DefinitionsBecomeNumberedClassLines) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> results;
        const char* catalogue;
    };
    // clang-format off
    const Case cases[] = {
        {"first and second definition",
         {"struct point = x%,y%", "class my.obj = x%"},
         {"P_CLASS(0,_CLASS_POINT)", "P_CLASS(1,_CLASS_MY_OBJ)"},
         "point;x%,y%:/my.obj;x%:"},
        {"blanks around the separators",
         {"struct point = x% , y%", "class circle=point,r!,area#"},
         {"P_CLASS(0,_CLASS_POINT)", "P_CLASS(1,_CLASS_CIRCLE)"},
         "point;x%,y%:/circle;point,r!,area#:"},
        {"suffix characters in the type name",
         {"struct a%b&c$d!e#f?g.h-i+j = x%"},
         {"P_CLASS(0,_CLASS_A_INT_B_LNG_C_STR_D_DBL_E_PTR_F_QST_G_H_I_J)"},
         "a%b&c$d!e#f?g.h-i+j;x%:"},
        {"no member list",
         {"struct empty"},
         {"P_CLASS(0,_CLASS_EMPTY)"},
         "empty;:"},
        {"pass 1 still has the comment",
         {"struct point = x%,y% // where"},
         {"P_CLASS(0,_CLASS_POINT)"},
         "point;x%,y%:"},
        {"empty members are no members",
         {"struct point = ,x%,,y%,"},
         {"P_CLASS(0,_CLASS_POINT)"},
         "point;x%,y%:"},
        {"a longer name is another entry",
         {"struct mypoint = q!", "struct point = x%"},
         {"P_CLASS(0,_CLASS_MYPOINT)", "P_CLASS(1,_CLASS_POINT)"},
         "mypoint;q!:point;x%:"},
        {"a redefinition replaces the entry in place and yields no code",
         {"class c = y%", "struct d = z%", "class c = x%"},
         {"P_CLASS(0,_CLASS_C)", "P_CLASS(1,_CLASS_D)", Deleted},
         "/c;x%:d;z%:"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Type numbers have to start at 0 again, because each case expects P_CLASS(0,...) for its
        // first line.
        ResetTranslation();
        EXPECT_EQ(c.results, DefineAll(c.lines));
        EXPECT_EQ(c.catalogue, Catalogue());
        // This holds after a redefinition too: the line counts as translated although it gives no
        // code.
        EXPECT_EQ(1, LineTranslatedFlag);
        EXPECT_NE(nullptr, FindNeededHeader("\"pobject.h\""));
    }
}

TEST_F(StructuresTest, KeywordCountsOnlyAsAWord) {
    const char* const lines[] = {"xstruct a = b", "obj.class a = b", "print 1", "my_class = 3"};
    for (const char* line : lines) {
        EXPECT_EQ(line, Define(line));
        // An ordinary line must leave no trace: it comes back unchanged, the flag stays 0, and no
        // catalogue entry or type name appears.
        EXPECT_EQ(0, LineTranslatedFlag) << line;
        EXPECT_EQ("", Catalogue()) << line;
        EXPECT_EQ(0, UserTypeNamesCount) << line;
    }
    // Any other byte in front keeps its text before the definition.
    EXPECT_EQ("(P_CLASS(0,_CLASS_A)", Define("(struct a = x%"));
}

TEST_F(StructuresTest, DefinitionFillsTheTypeTables) {
    DefineAll({"struct a = x%,y%", "struct b = a,z%"});
    EXPECT_EQ("a;x%,y%:b;a,z%:", Catalogue());
    EXPECT_NE(nullptr, FindUserTypeName("a"));
    EXPECT_NE(nullptr, FindUserTypeName("b"));
    // With -1 the record is looked up by its name; a null name with a number looks it up by
    // number.
    EXPECT_EQ(0, FindClassRecord("a", -1)->typeNumber);
    EXPECT_EQ(1, FindClassRecord("b", -1)->typeNumber);
    EXPECT_EQ(2, ClassRecordsCount);
    // The map leads from the derived type's number to its parent's: b is 1 and a is 0.
    EXPECT_EQ((std::map<int32_t, int32_t>{{1, 0}}), ClassParentMap);
    // The base type is no member.
    EXPECT_EQ(1, Number("x%"));
    EXPECT_EQ(2, Number("y%"));
    EXPECT_EQ(3, Number("z%"));
    EXPECT_EQ(0, Uses("a"));
    // This is the next free number: x%, y% and z% took 1 to 3, and the base a took none.
    EXPECT_EQ(4, MemberNumberCounter);
}

TEST_F(StructuresTest, MembersAreCountedByTheirKeys) {
    // The key drops a leading "-", "+" or "#" and a length in parentheses, so s$(20) is counted as
    // s$. Members without a counted suffix, here m@ and plain, use up no number: w% stands eighth
    // in the list but gets number 6.
    Define("class k = -x%,+y&,#z!,s$(20),b#(16),m@,plain,w%");
    EXPECT_EQ("/k;-x%,+y&,#z!,s$(20),b#(16),m@,plain,w%:", Catalogue());
    const char* const keys[] = {"x%", "y&", "z!", "s$", "b#", "w%"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(i + 1, Number(keys[i])) << keys[i];
        EXPECT_EQ(1, Uses(keys[i])) << keys[i];
    }
    EXPECT_EQ(0, Uses("m@"));
    EXPECT_EQ(0, Uses("plain"));
    // A member of a second definition is counted again under its number.
    Define("struct other = w%");
    // A known key keeps the number it got first; only its use count grows.
    EXPECT_EQ(6, Number("w%"));
    EXPECT_EQ(2, Uses("w%"));
}

// Members taken from an embedded structure get the name of the member and _HAS_ in front, and a
// size entry comes before them. Two % members give point its size of 4, so one takes 2. The class
// k has size 6 although only v% is carried over, because m@ still takes up room in it.
TEST_F(StructuresTest, LaterMembersNamingATypeBringItsMembers) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* type;
        const char* members;
    };
    // clang-format off
    const Case cases[] = {
        {"a later member is replaced by the type's members",
         {"struct a = x%,y%", "struct c = q%,a"}, "c", "q%,x%,y%"},
        {"expanded the same way, through its base",
         {"struct a = x%", "struct b = a,z%", "struct c = q%,b"}, "c", "q%,x%,z%"},
        {"an embedded structure takes its size and its members",
         {"struct point = x%,y%", "struct line = p!point,q%"}, "line", "p\xA7(4),p_HAS_x%,p_HAS_y%,q%"},
        {"an embedded class leaves its methods out",
         {"class k = m@,v%", "struct h = e!k"}, "h", "e\xA7(6),e_HAS_v%"},
        {"embedded in embedded",
         {"struct point = x%,y%", "struct line = a!point,b!point", "struct box = l!line"}, "box",
         "l\xA7(16),l_HAS_a\xA7(4),l_HAS_a_HAS_x%,l_HAS_a_HAS_y%,l_HAS_b\xA7(4),l_HAS_b_HAS_x%,"
         "l_HAS_b_HAS_y%"},
        {"a type name after a \"!\" that is no type stays as written",
         {"struct s = p!nothing,d!"}, "s", "p!nothing,d!"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetTranslation();
        DefineAll(c.lines);
        EXPECT_EQ(c.members, Members(c.type));
    }
}

TEST_F(StructuresTest, KnownTypeWithoutAnEntryIsLeftOut) {
    // Pass 2 knows every type of pass 1 before its definition comes again.
    AddUserTypeName("later");
    // A known type without members to insert is dropped, both as p!later and as a bare name. An
    // unknown name after "!" would have stayed in the list as written.
    Define("struct s = p!later,a%,later,b%");
    EXPECT_EQ("a%,b%", Members("s"));
    Define("struct t = p!later,q%");
    EXPECT_EQ("q%", Members("t"));
}

TEST_F(StructuresTest, DefinitionMovesToTheClassesSectionForOneStatement) {
    Define("struct a = x%");
    // The class line belongs in section 6. Exactly one of the two flags records where translation
    // has to go back to: the main section here, the procedures section when the definition starts
    // in section 2.
    EXPECT_EQ(6u, engine.currentSection);
    EXPECT_EQ(1, RestoreMainSectionFlag);
    EXPECT_EQ(0, RestoreProceduresSectionFlag);

    ResetTranslation();
    engine.SetSection(2);
    Define("struct a = x%");
    EXPECT_EQ(6u, engine.currentSection);
    EXPECT_EQ(0, RestoreMainSectionFlag);
    EXPECT_EQ(1, RestoreProceduresSectionFlag);

    // A redefinition stays where it is.
    engine.SetSection(2);
    // The definition above left the flag at 1; it has to be cleared to show that the redefinition
    // does not set it.
    RestoreProceduresSectionFlag = 0;
    EXPECT_EQ(Deleted, Define("struct a = y%"));
    EXPECT_EQ(2u, engine.currentSection);
    EXPECT_EQ(0, RestoreProceduresSectionFlag);
}

TEST_F(StructuresTest, Pass2RebuildsTheSameCatalogueAndCountsNothing) {
    // The source redefines circle on purpose of the comparison: in pass 2 its record already
    // exists when the first definition comes, yet that line must again give its P_CLASS line and
    // only the second one the deleted marker.
    const std::vector<std::string> source = {"struct point = x%,y%", "class circle = point,r!",
                                             "struct line = p!point,q%", "class circle = point,d!"};
    const std::vector<std::string> pass1 = DefineAll(source);
    const std::string catalogue = Catalogue();
    const auto parents = ClassParentMap;
    const int32_t members = MemberNumberCounter;
    const int32_t records = ClassRecordsCount;
    std::map<std::string, int32_t> uses;
    // The counts are copied one by one because the map holds pointers: a copy of the map would
    // show the counts of pass 2 as well.
    for (const auto& entry : MemberNameMap) uses[entry.first] = entry.second->useCount;

    StartPass2();
    EXPECT_EQ(pass1, DefineAll(source));
    EXPECT_EQ(catalogue, Catalogue());
    EXPECT_EQ(parents, ClassParentMap);
    EXPECT_EQ(members, MemberNumberCounter);
    EXPECT_EQ(records, ClassRecordsCount);
    // A name that is new in pass 2 is caught too, since looking it up in uses gives 0.
    for (const auto& entry : MemberNameMap) EXPECT_EQ(uses[entry.first], entry.second->useCount);
}

TEST_F(StructuresTest, RedefinitionKeepsItsNumberAndGivesNoRecordToAnother) {
    // The second line reuses the record of c, so d gets number 1 and not 2, and two records
    // remain.
    DefineAll({"class c = y%", "class c = x%", "struct d = z%"});
    EXPECT_EQ(2, ClassRecordsCount);
    EXPECT_STREQ("d", FindClassRecord(nullptr, 1)->name);
    EXPECT_EQ(0, FindClassRecord("c", -1)->typeNumber);

    // Its parent entry follows the new definition, under its own number.
    ResetTranslation();
    // Here a is 0 and b is 1. The redefinition of b adds the parent entry 1 to 0, and e, which
    // comes after it, must not be given that entry.
    DefineAll({"class a = x%", "class b = y%", "class b = a,z%", "class e = w%"});
    EXPECT_EQ((std::map<int32_t, int32_t>{{1, 0}}), ClassParentMap);
    // Without a base in the new definition the old parent entry has to go.
    Define("class b = q%");
    EXPECT_TRUE(ClassParentMap.empty());
}

TEST_F(StructuresTest, ParentMustBeDefinedBeforeTheDerivedType) {
    // Pass 2 still knows the records of pass 1: a type named first that is
    // defined only later is no parent there either.
    DefineAll({"class a = b,x%", "class b = y%"});
    EXPECT_TRUE(ClassParentMap.empty());
    StartPass2();
    // The record of b from pass 1 is already there when a is defined. Taking that as enough would
    // enter a parent 0 to 1 that pass 1 did not have.
    DefineAll({"class a = b,x%", "class b = y%"});
    EXPECT_TRUE(ClassParentMap.empty());
}

// A parent entry that would close a circle is refused. With a as 0 and b as 1, "class b = a,y%"
// enters 1 to 0, and "class a = b,z%" must then not enter 0 to 1.
TEST_F(StructuresTest, TypeDerivedFromItselfGetsAWarningAndNoParent) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* reported;
    };
    // clang-format off
    const Case cases[] = {
        {"directly", {"class a = a,x%"}, "\"a\""},
        {"directly, redefined", {"class a = x%", "class a = a,y%"}, "\"a\""},
        {"through another class", {"class a = x%", "class b = a,y%", "class a = b,z%"}, "\"a\""},
        {"through two others",
         {"class a = x%", "class b = a,y%", "class c = b,z%", "class a = c,w%"}, "\"a\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetTranslation();
        ::testing::internal::CaptureStderr();
        DefineAll(c.lines);
        // Offsets and sizes are worked out inside the capture as well, so that a second message
        // from either of them would be noticed.
        CalculateMemberOffsets();
        GetStructSize("a");
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, warnings.find("von sich selbst abgeleitet")) << warnings;
        EXPECT_NE(std::string::npos, warnings.find(c.reported)) << warnings;
        // One message for the type, however often it is met.
        EXPECT_EQ(warnings.find("Warnung"), warnings.rfind("Warnung")) << warnings;
        // No walk up the parents can come back to where it started.
        for (const auto& start : ClassParentMap) {
            int32_t current = start.first;
            // The step limit ends the walk even if it runs into a circle that does not contain the
            // start; that circle is then found from one of its own members.
            for (size_t steps = 0; steps <= ClassParentMap.size() && ClassParentMap.count(current); ++steps) {
                current = ClassParentMap.at(current);
                ASSERT_NE(start.first, current) << "cycle through " << start.first;
            }
        }
    }
}

// The reference that closes the circle is dropped and the other members stay. In the third case b
// is still unknown when a is defined, so a keeps it as written; expanding a inside b gives x% and
// then b itself, which is left out. In the last case c expands a to its base b, whose own base a
// is dropped, which leaves y% and then z%.
TEST_F(StructuresTest, TypeContainingItselfGetsAWarningAndEnds) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* type;
        const char* members;
        const char* reported;
    };
    // clang-format off
    const Case cases[] = {
        {"a member names the type being defined", {"struct a = x%,a"}, "a", "x%", "\"a\""},
        {"an embedded member of the type being defined", {"struct a = x%", "struct a = y%,p!a"}, "a", "y%",
         "\"a\""},
        {"a later definition closes the circle", {"struct a = x%,b", "struct b = y%,a"}, "b", "y%,x%",
         "\"b\""},
        {"expanding a circle made by redefinitions",
         {"struct a = x%", "struct b = a,y%", "struct a = b,z%", "struct c = q%,a"}, "c", "q%,y%,z%",
         "\"a\""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetTranslation();
        ::testing::internal::CaptureStderr();
        DefineAll(c.lines);
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.members, Members(c.type));
        EXPECT_NE(std::string::npos, warnings.find(c.reported)) << warnings;
        EXPECT_NE(std::string::npos, warnings.find("sich selbst")) << warnings;
    }
}

TEST_F(StructuresTest, SelfReferenceIsSilentInPass2) {
    const std::vector<std::string> source = {"class a = a,x%", "struct b = y%,b"};
    ::testing::internal::CaptureStderr();
    DefineAll(source);
    // Pass 1 has to warn about the same source, or the silence of pass 2 would prove nothing.
    EXPECT_NE("", ::testing::internal::GetCapturedStderr());
    StartPass2();
    ::testing::internal::CaptureStderr();
    DefineAll(source);
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
}

TEST_F(StructuresTest, DefinitionWithoutANameIsDroppedWithAWarning) {
    // The blanks around "=" vary, and the second line takes the way through TranslateCLASS.
    for (const char* line : {"struct = x%", "class =x%", "struct  =  x%"}) {
        ResetTranslation();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Deleted, Define(line));
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, warnings.find("ohne Namen")) << line;
        EXPECT_EQ("", Catalogue()) << line;
        // No number is used up, so the next proper definition would still get 0.
        EXPECT_EQ(0, ClassNumberCounter) << line;
    }
}

TEST_F(StructuresTest, BuiltinBaseIsImportedAndNumberedFirst) {
    UseRepositoryData();
    StartPass2();
    // The base takes number 0 before mine gets its own, so the returned line already carries 1.
    EXPECT_EQ("P_CLASS(1,_CLASS_MINE)", Define("struct mine = tpoint,z%"));
    // The line of the built-in class goes straight to the classes stream; the returned text holds
    // only the line for mine.
    EXPECT_EQ(std::vector<std::string>{"P_CLASS(0, _CLASS_TPOINT)"}, Lines(engine.classesStream));
    EXPECT_EQ("tpoint;x&,y&:mine;tpoint,z%:", Catalogue());
    // Every record carries the number its P_CLASS line gives.
    EXPECT_EQ(0, FindClassRecord("tpoint", -1)->typeNumber);
    EXPECT_EQ(1, FindClassRecord("mine", -1)->typeNumber);
    EXPECT_EQ((std::map<int32_t, int32_t>{{1, 0}}), ClassParentMap);
}

TEST_F(StructuresTest, BuiltinMembersAreImportedWhereTheyAreUsed) {
    UseRepositoryData();
    StartPass2();
    // Three built-in classes are numbered before w, which therefore gets 3. One of them, trect, is
    // not named in the line; it comes in ahead of tcontrol.
    EXPECT_EQ("P_CLASS(3,_CLASS_W)", Define("struct w = q%,tcontrol,at!tpoint"));
    // The bare name tcontrol is replaced by its members, while at!tpoint becomes a size entry of
    // 8, 4 for each of x& and y&, followed by the prefixed members.
    EXPECT_EQ("q%,left&,top&,right&,bottom&,handle&,id&,text$(255),at\xA7(8),at_HAS_x&,at_HAS_y&", Members("w"));
    const std::vector<std::string> imported = {"P_CLASS(0, _CLASS_TRECT)", "P_CLASS(1, _CLASS_TCONTROL)",
                                               "P_CLASS(2, _CLASS_TPOINT)"};
    EXPECT_EQ(imported, Lines(engine.classesStream));
    EXPECT_EQ(3, FindClassRecord("w", -1)->typeNumber);
    EXPECT_EQ(2, FindClassRecord("tpoint", -1)->typeNumber);
}

}  // namespace

namespace {

TEST_F(StructuresTest, MethodsDefinedAboveTheirClassAreRecordedWithIt) {
    // Pass 1 meets 'proc shape.move' before 'class shape': without the
    // record a call written above both would stay 's#.move(' in pass 2.
    ClearProcedureNames();
    ClearClassMethods();
    // The counter starts at 0 so that the method number can be checked below.
    MethodNumberCounter = 0;
    FreeString(TranslatePROC("proc shape.move"));
    // The class name here only begins like "shape", so its method must not be recorded when shape
    // is defined.
    FreeString(TranslatePROC("proc shapes.move"));
    EXPECT_EQ(0, ClassMethodsCount);
    // This takes type number 0, so shape gets 1 and its type number cannot be mistaken for the
    // method number 0.
    Define("struct point = x%");
    Define("class shape = x%, move@");
    ASSERT_EQ(1, ClassMethodsCount);
    const ClassMethodRecord* record = FindClassMethod("move", "Proc_shape_move");
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(1, record->classTypeNumber);
    EXPECT_EQ(0, record->methodNumber);

    StartPass2();
    // Methods are numbered from 0 again, as at the start of pass 1.
    MethodNumberCounter = 0;
    // The call comes before the proc line of this pass, so it can only be resolved through the
    // record made in pass 1. The caller owns the returned text and frees it.
    char* call = TranslateMethodCalls("s#.move(1)");
    EXPECT_EQ(std::string("CallMethod(") + NoPointerWrapMarker + "s#,_M(0),1,PV(1))", call);
    FreeString(call);
    // Meeting the method again in pass 2 must not add a second record.
    FreeString(TranslatePROC("proc shape.move"));
    EXPECT_EQ(1, ClassMethodsCount);
    // The methods and procedure names are emptied again, as at the start, so that nothing from
    // here reaches a later test.
    ClearClassMethods();
    ClearProcedureNames();
}

}  // namespace

}  // namespace structures_test
