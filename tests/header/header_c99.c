/* The public header as a plain C99 host sees it. */
#include "kestrune.h"

int kestrune_header_c99_check(void) { return (int)sizeof(ScanItem) + (int)sizeof(WipeProgress); }
