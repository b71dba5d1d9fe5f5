// Files of generated programs: results of file operations and downloads.
#ifndef QRVTX_PFILE_H
#define QRVTX_PFILE_H

#include "pbase.h"

// Result of the last file operation
int IoResult();

// Download in progress: running flag, bytes so far, file name
extern int g_nLoading;
extern long g_lBytesRead;
extern p_string g_sDownload;

#endif
