// Strings of generated programs: the p_string class and the string helpers
// that translated assignments call.
#ifndef QRVTX_PSTRING_H
#define QRVTX_PSTRING_H

// A byte string of the program (CP1252); it may hold NUL bytes, so it keeps
// its length. No conversion to a character pointer happens silently: "s + 1"
// must not turn into pointer arithmetic.
class p_string {
public:
    p_string();
    p_string(const p_string& other);
    p_string(const char* text);
    p_string(const char* bytes, int length);
    ~p_string();

    p_string& operator=(const p_string& other);
    p_string& operator+=(const p_string& other);

    // Makes the string empty: the reset that DECLARE writes ("sName.empty()")
    void empty();

    const char* Text() const;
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

#endif
