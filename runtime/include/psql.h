// SQL databases of generated programs.
#ifndef QRVTX_PSQL_H
#define QRVTX_PSQL_H

#include "pbase.h"

// Text of the last SQL error
p_string SQL_Error();

#endif
