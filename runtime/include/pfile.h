// Files of generated programs: results of file operations and downloads.
#ifndef QRVTX_PFILE_H
#define QRVTX_PFILE_H

#include "pbase.h"

// Result of the last file operation
int IoResult();

// Files, found by name or by the channel number of an open file
long BlockRead(long channel, const p_ptr& address, long offset, long count);
long BlockRead(const p_string& file, const p_ptr& address, long offset, long count);
int EoF(long channel);
long FilePos(long channel);
long FileSize(long channel);
long FileSize(const p_string& file);
int FileExists(const p_string& file);
int DirExists(const p_string& folder);
p_string FileSearch(const p_string& folder, const p_string& mask);
p_string FileName(long channel);
p_string FileStatus(const p_string& file);
long GetFileAttributes_prf(const p_string& file);
p_string GetFileDate_prf(const p_string& file);
p_string GetFileTime_prf(const p_string& file);
long GetFileSize_prf(const p_string& file);
int GetByte(long channel);
int GetWord(long channel);
long GetLong(long channel);
p_string GetChar(long channel, long count = 1);
p_string FindFirst(const p_string& mask, long attributes = 0);
p_string FindNext();
p_string LongName(const p_string& path);
p_string ShortName(const p_string& path);

// Disks, by a drive such as "C:": bytes free and in all
double DiskFree(const p_string& drive);
double DiskSize(const p_string& drive);

// Serial ports: OpenCom gives the port's id ("COM1", input and output
// buffer sizes), SetCom sets it up ("9600,N,8,1"), SetComExt one more line
long OpenCom(const p_string& port, long inputSize, long outputSize);
p_string ReadCom(long id, long count);
long WriteCom(long id, const p_string& text);
long CloseCom(long id);
long ComError(long id);
long SetCom(long id, const p_string& settings);
long SetComExt(long id, long setting, long value = 0);

// INI files and a download (to file, "" for the name the address ends in);
// assign() as a function is the ASSIGN below
p_string ReadIni(const p_string& file, const p_string& section, const p_string& key);
long DownloadFile(const p_string& address, const p_string& file = "");

// Download in progress: running flag, bytes so far, file name
extern int g_nLoading;
extern long g_lBytesRead;
extern p_string g_sDownload;

// PRINT and INPUT on a file channel; the codes as for Print (ptext.h). A
// string is written as it is, not made a p_variant (a copy) first; the
// template takes p_string alone, so every other value still goes the
// p_variant way, as before.
void PrintToFile(long channel, const p_variant& value, int code);
void p_PrintTextToFile(long channel, const p_string& text, int code);
template <class S, typename std::enable_if<std::is_same<S, p_string>::value, int>::type = 0>
inline void PrintToFile(long channel, const S& text, int code) {
    p_PrintTextToFile(channel, text, code);
}
void InputFromFile(long channel, int& variable);
void InputFromFile(long channel, long& variable);
void InputFromFile(long channel, double& variable);
void InputFromFile(long channel, p_string& variable);

// Start-up and clean-up, called by PrfMain.cpp when the program uses them
void pfile_InitLib();
void pfile_CleanUp();

// Channels: opened, positioned, written, closed; Assign also gives a result
// for its function form
long Assign(long channel, const p_string& file);
void Append(long channel);
void OpenRW(long channel);
void CloseRW(long channel);
void Reset(long channel);
void Rewrite(long channel);
void Close(long channel);
void Seek(long channel, long position);
void FileMode(long mode);
void BlockWrite(long channel, long memory, long offset, long length);
void PutByte(long channel, long value);
void PutWord(long channel, long value);
void PutLong(long channel, long value);
void PutChar(long channel, const p_string& text);

// Files, directories and INI entries
void SetFileAttributes_prf(const p_string& file, long attributes);
void Erase(const p_string& file);
void Rename(const p_string& from, const p_string& to);
void ReadText(const p_string& file, long list);
void MkDir(const p_string& directory);
void ChDir(const p_string& directory);
void RmDir(const p_string& directory);
void WriteIni(const p_string& file, const p_string& section, const p_string& key, const p_string& value);
void Copy(const p_string& from, const p_string& to);

#endif
