// Texts and buffers a careless or hostile host may pass: over-long texts
// whose first 259 characters name something real (so that an export which
// cuts them instead of refusing them reaches what the host never named), and
// output buffers of exactly their documented size followed by guard bytes.
// Header-only: used by the scenarios of kt_host.exe.
#pragma once

#include <climits>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace kt::reliability {

// The lengths every text argument is tried with.
inline constexpr std::size_t kTextLengths[] = {259, 260, 300, 1000, 32767};
inline constexpr int kIndexes[] = {-1, 5, INT_MIN, INT_MAX};

// text padded with fill to exactly length characters (cut when longer).
inline std::string PaddedTo(const std::string& text, std::size_t length, char fill = 'x') {
    std::string padded = text.substr(0, length);
    padded.append(length - padded.size(), fill);
    return padded;
}

// The places the texts of the scenarios are built on (all in scratch).
struct TextPlaces {
    std::string scratch;      // a folder the host may write in; nothing there is precious
    std::string trapFile;     // a canary file whose full path is exactly 259 characters
    std::string trapPattern;  // the pattern (exactly 259 characters) of a canary folder: "...\*.*"
};

// A path below scratch of exactly length characters that names nothing.
inline std::string MissingPath(const TextPlaces& places, std::size_t length) {
    return PaddedTo(places.scratch + "\\missing-", length, 'm');
}

// Longer than 259 characters; cut to 259 it is the canary file.
inline std::string FileTrap(const TextPlaces& places, std::size_t length) {
    return PaddedTo(places.trapFile, length, 'x');
}

// Longer than 259 characters; cut to 259 it is the canary folder's pattern.
inline std::string PatternTrap(const TextPlaces& places, std::size_t length) {
    return PaddedTo(places.trapPattern, length, 'x');
}

// A host buffer of the documented size with guard bytes behind it; the
// buffer itself starts filled with a marker too.
class GuardedBuffer {
public:
    static constexpr unsigned char kMarker = 0xCD;
    static constexpr std::size_t kGuard = 64;

    explicit GuardedBuffer(std::size_t size) : size_(size), bytes_(size + kGuard, static_cast<char>(kMarker)) {}

    char* data() { return bytes_.data(); }
    std::size_t size() const { return size_; }

    bool GuardIntact() const {
        for (std::size_t i = size_; i < bytes_.size(); ++i) {
            if (static_cast<unsigned char>(bytes_[i]) != kMarker) return false;
        }
        return true;
    }
    // Untouched: every byte of the buffer still the marker.
    bool Untouched() const {
        for (std::size_t i = 0; i < size_; ++i) {
            if (static_cast<unsigned char>(bytes_[i]) != kMarker) return false;
        }
        return GuardIntact();
    }
    // The text in the buffer when it is terminated within it.
    bool HoldsText(const std::string& text) const {
        return text.size() < size_ && std::memcmp(bytes_.data(), text.data(), text.size()) == 0 &&
               bytes_[text.size()] == '\0';
    }

private:
    std::size_t size_;
    std::vector<char> bytes_;
};

// A record text is terminated within its field.
inline bool TerminatedWithin(const char* field, std::size_t size) { return std::memchr(field, '\0', size) != nullptr; }

}  // namespace kt::reliability
