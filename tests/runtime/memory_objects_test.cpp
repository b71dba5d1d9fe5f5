// Memory blocks and objects: typed reads and writes inside a block, the
// checks at its end and on DISPOSE, and structures and classes laid out
// from the class data.
#include "runtime_test.h"

#include <functional>

// The method and constructor tables a generated program defines
p_method g_Methods[] = {{0, 0, 0L}, {1, 1, 0L}, {-1, -1, 0L}};
p_ptr g_Constructors[3];

namespace memory_objects_test {

namespace {

class MemoryBlocks : public RuntimeTest {};

TEST_F(MemoryBlocks, TypedWritesAndReads) {
    p_ptr buf;
    Dim(buf, 64);
    SetLongs(buf, 4, 3, _L(1), _L(-2), _L(3));
    EXPECT_EQ(ReadLong(buf, 8), -2);
    SetWords(buf, 0, 1, _L(0xFFFF));
    EXPECT_EQ(ReadWord(buf, 0L), 0xFFFF);
    SetBytes(buf, 20, 2, _L(255), _L(254));
    EXPECT_EQ(ReadByte(buf, 21), 254);
    SetFloats(buf, 24, 1, _D(1.5));
    EXPECT_DOUBLE_EQ(ReadFloat(buf, 24), 1.5);
    p_string s = "abc";
    SetStrings(buf, 40, 2, &(_S("x")), &(s));
    EXPECT_EQ(Bytes(p_string(buf, 42)), "abc");
    SetStrings(buf, 56, -2, &(s), &(_S("z")));
    EXPECT_EQ(Bytes(p_string(buf, 56, 4)), "abcz");
    SetWideString(buf, 32, "hi");
    EXPECT_EQ(Bytes(ReadWideString(buf, 32)), "hi");
    Dispose(buf);
    EXPECT_EQ((long)buf, 0);
}

TEST_F(MemoryBlocks, AccessPastTheEndIsAnError) {
    p_ptr buf;
    Dim(buf, 8);
    EXPECT_NE(ERROR_OF(ReadLong(buf, 6)).find("außerhalb des Speicherbereichs"), std::string::npos);
    EXPECT_NE(ERROR_OF(ReadLong(buf, 100)).find("außerhalb des Speicherbereichs"), std::string::npos);
    EXPECT_NE(ERROR_OF(SetString(buf, 4, "long text")).find("String"), std::string::npos);
    EXPECT_NE(ERROR_OF(SetLongs(buf, 0, 3, _L(1), _L(2), _L(3))).find("Long"), std::string::npos);
    // A string read stops at the block's end, without a NUL there
    SetBytes(buf, 0, 8, _L(65), _L(65), _L(65), _L(65), _L(65), _L(65), _L(65), _L(65));
    EXPECT_EQ(Bytes(p_string(buf, 0L)), "AAAAAAAA");
    p_ptr none;
    EXPECT_NE(ERROR_OF(ReadByte(none, 0L)).find("Adresse 0"), std::string::npos);
    Dispose(buf);
}

TEST_F(MemoryBlocks, FloatsAndSizes) {
    p_ptr buf;
    Dim(buf, 16);
    SetFloats(buf, 0, 1, _D(2.25));
    float single = -0.5f;
    memcpy((char*)buf.Address() + 8, &single, 4);
    EXPECT_DOUBLE_EQ(Double(buf, 0L), 2.25);
    EXPECT_DOUBLE_EQ(Single(buf, 8), -0.5);
    EXPECT_NE(ERROR_OF(Single(buf, 14)).find("außerhalb"), std::string::npos);
    EXPECT_EQ(SizeOf(buf), 16);
    buf += 4;
    EXPECT_EQ(SizeOf(buf), 12);  // from where it points on
    buf -= 4;
    int local = 0;
    EXPECT_EQ(SizeOf(p_ptr((void*)&local)), 0);
    EXPECT_EQ(SizeOf(7L, 0), 4);
    EXPECT_EQ(SizeOf(7L, 1), 2);
    Dispose(buf);
}

TEST_F(MemoryBlocks, DisposeOnlyWhatWasMade) {
    p_ptr buf, copy;
    Dim(buf, 16);
    copy = buf;
    buf += 4;
    EXPECT_NE(ERROR_OF(Dispose(buf)).find("nicht der Anfang"), std::string::npos);
    buf -= 4;
    Dispose(buf);
    EXPECT_NE(ERROR_OF(Dispose(copy)).find("nicht (mehr) reserviert"), std::string::npos);
}

// "/shape;n1,n2,s3+20,l0;/circle;0,d4,l0;point;n5,n6;": shape has two
// words, a 21-byte string and a method slot; circle extends it by a float.
const char kClasses[] = "/shape;n1,n2,s3+20,l0;/circle;0,d4,l0;point;n5,n6;";

p_variant Proc_shape_size(int n, ...) {
    BuildStack();
    PushParam(_IM(g_This, 1) + _IM(g_This, 2));
    RestoreStack();
    return *g_pResult;
}

p_variant Proc_circle_size(int n, ...) {
    BuildStack();
    PushParam(_DM(g_This, 4) * IntParam(1));
    RestoreStack();
    return *g_pResult;
}

// The constructor of point: both words from its two parameters
p_variant Proc_point_point(int n, ...) {
    BuildStack();
    _IM(g_This, 5) = IntParam(1);
    _IM(g_This, 6) = IntParam(2);
    RestoreStack();
    return *g_pResult;
}

class Objects : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        p_ParseClassData(kClasses, 3);
        g_Methods[0].procedure = (p_ptr)Proc_shape_size;
        g_Methods[1].procedure = (p_ptr)Proc_circle_size;
    }
};

TEST_F(Objects, MembersLieAtTheTranslatorsOffsets) {
    p_ptr s;
    DimObject(s, 0);
    EXPECT_EQ(p_ClassSize(0), 2 + 2 + 21 + 4);
    _IMI(s, 1, 0L) = -5;
    _IMI(s, 2, 2) = 300;
    EXPECT_EQ((int)_IM(s, 1), -5);
    EXPECT_EQ((int)_IM(s, 2), 300);
    strcpy_prf(_SMI(s, 3, 4), _S("Hans"), _SIZE(s, 3));
    EXPECT_EQ(Bytes(_S(_SM(s, 3))), "Hans");
    strcpy_prf(_SM(s, 3), _S("ein viel zu langer Name für das Feld"), _SIZE(s, 3));
    EXPECT_EQ(Len(_S(_SM(s, 3))), 20);
    _IMI(s, 1, 0L) += 2;
    EXPECT_EQ((int)_IM(s, 1), -3);
    DisposeObject(s);
}

// Each access of the fixed-offset forms through a pointer whose block is
// already known (the access before went through it, or through another
// object in between) is still checked against that block's end.
TEST_F(Objects, MemberOutsideItsBlockIsAnError) {
    p_ptr s, c;
    DimObject(s, 0);  // 29 bytes
    DimObject(c, 1);  // 29 of shape, a float and a method slot: 41 bytes
    struct Case {
        const char* access;
        std::function<void()> run;
        bool fails;
    };
    const Case cases[] = {
        {"word at 27 of 29", [&] { _IMI(s, 1, 27) = 1; }, false},
        {"word at 28 of 29", [&] { _IMI(s, 1, 28) = 1; }, true},
        {"long at 25 of 29", [&] { (void)(long)_LMI(s, 1, 25); }, false},
        {"long at 26 of 29", [&] { (void)(long)_LMI(s, 1, 26); }, true},
        {"float at 21 of 29", [&] { _DMI(s, 1, 21) = 1.5; }, false},
        {"float at 22 of 29", [&] { _DMI(s, 1, 22) = 1.5; }, true},
        {"float at 33 of 41", [&] { _DMI(c, 4, 33) = 2.5; }, false},
        {"float at 34 of 41", [&] { (void)(double)_DMI(c, 4, 34); }, true},
        {"the other object in turn", [&] { _LMI(s, 1, 26) = _LMI(c, 4, 37); }, true},
        {"bytes at the end", [&] { (void)_SMI(s, 3, 29); }, false},
        {"long wholly past the end", [&] { _LMI(s, 1, 64) = 1; }, true},
    };
    for (const Case& each : cases) {
        // Once with its block unknown, once right after it was found
        for (int round = 0; round < 2; ++round) {
            (void)(int)_IMI(s, 1, 0L);
            (void)(int)_IMI(c, 1, 0L);
            std::string error = ERROR_OF(each.run());
            if (each.fails)
                EXPECT_NE(error.find("außerhalb des Speicherbereichs"), std::string::npos) << each.access;
            else
                EXPECT_EQ(error, "") << each.access;
        }
    }
    p_ptr none;
    EXPECT_NE(ERROR_OF(_LMI(none, 1, 0L) = 1).find("Adresse 0"), std::string::npos);
    DisposeObject(c);
    DisposeObject(s);
}

TEST_F(Objects, MethodsComeFromTheClassOrItsBase) {
    p_ptr c;
    DimObject(c, 1);
    _IM(c, 1) = 2;
    _IM(c, 2) = 3;
    _DM(c, 4) = 1.5;
    EXPECT_EQ((int)CallMethod(c, _M(0L), 0L), 5);
    EXPECT_DOUBLE_EQ((double)CallMethod(c, _M(1), 1, PV(2)), 3.0);
    p_ptr s;
    DimObject(s, 0);
    EXPECT_NE(ERROR_OF(CallMethod(s, _M(1), 1, PV(2))).find("Methode"), std::string::npos);
    p_ptr none;
    EXPECT_NE(ERROR_OF(CallMethod(none, _M(0L), 0L)).find("nicht reserviert"), std::string::npos);
    DisposeObject(s);
    DisposeObject(c);
}

// A block is checked again when the pointer of a loop moves to another
// one: the loop's steps read the block they were last checked against
// only while the pointer stays
TEST_F(Objects, PointerChangedInALoopIsCheckedAgainstItsNewBlock) {
    p_ptr c, s, p;
    DimObject(c, 1);  // 41 bytes
    DimObject(s, 0);  // 29
    long step = 0;
    // The float at 33 lies in c, not in s
    std::string error = ERROR_OF(for (step = 0; step < 6; ++step) {
        p = step < 3 ? c : s;
        _IMI(p, 1, 0L) += 1;
        _DMI(p, 4, 33) += 1.0;
    });
    EXPECT_EQ(step, 3);
    EXPECT_NE(error.find("Byte 33 bis 40 von 29"), std::string::npos) << error;
    EXPECT_EQ((int)_IMI(c, 1, 0L), 3);
    EXPECT_EQ((int)_IMI(s, 1, 0L), 1);
    EXPECT_DOUBLE_EQ((double)_DMI(c, 4, 33), 3.0);
    // Two objects in turns, both known, each access against its own block
    error = ERROR_OF(for (step = 0; step < 6; ++step) {
        _IMI(c, 2, 2) += 1;
        _IMI(s, 2, 2) += 2;
        _DMI(step < 4 ? c : s, 4, 33) += 1.0;
    });
    EXPECT_EQ(step, 4);
    EXPECT_NE(error.find("außerhalb des Speicherbereichs"), std::string::npos) << error;
    EXPECT_EQ((int)_IMI(c, 2, 2), 5);
    EXPECT_EQ((int)_IMI(s, 2, 2), 10);
    EXPECT_DOUBLE_EQ((double)_DMI(c, 4, 33), 7.0);
    DisposeObject(s);
    DisposeObject(c);
}

// The members of a freed object are errors through every pointer the
// program kept to it, also one whose block a loop had already checked; an
// address that no block of the program ever held is used as it is
TEST_F(Objects, MemberOfAFreedObjectIsAnError) {
    p_ptr c;
    DimObject(c, 1);
    p_ptr kept = c;
    long step = 0;
    std::string error = ERROR_OF(for (step = 0; step < 4; ++step) {
        _LMI(kept, 1, 0L) += 1;
        if (step == 1) DisposeObject(c);
    });
    EXPECT_EQ(step, 2);
    EXPECT_NE(error.find("nicht (mehr) reserviert"), std::string::npos) << error;
    EXPECT_NE(ERROR_OF((void)(double)_DMI(kept, 4, 33)).find("nicht (mehr) reserviert"), std::string::npos);
    EXPECT_NE(ERROR_OF((void)(int)_IM(kept, 1)).find("nicht (mehr) reserviert"), std::string::npos);
    EXPECT_NE(ERROR_OF(ReadLong(kept, 4)).find("nicht (mehr) reserviert"), std::string::npos);
    // Through the variable DISPOSE set to 0, in a loop that read it before
    DimObject(c, 0);
    error = ERROR_OF(for (step = 0; step < 4; ++step) {
        _IMI(c, 1, 0L) = (int)step;
        if (step == 1) DisposeObject(c);
    });
    EXPECT_EQ(step, 2);
    EXPECT_NE(error.find("Adresse 0"), std::string::npos) << error;
    unsigned char foreign[16] = {0};
    p_ptr elsewhere((void*)foreign);
    _LMI(elsewhere, 1, 12) = 7;
    EXPECT_EQ((long)_LMI(elsewhere, 1, 12), 7);
}

// Many objects made and freed: the freed ones are handed back to the heap
// in time, and no block made where one of them lay is taken for freed
TEST_F(Objects, BlocksMadeWhereFreedOnesLayAreLive) {
    for (int round = 0; round < 3000; ++round) {
        p_ptr s;
        DimObject(s, 0);
        _DMI(s, 4, 21) = round;
        EXPECT_EQ(ERROR_OF(_IMI(s, 1, 27) += 1), "") << round;
        DisposeObject(s);
    }
}

// A freed object is no object any more, however recently a call knew its
// class
TEST_F(Objects, MethodOnAFreedObjectIsAnError) {
    p_ptr c;
    DimObject(c, 1);
    EXPECT_EQ((int)CallMethod(c, _M(0L), 0L), 0);
    p_ptr copy = c;
    DisposeObject(c);
    EXPECT_NE(ERROR_OF(CallMethod(copy, _M(0L), 0L)).find("keiner Klasse"), std::string::npos);
    EXPECT_EQ(ClassOf(copy), -1);
}

// Calls found through the dispatch, objects of both classes in turns;
// every call it has no procedure for stays the error it is
TEST_F(Objects, MethodCallsFindTheirProcedureAndKeepTheirErrors) {
    p_ptr c, s, memory, none;
    DimObject(c, 1);
    DimObject(s, 0);
    Dim(memory, 40);
    _IM(c, 1) = 2;
    _IM(c, 2) = 3;
    _DM(c, 4) = 1.5;
    _IM(s, 1) = 10;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ((int)CallMethod(c, _M(0L), 0L), 5) << round;
        EXPECT_EQ((int)CallMethod(s, _M(0L), 0L), 10) << round;
        EXPECT_DOUBLE_EQ((double)CallMethod(c, _M(1), 1, PV(round)), 1.5 * round) << round;
    }
    // One call site, objects of both classes and one freed after its call
    auto size = [](const p_ptr& object) { return (int)CallMethod(object, _M(0L), 0L); };
    EXPECT_EQ(size(c), 5);
    EXPECT_EQ(size(s), 10);
    EXPECT_EQ(size(c), 5);
    p_ptr freed;
    DimObject(freed, 1);
    EXPECT_EQ(size(freed), 0);
    p_ptr kept = freed;
    DisposeObject(freed);
    EXPECT_NE(ERROR_OF(size(kept)).find("keiner Klasse"), std::string::npos);
    EXPECT_EQ(size(c), 5);
    // The object before the call is this again after it
    g_This = s;
    CallMethod(c, _M(0L), 0L);
    EXPECT_EQ((long)g_This, (long)s);
    p_ptr inside = c;
    inside += 4;
    const struct {
        const char* call;
        std::function<void()> run;
        const char* error;
    } errors[] = {
        {"shape has no method 1", [&] { CallMethod(s, _M(1), 1, PV(2)); }, "Die Klasse hat diese Methode nicht"},
        {"a method past the table", [&] { CallMethod(c, _M(7), 0L); }, "Die Klasse hat diese Methode nicht"},
        {"address 0", [&] { CallMethod(none, _M(0L), 0L); }, "nicht reserviert"},
        {"inside the object", [&] { CallMethod(inside, _M(0L), 0L); }, "keiner Klasse"},
        {"plain memory", [&] { CallMethod(memory, _M(0L), 0L); }, "keiner Klasse"},
        {"17 arguments", [&] { CallMethod(c, _M(0L), 17); }, "Zu viele Parameter"},
    };
    for (const auto& each : errors) EXPECT_NE(ERROR_OF(each.run()).find(each.error), std::string::npos) << each.call;
    EXPECT_EQ((long)g_This, (long)s);
    // Classes parsed anew: circle without a base has no method 0 any more
    p_ParseClassData("/shape;n1,n2,s3+20,l0;/circle;d4,l0;point;n5,n6;", 3);
    p_ptr alone;
    DimObject(alone, 1);
    EXPECT_NE(ERROR_OF(CallMethod(alone, _M(0L), 0L)).find("Die Klasse hat diese Methode nicht"), std::string::npos);
    DisposeObject(alone);
    Dispose(memory);
    DisposeObject(s);
    DisposeObject(c);
}

TEST_F(Objects, NewRunsTheConstructorOfItsClass) {
    g_Constructors[2] = (p_ptr)Proc_point_point;
    p_ptr outer = g_This;
    p_ptr p = New(_N(2), g_Constructors, 2, PV(3), PV(-4));
    EXPECT_EQ((int)_IM(p, 5), 3);
    EXPECT_EQ((int)_IM(p, 6), -4);
    EXPECT_EQ((long)g_This, (long)outer);
    EXPECT_EQ(ClassOf(p), 2);
    EXPECT_EQ(ClassOf(p_variant(p)), 2);
    // Without a constructor the arguments are dropped
    p_ptr s = New(0, g_Constructors, 1, PV(1));
    EXPECT_EQ(ClassOf(s), 0);
    EXPECT_EQ(SizeOf(s), 29);
    EXPECT_NE(ERROR_OF(New(3, g_Constructors, 1, PV(1))).find("Unbekannte Klasse"), std::string::npos);
    p_ptr buf;
    Dim(buf, 4);
    EXPECT_EQ(ClassOf(buf), -1);
    EXPECT_EQ(ClassOf(p_variant(5)), -1);
    // TYPEOF names the class or structure; plain memory and numbers have none
    EXPECT_EQ(Bytes(TypeOf(p)), "point");
    EXPECT_EQ(Bytes(TypeOf(p_variant(s))), "shape");
    EXPECT_EQ(Bytes(TypeOf(buf)), "");
    EXPECT_EQ(Bytes(TypeOf(p_ptr())), "");
    EXPECT_EQ(Bytes(TypeOf(p_variant(5))), "");
    Dispose(buf);
    DisposeObject(s);
    DisposeObject(p);
    g_Constructors[2] = p_ptr();
}

TEST_F(Objects, ArraysOfObjects) {
    p_array pts = PointerArray(0L, 2);
    DimObjectArray<2>(NULL, pts);
    _IM(*(p_ptr*)pts->elem(1), 5) = 9;
    EXPECT_EQ((int)_IMI(*(p_ptr*)pts->elem(1), 5, 0L), 9);
    DisposeArray(pts);
    EXPECT_EQ((long)*(p_ptr*)pts->elem(0L), 0);
    FreeArray(pts);
}

}  // namespace

}  // namespace memory_objects_test
