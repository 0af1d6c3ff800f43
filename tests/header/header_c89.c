/* The public header as a C89 host sees it: the 64-bit size, the callbacks
   and the codes, with declarations before statements. */
#include "kestrune.h"

static unsigned int KESTRUNE_CALL CountItem(ScanItem item) {
    KestruneUInt64 size = item.size;
    return (unsigned int)(size & 0xFFFFFFFFu) + (unsigned int)(item.name[0] == '\0');
}

static unsigned char KESTRUNE_CALL StopAtOnce(WipeProgress* progress) { return (unsigned char)(progress->percent >= 0); }

int kestrune_header_c89_check(void) {
    ScanCallback scan = CountItem;
    WipeProgressCallback wipe = StopAtOnce;
    ResultCode code = KESTRUNE_KESTRUNE_BAD_PASSES;
    return (int)sizeof(ScanItem) + (scan != 0) + (wipe != 0) + (int)(code & 0xFFu);
}
