// The public header as a C++98 host sees it, with no library of the
// language: records, callbacks and codes, and the 64-bit size as the value a
// C++ program reads.
#include "kestrune.h"

namespace {

unsigned int KESTRUNE_CALL CountItem(ScanItem item) {
    const KestruneUInt64 size = item.size;
    return static_cast<unsigned int>(size >> 32) + static_cast<unsigned int>(size);
}

template <typename A, typename B> struct Same { enum { value = 0 }; };
template <typename A> struct Same<A, A> { enum { value = 1 }; };

// The header's own checks hold; these name what a C++ host relies on besides.
typedef char ScanCallbackTakesItem[Same<ScanCallback, unsigned int(KESTRUNE_CALL*)(ScanItem)>::value ? 1 : -1];
typedef char ExportReturnsCode[Same<ResultCode, unsigned int>::value ? 1 : -1];

}  // namespace

int KestruneHeaderCxx98Check() {
    ScanCallback scan = &CountItem;
    return scan != 0 && sizeof(ScanCallbackTakesItem) == 1 && sizeof(ExportReturnsCode) == 1 ? 0 : 1;
}
