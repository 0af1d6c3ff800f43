// Exports of the library frame.
#include "kestrune.h"

#include "frame/host_folder.h"

extern "C" int KESTRUNE_CALL IsVistaOrLater(void) {
    // 0 on Vista and later; a failed version query counts as an older system.
    return kestrune::frame::IsNt6OrLater() ? 0 : 1;
}
