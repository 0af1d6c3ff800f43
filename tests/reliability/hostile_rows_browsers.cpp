// Hostile-input rows of browser traces.
#include "tests/reliability/hostile_rows.h"

namespace kt::reliability {

void AddBrowsersRows(const TextPlaces& /*places*/, Rows& rows) {
    const RowAdder add{rows};
    add("Cancel_Delete_History", "no arguments", Kind::kInert, [] { return Expect(Cancel_Delete_History(), 0); });
    struct Entry {
        const char* name;
        ResultCode (*call)(const char*);
        unsigned int refusal;
    };
    for (const Entry& entry : {Entry{"IE_Delete_History", &IE_Delete_History, 0x0E5AA002u},
                               Entry{"Firefox_Delete_History", &Firefox_Delete_History, 0x0E7DA002u},
                               Entry{"Google_Delete_History", &Google_Delete_History, 0x0E9CA002u}}) {
        add(entry.name, "absent name", Kind::kRefused, [entry] { return Expect(entry.call(nullptr), entry.refusal); });
        add(entry.name, "empty name", Kind::kRefused, [entry] { return Expect(entry.call(""), entry.refusal); });
        // Names that begin like an item are no item: nothing is cleaned.
        for (const char* item : {"TempDir", "BrownHistory", "Cookies", "FormData", "TypedUrl", "DownHistory"}) {
            for (const std::size_t length : kTextLengths) {
                add(entry.name, Label((std::string(item) + "...").c_str(), length), Kind::kInert,
                    [entry, item, length] { return Expect(entry.call(PaddedTo(item, length).c_str()), 0); });
            }
            add(entry.name, std::string(item) + " and a blank", Kind::kInert,
                [entry, item] { return Expect(entry.call((std::string(item) + " ").c_str()), 0); });
        }
    }
    for (const char* name : {"DeleteLocalUserInternetTmpFiles", "DeleteLocalUserInternetBroHistory",
                             "DeleteLocalUserInternetCookies"}) {
        const std::string export_ = name;
        const auto clean = export_ == "DeleteLocalUserInternetTmpFiles"     ? &DeleteLocalUserInternetTmpFiles
                           : export_ == "DeleteLocalUserInternetBroHistory" ? &DeleteLocalUserInternetBroHistory
                                                                            : &DeleteLocalUserInternetCookies;
        add(name, "no arguments", Kind::kAccepted, [clean] { return Expect(clean(), 0); });
    }
    add("DeleteLocalUserInternetTypedUrls", "no arguments", Kind::kAccepted, [] {
        const unsigned int got = DeleteLocalUserInternetTypedUrls();
        return got == 0 || got == ERROR_FILE_NOT_FOUND ? std::string() : "expected 0 or 2, got " + Hex(got);
    });
    add("ScanLocalUserInternetCookies", "no callback", Kind::kInert,
        [] { return Expect(ScanLocalUserInternetCookies(nullptr), 0); });
    add("ScanLocalUserInternetCookies", "checking callback", Kind::kInert, [] {
        g_seen.Reset();
        const std::string code = Expect(ScanLocalUserInternetCookies(&CheckItem), 0);
        return code.empty() ? ItemsWellFormed(0) : code;
    });
    add("DeleteLocalUserInternetIndexFiles", "no arguments", Kind::kInert,
        [] { return Expect(DeleteLocalUserInternetIndexFiles(), 0); });
    add("DeleteLocalUserAppMediaPlayList", "no arguments", Kind::kInert,
        [] { return Expect(DeleteLocalUserAppMediaPlayList(), 0); });
}

}  // namespace kt::reliability
