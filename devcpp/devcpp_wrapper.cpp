// A Dev-C++ 5 compiler folder for Wine, native side: this one Linux
// program is copied under the names make.bat and the Makefile call
// (bin/native/g++.exe, mingw32-make.exe, windres.exe) and runs the Linux
// MinGW tool of its name. bin/ itself holds the Windows program of
// devcpp_stub_win32.cpp under the same names: cmd cannot wait for a native
// program, the stub can (it passes "--relay OUTPUT STATUS FOLDER" first).
// The tools receive Windows paths: drive paths are translated through the
// Wine prefix's dosdevices, other backslashes become "/". Linux make runs
// its recipes through this same program as its shell, which runs them as
// mingw32-make without an sh.exe does on Windows: words split at blanks
// outside double quotes, "copy" as the command interpreter's built-in, every
// other program started directly (no character of a path is shell syntax),
// and a recipe that names "C:\...\bin\g++.exe" reaches the native copy.
// The Makefile is written in the Windows ANSI code page and the files on
// disk have UTF-8 names: make reads a UTF-8 copy of it. What make says names
// the file as the user wrote it ("Makefile"), never the copy, and make
// calls itself mingw32-make, as in a real Dev-C++ folder. Every tool speaks
// plain ASCII (LC_ALL=C): the make runner reads its output as OEM text.
//
// Built twice: QVX_TARGET "i686" (the deliverable) and "x86_64", which
// compiles with -fpermissive (generated code casts pointers to long) and
// links with the image base 0x10000000, so every address stays below 2 GB
// under Wine; its linker receives 32-bit resource objects converted.
//
// Nothing outlives the stub: Wine starts this program detached (its parent
// is init), so it watches the stub through the socket the stub gives it as
// standard input, runs the tool in a process group of its own and ends that
// group when the socket reads as ended. The processes that made temporary
// files (the Makefile's copy, converted resource objects) ignore the
// group's SIGTERM, wait for their tool and remove them.
#include <fcntl.h>
#include <iconv.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef QVX_TARGET
#error "QVX_TARGET names the MinGW target (i686 or x86_64)"
#endif
#ifndef QVX_DEFAULT_PREFIX
#define QVX_DEFAULT_PREFIX ""
#endif

namespace {

std::string Prefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix && prefix[0]) return prefix;
    if (QVX_DEFAULT_PREFIX[0]) return QVX_DEFAULT_PREFIX;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.wine";
}

bool IsDrivePath(const std::string& text, size_t at) {
    return at + 2 < text.size() + 0 && std::isalpha(static_cast<unsigned char>(text[at])) && text[at + 1] == ':' &&
           (text[at + 2] == '\\' || text[at + 2] == '/');
}

// "C:\dir\file" -> the Linux path the prefix maps drive C: to.
std::string DrivePath(const std::string& path) {
    std::string drive(1, static_cast<char>(std::tolower(static_cast<unsigned char>(path[0]))));
    std::string link = Prefix() + "/dosdevices/" + drive + ":";
    char target[PATH_MAX];
    std::string root;
    if (char* resolved = realpath(link.c_str(), target))
        root = resolved;
    else
        root = link;
    std::string rest = path.substr(2);
    for (char& c : rest) {
        if (c == '\\') c = '/';
    }
    if (root == "/") root.clear();
    return root + rest;
}

std::string TranslateArgument(const std::string& argument) {
    if (IsDrivePath(argument, 0)) return DrivePath(argument);
    // -I, -L, -o written together with their path
    if (argument.size() > 2 && argument[0] == '-' && IsDrivePath(argument, 2)) {
        return argument.substr(0, 2) + DrivePath(argument.substr(2));
    }
    std::string result = argument;
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

std::string Self();

// The Windows stub bin/X stands for the native bin/native/X, which a Linux
// shell can run.
std::string NativeTool(const std::string& path) {
    const std::string self = Self();
    const size_t slash = self.find_last_of('/');
    const size_t nativeSlash =
        slash == std::string::npos || slash == 0 ? std::string::npos : self.rfind('/', slash - 1);
    if (nativeSlash == std::string::npos) return path;
    const std::string bin = self.substr(0, nativeSlash + 1);
    if (path.compare(0, bin.size(), bin) != 0 || path.find('/', bin.size()) != std::string::npos) return path;
    const std::string native = self.substr(0, slash + 1) + path.substr(bin.size());
    return access(native.c_str(), X_OK) == 0 ? native : path;
}

std::string Self() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "";
    path[length] = '\0';
    return path;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string TranslatedProgram(const std::string& word) {
    return IsDrivePath(word, 0) ? NativeTool(DrivePath(word)) : TranslateArgument(word);
}

// A recipe line split as Windows programs split their command line here:
// blanks and tabs outside double quotes separate words, the quotes go.
std::vector<std::string> CommandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// cmd's "copy [/switches] SOURCE [DESTINATION]" for one file; a destination
// that is a folder or ends in a separator receives the file under its name.
int CopyBuiltIn(const std::vector<std::string>& words) {
    std::vector<std::string> paths;
    for (size_t i = 1; i < words.size(); ++i) {
        if (!words[i].empty() && words[i][0] != '/') paths.push_back(TranslateArgument(words[i]));
    }
    if (paths.empty() || paths.size() > 2) {
        std::fprintf(stderr, "copy: Syntaxfehler\n");
        return 1;
    }
    const std::string& source = paths[0];
    std::string destination = paths.size() == 2 ? paths[1] : ".";
    if (!destination.empty() && (destination.back() == '/' || IsFolder(destination))) {
        if (destination.back() != '/') destination += '/';
        destination += source.substr(source.find_last_of('/') + 1);
    }
    struct stat from, to;
    if (stat(source.c_str(), &from) == 0 && stat(destination.c_str(), &to) == 0 && from.st_dev == to.st_dev &&
        from.st_ino == to.st_ino) {
        std::fprintf(stderr, "copy: %s kann nicht auf sich selbst kopiert werden\n", source.c_str());
        return 1;
    }
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "copy: %s nicht gefunden\n", source.c_str());
        return 1;
    }
    FILE* out = std::fopen(destination.c_str(), "wb");
    bool ok = out != nullptr;
    char buffer[65536];
    size_t got = 0;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = std::fwrite(buffer, 1, got, out) == got;
    ok = !std::ferror(in) && ok;
    std::fclose(in);
    if (out && std::fclose(out) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "copy: %s kann nicht geschrieben werden\n", destination.c_str());
        return 1;
    }
    std::printf("        1 Datei(en) kopiert.\n");
    return 0;
}

[[noreturn]] void Run(const std::vector<std::string>& arguments, const char* file = nullptr);
[[noreturn]] void RunAndRemove(const std::vector<std::string>& arguments, const std::vector<std::string>& files);
[[noreturn]] void RunMakeOnCopy(const std::vector<std::string>& arguments, const std::string& copy,
                                const std::string& shown);

// make's shell: one recipe line.
[[noreturn]] void RunRecipe(const std::string& command) {
    std::vector<std::string> words = CommandWords(command);
    if (words.empty()) std::exit(0);
    if (Lower(words[0]) == "copy") std::exit(CopyBuiltIn(words));
    words[0] = TranslatedProgram(words[0]);
    for (size_t i = 1; i < words.size(); ++i) words[i] = TranslateArgument(words[i]);
    Run(words);
}

// make splits $(SHELL) into words as sh would (after expanding its "$"):
// a path with blanks stays one word with each special byte after a "\".
std::string AsShellWord(const std::string& path) {
    std::string word;
    for (char c : path) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("/._-+", c)) word += '\\';
        word += c;
        if (c == '$') word += '$';
    }
    return word;
}

// A pattern for mkstemp in TMPDIR (or /tmp), where the compiler puts its
// own temporary files too.
std::string TemporaryPattern(const char* stem) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && folder[0] ? folder : "/tmp") + "/" + stem + "XXXXXX";
}

// The bytes of a file in the ANSI code page the stub passes (CP1252 when
// none is given) as UTF-8; false when they cannot be converted.
bool ReadAsUtf8(const std::string& path, std::string& text) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string bytes;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    const char* page = std::getenv("QVX_ANSI_CODE_PAGE");
    const std::string from = std::string("CP") + (page && page[0] ? page : "1252");
    iconv_t converter = iconv_open("UTF-8", from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    text.assign(bytes.size() * 4 + 16, '\0');
    char* in = &bytes[0];
    size_t inLeft = bytes.size();
    char* out = &text[0];
    size_t outLeft = text.size();
    const bool ok = bytes.empty() || iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    iconv_close(converter);
    text.resize(text.size() - outLeft);
    return ok;
}

// Linux make on a UTF-8 copy of the Makefile that -f names (or of
// "Makefile"); the copy is removed when make has ended.
[[noreturn]] void RunMake(std::vector<std::string> arguments) {
    size_t file = 0;
    for (size_t i = 2; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-f") file = i + 1;
    }
    if (file == 0) {
        arguments.push_back("-f");
        arguments.push_back("Makefile");
        file = arguments.size() - 1;
    }
    // make takes its name for its messages from the name it was started
    // under.
    arguments[0] = "mingw32-make";
    std::string text;
    std::string copy = TemporaryPattern("qvx_makefile_");
    int handle = ReadAsUtf8(arguments[file], text) ? mkstemp(&copy[0]) : -1;
    if (handle < 0) Run(arguments, "make");
    const bool written = write(handle, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(handle);
    if (!written) {
        unlink(copy.c_str());
        Run(arguments, "make");
    }
    const std::string shown = arguments[file];
    arguments[file] = copy;
    RunMakeOnCopy(arguments, copy, shown);
}

// Runs file (default: the first argument) with the arguments.
[[noreturn]] void Run(const std::vector<std::string>& arguments, const char* file) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(file ? file : argv[0], argv.data());
    std::fprintf(stderr, "%s: kann nicht gestartet werden\n", file ? file : argv[0]);
    std::exit(127);
}

void WriteAll(int handle, const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const ssize_t put = write(handle, text.data() + at, text.size() - at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        at += static_cast<size_t>(put);
    }
}

std::string WithEvery(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

int ExitCode(int result) { return WIFEXITED(result) ? WEXITSTATUS(result) : 128 + WTERMSIG(result); }

void SetEndingSignals(void (*handler)(int)) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) std::signal(number, handler);
}

// The tool as a child; its files are removed once it has ended, also when
// its process group was told to end.
[[noreturn]] void RunAndRemove(const std::vector<std::string>& arguments, const std::vector<std::string>& files) {
    SetEndingSignals(SIG_IGN);
    const pid_t child = fork();
    if (child == 0) {
        SetEndingSignals(SIG_DFL);
        Run(arguments);
    }
    int result = 0;
    int code = 127;
    if (child > 0 && waitpid(child, &result, 0) == child) code = ExitCode(result);
    for (const std::string& file : files) unlink(file.c_str());
    std::exit(code);
}

// make on the copy of the Makefile as a child, its output (and that of the
// recipes it runs) passed on a line at a time with the copy's name turned
// back into shown; the copy is removed once make has ended, also when its
// process group was told to end.
[[noreturn]] void RunMakeOnCopy(const std::vector<std::string>& arguments, const std::string& copy,
                                const std::string& shown) {
    int output[2];
    if (pipe(output) != 0) RunAndRemove(arguments, {copy});
    SetEndingSignals(SIG_IGN);
    const pid_t child = fork();
    if (child == 0) {
        SetEndingSignals(SIG_DFL);
        close(output[0]);
        dup2(output[1], 1);
        dup2(output[1], 2);
        close(output[1]);
        Run(arguments, "make");
    }
    close(output[1]);
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        pending.append(buffer, static_cast<size_t>(got));
        const size_t lineEnd = pending.rfind('\n');
        if (lineEnd == std::string::npos) continue;
        WriteAll(1, WithEvery(pending.substr(0, lineEnd + 1), copy, shown));
        pending.erase(0, lineEnd + 1);
    }
    WriteAll(1, WithEvery(pending, copy, shown));
    close(output[0]);
    int result = 0;
    int code = 127;
    if (child > 0 && waitpid(child, &result, 0) == child) code = ExitCode(result);
    unlink(copy.c_str());
    std::exit(code);
}

// An i386 COFF object handed to the x86_64 linker: its resources, converted.
std::string ConvertedResourceObject(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return path;
    unsigned char machine[2] = {0, 0};
    size_t got = std::fread(machine, 1, 2, file);
    std::fclose(file);
    if (got != 2 || machine[0] != 0x4c || machine[1] != 0x01) return path;
    std::string temporary = TemporaryPattern("qvx_res64_");
    int handle = mkstemp(&temporary[0]);
    if (handle < 0) return path;
    close(handle);
    // Started directly, as every tool here: no byte of a path is shell syntax
    const pid_t child = fork();
    if (child == 0) {
        Run({"x86_64-w64-mingw32-windres", "-J", "coff", "-O", "coff", "-i", path, "-o", temporary}, nullptr);
    }
    int result = 0;
    if (child < 0 || waitpid(child, &result, 0) != child || !WIFEXITED(result) || WEXITSTATUS(result) != 0) {
        unlink(temporary.c_str());
        return path;
    }
    return temporary;
}

// Writes the status file in one step: the stub may read it at any time.
void WriteStatus(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return;
    std::fputs(text.c_str(), file);
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());
}

bool HasExited(pid_t child) {
    siginfo_t info = {};
    return waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

// The socket the stub gave as standard input, moved out of the tool's way;
// -1 without one (started by hand).
int StubSocket() {
    struct stat info;
    if (fstat(0, &info) != 0 || !S_ISSOCK(info.st_mode)) return -1;
    return fcntl(0, F_DUPFD_CLOEXEC, 3);
}

// Waits until the tool has ended (true) or the stub has (false); the tool
// is not reaped, so its process group stays its own.
bool ToolEndsFirst(pid_t child, int stub) {
    if (stub < 0) {
        siginfo_t info = {};
        while (waitid(P_PID, child, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        return true;
    }
    const int tool = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    for (;;) {
        // Without a pidfd the tool is looked at every 20 ms.
        pollfd watched[2] = {{stub, POLLIN, 0}, {tool, POLLIN, 0}};
        if (poll(watched, tool >= 0 ? 2 : 1, tool >= 0 ? -1 : 20) < 0 && errno != EINTR) return true;
        if (HasExited(child)) return true;
        char byte;
        const ssize_t got = watched[0].revents ? read(stub, &byte, 1) : 1;
        if (got == 0 || (got < 0 && errno != EINTR)) return false;
    }
}

// SIGTERM lets make remove what it was making; what is left after two
// seconds is killed.
void EndProcessGroup(pid_t leader) {
    kill(-leader, SIGTERM);
    for (int waited = 0; waited < 2000 && !HasExited(leader); waited += 20) usleep(20000);
    kill(-leader, SIGKILL);
}

// Started by the stub: the output goes to its file, the tool runs in the
// stub's folder (the Unix working directory Wine gives a native program
// need not be it), and the status file tells the stub when it has ended.
void RunForStub(int argc, char** argv) {
    const std::string output = DrivePath(argv[2]);
    const std::string status = DrivePath(argv[3]);
    const std::string folder = DrivePath(argv[4]);
    WriteStatus(status, "pid " + std::to_string(getpid()));
    int code = 127;
    const int stub = StubSocket();
    const int out = open(output.c_str(), O_WRONLY | O_APPEND);
    const int in = open("/dev/null", O_RDONLY);
    if (out >= 0 && in >= 0 && chdir(folder.c_str()) == 0) {
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        close(in);
        close(out);
        const pid_t child = fork();
        if (child == 0) {
            setpgid(0, 0);
            argv[4] = argv[0];
            return;  // main goes on with the tool's own arguments
        }
        if (child > 0) {
            setpgid(child, child);
            if (!ToolEndsFirst(child, stub)) {
                // Nobody reads the output or the status any more.
                EndProcessGroup(child);
                waitpid(child, nullptr, 0);
                unlink(output.c_str());
                unlink(status.c_str());
                std::exit(code);
            }
            int result = 0;
            if (waitpid(child, &result, 0) == child) code = ExitCode(result);
        }
    } else if (out >= 0) {
        dprintf(out, "%s: Ordner %s nicht erreichbar\n", argv[0], folder.c_str());
    }
    WriteStatus(status, "exit " + std::to_string(code));
    std::exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--relay") == 0) {
        RunForStub(argc, argv);
        argv += 4;
        argc -= 4;
    }
    std::string name = argv[0];
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    name = Lower(name);
    const std::string target = QVX_TARGET;
    const bool wide = target == "x86_64";

    setenv("LC_ALL", "C", 1);

    if (name == "mingw32-make.exe" || name == "make.exe") {
        if (argc == 3 && std::strcmp(argv[1], "-c") == 0) RunRecipe(argv[2]);
        std::vector<std::string> arguments = {"make", "SHELL=" + AsShellWord(Self())};
        for (int i = 1; i < argc; ++i) arguments.push_back(TranslateArgument(argv[i]));
        RunMake(arguments);
    }
    if (name == "windres.exe") {
        std::vector<std::string> arguments = {target + "-w64-mingw32-windres"};
        for (int i = 1; i < argc; ++i) arguments.push_back(TranslateArgument(argv[i]));
        Run(arguments);
    }
    std::vector<std::string> arguments = {"/usr/bin/" + target + "-w64-mingw32-g++-posix"};
    bool compileOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = TranslateArgument(argv[i]);
        if (argument == "-c" || argument == "-S" || argument == "-E") compileOnly = true;
        arguments.push_back(argument);
    }
    if (wide) {
        arguments.insert(arguments.begin() + 1, "-fpermissive");
        if (!compileOnly) {
            std::vector<std::string> converted;
            for (std::string& argument : arguments) {
                if (argument.size() > 2 && argument.compare(argument.size() - 2, 2, ".o") == 0) {
                    const std::string object = ConvertedResourceObject(argument);
                    if (object != argument) converted.push_back(argument = object);
                }
            }
            arguments.push_back("-Wl,--image-base=0x10000000");
            if (!converted.empty()) RunAndRemove(arguments, converted);
        }
    }
    Run(arguments);
}
