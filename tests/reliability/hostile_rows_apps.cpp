// Hostile-input rows of application traces (Plug-Ins beside the host holds an application whose
// name has 259 characters, "N...N").
#include "tests/reliability/hostile_rows.h"

namespace kt::reliability {

void AddAppsRows(const TextPlaces& /*places*/, Rows& rows) {
    const RowAdder add{rows};
    add("ScanAppInfo", "no callback", Kind::kInert, [] { return Expect(ScanAppInfo(nullptr), 0); });
    add("ScanAppInfo", "checking callback, names and descriptions of 300 and more", Kind::kInert, [] {
        g_seen.Reset();
        const std::string code = Expect(ScanAppInfo(&CheckApp), 0);
        if (!code.empty()) return code;
        return g_seen.items == 0 ? std::string("no application reported") : ItemsWellFormed(259);
    });
    add("EraseAppInfo", "absent name", Kind::kRefused, [] { return Expect(EraseAppInfo(nullptr), 0x0D6CA002u); });
    add("EraseAppInfo", "empty name", Kind::kRefused, [] { return Expect(EraseAppInfo(""), 0x0D6CA002u); });
    add("EraseAppInfo", "before any scan", Kind::kRefused,
        [] { return Expect(EraseAppInfo(std::string(259, 'N').c_str()), 0x0D79A002u); });
    for (const std::size_t length : kTextLengths) {
        if (length == 259) continue;
        add("EraseAppInfo", Label("recorded name and more", length), Kind::kRefused, [length] {
            (void)ScanAppInfo(nullptr);
            return Expect(EraseAppInfo(PaddedTo(std::string(259, 'N'), length, 'N').c_str()), 0x0D79A002u);
        });
    }
    add("EraseAppInfo", "a name of 258 that the recorded one begins with", Kind::kRefused, [] {
        (void)ScanAppInfo(nullptr);
        return Expect(EraseAppInfo(std::string(258, 'N').c_str()), 0x0D79A002u);
    });
}

}  // namespace kt::reliability
