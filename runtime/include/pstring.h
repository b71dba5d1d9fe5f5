// Strings of generated programs: the p_string class and the string helpers
// that translated assignments call.
#ifndef QRVTX_PSTRING_H
#define QRVTX_PSTRING_H

class p_ptr;

// A byte string of the program (CP1252); it may hold NUL bytes, so it keeps
// its length. No conversion to a character pointer happens silently: "s + 1"
// must not turn into pointer arithmetic.
class p_string {
public:
    p_string();
    p_string(const p_string& other);
    p_string(const char* text);
    p_string(const char* bytes, int length);
    // Read from memory: up to the NUL at address + offset, or length bytes
    p_string(const p_ptr& address, long offset);
    p_string(const p_ptr& address, long offset, long length);
    ~p_string();

    p_string& operator=(const p_string& other);
    p_string& operator+=(const p_string& other);

    // Makes the string empty: the reset that DECLARE writes ("sName.empty()")
    void empty();

    const char* Text() const;
    // Only by an explicit cast, as written before a string passed to a
    // Windows function ("WinExec((char*)s, 1)")
    explicit operator char*() const;
    int Length() const;

private:
    char* m_pText;
    int m_nLength;
};

// Concatenation and comparison (byte order)
p_string operator+(const p_string& left, const p_string& right);
bool operator==(const p_string& left, const p_string& right);
bool operator!=(const p_string& left, const p_string& right);
bool operator<(const p_string& left, const p_string& right);
bool operator>(const p_string& left, const p_string& right);
bool operator<=(const p_string& left, const p_string& right);
bool operator>=(const p_string& left, const p_string& right);

// Copy into a string or memory member of a structure: at most size bytes;
// a string member keeps its terminating NUL, a memory member need not
char* strcpy_prf(char* target, const p_string& source, long size, bool terminate = true);

class p_variant;

// The string functions of the language. Positions count from 1; a count
// that runs past the end takes what is there.
long Len(const p_string& text);
p_string TrimString(const p_string& text);
// MATCH$: the first part of text a regular expression matches; PWD$: a
// password's one-way code
p_string MatchString(const p_string& pattern, const p_string& text);
p_string PwdString(const p_string& text);
// Every from in text replaced by to
p_string TranslateString(const p_string& text, const p_string& from, const p_string& to);
p_string UpperString(const p_string& text);
p_string LowerString(const p_string& text);
p_string BinString(long number);
p_string HexString(long number);
p_string OctString(long number);
p_string AnsiToOem_prf(const p_string& text);
p_string OemToAnsi_prf(const p_string& text);
p_string LeftString(const p_string& text, long count);
p_string RightString(const p_string& text, long count);
p_string MidString(const p_string& text, long position, long count = 0x7FFFFFFFL);
p_string DelString(const p_string& text, long position, long count);
// The part number of text cut at separator
p_string SubString(const p_string& text, long number, const p_string& separator = ",");
p_string SpaceString(long count);
p_string InsString(const p_string& insert, const p_string& text, long position);
p_string MakeString(const p_string& text, long count);
// Position of what in text from position on, 0 when it is not there
long InString(const p_string& what, const p_string& text, long position = 1);
p_string DtoC(const p_string& date);
p_string CtoD(const p_string& date);
double Value(const p_string& text);
p_string Char(long code);
long Ord(const p_string& text);
p_string FormatString(const p_string& format, const p_variant& value);

// Start-up and clean-up of the string functions, called by PrfMain.cpp
void pstring_InitLib();
void pstring_CleanUp();

#endif
