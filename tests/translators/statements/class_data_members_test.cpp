// Member offsets, structure sizes, the class-data text and the import of
// built-in classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translators/statements/class_data.h"
#include "engine/markers.h"
#include "support/structure_state.h"
#include "translators/statements/statement_translators.h"

namespace class_data_members_test {

namespace {

using ClassDataMembersTest = StructureStateTest;

// Counts the members of the catalogue's entries the way pass 1 does.
void CountCatalogueMembers() {
    // An entry reads "name;members:", so the member list lies between the semicolon and the next
    // colon. For "point;x%,y%:" the call gets "x%,y%", and the search goes on behind the colon.
    const std::string catalogue = StructCatalogue;
    size_t at = 0;
    while (at < catalogue.size()) {
        const size_t semicolon = catalogue.find(';', at);
        const size_t end = catalogue.find(':', semicolon);
        CountStructMemberUses(catalogue.substr(semicolon + 1, end - semicolon - 1).c_str());
        at = end + 1;
    }
}

TEST_F(ClassDataMembersTest, StructSizesAddTheirMembersSizes) {
    struct Case {
        const char* catalogue;
        const char* name;
        int32_t size;
    };
    // The suffix sets the size: "%" 2, "&" and "@" 4, "!" 8, no suffix 4. A string takes its
    // length plus one, so s$(20) needs 21, and a "#" member takes the length given or 0. Leading
    // marks add nothing: "-x%,+y&,#z!,f$(7)" is 2 + 4 + 8 + 8 = 22. The name has to match whole,
    // so "point" is not found in "mypoint", and an unknown name has size 0.
    const Case cases[] = {
        {"point;x%,y%:", "point", 4},
        {"s;s$(20):", "s", 21},
        {"s;n$:", "s", 1},
        {"b;b#(16):", "b", 16},
        {"b;b#:", "b", 0},
        {"d;d!,l&,m@:", "d", 16},
        {"o;anything:", "o", 4},
        {"e;p\xA7(4),p_HAS_x%,p_HAS_y%:", "e", 8},
        {"m;-x%,+y&,#z!,f$(7):", "m", 22},
        {"/c;x%:", "c", 2},
        {"point;x%,y%:", "nothing", 0},
        {"mypoint;x!:", "point", 0},
        {"", "point", 0},
        // A size too big for the number type is capped, not wrapped.
        {"h;a#(99999999999),b#(2147483647):", "h", 2147483647},
    };
    for (const Case& c : cases) {
        // Each row starts from a fresh state, so nothing of the previous catalogue can influence
        // its size.
        ResetTranslation();
        SetCatalogue(c.catalogue);
        EXPECT_EQ(c.size, GetStructSize(c.name)) << c.catalogue;
    }
}

TEST_F(ClassDataMembersTest, MemberNamingAStructureAddsThatStructuresSize) {
    SetCatalogue("a;x!,y%:b;a,z%:");
    // Without this registration "a" would count as a plain member without suffix, which takes 4
    // bytes, and not as the structure of 8 + 2 = 10. With it, b is 10 + 2 = 12.
    AddUserTypeName("a");
    AddUserTypeName("b");
    EXPECT_EQ(10, GetStructSize("a"));
    EXPECT_EQ(12, GetStructSize("b"));
}

TEST_F(ClassDataMembersTest, SizeFollowsTheDefinitionsAsTheyChange) {
    SetCatalogue("a;x%:");
    // Asking between the changes matters: a size remembered from this query must not survive the
    // new definition.
    EXPECT_EQ(2, GetStructSize("a"));
    // The structure redefined within the translation.
    SetCatalogue("a;x!:");
    EXPECT_EQ(8, GetStructSize("a"));
    // Another translation with a catalogue of the same length.
    ResetTranslation();
    SetCatalogue("a;x&:");
    EXPECT_EQ(4, GetStructSize("a"));
    // A member becomes a type name without the catalogue changing.
    SetCatalogue("a;b,x%:b;y!:");
    // As long as b is no type name, it counts 4 like any member without suffix, giving 4 + 2. Once
    // it is registered, its own 8 bytes count, giving 8 + 2 = 10.
    EXPECT_EQ(6, GetStructSize("a"));
    AddUserTypeName("b");
    EXPECT_EQ(10, GetStructSize("a"));
}

TEST_F(ClassDataMembersTest, SizeOfATypeThatContainsItselfEndsWithAWarning) {
    struct Case {
        const char* catalogue;
        const char* name;
        int32_t size;
    };
    // A type met again while it is still being measured adds nothing. In the second row a is 2
    // plus b, and b is 0 for the inner a plus 8, so 10. In the third row b reaches c and then a,
    // where the circle closes, and the three number members give 2 + 2 + 2 = 6.
    const Case cases[] = {
        {"a;a,x%:", "a", 2},
        {"a;x%,b:b;a,y!:", "a", 10},
        {"a;b,x%:b;c,y%:c;a,z%:", "b", 6},
    };
    for (const Case& c : cases) {
        ResetTranslation();
        SetCatalogue(c.catalogue);
        for (const char* type : {"a", "b", "c"}) AddUserTypeName(type);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.size, GetStructSize(c.name)) << c.catalogue;
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, warnings.find("enthält sich selbst")) << warnings;
    }
}

TEST_F(ClassDataMembersTest, SelfReferenceIsReportedOncePerTypeAndNotInPass2) {
    SetCatalogue("a;a,x%:");
    AddUserTypeName("a");
    ::testing::internal::CaptureStderr();
    GetStructSize("a");
    // The changed catalogue forces the size to be worked out anew, which must not repeat the
    // warning.
    SetCatalogue("a;a,x%:b;y%:");
    GetStructSize("a");
    std::string warnings = ::testing::internal::GetCapturedStderr();
    // First and last position are equal when the name occurs once, but also when it is absent, so
    // the next check has to rule out the second case.
    EXPECT_EQ(warnings.find("\"a\""), warnings.rfind("\"a\"")) << warnings;
    EXPECT_NE(std::string::npos, warnings.find("\"a\"")) << warnings;

    ResetTranslation();
    StartPass2();
    SetCatalogue("a;a,x%:");
    AddUserTypeName("a");
    ::testing::internal::CaptureStderr();
    // In pass 2 the circle is still cut at the same place, giving the same size, but silently.
    EXPECT_EQ(2, GetStructSize("a"));
    warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ("", warnings);
}

TEST_F(ClassDataMembersTest, MembersOfOneDefinitionGetFixedOffsets) {
    SetCatalogue("point;x%,y%:");
    // The order is fixed: catalogue first, then the use counts, then the offsets, since an offset
    // is only given to a member that has been counted.
    CountCatalogueMembers();
    CalculateMemberOffsets();
    EXPECT_EQ(0, Offset("x%"));
    EXPECT_EQ(2, Offset("y%"));
    EXPECT_EQ(4, GetStructSize("point"));
}

TEST_F(ClassDataMembersTest, OffsetsFollowTheSizesOfTheItemsBefore) {
    // Leading marks and parameter lists do not belong to a member's name;
    // an embedded structure's own mark takes no room, its members do.
    SetCatalogue("a;#s$(20),-b#(16),+d!,m@,e\xA7(4),e_HAS_x%,e_HAS_y%,last&:");
    // The running sum is s$ 0 to 21, b# to 37, d! to 45 and m@ to 49. The mark of e and its first
    // member therefore share 49, y% follows at 51 and last& at 53.
    CountCatalogueMembers();
    CalculateMemberOffsets();
    struct Case {
        const char* key;
        int32_t offset;
    };
    // clang-format off
    const Case cases[] = {
        {"s$", 0}, {"b#", 21}, {"d!", 37}, {"e\xA7", 49}, {"e_HAS_x%", 49}, {"e_HAS_y%", 51},
        {"last&", 53},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(c.offset, Offset(c.key)) << c.key;
}

TEST_F(ClassDataMembersTest, DerivedMembersStartAfterTheBaseType) {
    SetCatalogue("a;x%,y!:b;a,z%:");
    AddUserTypeName("a");
    AddUserTypeName("b");
    // Members are counted by hand here, and the base name a is not among them. The base takes 2 +
    // 8 = 10 bytes, which is where z% has to start.
    CountStructMemberUses("x%,y!");
    CountStructMemberUses("z%");
    CalculateMemberOffsets();
    EXPECT_EQ(10, Offset("z%"));
}

TEST_F(ClassDataMembersTest, MemberOfSeveralDefinitionsHasNoFixedOffset) {
    SetCatalogue("a;x%,y%:b;q!,y%:");
    CountCatalogueMembers();
    CalculateMemberOffsets();
    // y% would lie at 2 in a but at 8 in b, behind q!, so no single number fits both and it keeps
    // -1. q! occurs once and gets its offset although it shares a definition with y%.
    EXPECT_EQ(2, Uses("y%"));
    EXPECT_EQ(-1, Offset("y%"));
    EXPECT_EQ(0, Offset("q!"));
    // A member counted but no longer in the catalogue (its definition was
    // replaced) stays without one too.
    CountStructMemberUses("gone%");
    CalculateMemberOffsets();
    EXPECT_EQ(-1, Offset("gone%"));
}

TEST_F(ClassDataMembersTest, OffsetsOfAnEmptyCatalogueAreLeftAlone) {
    CountStructMemberUses("x%");
    SetCatalogue("");
    // With no entries to walk through, the counted member keeps the value -1 that stands for no
    // fixed offset.
    CalculateMemberOffsets();
    EXPECT_EQ(-1, Offset("x%"));
}

TEST_F(ClassDataMembersTest, ClassDataCodesEveryItem) {
    struct Case {
        const char* catalogue;
        // The order matters because a member's number is its place in the counting: with
        // "b#(16),t$(20)" the first becomes p1+16 and the second s2+20.
        const char* counted;  // member lists counted in this order
        const char* data;
    };
    // clang-format off
    const Case cases[] = {
        {"point;x%,y%:", "x%,y%", "point;n1,n2:"},
        {"/circle;r!,a&:", "r!,a&", "/circle;d1,l2:"},
        {"s;b#(16),t$(20),e\xA7(4),e_HAS_x%:", "b#(16),t$(20),e\xA7(4),e_HAS_x%",
         "s;p1+16,s2+20,o3+4,n4:"},
        {"m;area@,v%,plain:", "v%", "m;l0,n1,plain:"},
        {"h;-x%,+y%,#z%:", "-x%,+y%,#z%", "h;-n1,n2,n3:"},
        {"#h;#x%:", "x%", "h;n1:"},
        // An entry without members does not end the class data.
        {"a;:b;x%:", "x%", "a;:b;n1:"},
        // Sized members of the number types keep their letter.
        {"k;n%(3):", "n%(3)", "k;n1+3:"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Counting has to come before ParseClassData, which takes the numbers from it and replaces
        // the catalogue with the coded text.
        ResetTranslation();
        CountStructMemberUses(c.counted);
        SetCatalogue(c.catalogue);
        ParseClassData();
        EXPECT_EQ(c.data, Catalogue()) << c.catalogue;
    }
}

TEST_F(ClassDataMembersTest, ClassDataNamesBaseTypesByNumberAndMembersInHex) {
    AddClassRecord("a", 0);
    AddClassRecord("b", 1);
    // Ten members are needed to reach a number that differs in hex: m10% is number 10 and is
    // written as nA. The base type a appears as its record number 0.
    for (int i = 1; i <= 10; ++i) CountStructMemberUses(("m" + std::to_string(i) + "%").c_str());
    SetCatalogue("a;m1%:/b;a,m10%:");
    ParseClassData();
    EXPECT_EQ("a;n1:/b;0,nA:", Catalogue());
}

TEST_F(ClassDataMembersTest, ClassDataLeavesOutTypesThatLeadBackToTheirEntry) {
    struct Case {
        const char* catalogue;
        const char* data;
    };
    // y% is counted first and z% second, so they read n1 and n2. In the third row a leads to b and
    // b back to a, so both references drop out and only the numbers remain. Being named twice is
    // no circle, so "b;a,a" keeps both as 0,0.
    const Case cases[] = {
        {"/a;a,y%:", "/a;n1:"},
        {"/a;a:", "/a;:"},
        // a holds b (defined later), b is derived from a.
        {"a;y%,b:b;a,z%:", "a;n1:b;n2:"},
        {"a;b:b;c,z%:c;a:", "a;:b;n2:c;:"},
        // A type reached twice without a circle stays.
        {"a;y%:b;a,a:", "a;n1:b;0,0:"},
    };
    for (const Case& c : cases) {
        ResetTranslation();
        // All three names get a record, so a reference missing from the result was left out
        // because of the circle and not because its name was unknown.
        AddClassRecord("a", 0);
        AddClassRecord("b", 1);
        AddClassRecord("c", 2);
        CountStructMemberUses("y%,z%");
        SetCatalogue(c.catalogue);
        ParseClassData();
        EXPECT_EQ(c.data, Catalogue()) << c.catalogue;
    }
}

TEST_F(ClassDataMembersTest, ClassDataOfAnEmptyCatalogueIsEmpty) {
    ParseClassData();
    EXPECT_EQ("", Catalogue());
}

TEST_F(ClassDataMembersTest, EveryBuiltinClassImportsUnderItsOwnName) {
    UseRepositoryData();
    ASSERT_GT(BuiltinClassNamesCount, 0);
    // The lines checked below are written in pass 2 only; pass 1 merely registers the classes.
    StartPass2();
    std::vector<std::string> names;
    PointerListIterator<char> it(BuiltinClassNames);
    while (const char* name = it.Next()) names.push_back(name);
    ::testing::internal::CaptureStderr();
    for (const std::string& name : names) {
        // An import can bring in other built-in classes, so a name may already be known when its
        // turn comes. That import must then do nothing, or the line count and the class counter
        // below would exceed the number of names.
        ImportClassDefinition(name.c_str(), Pass2ClassesStream(), TheTranslationEngine);
        EXPECT_NE(std::string::npos, FindCatalogueEntry(name.c_str())) << name;
        // With -1 as number the record is searched by name; further down a null name makes the
        // number decide.
        EXPECT_NE(nullptr, FindClassRecord(name.c_str(), -1)) << name;
    }
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    // One P_CLASS line per class, each numbered as its record.
    const std::vector<std::string> lines = Lines(engine.classesStream);
    ASSERT_EQ(names.size(), lines.size());
    for (const std::string& line : lines) {
        const size_t comma = line.find(',');
        ASSERT_EQ(0u, line.find("P_CLASS(")) << line;
        // The number starts behind the 8 characters of "P_CLASS(" and ends before the comma: in
        // "P_CLASS(0, _CLASS_TPOINT)" the comma is at 9, so one character, "0", is read.
        const int32_t number = std::stoi(line.substr(8, comma - 8));
        const ClassRecord* record = FindClassRecord(nullptr, number);
        ASSERT_NE(nullptr, record) << line;
        char* tag = MakeClassTag(record->name);
        EXPECT_EQ("P_CLASS(" + std::to_string(number) + ", " + tag + ")", line);
        // The tag belongs to the caller. The check before it does not leave the test on failure,
        // so the release is always reached.
        FreeString(tag);
    }
    EXPECT_EQ(static_cast<int>(names.size()), ClassNumberCounter);
}

TEST_F(ClassDataMembersTest, BuiltinImportBringsItsOwnBuiltinTypes) {
    UseRepositoryData();
    ImportClassDefinition("tcontrol", Pass2ClassesStream(), TheTranslationEngine);
    // The base has to stand before the class that uses it, which also gives it the lower type
    // number. The parent map leads from the number of tcontrol, 1, to that of trect, 0.
    EXPECT_EQ("trect;left&,top&,right&,bottom&:/tcontrol;trect,handle&,id&,text$(255):", Catalogue());
    EXPECT_EQ(0, FindClassRecord("trect", -1)->typeNumber);
    EXPECT_EQ(1, FindClassRecord("tcontrol", -1)->typeNumber);
    EXPECT_EQ(0, ClassParentMap.at(1));
    // Pass 1: registered, nothing written.
    EXPECT_TRUE(engine.classesStream->IsEmpty());

    ImportClassDefinition("twindowplacement", Pass2ClassesStream(), TheTranslationEngine);
    std::string members;
    // Stops the test if the entry is missing, since the members would then say nothing.
    ASSERT_TRUE(GetCatalogueMembers("twindowplacement", members));
    EXPECT_EQ(
        "length&,flags&,showcmd&,minpos\xA7(8),minpos_HAS_x&,minpos_HAS_y&,maxpos\xA7(8),"
        "maxpos_HAS_x&,maxpos_HAS_y&,normal\xA7(16),normal_HAS_left&,normal_HAS_top&,"
        "normal_HAS_right&,normal_HAS_bottom&",
        members);
    CalculateMemberOffsets();
    // Three numbers of 4 bytes make 12 and the two embedded points add 8 each, so normal begins at
    // 28 and its fourth member lies 12 further on. The embedded marks themselves take no room.
    EXPECT_EQ(40, Offset("normal_HAS_bottom&"));
}

TEST_F(ClassDataMembersTest, ImportKeepsTheStatementsSectionAndFlags) {
    UseRepositoryData();
    StartPass2();
    // Puts the engine into a section of its own before the import, as if a statement were under
    // way. The import must come back to it and leave no flag set, or the output after it would be
    // steered elsewhere.
    engine.SetSection(2);
    ImportClassDefinition("tpoint", Pass2ClassesStream(), TheTranslationEngine);
    EXPECT_EQ(2u, engine.currentSection);
    EXPECT_EQ(0, RestoreMainSectionFlag);
    EXPECT_EQ(0, RestoreProceduresSectionFlag);
    EXPECT_EQ(0, LineTranslatedFlag);
    EXPECT_EQ(std::vector<std::string>{"P_CLASS(0, _CLASS_TPOINT)"}, Lines(engine.classesStream));
    EXPECT_TRUE(engine.proceduresStream->IsEmpty());

    // Without a stream the definition is registered but not written.
    ImportClassDefinition("tsize", nullptr, TheTranslationEngine);
    EXPECT_NE(std::string::npos, FindCatalogueEntry("tsize"));
    // Still one line, the one from tpoint, which shows that the second import wrote nothing.
    EXPECT_EQ(1u, Lines(engine.classesStream).size());
}

TEST_F(ClassDataMembersTest, ImportOfAKnownOrUnknownNameChangesNothing) {
    UseRepositoryData();
    struct Case {
        const char* catalogue;
        const char* name;
    };
    // The first row is a definition of the program's own under a built-in name: the import must
    // not replace it. An unknown or empty name must add nothing either.
    const Case cases[] = {
        {"tpoint;q%:", "tpoint"},
        {"a;x%:", "nosuchclass"},
        {"a;x%:", ""},
    };
    for (const Case& c : cases) {
        SetCatalogue(c.catalogue);
        ImportClassDefinition(c.name, Pass2ClassesStream(), TheTranslationEngine);
        EXPECT_EQ(c.catalogue, Catalogue()) << c.name;
    }
    // Checked once after the loop, which has no reset in between, so a number handed out in any
    // row would show here.
    EXPECT_EQ(0, ClassNumberCounter);
}

TEST_F(ClassDataMembersTest, ImportComparesTheNameWithoutRegardToCase) {
    UseRepositoryData();
    ImportClassDefinition("TPoint", Pass2ClassesStream(), TheTranslationEngine);
    // The entry carries the name in the spelling of the data, not in that of the caller.
    EXPECT_EQ("tpoint;x&,y&:", Catalogue());
}

TEST_F(ClassDataMembersTest, MissingClassFileMakesImportsNoOps) {
    std::strncpy(ProgramDirectory, "/qvx/no/such/folder", sizeof ProgramDirectory - 1);
    LoadBuiltinClassNames();
    EXPECT_EQ(0, BuiltinClassNamesCount);
    ImportClassDefinition("tpoint", Pass2ClassesStream(), TheTranslationEngine);
    EXPECT_EQ("", Catalogue());
}

TEST_F(ClassDataMembersTest, BuiltinClassesReferringToThemselvesEndWithAWarning) {
    UseFixtureData("class_cycles");
    struct Case {
        const char* name;
        const char* reported;
    };
    const Case cases[] = {
        {"selfbase", "\"selfbase\""},
        {"basea", "\"basea\""},
        {"holda", "\"holda\""},
    };
    for (const Case& c : cases) {
        ResetTranslation();
        ::testing::internal::CaptureStderr();
        ImportClassDefinition(c.name, Pass2ClassesStream(), TheTranslationEngine);
        // Asks for the size within the same capture, so a circle counts as reported whether the
        // import or the measuring finds it.
        GetStructSize(c.name);
        const std::string warnings = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, FindCatalogueEntry(c.name)) << c.name;
        EXPECT_NE(std::string::npos, warnings.find(c.reported)) << warnings;
        // A class that is its own parent would make a walk up the parents go round for ever.
        for (const auto& parent : ClassParentMap) EXPECT_NE(parent.first, parent.second) << c.name;
    }
}

}  // namespace

}  // namespace class_data_members_test
