/* The public header with C11's static assertions. */
#include "kestrune.h"

int kestrune_header_c11_check(void) { return (int)sizeof(AppInfo); }
