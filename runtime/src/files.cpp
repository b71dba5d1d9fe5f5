// File channels of generated programs (ASSIGN, RESET, REWRITE, APPEND,
// OPENRW, CLOSE and what reads and writes them) and the plain file
// operations by name. Built on C stdio only, so the native tests run it
// under the sanitizers; the Windows-only file functions are in
// files_win32.cpp.
//
// A file that cannot be opened, copied or removed is no run-time error: it
// sets IoResult() (0 after a success), which programs test. Reading or
// writing a channel that is not open is one, so a program that went on
// after a failed RESET ends with a message instead of looping on EOF.
// Files are opened in binary: PRINT # writes CR LF, INPUT # takes a line
// ending in CR LF or LF.
#include "pbase.h"
#include "pfile.h"
#include "runtime_internal.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#else
#include <unistd.h>
#endif

namespace {
const int kChannelCount = 255;
const int kTabWidth = 8;
const size_t kStreamBuffer = 64 * 1024;

enum Access { kClosed, kRead, kWrite, kReadWrite };
// The last transfer on a read-write file: stdio needs a seek between a
// read and a write
enum LastTransfer { kNone, kReading, kWriting };

struct Channel {
    p_string name;
    FILE* file = nullptr;
    Access access = kClosed;
    LastTransfer last = kNone;
    int column = 0;  // for the tab columns of PRINT #
};

Channel s_Channels[kChannelCount + 1];
int s_nIoResult = 0;
int s_nFileMode = 2;

// IoResult codes, as DOS and Pascal programs know them
const int kFileNotFound = 2;
const int kPathNotFound = 3;
const int kAccessDenied = 5;
const int kReadPastEnd = 100;
const int kWriteFault = 101;
const int kNotForInput = 104;
const int kNotForOutput = 105;

int ErrnoResult() {
    switch (errno) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY: return kAccessDenied;
    default: return kWriteFault;
    }
}

Channel& ChannelOf(long number, const char* function) {
    if (number < 1 || number > kChannelCount) {
        char text[120];
        snprintf(text, sizeof text, "Ungültige Dateinummer %ld (erlaubt sind 1 bis %d)", number, kChannelCount);
        p_RuntimeError(function, text);
    }
    return s_Channels[number];
}

// The channel, open, ready for reading or writing as asked
FILE* OpenChannel(long number, const char* function, LastTransfer transfer) {
    Channel& channel = ChannelOf(number, function);
    if (!channel.file) {
        char text[120];
        snprintf(text, sizeof text, "Die Datei #%ld ist nicht geöffnet", number);
        p_RuntimeError(function, text);
    }
    if (transfer == kReading && channel.access == kWrite) {
        s_nIoResult = kNotForInput;
        return nullptr;
    }
    if (transfer == kWriting && channel.access == kRead) {
        s_nIoResult = kNotForOutput;
        return nullptr;
    }
    if (channel.access == kReadWrite && channel.last != kNone && channel.last != transfer)
        fseek(channel.file, 0, SEEK_CUR);
    channel.last = transfer;
    s_nIoResult = 0;
    return channel.file;
}

void CloseChannel(Channel& channel) {
    if (channel.file) fclose(channel.file);
    channel.file = nullptr;
    channel.access = kClosed;
    channel.last = kNone;
    channel.column = 0;
}

void Open(long number, const char* function, const char* mode, Access access) {
    Channel& channel = ChannelOf(number, function);
    CloseChannel(channel);
    if (channel.name.Length() == 0) {
        char text[120];
        snprintf(text, sizeof text, "Der Datei #%ld ist kein Name zugewiesen (ASSIGN fehlt)", number);
        p_RuntimeError(function, text);
    }
    channel.file = fopen(channel.name.Text(), mode);
    if (!channel.file) {
        s_nIoResult = ErrnoResult();
        return;
    }
    // Each refill or flush of the C library's 4 KB buffer is a call into
    // the system: a file of many short lines took longer for those calls
    // than for its lines
    setvbuf(channel.file, nullptr, _IOFBF, kStreamBuffer);
    channel.access = access;
    s_nIoResult = 0;
}

void Write(long number, const char* function, const void* bytes, size_t count) {
    FILE* file = OpenChannel(number, function, kWriting);
    if (file && fwrite(bytes, 1, count, file) != count) s_nIoResult = kWriteFault;
}

// The bytes read; fewer than count at the end of the file
size_t Read(long number, const char* function, void* bytes, size_t count) {
    FILE* file = OpenChannel(number, function, kReading);
    if (!file) return 0;
    size_t got = fread(bytes, 1, count, file);
    if (got < count) s_nIoResult = kReadPastEnd;
    return got;
}

// A little-endian number of size bytes (the layout of PUTWORD, PUTLONG)
long ReadNumber(long number, const char* function, int size) {
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (Read(number, function, bytes, (size_t)size) < (size_t)size) return 0;
    unsigned long value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return size == 4 ? (long)(int)(unsigned int)value : (long)value;
}

void WriteNumber(long number, const char* function, long value, int size) {
    unsigned char bytes[4];
    for (int i = 0; i < size; ++i) bytes[i] = (unsigned char)((unsigned long)value >> (8 * i));
    Write(number, function, bytes, (size_t)size);
}

// The stream locked once for a whole line, its bytes then taken by the
// unlocked inline read of stdio: fgetc locks and calls for every byte
#ifdef _WIN32
#define QRVTX_LOCK_FILE(file) _lock_file(file)
#define QRVTX_UNLOCK_FILE(file) _unlock_file(file)
#define QRVTX_GETC_LOCKED(file) _getc_nolock(file)
#else
#define QRVTX_LOCK_FILE(file) flockfile(file)
#define QRVTX_UNLOCK_FILE(file) funlockfile(file)
#define QRVTX_GETC_LOCKED(file) getc_unlocked(file)
#endif

// One line without its end (LF, or CR LF); false at the end of the file.
// A line longer than the buffer goes on in the string, in pieces.
bool ReadLine(long number, const char* function, p_string& line) {
    FILE* file = OpenChannel(number, function, kReading);
    if (!file) {
        line = p_string();
        return false;
    }
    char buffer[1024];
    int used = 0;
    bool any = false, pieces = false;
    QRVTX_LOCK_FILE(file);
    for (int ch; (ch = QRVTX_GETC_LOCKED(file)) != EOF;) {
        any = true;
        if (ch == '\n') break;
        if (used == (int)sizeof buffer) {
            // The last byte may be the CR of the line's end: it stays
            if (!pieces) line = p_string();
            line += p_string(buffer, used - 1);
            buffer[0] = buffer[used - 1];
            used = 1;
            pieces = true;
        }
        buffer[used++] = (char)ch;
    }
    QRVTX_UNLOCK_FILE(file);
    if (used > 0 && buffer[used - 1] == '\r') --used;
    if (pieces)
        line += p_string(buffer, used);
    else
        line.Assign(buffer, used);
    if (!any) s_nIoResult = kReadPastEnd;
    return any;
}

bool Stat(const p_string& path, struct stat* info) {
    // stat() on Windows fails on a folder named with a trailing separator
    int length = path.Length();
    while (length > 1 && (path.Text()[length - 1] == '\\' || path.Text()[length - 1] == '/') &&
           path.Text()[length - 2] != ':')
        --length;
    return stat(p_string(path.Text(), length).Text(), info) == 0;
}

void SetResult(bool ok) { s_nIoResult = ok ? 0 : ErrnoResult(); }
}  // namespace

int IoResult() { return s_nIoResult; }

long Assign(long channel, const p_string& file) {
    Channel& target = ChannelOf(channel, "Assign");
    CloseChannel(target);
    target.name = file;
    s_nIoResult = 0;
    return 0;
}

void Reset(long channel) { Open(channel, "Reset", "rb", kRead); }
void Rewrite(long channel) { Open(channel, "Rewrite", "wb", kWrite); }
void Append(long channel) { Open(channel, "Append", "ab", kWrite); }

// FILEMODE decides how OPENRW opens: 0 reading, 1 writing, 2 both; a file
// that is not there is made, one that is keeps its contents
void OpenRW(long channel) {
    Channel& target = ChannelOf(channel, "OpenRW");
    bool exists = target.name.Length() > 0 && FileExists(target.name);
    if (s_nFileMode == 0)
        Open(channel, "OpenRW", "rb", kRead);
    else
        Open(channel, "OpenRW", exists ? "r+b" : "w+b", s_nFileMode == 1 ? kWrite : kReadWrite);
}

void FileMode(long mode) { s_nFileMode = mode >= 0 && mode <= 2 ? (int)mode : 2; }

void Close(long channel) {
    Channel& target = ChannelOf(channel, "Close");
    if (target.file && fclose(target.file) != 0)
        s_nIoResult = kWriteFault;
    else
        s_nIoResult = 0;
    target.file = nullptr;
    CloseChannel(target);
}

void CloseRW(long channel) { Close(channel); }

void Seek(long channel, long position) {
    FILE* file = OpenChannel(channel, "Seek", kNone);
    if (position < 0 || fseek(file, position, SEEK_SET) != 0) s_nIoResult = kReadPastEnd;
    s_Channels[channel].last = kNone;
}

long FilePos(long channel) { return ftell(OpenChannel(channel, "FilePos", kNone)); }

long FileSize(long channel) {
    FILE* file = OpenChannel(channel, "FileSize", kNone);
    fflush(file);
    long at = ftell(file);
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fseek(file, at, SEEK_SET);
    s_Channels[channel].last = kNone;
    return size;
}

int EoF(long channel) {
    Channel& target = ChannelOf(channel, "EoF");
    FILE* file = OpenChannel(channel, "EoF", kNone);
    if (target.access == kWrite) return 1;
    if (target.last == kWriting) fseek(file, 0, SEEK_CUR);
    int ch = fgetc(file);
    if (ch == EOF) return 1;
    ungetc(ch, file);
    target.last = kReading;
    return 0;
}

int GetByte(long channel) { return (int)ReadNumber(channel, "GetByte", 1); }
int GetWord(long channel) { return (int)ReadNumber(channel, "GetWord", 2); }
long GetLong(long channel) { return ReadNumber(channel, "GetLong", 4); }

p_string GetChar(long channel, long count) {
    if (count <= 0) return p_string();
    char buffer[4096];
    p_string text;
    while (count > 0) {
        size_t part = count < (long)sizeof buffer ? (size_t)count : sizeof buffer;
        size_t got = Read(channel, "GetChar", buffer, part);
        text += p_string(buffer, (int)got);
        if (got < part) break;
        count -= (long)got;
    }
    return text;
}

void PutByte(long channel, long value) { WriteNumber(channel, "PutByte", value, 1); }
void PutWord(long channel, long value) { WriteNumber(channel, "PutWord", value, 2); }
void PutLong(long channel, long value) { WriteNumber(channel, "PutLong", value, 4); }

void PutChar(long channel, const p_string& text) { Write(channel, "PutChar", text.Text(), (size_t)text.Length()); }

long BlockRead(long channel, const p_ptr& address, long offset, long count) {
    unsigned char* start = (unsigned char*)address.Address();
    if (!start) p_RuntimeError("BlockRead", "Speicherbereich ist nicht reserviert (Adresse 0)");
    if (count <= 0) return 0;
    p_CheckAccessFrom(start, start + offset, count, "BlockRead");
    return (long)Read(channel, "BlockRead", start + offset, (size_t)count);
}

// BLOCKREAD of a file by name: its first count bytes
long BlockRead(const p_string& file, const p_ptr& address, long offset, long count) {
    unsigned char* start = (unsigned char*)address.Address();
    if (!start) p_RuntimeError("BlockRead", "Speicherbereich ist nicht reserviert (Adresse 0)");
    if (count <= 0) return 0;
    p_CheckAccessFrom(start, start + offset, count, "BlockRead");
    FILE* input = fopen(file.Text(), "rb");
    if (!input) {
        s_nIoResult = ErrnoResult();
        return 0;
    }
    size_t got = fread(start + offset, 1, (size_t)count, input);
    fclose(input);
    s_nIoResult = 0;
    return (long)got;
}

void BlockWrite(long channel, long memory, long offset, long length) {
    unsigned char* start = (unsigned char*)p_ptr(memory).Address();
    if (!start) p_RuntimeError("BlockWrite", "Speicherbereich ist nicht reserviert (Adresse 0)");
    if (length <= 0) return;
    p_CheckAccessFrom(start, start + offset, length, "BlockWrite");
    Write(channel, "BlockWrite", start + offset, (size_t)length);
}

void p_PrintTextToFile(long channel, const p_string& text, int code) {
    const char* function = "Print #";
    Channel& target = ChannelOf(channel, function);
    int length = text.Length();
    target.column += length;
    if (code == 2) {
        // A short line and its end go out in one write
        char line[256];
        if (length <= (int)sizeof line - 2) {
            memcpy(line, text.Bytes(), (size_t)length);
            line[length] = '\r';
            line[length + 1] = '\n';
            Write(channel, function, line, (size_t)length + 2);
        } else {
            Write(channel, function, text.Bytes(), (size_t)length);
            Write(channel, function, "\r\n", 2);
        }
        target.column = 0;
        return;
    }
    Write(channel, function, text.Bytes(), (size_t)length);
    if (code == 0) {
        static const char blanks[kTabWidth + 1] = "        ";
        int count = kTabWidth - target.column % kTabWidth;
        Write(channel, function, blanks, (size_t)count);
        target.column += count;
    }
}

void PrintToFile(long channel, const p_variant& value, int code) { p_PrintTextToFile(channel, (p_string)value, code); }

void InputFromFile(long channel, p_string& variable) { ReadLine(channel, "Input #", variable); }

void InputFromFile(long channel, int& variable) {
    p_string line;
    ReadLine(channel, "Input #", line);
    variable = (int)p_ToLong(line);
}

void InputFromFile(long channel, long& variable) {
    p_string line;
    ReadLine(channel, "Input #", line);
    variable = p_ToLong(line);
}

void InputFromFile(long channel, double& variable) {
    p_string line;
    ReadLine(channel, "Input #", line);
    variable = Value(line);
}

p_string FileName(long channel) { return ChannelOf(channel, "FileName").name; }

int FileExists(const p_string& file) {
    struct stat info;
    return Stat(file, &info) && !(info.st_mode & S_IFDIR) ? 1 : 0;
}

int DirExists(const p_string& folder) {
    struct stat info;
    return Stat(folder, &info) && (info.st_mode & S_IFDIR) ? 1 : 0;
}

// -1 when there is no such file
long FileSize(const p_string& file) {
    struct stat info;
    if (!Stat(file, &info) || (info.st_mode & S_IFDIR)) return -1;
    return (long)info.st_size;
}

long GetFileSize_prf(const p_string& file) { return FileSize(file); }

void Erase(const p_string& file) { SetResult(remove(file.Text()) == 0); }

void Rename(const p_string& from, const p_string& to) { SetResult(rename(from.Text(), to.Text()) == 0); }

// The copy replaces a file of that name; a failure leaves no half copy
void Copy(const p_string& from, const p_string& to) {
    FILE* input = fopen(from.Text(), "rb");
    if (!input) {
        SetResult(false);
        return;
    }
    FILE* output = fopen(to.Text(), "wb");
    if (!output) {
        SetResult(false);
        fclose(input);
        return;
    }
    char buffer[16384];
    bool ok = true;
    for (size_t got; ok && (got = fread(buffer, 1, sizeof buffer, input)) > 0;)
        ok = fwrite(buffer, 1, got, output) == got;
    ok = !ferror(input) && ok;
    fclose(input);
    ok = fclose(output) == 0 && ok;
    if (!ok) remove(to.Text());
    s_nIoResult = ok ? 0 : kWriteFault;
}

#ifdef _WIN32
void MkDir(const p_string& directory) { SetResult(_mkdir(directory.Text()) == 0); }
void ChDir(const p_string& directory) { SetResult(_chdir(directory.Text()) == 0); }
void RmDir(const p_string& directory) { SetResult(_rmdir(directory.Text()) == 0); }
#else
void MkDir(const p_string& directory) { SetResult(mkdir(directory.Text(), 0777) == 0); }
void ChDir(const p_string& directory) { SetResult(chdir(directory.Text()) == 0); }
void RmDir(const p_string& directory) { SetResult(rmdir(directory.Text()) == 0); }
#endif

// Every channel still open is closed, so what was written reaches its file
void p_CloseAllFiles() {
    for (Channel& channel : s_Channels) CloseChannel(channel);
}
