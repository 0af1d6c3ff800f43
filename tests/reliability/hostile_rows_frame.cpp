// Hostile-input rows of the library frame.
#include "tests/reliability/hostile_rows.h"

namespace kt::reliability {

void AddFrameRows(const TextPlaces& /*places*/, Rows& rows) {
    const RowAdder add{rows};
    add("IsVistaOrLater", "no arguments", Kind::kInert, [] { return Expect(IsVistaOrLater(), 0); });
}

}  // namespace kt::reliability
