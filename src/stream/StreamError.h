#pragma once
#include <stdexcept>
#include <string>

namespace mirtas {

// Raised by every read that would go past the end of the data, and by
// readers that find a value that cannot be (a negative length, a font
// without a face). Object readers catch it and drop only the damaged record.
class EStreamError : public std::runtime_error {
public:
    explicit EStreamError(const std::string &what) : std::runtime_error(what) {}
};

} // namespace mirtas
